#include <windows.h>

#include <system_error>

#include "platform/file_fault.h"
#include "platform/file_lock.h"
#include "platform/windows_handles.h"
#include "platform/windows_text.h"

namespace quor::platform {

struct FileLock::Impl {
  HANDLE h = INVALID_HANDLE_VALUE;
};

FileLock::FileLock(const std::filesystem::path& file) : impl_(std::make_unique<Impl>()) {
  impl_->h = CreateFileW(file.wstring().c_str(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                         OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (impl_->h == INVALID_HANDLE_VALUE) throw std::system_error(last_error(), "open lock file");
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
  if (lock->impl_->h == INVALID_HANDLE_VALUE) throw std::system_error(last_error(), "open lock file");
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

namespace {
// The claim is a lock on one byte far past any data, so it never stands in the way of the
// writer's own reads and writes (Windows' range locks are binding for I/O).
constexpr DWORD kClaimOffsetHigh = 0x40000000;

// Opens the file at `p` (not a link's target) and takes its claim; `access` adds DELETE for a
// sweep that removes what it claimed.
HANDLE open_claimed(const std::filesystem::path& p, DWORD access, std::error_code& ec) {
  HANDLE h = CreateFileW(long_path(p).c_str(), GENERIC_READ | access, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                         nullptr, OPEN_EXISTING, FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
  if (h == INVALID_HANDLE_VALUE) {
    const DWORD err = GetLastError();
    ec = err == ERROR_FILE_NOT_FOUND || err == ERROR_PATH_NOT_FOUND
             ? std::make_error_code(std::errc::no_such_file_or_directory)
             : std::error_code(static_cast<int>(err), std::system_category());
    return h;
  }
  // Only a plain file is claimed: never a link, whose removal is no leftover's.
  FILE_ATTRIBUTE_TAG_INFO tag{};
  if (!GetFileInformationByHandleEx(h, FileAttributeTagInfo, &tag, sizeof tag) ||
      (tag.FileAttributes & (FILE_ATTRIBUTE_REPARSE_POINT | FILE_ATTRIBUTE_DIRECTORY))) {
    CloseHandle(h);
    ec = std::make_error_code(std::errc::operation_not_permitted);
    return INVALID_HANDLE_VALUE;
  }
  OVERLAPPED ov{};
  ov.OffsetHigh = kClaimOffsetHigh;
  if (!LockFileEx(h, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0, &ov)) {
    const DWORD err = GetLastError();
    CloseHandle(h);
    ec = err == ERROR_LOCK_VIOLATION || err == ERROR_IO_PENDING
             ? std::make_error_code(std::errc::resource_unavailable_try_again)
             : std::error_code(static_cast<int>(err), std::system_category());
    return INVALID_HANDLE_VALUE;
  }
  // A file a sweep has already marked for deletion goes as soon as its last handle closes.
  FILE_STANDARD_INFO info{};
  if (GetFileInformationByHandleEx(h, FileStandardInfo, &info, sizeof info) && info.DeletePending) {
    CloseHandle(h);
    ec = std::make_error_code(std::errc::no_such_file_or_directory);
    return INVALID_HANDLE_VALUE;
  }
  ec.clear();
  return h;
}
}  // namespace

void WriterClaim::release() {
  if (handle_ != kNone) CloseHandle(handle_of(handle_));  // closing drops the lock
  handle_ = kNone;
}

WriterClaim WriterClaim::take(const std::filesystem::path& p, std::error_code& ec) {
  HANDLE h = open_claimed(p, 0, ec);
  return ec ? WriterClaim() : WriterClaim(reinterpret_cast<intptr_t>(h));
}

bool remove_unclaimed(const std::filesystem::path& p) {
  std::error_code ec;
  HANDLE h = open_claimed(p, DELETE, ec);
  if (ec) return false;
  // Removed through the handle that holds the claim: exactly the file found unclaimed.
  FILE_DISPOSITION_INFO gone{TRUE};
  const bool removed = !injected_fault(FileOp::Remove, p) &&
                       SetFileInformationByHandle(h, FileDispositionInfo, &gone, sizeof gone);
  CloseHandle(h);
  return removed;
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
