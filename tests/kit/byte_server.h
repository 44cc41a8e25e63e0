#pragma once
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

// A loopback HTTP endpoint that answers every request with the same script of raw bytes,
// written piece by piece with pauses, so a test decides exactly where the client's reads
// may be cut (inside a line, inside a UTF-8 character) and how the answer ends.
//
//   ByteServer srv({{"HTTP/1.1 200 OK\r\nConnection: close\r\n\r\n"}, {"data: {\"a\""}, {":1}\n", 20ms}},
//                  ByteServer::End::Reset);
//   ... srv.base_url() ... srv.requests()[0] (the raw request: head and body) ...
namespace quor::testkit {

class ByteServer {
 public:
  struct Piece {
    std::string bytes;
    std::chrono::milliseconds pause_before{0};
  };
  // Close: an orderly end (FIN). Reset: the connection is reset (RST) after the last piece.
  // Hold: kept open without more bytes until the server stops.
  enum class End { Close, Reset, Hold };

  ByteServer(std::vector<Piece> script, End end);
  ~ByteServer();
  ByteServer(const ByteServer&) = delete;
  ByteServer& operator=(const ByteServer&) = delete;

  std::string base_url() const;
  // Every request received, raw (head and body), in order.
  std::vector<std::string> requests() const;
  // Ends held connections and the server (the destructor does this).
  void stop();

  // "HTTP/1.1 STATUS REASON\r\nContent-Type: TYPE\r\nConnection: close\r\n\r\n": the head of
  // an answer whose body ends with the connection.
  static std::string head(int status, const std::string& reason, const std::string& type = "text/event-stream");

 private:
  void loop();
  void serve(int fd);
  std::vector<Piece> script_;
  End end_;
  int listen_fd_ = -1;
  int port_ = 0;
  std::atomic<bool> stop_{false};
  mutable std::mutex mu_;
  std::condition_variable cv_;
  std::vector<std::string> requests_;
  std::thread thread_;
};

}  // namespace quor::testkit
