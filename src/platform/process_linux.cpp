#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <sstream>
#include <system_error>
#include <thread>

#include "platform/file.h"
#include "platform/os_error.h"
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

std::string errno_text(int err) { return os_error_text(std::strerror(err), err); }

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
    if (WIFSIGNALED(status)) signal_ = WTERMSIG(status);
    return std::nullopt;
  }
  std::optional<int> end_signal() const override { return signal_; }
  std::error_code wait_ended() override {
    siginfo_t info{};
    for (;;) {
      if (::waitid(P_PID, static_cast<id_t>(pid_), &info, WEXITED | WNOWAIT) == 0) return {};
      if (errno != EINTR) return std::error_code(errno, std::generic_category());
    }
  }

 private:
  pid_t pid_;
  Fd out_, err_;
  std::optional<int> signal_;
};

// The launcher's environment with `add` set on top (a name given there replaces its
// inherited value).
std::vector<std::string> merged_environment(const std::vector<std::pair<std::string, std::string>>& add) {
  std::vector<std::string> env;
  for (char** e = environ; e && *e; ++e) {
    std::string_view entry(*e);
    bool replaced = false;
    for (auto& [k, v] : add)
      if (entry.size() > k.size() && entry.starts_with(k) && entry[k.size()] == '=') replaced = true;
    if (!replaced) env.emplace_back(entry);
  }
  for (auto& [k, v] : add) env.push_back(k + "=" + v);
  return env;
}

// Nothing the launcher holds open besides the standard streams reaches a started program:
// sockets the libraries open without close-on-exec (the bridge's connections and its listening
// port) would otherwise stay open as long as the game runs, so a client that waits for the
// answer's end, or for the port to free, waits for the game.
void close_launcher_descriptors(posix_spawn_file_actions_t& fa) { posix_spawn_file_actions_addclosefrom_np(&fa, 3); }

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
  close_launcher_descriptors(sa.fa);
  std::string cwd;
  if (opts.cwd) {
    cwd = opts.cwd->string();
    posix_spawn_file_actions_addchdir_np(&sa.fa, cwd.c_str());
  }
  // Own process group: the kill takes the game's helpers along, and a Ctrl+C meant for
  // the launcher's terminal does not reach the game.
  posix_spawnattr_setpgroup(&sa.at, 0);
  // Every signal at its default and none blocked, whatever the launcher was started with
  // (nohup ignores HUP, a desktop may block others) or does itself (it ignores PIPE): an
  // ignored signal and the signal mask would otherwise pass on to the game through exec.
  sigset_t none, defaults;
  sigemptyset(&none);
  sigfillset(&defaults);
  posix_spawnattr_setsigmask(&sa.at, &none);
  posix_spawnattr_setsigdefault(&sa.at, &defaults);
  posix_spawnattr_setflags(&sa.at, POSIX_SPAWN_SETPGROUP | POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);

  std::vector<std::string> store;
  store.reserve(opts.args.size() + 1);
  store.push_back(opts.program);
  for (auto& a : opts.args) store.push_back(a);
  std::vector<char*> argv;
  argv.reserve(store.size() + 1);
  for (auto& s : store) argv.push_back(s.data());
  argv.push_back(nullptr);

  std::vector<std::string> env_store;
  std::vector<char*> envp;
  if (!opts.env_add.empty()) {
    env_store = merged_environment(opts.env_add);
    for (auto& e : env_store) envp.push_back(e.data());
    envp.push_back(nullptr);
  }
  pid_t pid = 0;
  int rc = ::posix_spawnp(&pid, opts.program.c_str(), &sa.fa, &sa.at, argv.data(), envp.empty() ? environ : envp.data());
  if (rc != 0) throw SpawnError(rc == ENOENT || rc == ENOTDIR, rc, errno_text(rc));
  return std::make_unique<LinuxChild>(pid, std::move(out_r), std::move(err_r));
}

const char* gradle_wrapper_script() { return "gradlew"; }

std::optional<std::filesystem::path> working_folder_form(const std::filesystem::path& dir) { return dir; }

std::optional<size_t> working_folder_limit() { return std::nullopt; }

