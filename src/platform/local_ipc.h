#pragma once
#include <chrono>
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

// Byte streams to services on this machine (Unix sockets, Windows named pipes), used for the
// Discord desktop client's IPC channel.
namespace quor::platform {

class LocalStream {
 public:
  virtual ~LocalStream() = default;
  // Writes every byte. Throws std::system_error (a peer that has gone away included).
  virtual void write_all(std::string_view bytes) = 0;
  // Up to `n` bytes, waiting at most `timeout` for the first; 0 at the end of the stream.
  // Throws std::system_error, with std::errc::timed_out when nothing arrived in time.
  virtual size_t read_some(char* buf, size_t n, std::chrono::milliseconds timeout) = 0;
};

// Where the Discord desktop client listens, in the order to try: slots 0 to 9, each in the
// places this system's client builds use. Windows: \\?\pipe\discord-ipc-N. Elsewhere:
// discord-ipc-N in $XDG_RUNTIME_DIR, $TMPDIR and /tmp, and their "app/com.discordapp.Discord"
// (Flatpak) and "snap.discord" (Snap) subfolders.
std::vector<std::string> discord_ipc_endpoints();

// Connects to the first endpoint that accepts; null when none does (no client running, a
// socket file left behind by a client that has ended).
std::unique_ptr<LocalStream> connect_first_local(const std::vector<std::string>& endpoints);

}  // namespace quor::platform
