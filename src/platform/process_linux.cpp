#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/syscall.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <system_error>
#include <thread>

#include "platform/process.h"

extern char** environ;

namespace quor::platform {

char classpath_separator() { return ':'; }

std::optional<std::string> env_utf8(const char* name) {
  const char* v = std::getenv(name);
  if (!v) return std::nullopt;
  return std::string(v);
}

namespace {

std::string errno_text(int err) { return std::string(std::strerror(err)) + " (os error " + std::to_string(err) + ")"; }

class Fd {
 public:
  Fd() = default;
  explicit Fd(int fd) : fd_(fd) {}
  ~Fd() { reset(); }
  Fd(Fd&& o) noexcept : fd_(o.release()) {}
  Fd& operator=(Fd&& o) noexcept {
    if (this != &o) {
      reset();
      fd_ = o.release();
    }
    return *this;
  }
  int get() const { return fd_; }
  int release() {
    int f = fd_;
    fd_ = -1;
    return f;
  }
  void reset() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
  }

 private:
  int fd_ = -1;
};

// Both ends close on exec, so a child started by another thread at the same moment never
// keeps our write end open (which would hold the reader open after the game ended).
std::pair<Fd, Fd> make_pipe() {
  int p[2];
  if (::pipe2(p, O_CLOEXEC) != 0) {
    int err = errno;
    throw SpawnError(false, err, errno_text(err));
  }
  return {Fd(p[0]), Fd(p[1])};
}

class FdReader : public PipeReader {
 public:
  explicit FdReader(Fd fd) : fd_(std::move(fd)) {}
  size_t read(char* buf, size_t n) override {
    for (;;) {
      ssize_t r = ::read(fd_.get(), buf, n);
      if (r >= 0) return static_cast<size_t>(r);
      if (errno == EINTR) continue;
      throw std::system_error(errno, std::generic_category(), "read");
    }
  }

 private:
  Fd fd_;
};

class LinuxChild : public ChildProcess {
 public:
  LinuxChild(pid_t pid, Fd out, Fd err) : pid_(pid), out_(std::move(out)), err_(std::move(err)) {}
  uint32_t pid() const override { return static_cast<uint32_t>(pid_); }
  std::unique_ptr<PipeReader> take_stdout() override {
    if (out_.get() < 0) return nullptr;
    return std::make_unique<FdReader>(std::move(out_));
  }
  std::unique_ptr<PipeReader> take_stderr() override {
    if (err_.get() < 0) return nullptr;
    return std::make_unique<FdReader>(std::move(err_));
  }
  std::optional<int32_t> wait() override {
    int status = 0;
    for (;;) {
      pid_t r = ::waitpid(pid_, &status, 0);
      if (r == pid_) break;
      if (r < 0 && errno == EINTR) continue;
      return std::nullopt;
    }
    if (WIFEXITED(status)) return static_cast<int32_t>(WEXITSTATUS(status));
    return std::nullopt;
  }
  bool exited_within(std::chrono::milliseconds limit) override {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    // A process descriptor becomes readable when the child ends; without one (an old
    // kernel) the state is asked every few milliseconds.
    int pidfd = static_cast<int>(::syscall(SYS_pidfd_open, pid_, 0));
    for (;;) {
      siginfo_t info{};
      if (::waitid(P_PID, static_cast<id_t>(pid_), &info, WEXITED | WNOHANG | WNOWAIT) != 0) {
        if (errno == EINTR) continue;
        break;  // no such child (already reaped): it has ended
      }
      if (info.si_pid == pid_) break;
      auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
      if (left.count() <= 0) {
        if (pidfd >= 0) ::close(pidfd);
        return false;
      }
      if (pidfd >= 0) {
        pollfd pf{pidfd, POLLIN, 0};
        ::poll(&pf, 1, static_cast<int>(std::min<int64_t>(left.count(), 1000)));
      } else {
        std::this_thread::sleep_for(std::min(left, std::chrono::milliseconds(5)));
      }
    }
    if (pidfd >= 0) ::close(pidfd);
    return true;
  }

 private:
  pid_t pid_;
  Fd out_, err_;
};

struct SpawnAttrs {
  posix_spawn_file_actions_t fa;
  posix_spawnattr_t at;
  SpawnAttrs() {
    posix_spawn_file_actions_init(&fa);
    posix_spawnattr_init(&at);
  }
  ~SpawnAttrs() {
    posix_spawn_file_actions_destroy(&fa);
    posix_spawnattr_destroy(&at);
  }
};

}  // namespace