SpawnOptions script_run(const std::filesystem::path& script, std::vector<std::string> args) {
  SpawnOptions o;
  o.program = "/bin/sh";
  o.args.push_back(script.string());
  for (auto& a : args) o.args.push_back(std::move(a));
  return o;
}

namespace {
// A /proc file's text, or nullopt once its process is gone: a process that exits while its
// file is read makes the read fail (ESRCH), and the stream library would throw from there.
std::optional<std::string> proc_text(const std::string& path) {
  std::error_code ec;
  File f = File::open_read(path, false, ec);
  if (ec) return std::nullopt;
  std::string out;
  char buf[512];
  while (const size_t n = f.read(buf, sizeof buf, ec)) out.append(buf, n);
  if (ec) return std::nullopt;
  return out;
}

// State letter and parent process id of a process, from /proc/<pid>/stat (the fields after
// the command name, which may itself hold blanks and brackets); nullopt once it is gone.
struct ProcStat {
  char state = 0;
  pid_t parent = 0;
};
std::optional<ProcStat> proc_stat(const std::string& pid) {
  const auto stat = proc_text("/proc/" + pid + "/stat");
  if (!stat) return std::nullopt;
  auto close = stat->rfind(')');
  if (close == std::string::npos) return std::nullopt;
  std::istringstream rest(stat->substr(close + 1));
  std::string state;
  long ppid = 0;
  if (!(rest >> state >> ppid) || state.empty()) return std::nullopt;
  return ProcStat{state[0], static_cast<pid_t>(ppid)};
}

// Parent process id of every process. Processes that end meanwhile are left out.
std::multimap<pid_t, pid_t> children_by_parent() {
  std::multimap<pid_t, pid_t> out;
  std::unique_ptr<DIR, int (*)(DIR*)> d(::opendir("/proc"), &::closedir);
  if (!d) return out;
  while (dirent* e = ::readdir(d.get())) {
    char* end = nullptr;
    long pid = std::strtol(e->d_name, &end, 10);
    if (!end || *end || pid <= 0) continue;
    if (auto st = proc_stat(e->d_name)) out.emplace(st->parent, static_cast<pid_t>(pid));
  }
  return out;
}

// How long a kill waits for the processes it found to be gone. SIGKILL only marks a process;
// it ends when next scheduled, so on a busy machine it can still hold files (a build's lock,
// a world's session lock) for a moment after kill() returned, and a run started at once would
// meet them.
constexpr auto kKillSettle = std::chrono::seconds(3);

// Waits until each process is gone or a zombie (it holds nothing any more), or the time is up;
// a process stuck in an uninterruptible wait is then left to end on its own.
void wait_gone(const std::set<pid_t>& pids) {
  const auto until = std::chrono::steady_clock::now() + kKillSettle;
  for (pid_t p : pids) {
    const std::string id = std::to_string(p);
    for (;;) {
      auto st = proc_stat(id);
      if (!st || st->state == 'Z' || st->state == 'X') break;
      if (std::chrono::steady_clock::now() >= until) return;
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
  }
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
  wait_gone(tree);
}

uint32_t current_pid() { return static_cast<uint32_t>(::getpid()); }

std::optional<std::filesystem::path> resolve_program(const std::string& program) {
  if (program.empty()) return std::nullopt;
  auto runnable = [](const std::filesystem::path& p) -> std::optional<std::filesystem::path> {
    std::error_code ec;
    auto real = std::filesystem::canonical(p, ec);
    if (ec || !std::filesystem::is_regular_file(real, ec) || ::access(real.c_str(), X_OK) != 0) return std::nullopt;
    return real;
  };
  if (program.find('/') != std::string::npos) return runnable(program);
  const char* path = std::getenv("PATH");
  std::string_view rest = path ? path : "";
  while (!rest.empty()) {
    auto colon = rest.find(':');
    std::string_view dir = rest.substr(0, colon);
    rest = colon == std::string_view::npos ? std::string_view() : rest.substr(colon + 1);
    if (dir.empty()) continue;  // an empty entry would mean the working folder: never taken
    if (auto found = runnable(std::filesystem::path(std::string(dir)) / program)) return found;
  }
  return std::nullopt;
}

}  // namespace quor::platform
