/*
 * Serves a fixed script of raw bytes over loopback TCP, one connection at a time, on a single
 * background thread. The constructor starts listening and the thread. `loop` polls for
 * connections, and `serve` records each raw request under `mu_`, writes the pieces with their
 * pauses and ends the connection the way `end_` says. `stop` sets `stop_`, wakes any pause or hold
 * waiting on `cv_`, then joins; the destructor closes the listener only after that.
 */
#include "kit/byte_server.h"
#include "kit/loopback.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdlib>
#include <stdexcept>

namespace quor::testkit {

namespace {

// The request head and, when it announces one, its body.
std::string read_request(int fd) {
  std::string req;
  char buf[8192];
  for (;;) {
    auto head_end = req.find("\r\n\r\n");
    if (head_end != std::string::npos) {
      // Reads until the head's blank line and Content-Length body bytes have arrived; on 5 s of
      // silence, peer close or error it returns whatever came, possibly partial. Example: a blank
      // line found at 100 with "Content-Length: 20" needs 100+4+20 = 124 bytes. Without that
      // header `want` stays 0 and the head alone suffices.
      size_t want = 0;
      std::string lower = req.substr(0, head_end);
      // The lowercased copy is used only for the header search; it has the same length, so offsets
      // found in it stay valid in `req`.
      for (auto& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
      if (auto cl = lower.find("content-length:"); cl != std::string::npos)
        want = std::strtoul(lower.c_str() + cl + 15, nullptr, 10);
      if (req.size() >= head_end + 4 + want) return req;
    }
    pollfd p{fd, POLLIN, 0};
    if (::poll(&p, 1, 5000) <= 0) return req;
    ssize_t n = ::recv(fd, buf, sizeof buf, 0);
    if (n <= 0) return req;
    req.append(buf, static_cast<size_t>(n));
  }
}

}  // namespace

ByteServer::ByteServer(std::vector<Piece> script, End end) : script_(std::move(script)), end_(end) {
  listen_fd_ = listen_on_loopback(port_, 16);
  thread_ = std::thread([this] { loop(); });
}

ByteServer::~ByteServer() {
  stop();
  ::close(listen_fd_);
}

void ByteServer::stop() {
  stop_ = true;
  cv_.notify_all();
  if (thread_.joinable()) thread_.join();
}

std::string ByteServer::base_url() const { return "http://127.0.0.1:" + std::to_string(port_); }

std::vector<std::string> ByteServer::requests() const {
  std::lock_guard lk(mu_);
  return requests_;
}

std::string ByteServer::head(int status, const std::string& reason, const std::string& type) {
  return "HTTP/1.1 " + std::to_string(status) + " " + reason + "\r\nContent-Type: " + type + "\r\nConnection: close\r\n\r\n";
}

void ByteServer::loop() {
  // Connections are served inline, so a Hold connection leaves the next one waiting until stop;
  // between connections, the 50 ms poll bounds how long `stop_` goes unnoticed.
  while (!stop_) {
    pollfd p{listen_fd_, POLLIN, 0};
    if (::poll(&p, 1, 50) <= 0) continue;
    int c = ::accept4(listen_fd_, nullptr, nullptr, SOCK_CLOEXEC);
    if (c >= 0) serve(c);
  }
}

void ByteServer::serve(int fd) {
  int one = 1;
  ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
  // The request is logged before any byte of the answer is sent, so a test that sees the answer
  // can already find its request in `requests()`.
  std::string req = read_request(fd);
  {
    std::lock_guard lk(mu_);
    requests_.push_back(std::move(req));
  }
  for (const auto& piece : script_) {
    if (piece.pause_before.count() > 0) {
      std::unique_lock lk(mu_);
      // A pause ends early when stop is requested, and the rest of the script is then skipped.
      if (cv_.wait_for(lk, piece.pause_before, [&] { return stop_.load(); })) break;
    }
    size_t off = 0;
    while (off < piece.bytes.size()) {
      // MSG_NOSIGNAL keeps a peer that has gone away from raising SIGPIPE; a failed send abandons
      // only this piece.
      ssize_t n = ::send(fd, piece.bytes.data() + off, piece.bytes.size() - off, MSG_NOSIGNAL);
      if (n <= 0) break;
      off += static_cast<size_t>(n);
    }
  }
  if (end_ == End::Hold) {
    std::unique_lock lk(mu_);
    cv_.wait(lk, [&] { return stop_.load(); });
  }
  if (end_ == End::Reset) {
    // Linger on with a zero timeout makes the close below send RST instead of FIN.
    linger l{1, 0};
    ::setsockopt(fd, SOL_SOCKET, SO_LINGER, &l, sizeof l);
  }
  ::close(fd);
}

}  // namespace quor::testkit
