#include <windows.h>

#include <algorithm>
#include <cstddef>
#include <string>
#include <utility>
#include <vector>

#include "platform/file.h"
#include "platform/files.h"
#include "platform/windows_handles.h"
#include "platform/windows_text.h"

namespace quor::platform {

namespace {
// Handles are opened without inheritance (no security attributes), and others may read,
// replace or delete the file meanwhile, as on Linux.
constexpr DWORD kShare = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

// Opening a link itself instead of its target is how "do not follow" reads here; a link found
// that way is refused, as O_NOFOLLOW refuses it.
bool is_link(HANDLE h) {
  FILE_ATTRIBUTE_TAG_INFO info{};
  return ::GetFileInformationByHandleEx(h, FileAttributeTagInfo, &info, sizeof info) &&
         (info.FileAttributes & FILE_ATTRIBUTE_REPARSE_POINT);
}

HANDLE checked(HANDLE h, bool no_follow, std::error_code& ec) {
  if (h == INVALID_HANDLE_VALUE) {
    ec = last_error();
    return h;
  }
  if (no_follow && is_link(h)) {
    ::CloseHandle(h);
    ec = std::error_code(ERROR_CANT_ACCESS_FILE, std::system_category());
    return INVALID_HANDLE_VALUE;
  }
  ec.clear();
  return h;
}
}  // namespace

intptr_t File::os_open_read(const std::filesystem::path& p, bool no_follow, std::error_code& ec) {
  DWORD flags = FILE_ATTRIBUTE_NORMAL | FILE_FLAG_SEQUENTIAL_SCAN | (no_follow ? FILE_FLAG_OPEN_REPARSE_POINT : 0);
  HANDLE h = ::CreateFileW(long_path(p).c_str(), GENERIC_READ, kShare, nullptr, OPEN_EXISTING, flags, nullptr);
  return reinterpret_cast<intptr_t>(checked(h, no_follow, ec));
}

intptr_t File::os_open_regular(const std::filesystem::path& p, std::error_code& ec) {
  HANDLE h = ::CreateFileW(long_path(p).c_str(), GENERIC_READ, kShare, nullptr, OPEN_EXISTING,
                           FILE_ATTRIBUTE_NORMAL | FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
  h = checked(h, false, ec);
  if (h == INVALID_HANDLE_VALUE) {
    // A folder does not open without backup semantics: Windows answers "access denied".
    const DWORD attrs = ::GetFileAttributesW(long_path(p).c_str());
    if (ec == std::error_code(ERROR_ACCESS_DENIED, std::system_category()) && attrs != INVALID_FILE_ATTRIBUTES &&
        (attrs & FILE_ATTRIBUTE_DIRECTORY))
      ec = FileError::NotRegular;
    return kNone;
  }
  // A device name ("COM1", "NUL", "CON") opens its device in any folder, and "\\.\pipe\x" a
  // pipe: only a file on a disk is read.
  BY_HANDLE_FILE_INFORMATION info{};
  if (::GetFileType(h) != FILE_TYPE_DISK || !::GetFileInformationByHandle(h, &info) ||
      (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) {
    ::CloseHandle(h);
    ec = FileError::NotRegular;
    return kNone;
  }
  return reinterpret_cast<intptr_t>(h);
}

intptr_t File::os_create(const std::filesystem::path& p, const CreateOptions& opts, std::error_code& ec) {
  DWORD flags = FILE_ATTRIBUTE_NORMAL | (opts.no_follow ? FILE_FLAG_OPEN_REPARSE_POINT : 0);
  // The user's own folders are not open to other users; owner_only needs nothing more here.
  HANDLE h = ::CreateFileW(long_path(p).c_str(), GENERIC_WRITE, kShare, nullptr, opts.exclusive ? CREATE_NEW : CREATE_ALWAYS,
                           flags, nullptr);
  if (h == INVALID_HANDLE_VALUE && opts.exclusive &&
      (::GetLastError() == ERROR_FILE_EXISTS || ::GetLastError() == ERROR_ALREADY_EXISTS)) {
    ec = std::make_error_code(std::errc::file_exists);
    return kNone;
  }
  return reinterpret_cast<intptr_t>(checked(h, opts.no_follow, ec));
}

File::Io File::write_some(const char* data, size_t size) {
  DWORD n = 0;
  DWORD chunk = static_cast<DWORD>(std::min<size_t>(size, 1u << 30));
  if (!::WriteFile(handle_of(handle_), data, chunk, &n, nullptr)) return {0, last_error(), false};
  return {n, {}, false};
}

File::Io File::read_some_at(char* data, size_t size, uint64_t offset) const {
  DWORD n = 0;
  DWORD chunk = static_cast<DWORD>(std::min<size_t>(size, 1u << 30));
  OVERLAPPED at{};
  at.Offset = static_cast<DWORD>(offset & 0xFFFFFFFFu);
  at.OffsetHigh = static_cast<DWORD>(offset >> 32);
  if (!::ReadFile(handle_of(handle_), data, chunk, &n, &at)) {
    if (::GetLastError() == ERROR_HANDLE_EOF) return {0, {}, false};
    return {0, last_error(), false};
  }
  return {n, {}, false};
}

File::Io File::read_some(char* data, size_t size) {
  DWORD n = 0;
  DWORD chunk = static_cast<DWORD>(std::min<size_t>(size, 1u << 30));
  if (!::ReadFile(handle_of(handle_), data, chunk, &n, nullptr)) {
    if (::GetLastError() == ERROR_HANDLE_EOF) return {0, {}, false};
    return {0, last_error(), false};
  }
  return {n, {}, false};
}

uint64_t File::regular_size(std::error_code& ec) const {
  BY_HANDLE_FILE_INFORMATION info{};
  if (::GetFileType(handle_of(handle_)) != FILE_TYPE_DISK) {
    ec = std::make_error_code(std::errc::invalid_argument);
    return 0;
  }
  if (!::GetFileInformationByHandle(handle_of(handle_), &info)) {
    ec = last_error();
    return 0;
  }
  if (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
    ec = std::make_error_code(std::errc::invalid_argument);
    return 0;
  }
  ec.clear();
  return (static_cast<uint64_t>(info.nFileSizeHigh) << 32) | info.nFileSizeLow;
}

void File::advise_sequential() {}  // given as FILE_FLAG_SEQUENTIAL_SCAN when opening

std::error_code File::sync_handle() { return ::FlushFileBuffers(handle_of(handle_)) ? std::error_code() : last_error(); }

std::error_code File::close_handle() {
  if (handle_ == kNone) return {};
  HANDLE h = handle_of(std::exchange(handle_, kNone));
  return ::CloseHandle(h) ? std::error_code() : last_error();
}

namespace {
// A file some other program holds open without sharing its deletion (a virus scanner, an
// indexer, an editor reading it) cannot be renamed over until that handle closes; these
// are the errors that says. Such handles are short-lived, so the rename is tried again for a
// while before the error is reported.
bool held_by_another(DWORD err) {
  return err == ERROR_SHARING_VIOLATION || err == ERROR_ACCESS_DENIED || err == ERROR_LOCK_VIOLATION;
}

// The rename information with flags (the system header declares it so only for newer targets).
struct RenameInfoEx {
  DWORD flags;
  HANDLE root;
  DWORD name_bytes;
  WCHAR name[1];
};
constexpr DWORD kReplaceIfExists = 0x1, kPosixSemantics = 0x2;
constexpr auto kRenameInfoEx = static_cast<FILE_INFO_BY_HANDLE_CLASS>(22);  // FileRenameInfoEx

// With POSIX semantics the old file's name goes at once even while readers that share its
// deletion (every handle this program opens) still have it open, as a rename does on Linux;
// the classic rename refuses any open target. Windows before 10 1607 and file systems
// without it answer that the call is not supported, and the classic rename is used.
enum class PosixRename { Done, Failed, Unsupported };
PosixRename posix_rename(const std::wstring& from, const std::wstring& to, DWORD& err) {
  HANDLE h = ::CreateFileW(from.c_str(), DELETE | SYNCHRONIZE, kShare, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (h == INVALID_HANDLE_VALUE) {
    err = ::GetLastError();
    return PosixRename::Failed;
  }
  std::vector<char> buf(offsetof(RenameInfoEx, name) + (to.size() + 1) * sizeof(WCHAR));
  auto* info = reinterpret_cast<RenameInfoEx*>(buf.data());
  info->flags = kReplaceIfExists | kPosixSemantics;
  info->root = nullptr;
  info->name_bytes = static_cast<DWORD>(to.size() * sizeof(WCHAR));
  std::copy(to.begin(), to.end(), info->name);
  BOOL ok = ::SetFileInformationByHandle(h, kRenameInfoEx, info, static_cast<DWORD>(buf.size()));
  err = ok ? 0 : ::GetLastError();
  ::CloseHandle(h);
  if (ok) return PosixRename::Done;
  bool unsupported = err == ERROR_INVALID_PARAMETER || err == ERROR_NOT_SUPPORTED || err == ERROR_INVALID_FUNCTION ||
                     err == ERROR_CALL_NOT_IMPLEMENTED;
  return unsupported ? PosixRename::Unsupported : PosixRename::Failed;
}
}  // namespace

std::error_code os_replace_file(const std::filesystem::path& from, const std::filesystem::path& to) {
  constexpr DWORD kMaxWaitMs = 2000;
  // The C++ library's absolute() reads "\\server\share\x" as a path on the current drive.
  const std::wstring source = long_path(from), target = long_path(is_full_path(to) ? to : std::filesystem::absolute(to));
  bool posix = true;
  DWORD waited = 0;
  for (DWORD pause = 5;; pause = std::min<DWORD>(pause * 2, 250)) {
    DWORD err = 0;
    if (posix) {
      PosixRename r = posix_rename(source, target, err);
      if (r == PosixRename::Done) return {};
      posix = r != PosixRename::Unsupported;
    }
    if (!posix) {
      // Write-through: the rename is on disk when the call returns, as the content before it.
      if (::MoveFileExW(source.c_str(), target.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) return {};
      err = ::GetLastError();
    }
    if (!held_by_another(err) || waited >= kMaxWaitMs) return {static_cast<int>(err), std::system_category()};
    ::Sleep(pause);
    waited += pause;
  }
}

bool names_nothing(const std::error_code& ec) {
  if (ec.category() == std::system_category())
    return ec.value() == ERROR_FILE_NOT_FOUND || ec.value() == ERROR_PATH_NOT_FOUND;
  return ec == std::errc::no_such_file_or_directory;
}

std::error_code os_make_directory(const std::filesystem::path& dir) {
  const std::wstring w = long_path(dir);
  if (::CreateDirectoryW(w.c_str(), nullptr)) return {};
  const DWORD err = ::GetLastError();
  if (err == ERROR_PATH_NOT_FOUND) return {static_cast<int>(err), std::system_category()};
  // A drive's root answers "access denied" rather than "exists"; a folder there is enough.
  const DWORD attrs = ::GetFileAttributesW(w.c_str());
  if (attrs != INVALID_FILE_ATTRIBUTES && (attrs & FILE_ATTRIBUTE_DIRECTORY)) return {};
  if (err == ERROR_ALREADY_EXISTS || err == ERROR_FILE_EXISTS) return std::make_error_code(std::errc::not_a_directory);
  return {static_cast<int>(err), std::system_category()};
}

}  // namespace quor::platform
