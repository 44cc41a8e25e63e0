#pragma once
// A small HTTP/1.1 server on asio for `quorctl serve`: one thread serves every connection,
// a request's body is read into one buffer sized from its Content-Length (handed on whole, or
// while it arrives), and each answer goes out in one write. The handler runs on that thread and answers through a
// callback that any thread may call, so slow work (a command) never holds the others up.
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <asio/any_io_executor.hpp>
#include <asio/awaitable.hpp>
#include <asio/steady_timer.hpp>

#include "quorctl/http_head.h"

namespace quor::quorctl {

// A request body handed on while it is still arriving: one buffer of the announced size that
// the server's thread fills front to back; any thread may wait for a part of it.
class ArrivingBody {
 public:
  explicit ArrivingBody(size_t size);
  size_t size() const { return size_; }
  // Waits until at least `n` bytes are there or no more will come; how many are there.
  size_t wait_for(size_t n);
  // Waits until no more will come; whether the body came whole.
  bool wait_whole();
  // The bytes: those wait_for() has found there belong to whoever took the request.
  std::string& bytes() { return bytes_; }

  // The server's side: where the bytes go, how many are there in all, and that no more will come.
  char* room() { return room_; }
  void arrived(size_t total);
  void end();

 private:
  std::mutex mu_;
  std::condition_variable cv_;
  std::string bytes_;
  char* room_;
  size_t size_;
  size_t arrived_ = 0;
  bool ended_ = false;
};

struct Request {
  RequestHead head;
  std::string body;
  // Set for a request the handler takes on its head alone (HttpServer's TakesArriving): the
  // body arrives there while the handler works, and `body` stays empty.
  std::shared_ptr<ArrivingBody> arriving;
};

// A server-sent event stream: texts pushed from any thread reach the page as events, each
// one `data: TEXT` and a blank line; a comment line keeps a quiet stream alive.
class EventStream : public std::enable_shared_from_this<EventStream> {
 public:
  explicit EventStream(const asio::any_io_executor& executor);
  void push(std::string text);  // any thread
  void close();                 // any thread: the stream ends once what is queued is sent
  // On the server's thread: the next framed events, a keep-alive comment after `quiet`
  // without any, or none once the stream is closed.
  asio::awaitable<std::optional<std::string>> next(std::chrono::steady_clock::duration quiet);

 private:
  void wake();
  asio::steady_timer timer_;
  std::mutex mu_;
  std::deque<std::string> queue_;
  bool closed_ = false;
};

struct Response {
  int status = 200;
  std::string content_type = "text/plain";
  std::vector<std::pair<std::string, std::string>> fields;
  std::string body;
  std::shared_ptr<EventStream> events;  // set: the answer is this event stream

  static Response text(int status, std::string body);
};

// The reason phrase of a status this server answers with.
const char* status_text(int status);
// The status line and header fields of an answer with a body of `body_size` bytes.
std::string response_head(const Response& r, size_t body_size, bool keep_alive);

using Respond = std::function<void(Response)>;          // called once, from any thread
using Handler = std::function<void(Request, Respond)>;  // called on the server's thread
// Which requests with a body the handler takes as soon as their heads are read, their bodies
// still arriving (work that can begin on the first bytes); the others reach it with their
// bodies whole. Either way the answer goes out once the whole body has been read.
using TakesArriving = std::function<bool(const RequestHead&)>;

class HttpServer {
 public:
  explicit HttpServer(Handler handler, TakesArriving takes_arriving = {});
  ~HttpServer();
  HttpServer(const HttpServer&) = delete;
  HttpServer& operator=(const HttpServer&) = delete;

  // Listens on 127.0.0.1 at a free port and answers it; none when that fails.
  std::optional<uint16_t> bind_loopback();
  asio::any_io_executor executor();
  // Serves until stop(), then until every answer under way is sent.
  void run();
  // Any thread: no new connections are taken, idle ones are closed, and a connection under
  // way closes once its answer is sent.
  void stop();

  struct State;

 private:
  std::unique_ptr<State> state_;
};

}  // namespace quor::quorctl
