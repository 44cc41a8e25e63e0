// The bridge's HTTP server against a raw socket client: what it answers to bad bytes, how it
// keeps connections, reads bodies (their room grown as they come, shown to a watch while they
// arrive, handed on whole), what it holds for bodies still arriving, how long a head may take,
// which connections it lets go at its limit, streams events and stops.
#include "quorctl/http_server.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <asio/connect.hpp>
#include <asio/io_context.hpp>
#include <asio/ip/tcp.hpp>
#include <asio/read.hpp>
#include <asio/read_until.hpp>
#include <asio/streambuf.hpp>
#include <asio/write.hpp>

namespace quor::quorctl {
namespace {

using asio::ip::tcp;

// A server on its own thread; the handler answers "METHOD PATH BODY" unless the test gives one.
class Running {
 public:
  explicit Running(Handler handler = {}, BodyRules rules = {}, ConnectionLimits limits = {})
      : server_(
            handler ? std::move(handler)
                    : [](Request r,
                         const Respond&
                             respond) { respond(Response::text(200, r.head.method + " " + r.head.path + " " + r.body)); },
            std::move(rules), limits) {
    port_ = server_.bind_loopback().value_or(0);
    thread_ = std::thread([this] {
      server_.run();
      ended_.set_value();
    });
  }
  ~Running() {
    stop();
    thread_.join();
  }
  uint16_t port() const { return port_; }
  asio::any_io_executor executor() { return server_.executor(); }
  void stop() { server_.stop(); }
  std::future<void> ended() { return ended_.get_future(); }

 private:
  HttpServer server_;
  uint16_t port_ = 0;
  std::promise<void> ended_;
  std::thread thread_;
};

class Client {
 public:
  explicit Client(uint16_t port) : socket_(io_) { socket_.connect({asio::ip::address_v4::loopback(), port}); }
  void send(std::string_view bytes) { asio::write(socket_, asio::buffer(bytes)); }
  void try_send(std::string_view bytes, asio::error_code& ec) { asio::write(socket_, asio::buffer(bytes), ec); }
  // One answer: its head and, by its Content-Length, its body.
  std::string answer() {
    const size_t head = asio::read_until(socket_, in_, "\r\n\r\n");
    std::string text(asio::buffers_begin(in_.data()), asio::buffers_begin(in_.data()) + static_cast<ptrdiff_t>(head));
    in_.consume(head);
    const auto at = text.find("Content-Length: ");
    const size_t length = at == std::string::npos ? 0 : std::stoul(text.substr(at + 16));
    if (in_.size() < length) asio::read(socket_, in_, asio::transfer_exactly(length - in_.size()));
    text.append(asio::buffers_begin(in_.data()), asio::buffers_begin(in_.data()) + static_cast<ptrdiff_t>(length));
    in_.consume(length);
    return text;
  }
  // Everything until the server closes the connection.
  std::string rest() {
    asio::error_code ec;
    asio::read(socket_, in_, ec);
    std::string text(asio::buffers_begin(in_.data()), asio::buffers_end(in_.data()));
    in_.consume(in_.size());
    return text;
  }

