#include "quorctl/http_server.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <exception>
#include <map>
#include <memory>
#include <system_error>
#include <vector>

#include <asio/buffer.hpp>
#include <asio/co_spawn.hpp>
#include <asio/detached.hpp>
#include <asio/error.hpp>
#include <asio/executor_work_guard.hpp>
#include <asio/experimental/as_tuple.hpp>
#include <asio/io_context.hpp>
#include <asio/ip/tcp.hpp>
#include <asio/post.hpp>
#include <asio/use_awaitable.hpp>
#include <asio/write.hpp>

#include "base/failure.h"
#include "platform/memory.h"
#include "platform/os.h"

namespace quor::quorctl {

using asio::ip::tcp;
using Clock = std::chrono::steady_clock;

namespace {

constexpr auto kIdleTimeout = std::chrono::seconds(5);   // between requests on one connection
constexpr auto kStallTimeout = std::chrono::seconds(5);  // a request that stops arriving
// Connections held at once when the process has no limit of open files, and at most: a browser
// opens six or so to one host, and the bridge serves one browser.
constexpr size_t kMostConnections = 512;
constexpr auto kWriteTimeout = std::chrono::seconds(30);
constexpr auto kDrainTimeout = std::chrono::seconds(2);  // reading away a refused request
constexpr size_t kDrainBytes = size_t{4} << 20;
constexpr auto kQuietStream = std::chrono::seconds(15);  // finds closed event streams
constexpr size_t kFirstRoom = size_t{64} << 10;          // a body's first room
constexpr size_t kReadPiece = size_t{256} << 10;         // read at once from a body
// Waits of the accept loop once the process is out of descriptors (or the system out of
// buffers): the next accept would fail the same way at once.
constexpr auto kFirstPause = std::chrono::milliseconds(25);
constexpr auto kLongestPause = std::chrono::seconds(1);
constexpr auto kNoErrors = asio::experimental::as_tuple(asio::use_awaitable);

bool asks_to_continue(const RequestHead& head) { return head.field("expect") == "100-continue"; }

// `text` moved to a room of `room` bytes: growing a string in place may round its room up to
// twice the old one, more than the body may hold.
void move_to_room(std::string& text, size_t room) {
  std::string moved;
  platform::reserve_large(moved, room);
  moved.append(text);
  text.swap(moved);
}

std::string hex(size_t n) {
  char buf[20];
  const int len = std::snprintf(buf, sizeof buf, "%zx", n);
  return std::string(buf, static_cast<size_t>(len));
}

}  // namespace

class HttpConnection;

struct HttpServer::State {
  asio::io_context io{1};
  tcp::acceptor acceptor{io};
  // The accept loop's wait for room; a connection that gives its descriptor back cuts it short.
  asio::steady_timer accept_pause{io};
  Handler handler;
  BodyRules rules;
  ConnectionLimits limits;
  bool stopping = false;
  // The connections whose sockets are open, by the order they were accepted in: the oldest go
  // first when some must.
  std::map<uint64_t, HttpConnection*> live;
  uint64_t accepted = 0;
  size_t arriving = 0;  // the room of the bodies still arriving
};

// A body's share of the room for bodies still arriving, given back when its reading ends.
class ArrivingRoom {
 public:
  explicit ArrivingRoom(HttpServer::State& server) : server_(server) {}
  ArrivingRoom(const ArrivingRoom&) = delete;
  ArrivingRoom& operator=(const ArrivingRoom&) = delete;
  ~ArrivingRoom() { server_.arriving -= held_; }

  // Whether the body may hold `room` bytes now.
  bool hold(size_t room) {
    if (room > held_ && server_.arriving - held_ + room > server_.rules.limits.arriving_room) return false;
    server_.arriving = server_.arriving - held_ + room;
    held_ = room;
    return true;
  }

 private:
  HttpServer::State& server_;
  size_t held_ = 0;
};

// The connection's wait for its answer: the first answer given goes to it on the server's
// thread, later ones are dropped, and a handler that lets go of it without answering gets
// a 500 sent rather than a connection that waits for ever.
template <class H>
class PendingAnswer {
 public:
  PendingAnswer(H handler, asio::io_context& io) : handler_(std::move(handler)), io_(io), work_(asio::make_work_guard(io)) {}
  PendingAnswer(const PendingAnswer&) = delete;
  PendingAnswer& operator=(const PendingAnswer&) = delete;
  ~PendingAnswer() { deliver(Response::text(500, "no answer came")); }

