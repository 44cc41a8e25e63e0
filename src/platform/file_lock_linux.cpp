#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

#include "platform/file_fault.h"
#include "platform/file_lock.h"

namespace quor::platform {

struct FileLock::Impl {
  int fd = -1;
};

FileLock::FileLock(const std::filesystem::path& file) : impl_(std::make_unique<Impl>()) {
  impl_->fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
  if (impl_->fd < 0) throw std::system_error(errno, std::generic_category(), "open lock file");
  // flock locks belong to the open file description, so two threads of one process that
  // open the file separately exclude each other as two processes do.
  while (::flock(impl_->fd, LOCK_EX) != 0) {
    if (errno == EINTR) continue;
    int err = errno;
    ::close(impl_->fd);
    throw std::system_error(err, std::generic_category(), "lock file");
  }
}

std::unique_ptr<FileLock> FileLock::try_take(const std::filesystem::path& file) {
  std::unique_ptr<FileLock> lock(new FileLock());
  lock->impl_ = std::make_unique<Impl>();
  lock->impl_->fd = ::open(file.c_str(), O_RDWR | O_CLOEXEC);
  if (lock->impl_->fd < 0) throw std::system_error(errno, std::generic_category(), "open lock file");
  while (::flock(lock->impl_->fd, LOCK_EX | LOCK_NB) != 0) {
    if (errno == EINTR) continue;
    if (errno == EWOULDBLOCK) return nullptr;  // the destructor closes the file
    throw std::system_error(errno, std::generic_category(), "lock file");
  }
  return lock;
}

FileLock::~FileLock() {
  if (impl_ && impl_->fd >= 0) ::close(impl_->fd);  // closing releases the lock
}

void WriterClaim::release() {
  if (handle_ != kNone) ::close(static_cast<int>(handle_));  // closing drops the lock
  handle_ = kNone;
}

WriterClaim WriterClaim::take(const std::filesystem::path& p, std::error_code& ec) {
  // A descriptor of its own, not the writer's: the lock then outlives the data file's close
  // and lasts through the rename that keeps it.
  const int fd = ::open(p.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    ec = {errno, std::generic_category()};
    return {};
  }
  WriterClaim claim(fd);
  while (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    if (errno == EINTR) continue;
    ec = errno == EWOULDBLOCK ? std::make_error_code(std::errc::resource_unavailable_try_again)
                              : std::error_code(errno, std::generic_category());
    return {};
  }
  // The file locked must still be the one at `p`: a sweep may have removed it after it was
  // opened here, and then the name is free for nobody's claim.
  struct stat held {
  }, there{};
  if (::fstat(fd, &held) != 0 || !S_ISREG(held.st_mode) || ::lstat(p.c_str(), &there) != 0 || held.st_dev != there.st_dev ||
      held.st_ino != there.st_ino || held.st_nlink == 0) {
    ec = std::make_error_code(std::errc::no_such_file_or_directory);
    return {};
  }
  ec.clear();
  return claim;
}

bool remove_unclaimed(const std::filesystem::path& p) {
  std::error_code ec;
  WriterClaim claim = WriterClaim::take(p, ec);
  if (ec || injected_fault(FileOp::Remove, p)) return false;
  return ::unlink(p.c_str()) == 0;
}

uint32_t current_process_id() { return static_cast<uint32_t>(::getpid()); }

bool process_running(uint32_t pid) {
  if (pid == 0) return false;
  return ::kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM;
}

}  // namespace quor::platform
