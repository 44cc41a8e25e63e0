/*
 * Makes or reuses a per-user folder under the temporary root and accepts it only when the entry at
 * that name, not followed, is a directory owned by this user; group and other permission bits are
 * removed when it is ours.
 */
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <system_error>

#include "platform/private_files.h"

namespace quor::platform {

namespace fs = std::filesystem;

namespace {

[[noreturn]] void fail(int err, const std::string& what) { throw std::system_error(err, std::generic_category(), what); }

fs::path temp_root() {
  const char* t = std::getenv("TMPDIR");
  // Only an absolute TMPDIR counts; a relative one would depend on the current folder.
  if (t && *t == '/') return fs::path(t);
  return fs::path("/tmp");
}

}  // namespace

fs::path private_temp_dir(const std::string& name) {
  const uid_t uid = ::getuid();
  fs::path dir = temp_root() / (name + "-" + std::to_string(uid));
  if (::mkdir(dir.c_str(), 0700) != 0 && errno != EEXIST) fail(errno, dir.string());
  // Whatever is there now was made by us or planted before: check the thing itself, not
  // what a link might point to.
  int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  // O_NOFOLLOW makes a link fail with ELOOP, which is reported as not a folder.
  if (fd < 0) fail(errno == ELOOP ? ENOTDIR : errno, dir.string());
  struct stat st {};
  int rc = ::fstat(fd, &st);
  // errno is saved now because close below may change it.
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

}  // namespace quor::platform