  void deliver(Response r) {
    std::lock_guard lk(mu_);
    if (!handler_) return;
    asio::post(io_, [h = std::move(*handler_), r = std::move(r)]() mutable { std::move(h)(std::move(r)); });
    handler_.reset();
    work_.reset();
  }

 private:
  std::mutex mu_;
  std::optional<H> handler_;
  asio::io_context& io_;
  asio::executor_work_guard<asio::io_context::executor_type> work_;
};

class HttpConnection : public std::enable_shared_from_this<HttpConnection> {
 public:
  HttpConnection(tcp::socket socket, HttpServer::State& server)
      : socket_(std::move(socket)), server_(server), timer_(server.io), order_(++server.accepted) {}

  void start() {
    server_.live.emplace(order_, this);
    auto self = shared_from_this();
    asio::co_spawn(server_.io, self->watchdog(), asio::detached);
    asio::co_spawn(server_.io, self->session(), [self](const std::exception_ptr& e) {
      // A connection that fails (the client went away, memory ran out for its body) ends
      // alone; the server and its other connections go on.
      ignore_failure("end one failed connection", [&] {
        if (e) std::rethrow_exception(e);
      });
      self->finish();
    });
  }

  void close_if_idle() {
    if (idle_) close();
  }

  // Whether a request on it has been let in (and none refused since).
  bool gated() const { return gated_; }
  // Whether it waits for a request of which no byte has come.
  bool idle() const { return idle_; }

  // Its descriptor is given back at once; what it was doing ends with the socket.
  void close() {
    if (!socket_.is_open()) return;
    asio::error_code ec;
    socket_.close(ec);
    ignore_error("a connection that is done closes as well as it can", ec);
    server_.live.erase(order_);
    server_.accept_pause.cancel();
  }

 private:
  void finish() {
    done_ = true;
    timer_.cancel();
    close();
  }

  // Later deadlines are found by the watchdog when its timer fires; an earlier one wakes it.
  void set_deadline(Clock::time_point d) {
    const bool earlier = d < deadline_;
    deadline_ = d;
    if (earlier) timer_.cancel();
  }

  asio::awaitable<void> watchdog() {
    auto self = shared_from_this();
    while (!done_) {
      if (deadline_ <= Clock::now()) {
        close();
        co_return;
      }
      timer_.expires_at(deadline_);
      co_await timer_.async_wait(kNoErrors);
    }
  }

  asio::awaitable<void> session() {
    auto self = shared_from_this();
    while (!server_.stopping) {
      std::optional<std::string> text = co_await read_head();
      if (!text) co_return;
      auto parsed = parse_request_head(*text);
      if (auto* refused = std::get_if<HeadRefusal>(&parsed)) {
        co_await refuse(Response::text(refused->status, refused->text));
        co_return;
      }
      Request req{std::move(std::get<RequestHead>(parsed)), {}, {}};
      const BodyRules& rules = server_.rules;
      if (auto refused = rules.gate ? rules.gate(req.head) : std::nullopt) {
        co_await refuse(std::move(*refused));
        co_return;
      }
      gated_ = true;
      if (req.head.content_length > 0 && rules.watch) req.watch = rules.watch(req.head);
      const bool keep = req.head.keep_alive();
      const bool head_only = req.head.method == "HEAD";
      if (!co_await read_body(req)) co_return;
      Response res = co_await answer(std::move(req));
      if (res.events) {
        co_await stream_events(res);
        co_return;
      }
      if (!co_await send(res, keep && !server_.stopping, head_only) || !keep) co_return;
    }
  }

  // Answers a request that is not taken, then reads away for a while what the client may
  // still be sending: closing with unread bytes would reset the connection, and the client
  // could lose the answer before reading it. Nothing read is kept.
  asio::awaitable<void> refuse(Response refusal) {
    gated_ = false;
    if (!co_await send(refusal, false, false)) co_return;
    asio::error_code ec;
    socket_.shutdown(tcp::socket::shutdown_send, ec);
    if (ec) co_return;
    set_deadline(Clock::now() + kDrainTimeout);
    std::array<char, 16384> sink;
    for (size_t drained = 0; drained < kDrainBytes;) {
      auto [read_ec, n] = co_await socket_.async_read_some(asio::buffer(sink), kNoErrors);
      if (read_ec) break;
      drained += n;
    }
  }

