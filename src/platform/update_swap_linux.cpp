#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <system_error>
#include <thread>

#include "platform/update_swap.h"

extern char** environ;

namespace quor::platform {
namespace fs = std::filesystem;

fs::path current_executable() {
  std::error_code ec;
  auto p = fs::read_symlink("/proc/self/exe", ec);
  if (ec) throw std::system_error(ec, "current executable");
  return p;
}

bool update_swap_uses_script() { return false; }

std::string encode_update_script(const std::string& utf8_text) { return utf8_text; }

namespace {
[[noreturn]] void fail(int err, const char* what) { throw std::system_error(err, std::generic_category(), what); }

// Starts the executable detached from our session; a failed exec is reported here, not
// in the child.
pid_t spawn_detached(const fs::path& exe) {
  std::string path = exe.string();
  char* argv[] = {path.data(), nullptr};
  posix_spawn_file_actions_t fa;
  posix_spawnattr_t attr;
  posix_spawn_file_actions_init(&fa);
  posix_spawnattr_init(&attr);
  posix_spawn_file_actions_addopen(&fa, 0, "/dev/null", O_RDONLY, 0);
  posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSID);
  pid_t pid = -1;
  int rc = posix_spawn(&pid, path.c_str(), &fa, &attr, argv, environ);
  posix_spawn_file_actions_destroy(&fa);
  posix_spawnattr_destroy(&attr);
  if (rc != 0) fail(rc, "spawn");
  return pid;
}
}  // namespace

void start_update_swap(const UpdateSwap& s) {
  struct stat st {};
  mode_t mode = ::stat(s.exe.c_str(), &st) == 0 ? (st.st_mode & 07777) : 0755;
  if (::chmod(s.new_exe.c_str(), mode | S_IXUSR) != 0) fail(errno, "chmod");

  // The backup is a second name for the running file, so it costs no space and no time.
  std::error_code ec;
  fs::remove(s.old_exe, ec);
  if (::link(s.exe.c_str(), s.old_exe.c_str()) != 0) {
    ec.clear();
    fs::copy_file(s.exe, s.old_exe, fs::copy_options::overwrite_existing, ec);
    if (ec) throw std::system_error(ec, "backup");
  }
  // rename() is atomic: the executable's name always holds either the old or the new one.
  if (::rename(s.new_exe.c_str(), s.exe.c_str()) != 0) {
    int err = errno;
    fs::remove(s.old_exe, ec);
    fail(err, "rename");
  }
  pid_t pid;
  try {
    pid = spawn_detached(s.exe);
  } catch (...) {
    ::rename(s.old_exe.c_str(), s.exe.c_str());
    throw;
  }
  std::thread([pid] {
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
  }).detach();
}

}  // namespace quor::platform