std::unique_ptr<ChildProcess> spawn_process(const SpawnOptions& opts) {
  if (opts.program.empty()) throw SpawnError(true, ENOENT, errno_text(ENOENT));
  Fd out_r, out_w, err_r, err_w;
  if (opts.pipe_stdout) std::tie(out_r, out_w) = make_pipe();
  if (opts.pipe_stderr) std::tie(err_r, err_w) = make_pipe();

  SpawnAttrs sa;
  if (opts.null_stdin) posix_spawn_file_actions_addopen(&sa.fa, 0, "/dev/null", O_RDONLY, 0);
  if (opts.pipe_stdout) posix_spawn_file_actions_adddup2(&sa.fa, out_w.get(), 1);
  if (opts.pipe_stderr) posix_spawn_file_actions_adddup2(&sa.fa, err_w.get(), 2);
  std::string cwd;
  if (opts.cwd) {
    cwd = opts.cwd->string();
    posix_spawn_file_actions_addchdir_np(&sa.fa, cwd.c_str());
  }
  // Own process group: the kill takes the game's helpers along, and a Ctrl+C meant for
  // the launcher's terminal does not reach the game.
  posix_spawnattr_setpgroup(&sa.at, 0);
  sigset_t none, defaults;
  sigemptyset(&none);
  sigemptyset(&defaults);
  sigaddset(&defaults, SIGPIPE);
  sigaddset(&defaults, SIGINT);
  sigaddset(&defaults, SIGTERM);
  posix_spawnattr_setsigmask(&sa.at, &none);
  posix_spawnattr_setsigdefault(&sa.at, &defaults);
  posix_spawnattr_setflags(&sa.at, POSIX_SPAWN_SETPGROUP | POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);

  std::vector<std::string> store;
  store.reserve(opts.args.size() + 1);
  store.push_back(opts.program);
  for (auto& a : opts.args) store.push_back(a);
  std::vector<char*> argv;
  for (auto& s : store) argv.push_back(s.data());
  argv.push_back(nullptr);

  pid_t pid = 0;
  int rc = ::posix_spawnp(&pid, opts.program.c_str(), &sa.fa, &sa.at, argv.data(), environ);
  if (rc != 0) throw SpawnError(rc == ENOENT || rc == ENOTDIR, rc, errno_text(rc));
  return std::make_unique<LinuxChild>(pid, std::move(out_r), std::move(err_r));
}

namespace {
// Parent process id of every process, from /proc/<pid>/stat (the field after the command
// name, which may itself hold blanks and brackets).
std::multimap<pid_t, pid_t> children_by_parent() {
  std::multimap<pid_t, pid_t> out;
  DIR* d = ::opendir("/proc");
  if (!d) return out;
  while (dirent* e = ::readdir(d)) {
    char* end = nullptr;
    long pid = std::strtol(e->d_name, &end, 10);
    if (!end || *end || pid <= 0) continue;
    std::ifstream in(std::string("/proc/") + e->d_name + "/stat");
    std::string stat((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    auto close = stat.rfind(')');
    if (close == std::string::npos) continue;
    std::istringstream rest(stat.substr(close + 1));
    std::string state;
    long ppid = 0;
    if (rest >> state >> ppid) out.emplace(static_cast<pid_t>(ppid), static_cast<pid_t>(pid));
  }
  ::closedir(d);
  return out;
}
}  // namespace

void kill_process_tree(uint32_t pid) {
  if (pid == 0 || pid > static_cast<uint32_t>(INT32_MAX)) throw std::system_error(EINVAL, std::generic_category(), "kill");
  const pid_t root = static_cast<pid_t>(pid);
  // Descendants that left the game's process group (daemons, setsid) are found by parentage.
  std::set<pid_t> tree;
  auto kids = children_by_parent();
  std::vector<pid_t> todo{root};
  while (!todo.empty()) {
    pid_t p = todo.back();
    todo.pop_back();
    auto [b, e] = kids.equal_range(p);
    for (auto it = b; it != e; ++it)
      if (tree.insert(it->second).second) todo.push_back(it->second);
  }
  if (::kill(-root, SIGKILL) != 0 && errno != ESRCH && errno != EPERM)
    throw std::system_error(errno, std::generic_category(), "kill");
  if (::kill(root, SIGKILL) != 0 && errno != ESRCH && errno != EPERM)
    throw std::system_error(errno, std::generic_category(), "kill");
  for (pid_t p : tree) ::kill(p, SIGKILL);
}

}  // namespace quor::platform
