#pragma once
// A small HTTP/1.1 server on asio for `quorctl serve`: one thread serves every connection. A
// request's head is shown to the gate before anything is spent on its body; the body's room
// then grows only as its bytes arrive, and the handler gets the request once the body is whole,
// so a slow or stalled client holds its connection and nothing else. Each answer goes out in
// one write. The handler runs on the server's thread and answers through a callback that any
// thread may call, so slow work (a command) never holds the others up.
#include <chrono>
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

// Work done on a request's body while it arrives, on the server's thread after each read:
// `body` holds the bytes that have come so far, of the head's Content-Length. The watch may
// rewrite bytes it has read (never lengthen the body); the room may move between calls.
class BodyWatch {
 public:
  virtual ~BodyWatch() = default;
  virtual void arrived(std::string& body) = 0;
};

struct Request {
  RequestHead head;
  std::string body;
  // The watch that saw the body arrive (HttpServer's BodyRules::watch), if one did.
  std::shared_ptr<BodyWatch> watch;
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

// What the server holds for bodies still arriving, and how long it waits for them.
struct BodyLimits {
  // The room of every body still arriving, together: one that would take more is answered 503
  // "busy", and its connection closed. A request's own body is capped by its head (413).
  size_t arriving_room = size_t{3} << 29;
  // A body must come whole within this time and a second for every `pace` bytes it announced:
  // a client that trickles a byte now and then cannot keep its connection for ever.
  std::chrono::milliseconds grace{10'000};
  size_t pace = size_t{16} << 10;
};

// The room a body of `length` bytes has once `have` of them have come: never more than twice
// what has come (past a first piece), and the whole length once more than half is there, so
// the last growth copies half the body at most.
size_t body_room(size_t have, size_t length);

// What the server asks before it spends anything on a request's body, all on its thread.
struct BodyRules {
  // The refusal of a request by its head alone, sent as it is before the body is read (and
  // before a client that waits for it is told to go on); none lets the request in.
  std::function<std::optional<Response>(const RequestHead&)> gate;
  // A watch for the body of a request let in, or none.
  std::function<std::shared_ptr<BodyWatch>(const RequestHead&)> watch;
  BodyLimits limits;
};

// What a connection may take before its request is let in, and how many the server holds.
struct ConnectionLimits {
  // A whole request head, from the connection's accept (its first request) or the head's first
  // byte (a later one). A browser on loopback writes its head at once, in milliseconds; without
  // this bound a client that sends a byte now and then, each within the wait between bytes,
  // kept a head coming for hours.
  std::chrono::milliseconds head{10'000};
  // Connections held at once; 0 takes half the process's limit of open files (the other half
  // stays for the files, pipes and sockets the commands open meanwhile), at most 512.
  size_t most = 0;
};

class HttpServer {
 public:
  // Past its limit of connections (or of open files) the server lets go first the oldest
  // connection that has not passed the gate (its head still arriving, or refused), then the
  // oldest that passed it and waits idle for its next request; a connection busy with a request
  // let in is never let go, so a client with the token is served while strangers crowd in.
  explicit HttpServer(Handler handler, BodyRules rules = {}, ConnectionLimits limits = {});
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