  // The next request's head, or none when the connection closed, went quiet or took too long
  // over it. A head past the size cap is handed on whole, for the parser to refuse.
  asio::awaitable<std::optional<std::string>> read_head() {
    idle_ = buffer_.empty();
    // The first head's time runs from the accept, a later one's from its first byte.
    std::optional<Clock::time_point> due;
    if (first_head_ || !idle_) due = (first_head_ ? accepted_at_ : Clock::now()) + server_.limits.head;
    first_head_ = false;
    const auto wait = [&due](Clock::duration d) { return std::min(Clock::now() + d, due.value_or(Clock::time_point::max())); };
    set_deadline(wait(idle_ ? kIdleTimeout : kStallTimeout));
    std::array<char, 16384> chunk;
    for (;;) {
      // Empty lines before a request line are allowed (RFC 9112, 2.2).
      while (buffer_.starts_with("\r\n") || buffer_.starts_with("\n")) buffer_.erase(0, buffer_[0] == '\r' ? 2 : 1);
      if (auto end = head_end(buffer_)) {
        std::string head = buffer_.substr(0, *end);
        buffer_.erase(0, *end);
        co_return head;
      }
      if (buffer_.size() > kMaxHeadBytes) co_return std::move(buffer_);
      auto [ec, n] = co_await socket_.async_read_some(asio::buffer(chunk), kNoErrors);
      if (ec) co_return std::nullopt;
      buffer_.append(chunk.data(), n);
      idle_ = false;
      if (!due) due = Clock::now() + server_.limits.head;
      set_deadline(wait(kStallTimeout));
    }
  }

  // A client that asks before sending its body is told to go on.
  asio::awaitable<bool> continue_if_asked(bool asks) {
    if (!asks) co_return true;
    static const std::string kContinue = "HTTP/1.1 100 Continue\r\n\r\n";
    set_deadline(Clock::now() + kWriteTimeout);
    auto [ec, n] = co_await asio::async_write(socket_, asio::buffer(kContinue), kNoErrors);
    co_return !ec;
  }

  // The body, its room grown as its bytes come (body_room) and shown to the request's watch
  // after each read. False when it did not come whole: the client went away, stopped sending or
  // sent too slowly, or the room for bodies still arriving is spent (answered 503).
  asio::awaitable<bool> read_body(Request& req) {
    const auto length = static_cast<size_t>(req.head.content_length);
    if (length == 0) co_return true;
    if (!co_await continue_if_asked(asks_to_continue(req.head))) co_return false;
    const BodyLimits& limits = server_.rules.limits;
    const auto due = Clock::now() + limits.grace + std::chrono::seconds(length / std::max<size_t>(limits.pace, 1));
    ArrivingRoom room(server_);
    std::string& body = req.body;
    std::unique_ptr<char[]> piece;
    for (;;) {
      if (body.size() == body.capacity() || (2 * body.size() > length && body.capacity() < length)) {
        const size_t grown = body_room(body.size(), length);
        if (!room.hold(grown)) {
          std::string().swap(body);  // given back before the refusal is sent and the rest read away
          room.hold(0);
          co_await refuse(Response::text(503, "busy: too many request bodies arriving at once"));
          co_return false;
        }
        move_to_room(body, grown);
      }
      // Bytes that came with the head first, then the socket's.
      size_t n = std::min({buffer_.size(), length - body.size(), body.capacity() - body.size()});
      if (n > 0) {
        body.append(buffer_, 0, n);
        buffer_.erase(0, n);
      } else {
        if (!piece) piece = std::make_unique_for_overwrite<char[]>(std::min(kReadPiece, length));
        const size_t want = std::min({kReadPiece, length - body.size(), body.capacity() - body.size()});
        set_deadline(std::min(Clock::now() + kStallTimeout, due));
        auto [ec, got] = co_await socket_.async_read_some(asio::buffer(piece.get(), want), kNoErrors);
        if (ec) co_return false;
        body.append(piece.get(), got);
      }
      if (req.watch) req.watch->arrived(body);
      if (body.size() == length) co_return true;
    }
  }

  // The handler's answer, which may come from another thread; the server keeps running
  // until it has come, even when stopped meanwhile.
  asio::awaitable<Response> answer(Request req) {
    set_deadline(Clock::time_point::max());
    HttpServer::State& server = server_;
    co_return co_await asio::async_initiate<const asio::use_awaitable_t<>&, void(Response)>(
        [&server, &req](auto handler) {
          auto pending = std::make_shared<PendingAnswer<decltype(handler)>>(std::move(handler), server.io);
          server.handler(std::move(req), [pending](Response r) { pending->deliver(std::move(r)); });
        },
        asio::use_awaitable);
  }

