#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <random>
#include <system_error>

#include "platform/private_files.h"

namespace quor::platform {

namespace fs = std::filesystem;

namespace {

[[noreturn]] void fail(int err, const std::string& what) { throw std::system_error(err, std::generic_category(), what); }

fs::path temp_root() {
  const char* t = std::getenv("TMPDIR");
  if (t && *t == '/') return fs::path(t);
  return fs::path("/tmp");
}

std::string random_suffix() {
  static thread_local std::mt19937_64 rng{std::random_device{}()};
  static const char kHex[] = "0123456789abcdef";
  std::string s = ".tmp-";
  uint64_t v = rng();
  for (int i = 0; i < 12; ++i) s += kHex[(v >> (i * 4)) & 15];
  return s;
}

}  // namespace

fs::path private_temp_dir(const std::string& name) {
  const uid_t uid = ::getuid();
  fs::path dir = temp_root() / (name + "-" + std::to_string(uid));
  if (::mkdir(dir.c_str(), 0700) != 0 && errno != EEXIST) fail(errno, dir.string());
  // Whatever is there now was made by us or planted before: check the thing itself, not
  // what a link might point to.
  int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) fail(errno == ELOOP ? ENOTDIR : errno, dir.string());
  struct stat st {};
  int rc = ::fstat(fd, &st);
  int err = errno;
  if (rc == 0 && st.st_uid == uid && (st.st_mode & 077) != 0) {
    rc = ::fchmod(fd, 0700);
    err = errno;
  }
  ::close(fd);
  if (rc != 0) fail(err, dir.string());
  if (!S_ISDIR(st.st_mode)) fail(ENOTDIR, dir.string());
  if (st.st_uid != uid) fail(EPERM, dir.string() + " belongs to another user");
  return dir;
}

void write_private_file(const fs::path& dir, const std::string& name, std::string_view bytes) {
  fs::path tmp = dir / (name + random_suffix());
  int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd < 0) fail(errno, tmp.string());
  size_t off = 0;
  while (off < bytes.size()) {
    ssize_t n = ::write(fd, bytes.data() + off, bytes.size() - off);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      int err = errno;
      ::close(fd);
      ::unlink(tmp.c_str());
      fail(err, tmp.string());
    }
    off += static_cast<size_t>(n);
  }
  if (::close(fd) != 0) {
    int err = errno;
    ::unlink(tmp.c_str());
    fail(err, tmp.string());
  }
  fs::path dest = dir / name;
  if (::rename(tmp.c_str(), dest.c_str()) != 0) {
    int err = errno;
    ::unlink(tmp.c_str());
    fail(err, dest.string());
  }
}

}  // namespace quor::platform
