#include <windows.h>

#include <system_error>

#include "platform/file_lock.h"

namespace quor::platform {

struct FileLock::Impl {
  HANDLE h = INVALID_HANDLE_VALUE;
};

FileLock::FileLock(const std::filesystem::path& file) : impl_(std::make_unique<Impl>()) {
  impl_->h = CreateFileW(file.wstring().c_str(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                         OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (impl_->h == INVALID_HANDLE_VALUE)
    throw std::system_error(static_cast<int>(GetLastError()), std::system_category(), "open lock file");
  OVERLAPPED ov{};
  // Every handle locks on its own, so two threads of one process exclude each other too.
  if (!LockFileEx(impl_->h, LOCKFILE_EXCLUSIVE_LOCK, 0, 1, 0, &ov)) {
    DWORD err = GetLastError();
    CloseHandle(impl_->h);
    throw std::system_error(static_cast<int>(err), std::system_category(), "lock file");
  }
}

std::unique_ptr<FileLock> FileLock::try_take(const std::filesystem::path& file) {
  std::unique_ptr<FileLock> lock(new FileLock());
  lock->impl_ = std::make_unique<Impl>();
  lock->impl_->h = CreateFileW(file.wstring().c_str(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                               nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (lock->impl_->h == INVALID_HANDLE_VALUE)
    throw std::system_error(static_cast<int>(GetLastError()), std::system_category(), "open lock file");
  OVERLAPPED ov{};
  if (!LockFileEx(lock->impl_->h, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0, &ov)) {
    const DWORD err = GetLastError();
    if (err == ERROR_LOCK_VIOLATION || err == ERROR_IO_PENDING) return nullptr;  // the destructor closes it
    throw std::system_error(static_cast<int>(err), std::system_category(), "lock file");
  }
  return lock;
}

FileLock::~FileLock() {
  if (impl_ && impl_->h != INVALID_HANDLE_VALUE) CloseHandle(impl_->h);  // closing releases the lock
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
