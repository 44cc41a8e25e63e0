/*
 * The POSIX half of File and of the file functions: each call maps to one system call, and errno
 * becomes a generic-category error_code. EINTR is flagged as interrupted so the portable loops
 * retry it. Handles are file descriptors held in intptr_t, opened with O_CLOEXEC.
 */
#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <utility>

#include "platform/file.h"

namespace quor::platform {

namespace {
// Must run right after the failing call, before anything else can change errno.
std::error_code last_error() { return {errno, std::generic_category()}; }
int fd_of(intptr_t h) { return static_cast<int>(h); }
}  // namespace

intptr_t File::os_open_read(const std::filesystem::path& p, bool no_follow, std::error_code& ec) {
  int fd = ::open(p.c_str(), O_RDONLY | O_CLOEXEC | (no_follow ? O_NOFOLLOW : 0));
  ec = fd < 0 ? last_error() : std::error_code();
  return fd;
}

intptr_t File::os_open_regular(const std::filesystem::path& p, std::error_code& ec) {
  // Looked at before it is opened, so a device is not even opened; and opened without
  // waiting, so a FIFO put there between the look and the open does not hold the reader.
  struct stat st {};
  // A failed stat is no error here; the open below reports it.
  if (::stat(p.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) {
    ec = FileError::NotRegular;
    return kNone;
  }
  int fd = ::open(p.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
  if (fd < 0) {
    ec = last_error();
    return kNone;
  }
  // fstat checks the file actually opened, in case the path changed after the stat.
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ec = S_ISREG(st.st_mode) ? last_error() : make_error_code(FileError::NotRegular);
    ::close(fd);
    return kNone;
  }
  ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  ec.clear();
  return fd;
}

intptr_t File::os_create(const std::filesystem::path& p, const CreateOptions& opts, std::error_code& ec) {
  // owner_only wins over executable: a file asked for both gets 0600.
  const mode_t mode = opts.owner_only ? 0600 : opts.executable ? 0755 : 0644;
  // exclusive takes the place of truncation: O_EXCL fails on anything at the path, so nothing
  // existing is emptied.
  int flags = O_WRONLY | O_CREAT | O_CLOEXEC | (opts.no_follow ? O_NOFOLLOW : 0) | (opts.exclusive ? O_EXCL : O_TRUNC);
  int fd = ::open(p.c_str(), flags, mode);
  if (fd < 0) {
    ec = last_error();
    return kNone;
  }
  // O_CREAT's mode is cut by the umask and ignored for an existing file.
  ::fchmod(fd, mode);
  ec.clear();
  return fd;
}

File::Io File::write_some(const char* data, size_t size) {
  ssize_t n = ::write(fd_of(handle_), data, size);
  if (n >= 0) return {static_cast<size_t>(n), {}, false};
  return {0, last_error(), errno == EINTR};
}

File::Io File::read_some_at(char* data, size_t size, uint64_t offset) const {
  ssize_t n = ::pread(fd_of(handle_), data, size, static_cast<off_t>(offset));
  if (n >= 0) return {static_cast<size_t>(n), {}, false};
  return {0, last_error(), errno == EINTR};
}

File::Io File::read_some(char* data, size_t size) {
  ssize_t n = ::read(fd_of(handle_), data, size);
  if (n >= 0) return {static_cast<size_t>(n), {}, false};
  return {0, last_error(), errno == EINTR};
}

uint64_t File::regular_size(std::error_code& ec) const {
  struct stat st {};
  if (::fstat(fd_of(handle_), &st) != 0) {
    ec = last_error();
    return 0;
  }
  if (!S_ISREG(st.st_mode)) {
    ec = std::make_error_code(std::errc::invalid_argument);
    return 0;
  }
  ec.clear();
  return static_cast<uint64_t>(st.st_size);
}

void File::advise_sequential() { ::posix_fadvise(fd_of(handle_), 0, 0, POSIX_FADV_SEQUENTIAL); }

std::error_code File::sync_handle() { return ::fsync(fd_of(handle_)) == 0 ? std::error_code() : last_error(); }

std::error_code File::close_handle() {
  if (handle_ == kNone) return {};
  // The handle is marked closed before close runs, so a failing close is never retried on a number
  // the system may have reused.
  int fd = fd_of(std::exchange(handle_, kNone));
  return ::close(fd) == 0 ? std::error_code() : last_error();
}

std::error_code os_replace_file(const std::filesystem::path& from, const std::filesystem::path& to) {
  return ::rename(from.c_str(), to.c_str()) == 0 ? std::error_code() : last_error();
}

bool names_nothing(const std::error_code& ec) { return ec == std::errc::no_such_file_or_directory; }

std::error_code os_make_directory(const std::filesystem::path& dir) {
  if (::mkdir(dir.c_str(), 0777) == 0) return {};  // the umask cuts it, as for every folder made
  const int err = errno;
  // ENOENT means a missing parent, which names_nothing recognizes so that make_directories builds
  // the parents.
  if (err == ENOENT) return last_error();
  struct stat st {};
  // stat follows links, so a folder or a link to one already there counts as success.
  if (::stat(dir.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) return {};
  // EEXIST with something else there becomes "not a directory"; other errors, such as a denied
  // permission, pass through.
  if (err == EEXIST) return std::make_error_code(std::errc::not_a_directory);
  return {err, std::generic_category()};
}

}  // namespace quor::platform
