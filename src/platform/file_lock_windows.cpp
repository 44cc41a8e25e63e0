#include <windows.h>

#include <system_error>

#include "platform/file_lock.h"

namespace quor::platform {

namespace {
class LockFileExLock : public ProcessFileLock {
 public:
  explicit LockFileExLock(HANDLE h) : h_(h) {}
  ~LockFileExLock() override {
    OVERLAPPED ov{};
    UnlockFileEx(h_, 0, MAXDWORD, MAXDWORD, &ov);
    CloseHandle(h_);
  }

 private:
  HANDLE h_;
};
}  // namespace

std::unique_ptr<ProcessFileLock> lock_file_exclusive(const std::filesystem::path& lock_file) {
  HANDLE h = CreateFileW(lock_file.c_str(), GENERIC_READ | GENERIC_WRITE,
                         FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_ALWAYS,
                         FILE_ATTRIBUTE_NORMAL, nullptr);
  if (h == INVALID_HANDLE_VALUE)
    throw std::system_error(static_cast<int>(GetLastError()), std::system_category(), "open lock file");
  OVERLAPPED ov{};
  // The whole range, exclusively, waiting for any other holder.
  if (!LockFileEx(h, LOCKFILE_EXCLUSIVE_LOCK, 0, MAXDWORD, MAXDWORD, &ov)) {
    DWORD err = GetLastError();
    CloseHandle(h);
    throw std::system_error(static_cast<int>(err), std::system_category(), "lock file");
  }
  return std::make_unique<LockFileExLock>(h);
}

uint32_t current_process_id() { return static_cast<uint32_t>(GetCurrentProcessId()); }

bool process_running(uint32_t pid) {
  if (pid == 0) return false;
  HANDLE h = OpenProcess(SYNCHRONIZE | PROCESS_QUERY_LIMITED_INFORMATION, FALSE, pid);
  if (!h) return GetLastError() == ERROR_ACCESS_DENIED;
  const bool running = WaitForSingleObject(h, 0) == WAIT_TIMEOUT;
  CloseHandle(h);
  return running;
}

}  // namespace quor::platform
