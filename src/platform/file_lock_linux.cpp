#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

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

uint32_t current_process_id() { return static_cast<uint32_t>(::getpid()); }

bool process_running(uint32_t pid) {
  if (pid == 0) return false;
  return ::kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM;
}

}  // namespace quor::platform
