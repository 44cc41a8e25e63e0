#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <thread>
#include <vector>

#include "platform/opener.h"

extern char** environ;

namespace quor::platform {

namespace {

// Runs the desktop opener with one argument, never through a shell, detached from our
// output and session; reaped in the background so no zombie stays behind.
bool spawn_opener(std::string arg) {
  std::string prog = "xdg-open";
  char* argv[] = {prog.data(), arg.data(), nullptr};
  posix_spawn_file_actions_t fa;
  posix_spawnattr_t attr;
  if (posix_spawn_file_actions_init(&fa) != 0) return false;
  if (posix_spawnattr_init(&attr) != 0) {
    posix_spawn_file_actions_destroy(&fa);
    return false;
  }
  posix_spawn_file_actions_addopen(&fa, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&fa, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&fa, 2, "/dev/null", O_WRONLY, 0);
  posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSID);
  pid_t pid = -1;
  int rc = posix_spawnp(&pid, prog.c_str(), &fa, &attr, argv, environ);
  posix_spawn_file_actions_destroy(&fa);
  posix_spawnattr_destroy(&attr);
  if (rc != 0) return false;
  std::thread([pid] {
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
  }).detach();
  return true;
}

}  // namespace

bool open_url(const std::string& url) {
  if (!is_browser_url(url)) return false;
  return spawn_opener(url);
}

bool open_path(const std::filesystem::path& path) {
  std::error_code ec;
  // An absolute path never starts with "-", so the opener cannot read it as an option.
  auto abs = std::filesystem::absolute(path, ec);
  if (ec) return false;
  return spawn_opener(abs.string());
}

}  // namespace quor::platform
