// The bridge's HTTP server against a raw socket client: what it answers to bad bytes, how it
// keeps connections, reads bodies (whole, or handed on while they arrive), streams events and
// stops.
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
  explicit Running(Handler handler = {}, TakesArriving takes_arriving = {})
      : server_(
            handler ? std::move(handler)
                    : [](Request r,
                         const Respond&
                             respond) { respond(Response::text(200, r.head.method + " " + r.head.path + " " + r.body)); },
            std::move(takes_arriving)) {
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

// Requests the handler takes on their heads alone: its worker reads the body while the rest is
// still on the way, an answer given before the body is whole goes out once it has been read
// (and the connection then serves the next request), and a body cut short is told to the worker.
TEST(HttpServer, HandsOnBodiesWhileTheyArrive) {
  std::mutex mu;
  std::vector<std::thread> workers;
  std::promise<size_t> first_part;
  std::promise<bool> cut_came_whole;
  {
    Running s(
        [&](Request r, const Respond& respond) {
          if (!r.arriving) return respond(Response::text(200, "whole " + r.body));
          if (r.head.path == "/early") return respond(Response::text(403, "refused"));
          std::lock_guard lk(mu);
          workers.emplace_back([&first_part, &cut_came_whole, r, respond] {
            ArrivingBody& body = *r.arriving;
            if (r.head.path == "/p") first_part.set_value(body.wait_for(1));
            const bool whole = body.wait_whole();
            if (r.head.path == "/cut") return cut_came_whole.set_value(whole);
            respond(Response::text(200, (whole ? "whole " : "short ") + body.bytes()));
          });
        },
        [](const RequestHead& head) { return head.path != "/plain"; });

    Client client(s.port());
    const std::string rest(300'000, 'x');
    client.send(post("/p", 3 + rest.size()) + "abc");
    EXPECT_EQ(first_part.get_future().get(), 3u);  // while the rest has not been sent
    client.send(rest);
    EXPECT_TRUE(client.answer().ends_with("whole abc" + rest));

    client.send(post("/early", 5) + "12345" + post("/plain", 2) + "ok");
    EXPECT_TRUE(client.answer().starts_with("HTTP/1.1 403 Forbidden\r\n"));
    EXPECT_TRUE(client.answer().ends_with("whole ok"));

    Client asking(s.port());
    asking.send("POST /e HTTP/1.1\r\nHost: h\r\nExpect: 100-continue\r\nContent-Length: 2\r\n\r\n");
    EXPECT_EQ(asking.answer(), "HTTP/1.1 100 Continue\r\n\r\n");
    asking.send("ok");
    EXPECT_TRUE(asking.answer().ends_with("whole ok"));

    {
      Client leaving(s.port());
      leaving.send(post("/cut", 100) + "only part");
    }
    EXPECT_FALSE(cut_came_whole.get_future().get());
  }
  for (auto& w : workers) w.join();
}

}  // namespace
}  // namespace quor::quorctl
