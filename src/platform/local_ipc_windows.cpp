/*
 * Implements LocalStream over Windows named pipes. connect_first_local opens the first pipe path
 * that CreateFileW accepts, in overlapped mode, and wraps it in a PipeStream. Every read and write
 * goes through transfer, which issues one overlapped call and waits on the stream's event for up
 * to the time-out. It turns a broken pipe during a read into end of stream.
 */
#include <windows.h>

#include <system_error>

#include "platform/local_ipc.h"
#include "platform/wide_text.h"

namespace quor::platform {

namespace {

// Overlapped I/O on the pipe, so every read and write can give up after its time-out.
class PipeStream : public LocalStream {
 public:
  explicit PipeStream(HANDLE h) : h_(h), ev_(CreateEventW(nullptr, TRUE, FALSE, nullptr)) {}
  ~PipeStream() override {
    CancelIo(h_);
    CloseHandle(h_);
    if (ev_) CloseHandle(ev_);
  }

  void write_all(std::string_view bytes) override {
    while (!bytes.empty()) {
      // Each piece of at most 1 MiB waits up to two seconds, and a short write loops on the
      // remaining bytes.
      DWORD done = transfer(false, const_cast<char*>(bytes.data()), bytes.size(), 2000);
      bytes.remove_prefix(done);
    }
  }

  size_t read_some(char* buf, size_t n, std::chrono::milliseconds timeout) override {
    return transfer(true, buf, n, static_cast<DWORD>(timeout.count()));
  }

 private:
  DWORD transfer(bool reading, char* buf, size_t n, DWORD timeout_ms) {
    if (!ev_) throw std::system_error(static_cast<int>(GetLastError()), std::system_category(), "CreateEvent");
    OVERLAPPED ov{};
    ov.hEvent = ev_;
    // The manual-reset event is cleared before each call, so a signal left by the previous
    // operation cannot end this wait at once.
    ResetEvent(ev_);
    // Lengths are capped at 1 MiB (1u << 20) per call, which also keeps the size_t within a DWORD;
    // callers loop or accept the short count.
    DWORD len = static_cast<DWORD>(n > (1u << 20) ? (1u << 20) : n), got = 0;
    BOOL ok = reading ? ReadFile(h_, buf, len, nullptr, &ov) : WriteFile(h_, buf, len, nullptr, &ov);
    if (!ok && GetLastError() != ERROR_IO_PENDING) {
      DWORD err = GetLastError();
      // The other end closing shows as ERROR_BROKEN_PIPE, and for a read that becomes the 0 the
      // interface uses for end of stream.
      if (reading && err == ERROR_BROKEN_PIPE) return 0;
      throw std::system_error(static_cast<int>(err), std::system_category(), reading ? "ReadFile" : "WriteFile");
    }
    if (WaitForSingleObject(ev_, timeout_ms) == WAIT_TIMEOUT) {
      CancelIoEx(h_, &ov);
      GetOverlappedResult(h_, &ov, &got, TRUE);  // the cancelled call must end before `ov` goes
      throw std::system_error(std::make_error_code(std::errc::timed_out));
    }
    if (!GetOverlappedResult(h_, &ov, &got, FALSE)) {
      DWORD err = GetLastError();
      if (reading && err == ERROR_BROKEN_PIPE) return 0;
      throw std::system_error(static_cast<int>(err), std::system_category(), "GetOverlappedResult");
    }
    return got;
  }

  HANDLE h_;
  HANDLE ev_;
};

}  // namespace

std::vector<std::string> discord_ipc_endpoints() {
  std::vector<std::string> out;
  for (int slot = 0; slot < 10; ++slot) out.push_back("\\\\?\\pipe\\discord-ipc-" + std::to_string(slot));
  return out;
}

std::unique_ptr<LocalStream> connect_first_local(const std::vector<std::string>& endpoints) {
  for (const auto& e : endpoints) {
    // Share mode 0 with OPEN_EXISTING opens only an existing pipe instance; a path with no
    // listener fails and the next slot is tried.
    HANDLE h = CreateFileW(widen(e).c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, FILE_FLAG_OVERLAPPED,
                           nullptr);
    if (h != INVALID_HANDLE_VALUE) return std::make_unique<PipeStream>(h);
  }
  return nullptr;
}

}  // namespace quor::platform