 private:
  asio::io_context io_;
  tcp::socket socket_;
  asio::streambuf in_;
};

std::string get(uint16_t port, const std::string& path, const std::string& more = "") {
  return "GET " + path + " HTTP/1.1\r\nHost: 127.0.0.1:" + std::to_string(port) + "\r\n" + more + "\r\n";
}

TEST(HttpServer, RefusesBadRequestsAndGoesOnServing) {
  Running s;
  struct Case {
    std::string bytes;
    std::string status;
  } cases[] = {
      {"NONSENSE\r\n\r\n", "400 Bad Request"},
      {"GET / HTTP/9\r\n\r\n", "400 Bad Request"},
      {"GET /%zz HTTP/1.1\r\n\r\n", "400 Bad Request"},
      {"POST / HTTP/1.1\r\nTransfer-Encoding: chunked\r\n\r\n5\r\nhello\r\n0\r\n\r\n", "411 Length Required"},
      {"POST / HTTP/1.1\r\nContent-Length: 2000000000\r\n\r\n", "413 Content Too Large"},
      {"GET /" + std::string(9000, 'a') + " HTTP/1.1\r\n\r\n", "414 URI Too Long"},
      // A head that never ends is cut off at the cap, not read on without bound.
      {"GET / HTTP/1.1\r\nX: " + std::string(200 * 1024, 'a'), "431 Request Header Fields Too Large"},
  };
  for (const auto& c : cases) {
    Client client(s.port());
    client.send(c.bytes);
    const std::string got = client.rest();
    EXPECT_TRUE(got.starts_with("HTTP/1.1 " + c.status + "\r\n")) << got.substr(0, 200);
    EXPECT_NE(got.find("Connection: close"), std::string::npos);
  }
  Client client(s.port());
  client.send(get(s.port(), "/after"));
  EXPECT_TRUE(client.answer().ends_with("GET /after "));
}

TEST(HttpServer, KeepsTheConnectionAndReadsBodiesSentInPieces) {
  Running s;
  Client client(s.port());
  const std::string body(300'000, 'x');
  const std::string head = "POST /p HTTP/1.1\r\nHost: h\r\nContent-Length: " + std::to_string(body.size() + 3) + "\r\n\r\n";
  client.send(head + "abc");  // part of the body with the head, the rest later
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  client.send(body);
  const std::string first = client.answer();
  EXPECT_TRUE(first.starts_with("HTTP/1.1 200 OK\r\n")) << first.substr(0, 200);
  EXPECT_NE(first.find("Connection: keep-alive"), std::string::npos);
  EXPECT_TRUE(first.ends_with("POST /p abc" + body));

  // Two requests sent at once are answered in turn, on the same connection.
  client.send(get(s.port(), "/one") + get(s.port(), "/two", "Connection: close\r\n"));
  EXPECT_TRUE(client.answer().ends_with("GET /one "));
  const std::string last = client.rest();
  EXPECT_NE(last.find("Connection: close"), std::string::npos);
  EXPECT_TRUE(last.ends_with("GET /two "));

  // A client that asks before sending its body is told to go on.
  Client asking(s.port());
  asking.send("POST /e HTTP/1.1\r\nHost: h\r\nExpect: 100-continue\r\nContent-Length: 2\r\n\r\n");
  EXPECT_EQ(asking.answer(), "HTTP/1.1 100 Continue\r\n\r\n");
  asking.send("ok");
  EXPECT_TRUE(asking.answer().ends_with("POST /e ok"));
}

// An answer given later from another thread is still sent when the server is stopped
// meanwhile; an idle connection is closed at once, and run() returns once both are done.
TEST(HttpServer, StopsAfterTheAnswersUnderWay) {
  std::promise<Respond> pending;
  Running s([&](Request, const Respond& respond) { pending.set_value(respond); });
  Client idle(s.port());
  Client busy(s.port());
  busy.send(get(s.port(), "/slow"));
  Respond respond = pending.get_future().get();
  s.stop();
  EXPECT_EQ(idle.rest(), "");
  auto ended = s.ended();
  EXPECT_EQ(ended.wait_for(std::chrono::milliseconds(100)), std::future_status::timeout);
  respond(Response::text(200, "late"));
  respond(Response::text(500, "a second answer is dropped"));
  const std::string got = busy.rest();
  EXPECT_TRUE(got.starts_with("HTTP/1.1 200 OK\r\n")) << got;
  EXPECT_NE(got.find("Connection: close"), std::string::npos);
  EXPECT_TRUE(got.ends_with("late"));
  ended.wait();
}

// A handler that lets go of its answer without giving one must not leave the client waiting.
TEST(HttpServer, AnAnswerDroppedUnsentIsA500) {
  Running s([](Request, const Respond&) {});
  Client client(s.port());
  client.send(get(s.port(), "/dropped"));
  EXPECT_TRUE(client.answer().starts_with("HTTP/1.1 500 Internal Server Error\r\n"));
}

TEST(HttpServer, StreamsEventsAsChunksAndEndsTheStreamWhenClosed) {
  std::promise<std::shared_ptr<EventStream>> opened;
  std::atomic<Running*> server{nullptr};
  auto s = std::make_unique<Running>([&](Request, const Respond& respond) {
    Response res;
    res.content_type = "text/event-stream";
    res.events = std::make_shared<EventStream>(server.load()->executor());
    opened.set_value(res.events);
    respond(std::move(res));
  });
  server = s.get();
  Client client(s->port());
  client.send(get(s->port(), "/events"));
  auto stream = opened.get_future().get();
  std::thread([stream] {
    stream->push(R"({"event":"a"})");
    stream->push("b");
    stream->close();
  }).join();
  const std::string got = client.rest();
  EXPECT_TRUE(got.starts_with("HTTP/1.1 200 OK\r\nContent-Type: text/event-stream\r\n")) << got;
  EXPECT_NE(got.find("Transfer-Encoding: chunked\r\n"), std::string::npos);
  EXPECT_EQ(got.find("Content-Length"), std::string::npos);
  // The two events in one chunk or two, then the last chunk.
  const std::string a = "data: {\"event\":\"a\"}\n\n", b = "data: b\n\n";  // 0x15 and 9 bytes
  const bool one = got.ends_with("\r\n\r\n1e\r\n" + a + b + "\r\n0\r\n\r\n");
  const bool two = got.ends_with("\r\n\r\n15\r\n" + a + "\r\n9\r\n" + b + "\r\n0\r\n\r\n");
  EXPECT_TRUE(one || two) << got;
  stream.reset();  // its timer belongs to the server's loop, which goes next
  s.reset();
}

std::string post(const std::string& path, size_t length) {
  return "POST " + path + " HTTP/1.1\r\nHost: h\r\nContent-Length: " + std::to_string(length) + "\r\n\r\n";
}

// What a watch saw of a body after each read: how much had come and the room it had.
class Recording : public BodyWatch {
 public:
  void arrived(std::string& body) override {
    std::lock_guard lk(mu_);
    seen_.emplace_back(body.size(), body.capacity());
    if (body.size() >= 3 && !first_.exchange(true)) first_part_.set_value(body.size());
  }
  std::vector<std::pair<size_t, size_t>> seen() {
    std::lock_guard lk(mu_);
    return seen_;
  }
  std::future<size_t> first_part() { return first_part_.get_future(); }

 private:
  std::mutex mu_;
  std::vector<std::pair<size_t, size_t>> seen_;
  std::atomic<bool> first_{false};
  std::promise<size_t> first_part_;
};

// A body is watched while it arrives and reaches the handler whole; its room grows with what
// has come, never to the announced size up front; a body cut short never reaches the handler.
TEST(HttpServer, WatchesBodiesWhileTheyArriveAndHandsThemOnWhole) {
  auto watch = std::make_shared<Recording>();
  std::mutex mu;
  std::vector<std::string> handled;
  {
    BodyRules rules;
    rules.watch = [&](const RequestHead& head) -> std::shared_ptr<BodyWatch> {
      if (head.path == "/p" || head.path == "/cut") return watch;
      return nullptr;
    };
    Running s(
        [&](Request r, const Respond& respond) {
          {
            std::lock_guard lk(mu);
            handled.push_back(r.head.path);
          }
          respond(Response::text(200, (r.watch ? "watched " : "whole ") + r.body));
        },
        std::move(rules));

    Client client(s.port());
    const std::string rest(3'000'000, 'x');
    const size_t length = 3 + rest.size();
    client.send(post("/p", length) + "abc");
    EXPECT_EQ(watch->first_part().get(), 3u);  // while the rest has not been sent
    client.send(rest);
    EXPECT_TRUE(client.answer().ends_with("watched abc" + rest));
    const auto seen = watch->seen();
    ASSERT_FALSE(seen.empty());
    EXPECT_EQ(seen.back().first, length);
    for (const auto& [have, room] : seen) {
      EXPECT_LE(room, std::max({body_room(have, length), have, size_t{15}})) << "after " << have << " bytes";
      EXPECT_LE(room, std::max(2 * have, size_t{64} << 10)) << "after " << have << " bytes";
    }

    client.send(post("/plain", 2) + "ok");
    EXPECT_TRUE(client.answer().ends_with("whole ok"));

    {
      Client leaving(s.port());
      leaving.send(post("/cut", 100) + "only part");
    }
  }
  EXPECT_EQ(handled, (std::vector<std::string>{"/p", "/plain"}));
}

TEST(HttpServer, BodyRoomGrowsWithWhatHasCome) {
  struct Case {
    size_t have, length, room;
  } cases[] = {
      {0, 10, 10},                        // a small body: its length
      {0, 1 << 20, 64 << 10},             // a first piece
      {100 << 10, 1 << 20, 200 << 10},    // twice what has come
      {(1 << 19) + 1, 1 << 20, 1 << 20},  // past half: all of it
      {1 << 30, 1 << 30, 1 << 30},
  };
  for (const auto& c : cases) EXPECT_EQ(body_room(c.have, c.length), c.room) << c.have << " of " << c.length;
}

// Bodies still arriving share one room: a body that would take more is refused (503) and its
// connection closed, while the others go on and give their room back once read.
TEST(HttpServer, BodiesStillArrivingShareOneRoom) {
  auto watch = std::make_shared<Recording>();
  BodyRules rules;
  rules.limits.arriving_room = size_t{1} << 20;
  rules.watch = [&](const RequestHead& head) -> std::shared_ptr<BodyWatch> { return head.path == "/first" ? watch : nullptr; };
  Running s({}, std::move(rules));
  const size_t length = 900 << 10;
  const std::string part(600 << 10, 'a');

  Client first(s.port());
  first.send(post("/first", length) + part);
  // Once more than half of it has come, the first body holds its whole length.
  for (int i = 0; i < 500 && (watch->seen().empty() || watch->seen().back().first < part.size()); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  ASSERT_FALSE(watch->seen().empty());
  ASSERT_EQ(watch->seen().back().first, part.size()) << "the first body's part did not all arrive";

  Client second(s.port());
  second.send(post("/second", length) + part);
  const std::string refused = second.rest();
  EXPECT_TRUE(refused.starts_with("HTTP/1.1 503 Service Unavailable\r\n")) << refused.substr(0, 200);
  EXPECT_NE(refused.find("Connection: close"), std::string::npos);

  first.send(std::string(length - part.size(), 'b'));
  EXPECT_TRUE(first.answer().ends_with("POST /first " + part + std::string(length - part.size(), 'b')));
  Client third(s.port());
  third.send(post("/third", length) + std::string(length, 'c'));
  EXPECT_TRUE(third.answer().starts_with("HTTP/1.1 200 OK\r\n"));
}

// A body must keep a pace: one that trickles a byte now and then is cut off once its time is
// up, without an answer, and the server goes on.
TEST(HttpServer, ABodyThatTricklesIsCutOff) {
  BodyRules rules;
  rules.limits.grace = std::chrono::milliseconds(300);
  rules.limits.pace = size_t{1} << 20;
  std::atomic<int> handled{0};
  Running s(
      [&](Request r, const Respond& respond) {
        ++handled;
        respond(Response::text(200, r.head.path));
      },
      std::move(rules));
  Client slow(s.port());
  slow.send(post("/slow", 100));
  const auto start = std::chrono::steady_clock::now();
  std::string sent;
  asio::error_code ec;
  for (int i = 0; i < 100 && !ec; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    slow.try_send("x", ec);
  }
  const auto cut_after = std::chrono::steady_clock::now() - start;
  EXPECT_TRUE(ec) << "the server still took bytes after 5 s";
  EXPECT_LT(cut_after, std::chrono::seconds(3));
  EXPECT_EQ(slow.rest(), "");
  Client next(s.port());
  next.send(get(s.port(), "/next"));
  EXPECT_TRUE(next.answer().ends_with("/next"));
  EXPECT_EQ(handled.load(), 1);
}

// A head must come whole within its time, however steadily its bytes come: one trickled a byte
// at a time is cut off without an answer. On a kept connection that time runs from the head's
// first byte, not from the answer before it.
TEST(HttpServer, AHeadThatTricklesIsCutOff) {
  ConnectionLimits limits;
  limits.head = std::chrono::milliseconds(300);
  Running s({}, {}, limits);
  const std::string head = get(s.port(), "/slow", "X-Filler: " + std::string(150, 'a') + "\r\n");
  struct Case {
    const char* what;
    bool kept;
  } cases[] = {{"a new connection", false}, {"a kept connection", true}};
  for (const auto& c : cases) {
    Client slow(s.port());
    if (c.kept) {
      slow.send(get(s.port(), "/first"));
      EXPECT_TRUE(slow.answer().ends_with("GET /first ")) << c.what;
      std::this_thread::sleep_for(std::chrono::milliseconds(400));  // longer than a head may take
      slow.send(get(s.port(), "/whole"));
      EXPECT_TRUE(slow.answer().ends_with("GET /whole ")) << c.what << ": the head sent at once was not answered";
    }
    const auto start = std::chrono::steady_clock::now();
    asio::error_code ec;
    for (size_t i = 0; i < head.size() && !ec; ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
      slow.try_send(head.substr(i, 1), ec);
    }
    const auto cut_after = std::chrono::steady_clock::now() - start;
    EXPECT_TRUE(ec) << c.what << ": the server still took the head's bytes after "
                    << std::chrono::duration_cast<std::chrono::milliseconds>(cut_after).count() << " ms";
    EXPECT_LT(cut_after, std::chrono::seconds(5)) << c.what;
    EXPECT_EQ(slow.rest(), "") << c.what;
  }
  Client next(s.port());
  next.send(get(s.port(), "/next"));
  EXPECT_TRUE(next.answer().ends_with("GET /next "));
}

// At its limit of connections the server lets go the oldest stranger (no head let in by the
// gate) for a newcomer, else the oldest connection that idles between requests; a connection
// whose request is under way stays, and the newcomer is served. Let go means at once: the waits
// for a head's next byte and for a kept connection's next request are 5 s.
TEST(HttpServer, AtItsLimitLetsStrangersGoFirst) {
  std::promise<Respond> held;
  BodyRules rules;
  rules.gate = [](const RequestHead& head) -> std::optional<Response> {
    if (head.field("x-token") == "t") return std::nullopt;
    return Response::text(403, "forbidden");
  };
  ConnectionLimits limits;
  limits.most = 3;
  Running s(
      [&](Request r, const Respond& respond) {
        if (r.head.path == "/held") return held.set_value(respond);
        respond(Response::text(200, r.head.path));
      },
      std::move(rules), limits);
  const auto let_go_after = [](Client& c) {
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(c.rest(), "");
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start);
  };
  const std::string token = "X-Token: t\r\n";
  Client kept(s.port());
  kept.send(get(s.port(), "/kept", token));
  ASSERT_TRUE(kept.answer().ends_with("/kept"));
  Client busy(s.port());
  busy.send(get(s.port(), "/held", token));
  Respond respond = held.get_future().get();
  Client stranger(s.port());
  stranger.send("GET / HTTP/1.1\r\nX");

  Client owner(s.port());
  owner.send(get(s.port(), "/owner", token));
  EXPECT_TRUE(owner.answer().ends_with("/owner"));
  EXPECT_LT(let_go_after(stranger), std::chrono::seconds(3)) << "the stranger's connection stayed open";

  // No stranger left: the oldest idle connection goes for the next newcomer.
  Client late(s.port());
  late.send(get(s.port(), "/late", token));
  EXPECT_TRUE(late.answer().ends_with("/late"));
  EXPECT_LT(let_go_after(kept), std::chrono::seconds(3)) << "the oldest idle connection stayed open";
  owner.send(get(s.port(), "/again", token));
  EXPECT_TRUE(owner.answer().ends_with("/again"));
  respond(Response::text(200, "held"));
  EXPECT_TRUE(busy.answer().ends_with("held"));
}

}  // namespace
}  // namespace quor::quorctl