  asio::awaitable<bool> send(const Response& res, bool keep_alive, bool head_only) {
    const std::string head = response_head(res, res.body.size(), keep_alive);
    const std::array<asio::const_buffer, 2> parts{asio::buffer(head),
                                                  asio::buffer(res.body.data(), head_only ? 0 : res.body.size())};
    set_deadline(Clock::now() + kWriteTimeout);
    auto [ec, n] = co_await asio::async_write(socket_, parts, kNoErrors);
    co_return !ec;
  }

  // The stream's events as chunks of one chunked answer, until the stream or the client ends.
  asio::awaitable<void> stream_events(Response& res) {
    res.fields.emplace_back("Transfer-Encoding", "chunked");
    std::string out = response_head(res, 0, false);
    for (;;) {
      if (!out.empty()) {
        set_deadline(Clock::now() + kWriteTimeout);
        auto [ec, n] = co_await asio::async_write(socket_, asio::buffer(out), kNoErrors);
        if (ec) co_return;
      }
      set_deadline(Clock::time_point::max());
      std::optional<std::string> events = co_await res.events->next(kQuietStream);
      if (!events) break;
      out = hex(events->size()) + "\r\n" + *events + "\r\n";
    }
    static const std::string kLastChunk = "0\r\n\r\n";
    set_deadline(Clock::now() + kWriteTimeout);
    co_await asio::async_write(socket_, asio::buffer(kLastChunk), kNoErrors);
  }

