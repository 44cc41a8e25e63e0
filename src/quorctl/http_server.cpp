#include "quorctl/http_server.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <exception>
#include <set>

#include <asio/buffer.hpp>
#include <asio/co_spawn.hpp>
#include <asio/detached.hpp>
#include <asio/executor_work_guard.hpp>
#include <asio/experimental/as_tuple.hpp>
#include <asio/experimental/concurrent_channel.hpp>
#include <asio/io_context.hpp>
#include <asio/ip/tcp.hpp>
#include <asio/post.hpp>
#include <asio/use_awaitable.hpp>
#include <asio/write.hpp>

#include "base/failure.h"
#include "platform/memory.h"

namespace quor::quorctl {

using asio::ip::tcp;
using Clock = std::chrono::steady_clock;

namespace {

constexpr auto kIdleTimeout = std::chrono::seconds(5);   // between requests on one connection
constexpr auto kStallTimeout = std::chrono::seconds(5);  // a request that stops arriving
constexpr auto kWriteTimeout = std::chrono::seconds(30);
constexpr auto kDrainTimeout = std::chrono::seconds(2);  // reading away a refused request
constexpr size_t kDrainBytes = size_t{4} << 20;
constexpr auto kQuietStream = std::chrono::seconds(15);  // finds closed event streams
constexpr auto kNoErrors = asio::experimental::as_tuple(asio::use_awaitable);

bool asks_to_continue(const RequestHead& head) { return head.field("expect") == "100-continue"; }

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
  Handler handler;
  TakesArriving takes_arriving;
  bool stopping = false;
  std::set<HttpConnection*> live;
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

using AnswerChannel = asio::experimental::concurrent_channel<void(asio::error_code, Response)>;

// The answer to a request taken while its body arrives: it may come before the body is whole,
// so it waits in a channel until the connection has read the body. As above, the first answer
// counts and a handler that lets go of it without answering sends a 500.
class AnswerSlot {
 public:
  AnswerSlot(std::shared_ptr<AnswerChannel> channel, asio::io_context& io)
      : channel_(std::move(channel)), work_(asio::make_work_guard(io)) {}
  AnswerSlot(const AnswerSlot&) = delete;
  AnswerSlot& operator=(const AnswerSlot&) = delete;
  ~AnswerSlot() { deliver(Response::text(500, "no answer came")); }

  void deliver(Response r) {
    std::lock_guard lk(mu_);
    if (given_) return;
    given_ = true;
    // The channel holds one answer, and this is the only one sent to it.
    channel_->try_send(asio::error_code{}, std::move(r));
    work_.reset();
  }

 private:
  std::mutex mu_;
  bool given_ = false;
  std::shared_ptr<AnswerChannel> channel_;
  asio::executor_work_guard<asio::io_context::executor_type> work_;
};

// Whoever waits for an arriving body learns that no more will come, however its reading ended.
struct EndsBody {
  explicit EndsBody(ArrivingBody& b) : body(b) {}
  ArrivingBody& body;
  EndsBody(const EndsBody&) = delete;
  EndsBody& operator=(const EndsBody&) = delete;
  ~EndsBody() { body.end(); }
};

class HttpConnection : public std::enable_shared_from_this<HttpConnection> {
 public:
  HttpConnection(tcp::socket socket, HttpServer::State& server)
      : socket_(std::move(socket)), server_(server), timer_(server.io) {}

  void start() {
    server_.live.insert(this);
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

 private:
  void close() {
    asio::error_code ec;
    socket_.close(ec);
    ignore_error("a connection that is done closes as well as it can", ec);
  }

  void finish() {
    done_ = true;
    timer_.cancel();
    close();
    server_.live.erase(this);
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
        co_await refuse(*refused);
        co_return;
      }
      Request req{std::move(std::get<RequestHead>(parsed)), {}, {}};
      const bool keep = req.head.keep_alive();
      const bool head_only = req.head.method == "HEAD";
      std::optional<Response> res;
      if (req.head.content_length > 0 && server_.takes_arriving && server_.takes_arriving(req.head)) {
        res = co_await answer_arriving(std::move(req));
      } else if (co_await read_body(req)) {
        res = co_await answer(std::move(req));
      }
      if (!res) co_return;
      if (res->events) {
        co_await stream_events(*res);
        co_return;
      }
      if (!co_await send(*res, keep && !server_.stopping, head_only) || !keep) co_return;
    }
  }

