/*
 * Implements LocalStream over Unix stream sockets. discord_ipc_endpoints builds candidate socket
 * paths from the runtime and temporary directories, and connect_first_local tries them in order
 * through connect_unix. The first path that connects becomes a SocketStream, which owns the
 * descriptor and closes it when destroyed. Writes are bounded by a two-second send time-out set at
 * connect, and reads by poll against a deadline.
 */
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <system_error>

#include "platform/local_ipc.h"

namespace quor::platform {

namespace {

class SocketStream : public LocalStream {
 public:
  explicit SocketStream(int fd) : fd_(fd) {}
  ~SocketStream() override { ::close(fd_); }

  void write_all(std::string_view bytes) override {
    while (!bytes.empty()) {
      // MSG_NOSIGNAL: a peer that went away is an error here, not a SIGPIPE for the launcher.
      ssize_t n = ::send(fd_, bytes.data(), bytes.size(), MSG_NOSIGNAL);
      if (n < 0) {
        if (errno == EINTR) continue;
        // The SO_SNDTIMEO limit set in connect_unix surfaces as EAGAIN or EWOULDBLOCK, which is
        // reported as timed_out as the interface promises.
        if (errno == EAGAIN || errno == EWOULDBLOCK) throw std::system_error(std::make_error_code(std::errc::timed_out));
        throw std::system_error(errno, std::generic_category(), "send");
      }
      bytes.remove_prefix(static_cast<size_t>(n));
    }
  }

  size_t read_some(char* buf, size_t n, std::chrono::milliseconds timeout) override {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    for (;;) {
      // The deadline is fixed once, so a retry after EINTR waits only for what is left; once it
      // has passed, poll gets 0 and only checks readiness.
      auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
      pollfd p{fd_, POLLIN, 0};
      int r = ::poll(&p, 1, left.count() > 0 ? static_cast<int>(left.count()) : 0);
      if (r < 0 && errno == EINTR) continue;
      if (r < 0) throw std::system_error(errno, std::generic_category(), "poll");
      if (r == 0) throw std::system_error(std::make_error_code(std::errc::timed_out));
      ssize_t got = ::recv(fd_, buf, n, 0);
      if (got < 0 && errno == EINTR) continue;
      if (got < 0) throw std::system_error(errno, std::generic_category(), "recv");
      // recv returning 0 means the peer closed, and that is passed on as the end of the stream.
      return static_cast<size_t>(got);
    }
  }

 private:
  int fd_;
};

std::unique_ptr<LocalStream> connect_unix(const std::string& path) {
  sockaddr_un addr{};
  addr.sun_family = AF_UNIX;
  // The path plus its terminating zero must fit in sun_path. addr is zero-initialized, so the copy
  // leaves that zero in place; a path too long counts as not accepting.
  if (path.size() >= sizeof(addr.sun_path)) return nullptr;
  std::memcpy(addr.sun_path, path.data(), path.size());
  int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return nullptr;
  // A peer that stops reading must not hold a writer for good.
  timeval tv{2, 0};
  ::setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &tv, sizeof tv);
  int r;
  do {
    r = ::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
  } while (r != 0 && errno == EINTR);
  if (r != 0) {
    ::close(fd);
    return nullptr;
  }
  return std::make_unique<SocketStream>(fd);
}

}  // namespace

std::vector<std::string> discord_ipc_endpoints() {
  std::vector<std::string> bases;
  for (const char* var : {"XDG_RUNTIME_DIR", "TMPDIR"})
    if (const char* v = std::getenv(var); v && *v) bases.emplace_back(v);
  bases.emplace_back("/tmp");
  std::vector<std::string> folders;
  for (auto b : bases) {
    while (b.size() > 1 && b.back() == '/') b.pop_back();
    for (const char* sub : {"", "/app/com.discordapp.Discord", "/snap.discord"}) {
      std::string f = b + sub;
      bool seen = false;
      for (auto& have : folders) seen = seen || have == f;
      if (!seen) folders.push_back(f);
    }
  }
  std::vector<std::string> out;
  // Slot-major order: every folder is tried for slot 0 before any for slot 1. For example, with
  // XDG_RUNTIME_DIR set and TMPDIR unset, 2 bases times 3 subfolders give 6 folders and 60 paths.
  for (int slot = 0; slot < 10; ++slot)
    for (auto& f : folders) out.push_back(f + "/discord-ipc-" + std::to_string(slot));
  return out;
}

std::unique_ptr<LocalStream> connect_first_local(const std::vector<std::string>& endpoints) {
  for (const auto& e : endpoints)
    if (auto s = connect_unix(e)) return s;
  return nullptr;
}

}  // namespace quor::platform