  tcp::socket socket_;
  HttpServer::State& server_;
  asio::steady_timer timer_;
  const uint64_t order_;
  const Clock::time_point accepted_at_ = Clock::now();
  Clock::time_point deadline_ = Clock::time_point::max();
  std::string buffer_;  // bytes read past the last request's head
  bool first_head_ = true;
  bool idle_ = false;
  bool gated_ = false;
  bool done_ = false;
};

namespace {

// Errors that say the process or the system is out of descriptors, or out of memory for
// sockets: the listening socket stays ready, so an accept tried again at once fails again at
// once. asio tells them in a category of its own, which no std::errc compares equal to.
bool out_of_room(const asio::error_code& ec) {
  static const asio::error_code system_out_of_files(static_cast<int>(std::errc::too_many_files_open_in_system),
                                                    asio::system_category());
  return ec == asio::error::no_descriptors || ec == system_out_of_files || ec == asio::error::no_buffer_space ||
         ec == asio::error::no_memory;
}

// Lets one connection go to make room for another (see HttpServer): the oldest that has not
// passed the gate, else the oldest idle one that has, never `keep`. False when none may go.
bool shed_one(HttpServer::State& server, const HttpConnection* keep = nullptr) {
  HttpConnection* idle = nullptr;
  for (const auto& [order, c] : server.live) {
    if (c == keep) continue;
    if (!c->gated()) {
      c->close();
      return true;
    }
    if (!idle && c->idle()) idle = c;
  }
  if (idle) idle->close();
  return idle != nullptr;
}

size_t most_connections(size_t asked) {
  if (asked > 0) return asked;
  const auto files = platform::open_file_limit();
  return std::clamp<size_t>(files ? static_cast<size_t>(*files / 2) : kMostConnections, 1, kMostConnections);
}

asio::awaitable<void> accept_loop(HttpServer::State& server) {
  Clock::duration pause = kFirstPause;
  for (;;) {
    // Held over the limit when every other connection was busy with a request let in: the
    // next one waits in the system's queue until one of them ends.
    while (server.live.size() > server.limits.most && server.acceptor.is_open()) {
      server.accept_pause.expires_at(Clock::time_point::max());
      co_await server.accept_pause.async_wait(kNoErrors);
    }
    auto [ec, socket] = co_await server.acceptor.async_accept(kNoErrors);
    if (!server.acceptor.is_open()) co_return;
    if (ec && out_of_room(ec)) {
      // A connection that may go gives its descriptor back for the next one at once; else the
      // loop waits a while, longer each time the room is still spent, for others to end.
      if (shed_one(server)) continue;
      server.accept_pause.expires_after(pause);
      co_await server.accept_pause.async_wait(kNoErrors);
      pause = std::min<Clock::duration>(pause * 2, kLongestPause);
      continue;
    }
    if (ec) continue;  // this client is gone; the next one is served
    pause = kFirstPause;
    asio::error_code nodelay;
    // Event chunks are small writes the page waits for; they must not wait for an ACK.
    socket.set_option(tcp::no_delay(true), nodelay);
    ignore_error("without it answers only go out a little later", nodelay);
    auto connection = std::make_shared<HttpConnection>(std::move(socket), server);
    connection->start();
    if (server.live.size() > server.limits.most) shed_one(server, connection.get());
  }
}

}  // namespace

EventStream::EventStream(const asio::any_io_executor& executor) : timer_(executor) {}

void EventStream::push(std::string text) {
  {
    std::lock_guard lk(mu_);
    if (closed_) return;
    queue_.push_back(std::move(text));
  }
  wake();
}

void EventStream::close() {
  {
    std::lock_guard lk(mu_);
    closed_ = true;
  }
  wake();
}

void EventStream::wake() {
  asio::post(timer_.get_executor(), [self = shared_from_this()] { self->timer_.cancel(); });
}

asio::awaitable<std::optional<std::string>> EventStream::next(Clock::duration quiet) {
  const auto until = Clock::now() + quiet;
  for (;;) {
    {
      std::lock_guard lk(mu_);
      if (!queue_.empty()) {
        std::string out;
        for (const auto& text : queue_) out += "data: " + text + "\n\n";
        queue_.clear();
        co_return out;
      }
      if (closed_) co_return std::nullopt;
    }
    if (Clock::now() >= until) co_return ": keep-alive\n\n";
    timer_.expires_at(until);
    co_await timer_.async_wait(kNoErrors);
  }
}

Response Response::text(int status, std::string body) {
  Response r;
  r.status = status;
  r.body = std::move(body);
  return r;
}

const char* status_text(int status) {
  switch (status) {
    case 200: return "OK";
    case 400: return "Bad Request";
    case 403: return "Forbidden";
    case 404: return "Not Found";
    case 405: return "Method Not Allowed";
    case 411: return "Length Required";
    case 413: return "Content Too Large";
    case 414: return "URI Too Long";
    case 431: return "Request Header Fields Too Large";
    case 503: return "Service Unavailable";
    default: return "Internal Server Error";
  }
}

std::string response_head(const Response& r, size_t body_size, bool keep_alive) {
  std::string head = "HTTP/1.1 " + std::to_string(r.status) + " " + status_text(r.status) + "\r\n";
  head += "Content-Type: " + r.content_type + "\r\n";
  const bool chunked = std::any_of(r.fields.begin(), r.fields.end(),
                                   [](const auto& f) { return f.first == "Transfer-Encoding"; });
  if (!chunked) head += "Content-Length: " + std::to_string(body_size) + "\r\n";
  head += keep_alive ? "Connection: keep-alive\r\n" : "Connection: close\r\n";
  for (const auto& [name, value] : r.fields) head += name + ": " + value + "\r\n";
  head += "\r\n";
  return head;
}

size_t body_room(size_t have, size_t length) {
  if (2 * have > length) return length;
  return std::min(length, std::max(kFirstRoom, 2 * have));
}

HttpServer::HttpServer(Handler handler, BodyRules rules, ConnectionLimits limits) : state_(std::make_unique<State>()) {
  state_->handler = std::move(handler);
  state_->rules = std::move(rules);
  state_->limits = limits;
  state_->limits.most = most_connections(limits.most);
}

HttpServer::~HttpServer() = default;

std::optional<uint16_t> HttpServer::bind_loopback() {
  asio::error_code ec;
  const tcp::endpoint at(asio::ip::address_v4::loopback(), 0);
  state_->acceptor.open(at.protocol(), ec);
  if (!ec) state_->acceptor.bind(at, ec);
  if (!ec) state_->acceptor.listen(asio::socket_base::max_listen_connections, ec);
  if (ec) return std::nullopt;
  const uint16_t port = state_->acceptor.local_endpoint(ec).port();
  if (ec) return std::nullopt;
  return port;
}

asio::any_io_executor HttpServer::executor() { return state_->io.get_executor(); }

void HttpServer::run() {
  asio::co_spawn(state_->io, accept_loop(*state_), asio::detached);
  state_->io.run();
}

void HttpServer::stop() {
  asio::post(state_->io, [s = state_.get()] {
    s->stopping = true;
    s->accept_pause.cancel();
    asio::error_code ec;
    s->acceptor.close(ec);
    ignore_error("the listening socket is going away anyway", ec);
    std::vector<HttpConnection*> live;
    for (const auto& [order, c] : s->live) live.push_back(c);
    for (auto* c : live) c->close_if_idle();  // each leaves `live` as it closes
  });
}

}  // namespace quor::quorctl