  // Answers a request that is not taken, then reads away for a while what the client may
  // still be sending: closing with unread bytes would reset the connection, and the client
  // could lose the answer before reading it.
  asio::awaitable<void> refuse(const HeadRefusal& refused) {
    if (!co_await send(Response::text(refused.status, refused.text), false, false)) co_return;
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

  // The next request's head, or none when the connection closed or went quiet. A head past
  // the size cap is handed on whole, for the parser to refuse.
  asio::awaitable<std::optional<std::string>> read_head() {
    idle_ = buffer_.empty();
    set_deadline(Clock::now() + (idle_ ? kIdleTimeout : kStallTimeout));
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
      set_deadline(Clock::now() + kStallTimeout);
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

  // The body, read into one buffer of its announced size: no copy of it as it grows.
  asio::awaitable<bool> read_body(Request& req) {
    const auto length = static_cast<size_t>(req.head.content_length);
    if (length == 0) co_return true;
    if (!co_await continue_if_asked(asks_to_continue(req.head))) co_return false;
    platform::reserve_large(req.body, length);
    const size_t have = std::min(buffer_.size(), length);
    req.body.assign(buffer_, 0, have);
    buffer_.erase(0, have);
    req.body.resize(length);
    for (size_t at = have; at < length;) {
      set_deadline(Clock::now() + kStallTimeout);
      auto [ec, n] = co_await socket_.async_read_some(asio::buffer(req.body.data() + at, length - at), kNoErrors);
      if (ec) co_return false;
      at += n;
    }
    co_return true;
  }

  // The handler takes the request on its head; the body is read meanwhile into the room it was
  // given, and the answer, which may come before the body is whole, is sent once it is. None
  // when the body did not come whole.
  asio::awaitable<std::optional<Response>> answer_arriving(Request req) {
    auto body = std::make_shared<ArrivingBody>(static_cast<size_t>(req.head.content_length));
    const EndsBody ends{*body};
    req.arriving = body;
    const bool asks = asks_to_continue(req.head);
    auto channel = std::make_shared<AnswerChannel>(server_.io, 1);
    auto slot = std::make_shared<AnswerSlot>(channel, server_.io);
    server_.handler(std::move(req), [slot](Response r) { slot->deliver(std::move(r)); });
    slot.reset();
    if (!co_await continue_if_asked(asks) || !co_await fill(*body)) co_return std::nullopt;
    body->end();
    set_deadline(Clock::time_point::max());
    auto [ec, res] = co_await channel->async_receive(kNoErrors);
    if (ec) co_return std::nullopt;
    co_return std::move(res);
  }

  // An arriving body's bytes: those read past the head first, then the socket's.
  asio::awaitable<bool> fill(ArrivingBody& body) {
    const size_t length = body.size();
    size_t at = std::min(buffer_.size(), length);
    std::copy_n(buffer_.data(), at, body.room());
    buffer_.erase(0, at);
    body.arrived(at);
    while (at < length) {
      set_deadline(Clock::now() + kStallTimeout);
      auto [ec, n] = co_await socket_.async_read_some(asio::buffer(body.room() + at, length - at), kNoErrors);
      if (ec) co_return false;
      at += n;
      body.arrived(at);
    }
    co_return true;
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
  Clock::time_point deadline_ = Clock::time_point::max();
  std::string buffer_;  // bytes read past the last request's head
  bool idle_ = false;
  bool done_ = false;
};

namespace {

asio::awaitable<void> accept_loop(HttpServer::State& server) {
  for (;;) {
    auto [ec, socket] = co_await server.acceptor.async_accept(kNoErrors);
    if (!server.acceptor.is_open()) co_return;
    if (ec) continue;  // this client is gone; the next one is served
    asio::error_code nodelay;
    // Event chunks are small writes the page waits for; they must not wait for an ACK.
    socket.set_option(tcp::no_delay(true), nodelay);
    ignore_error("without it answers only go out a little later", nodelay);
    std::make_shared<HttpConnection>(std::move(socket), server)->start();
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

HttpServer::HttpServer(Handler handler, TakesArriving takes_arriving) : state_(std::make_unique<State>()) {
  state_->handler = std::move(handler);
  state_->takes_arriving = std::move(takes_arriving);
}

ArrivingBody::ArrivingBody(size_t size) : size_(size) {
  platform::reserve_large(bytes_, size);
  bytes_.resize(size);
  room_ = bytes_.data();
}

size_t ArrivingBody::wait_for(size_t n) {
  std::unique_lock lk(mu_);
  cv_.wait(lk, [&] { return arrived_ >= n || ended_; });
  return arrived_;
}

bool ArrivingBody::wait_whole() {
  std::unique_lock lk(mu_);
  cv_.wait(lk, [&] { return ended_; });
  return arrived_ == size_;
}

void ArrivingBody::arrived(size_t total) {
  {
    std::lock_guard lk(mu_);
    arrived_ = total;
  }
  cv_.notify_all();
}

void ArrivingBody::end() {
  {
    std::lock_guard lk(mu_);
    ended_ = true;
  }
  cv_.notify_all();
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
    asio::error_code ec;
    s->acceptor.close(ec);
    ignore_error("the listening socket is going away anyway", ec);
    for (auto* c : s->live) c->close_if_idle();
  });
}

}  // namespace quor::quorctl
