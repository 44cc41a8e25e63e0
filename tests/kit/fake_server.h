#pragma once
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <utility>
#include <vector>

// A local fake of the outside services, for tests and benchmarks: an HTTP/1.1 server on
// 127.0.0.1 at a random port, running in its own thread.
//
//   FakeServer srv;
//   srv.route("/v2/project/abc", FakeResponse::json(R"({"id":"abc"})"));
//   srv.route_prefix("/files/", [](const FakeRequest& r) { return FakeResponse::text(r.path); });
//   srv.script("/poll", {FakeResponse::with_status(400, "pending"), FakeResponse::json("{}")});
//   base::set_endpoint_override("modrinth", srv.base_url());
//   ... srv.requests() ... srv.connections() ...
namespace quor::testkit {

struct FakeRequest {
  std::string method;
  std::string path;                                          // without the query, percent-decoded
  std::string target;                                        // the request target as sent (path not decoded, query included)
  std::string query;                                         // raw, without "?"
  std::vector<std::pair<std::string, std::string>> headers;  // as received
  std::string body;
  std::string remote;  // "addr:port" of the client side of the connection

  // First header of that name, ASCII case ignored.
  std::optional<std::string> header(const std::string& name) const;
  // Decoded query parameter (first), or nullopt.
  std::optional<std::string> param(const std::string& name) const;
};

struct FakeResponse {
  int status = 200;
  std::vector<std::pair<std::string, std::string>> headers;
  std::string body;
  std::string content_type = "application/octet-stream";

  // Fault switches.
  std::chrono::milliseconds delay{0};  // wait before answering at all
  // Send only the first `stall_after` bytes of the body, then stop sending and hold the
  // connection open for `stall_for` (or until the server stops).
  std::optional<size_t> stall_after;
  std::chrono::milliseconds stall_for{std::chrono::hours(1)};
  // Send the first `truncate_after` bytes of the announced body, then close the connection.
  std::optional<size_t> truncate_after;
  // Stream the body from a file instead of `body` (large fixtures without memory).
  std::string file_path;
  // Send the body in chunks (no Content-Length).
  bool chunked = false;

  static FakeResponse text(std::string body, int status = 200);
  static FakeResponse json(std::string body, int status = 200);
  static FakeResponse bytes(std::string body);
  static FakeResponse with_status(int status, std::string body = "");
  static FakeResponse redirect(const std::string& location, int status = 302);
  static FakeResponse file(const std::string& path);
  FakeResponse& with_header(std::string name, std::string value);
};

using FakeHandler = std::function<FakeResponse(const FakeRequest&)>;

class FakeServer {
 public:
  FakeServer();
  ~FakeServer();
  FakeServer(const FakeServer&) = delete;
  FakeServer& operator=(const FakeServer&) = delete;

  // "http://127.0.0.1:PORT" (no trailing slash).
  std::string base_url() const;
  std::string url(const std::string& path) const { return base_url() + path; }
  int port() const { return port_; }

  // Exact path (any method unless `method` is given); a later route for the same key wins.
  void route(const std::string& path, FakeResponse resp, const std::string& method = "");
  void route(const std::string& path, FakeHandler h, const std::string& method = "");
  // Longest matching prefix wins; exact routes go first.
  void route_prefix(const std::string& prefix, FakeHandler h, const std::string& method = "");
  // Answers in sequence, one per request; the last one repeats.
  void script(const std::string& path, std::vector<FakeResponse> seq, const std::string& method = "");
  // Unrouted requests get this (default 404 "not found").
  void fallback(FakeHandler h);

  // Every request received, in order of arrival.
  std::vector<FakeRequest> requests() const;
  std::vector<FakeRequest> requests_to(const std::string& path) const;
  size_t request_count() const;
  void clear_log();
  // Distinct TCP connections that carried at least one request.
  size_t connections() const;

  // Wakes every stalled answer and stops the server (the destructor does this).
  void stop();

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
  int port_ = 0;
};

// A raw TCP endpoint on 127.0.0.1 for faults below HTTP: each accepted connection is reset
// at once (Reset), closed without an answer once the request arrived (CloseAfterRequest),
// or kept open without ever answering (Silent).
class RawFaultServer {
 public:
  enum class Mode { Reset, CloseAfterRequest, Silent };
  explicit RawFaultServer(Mode mode);
  ~RawFaultServer();
  std::string base_url() const;
  int port() const { return port_; }
  size_t accepted() const { return accepted_.load(); }

 private:
  void loop();
  Mode mode_;
  int listen_fd_ = -1;
  int port_ = 0;
  std::atomic<bool> stop_{false};
  std::atomic<size_t> accepted_{0};
  std::vector<int> open_fds_;
  std::mutex mu_;
  std::thread thread_;
};

// A port on 127.0.0.1 with nothing listening (connection refused).
int closed_port();

}  // namespace quor::testkit
