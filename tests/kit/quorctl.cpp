/*
 * Runs the quorctl program from the build folder as child processes and turns their standard
 * output into QuorctlRun values: exit status, event lines, and the last non-event JSON line as the
 * answer. run_quorctl forks one child with HOME and the chosen variables set, reads its output to
 * the end, then reaps it. run_quorctl_together starts one child per argument string before reading
 * any, then reads each in turn through read_run.
 */
#include "kit/quorctl.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <memory>
#include <sstream>
#include <stdexcept>

#include "platform/process.h"

extern char** environ;

namespace quor::testkit {

// An empty command or empty arguments are left out of argv.
QuorctlRun run_quorctl(const std::filesystem::path& home, const std::string& command, const std::string& args_json,
                       const std::map<std::string, std::optional<std::string>>& env) {
  std::string exe = std::string(QUOR_BUILD_DIR) + "/quorctl";
  std::vector<std::string> argv_s{exe};
  if (!command.empty()) argv_s.push_back(command);
  if (!args_json.empty()) argv_s.push_back(args_json);

  int fds[2];
  if (::pipe(fds) != 0) throw std::runtime_error("pipe failed");
  pid_t pid = ::fork();
  if (pid < 0) throw std::runtime_error("fork failed");
  // In the child, stdout goes to the pipe and stderr stays as it was. Variables mapped to nullopt
  // are removed. _exit(127) stops a child whose execv failed from running on as test code.
  if (pid == 0) {
    ::dup2(fds[1], 1);
    ::close(fds[0]);
    ::close(fds[1]);
    ::setenv("HOME", home.c_str(), 1);
    for (const auto& [k, v] : env) {
      if (v)
        ::setenv(k.c_str(), v->c_str(), 1);
      else
        ::unsetenv(k.c_str());
    }
    std::vector<char*> argv;
    for (auto& a : argv_s) argv.push_back(a.data());
    argv.push_back(nullptr);
    ::execv(exe.c_str(), argv.data());
    ::_exit(127);
  }
  ::close(fds[1]);
  std::string out;
  char buf[65536];
  ssize_t n;
  // The output is read to EOF before waitpid; waiting first could deadlock once the output fills
  // the pipe. Interrupted reads are retried.
  while ((n = ::read(fds[0], buf, sizeof buf)) != 0) {
    if (n < 0) {
      if (errno == EINTR) continue;
      break;
    }
    out.append(buf, static_cast<size_t>(n));
  }
  ::close(fds[0]);
  int st = 0;
  while (::waitpid(pid, &st, 0) < 0 && errno == EINTR) {
  }

  QuorctlRun r;
  // A child ended by a signal reports -1.
  r.status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
  r.output = out;
  std::istringstream ss(out);
  std::string line;
  while (std::getline(ss, line)) {
    if (line.empty() || line[0] != '{') continue;  // plain text: --list, --help
    Json j = Json::parse(line);
    // Event lines fill `events` and `requests` at the same index, with an empty string when no
    // request id is given.
    if (j.contains("event")) {
      r.events.emplace_back(j["event"].get<std::string>(), j["payload"]);
      r.requests.push_back(j.contains("request") ? j["request"].get<std::string>() : std::string());
    } else {
      r.answer = j;
    }
  }
  return r;
}

namespace {
// Unlike run_quorctl, this parses every non-empty line as JSON, keeps no raw output and records no
// request ids.
QuorctlRun read_run(const std::string& out, int status) {
  QuorctlRun r;
  r.status = status;
  std::istringstream ss(out);
  std::string line;
  while (std::getline(ss, line)) {
    if (line.empty()) continue;
    Json j = Json::parse(line);
    if (j.contains("event"))
      r.events.emplace_back(j["event"].get<std::string>(), j["payload"]);
    else
      r.answer = j;
  }
  return r;
}
}  // namespace

// Every child is started before any is read, so the runs overlap. stdin is the null device and
// stderr is not piped.
std::vector<QuorctlRun> run_quorctl_together(const std::string& command, const std::vector<std::string>& args_json) {
  const std::string exe = std::string(QUOR_BUILD_DIR) + "/quorctl";
  std::vector<std::unique_ptr<platform::ChildProcess>> children;
  for (const auto& args : args_json) {
    platform::SpawnOptions o;
    o.program = exe;
    o.args = {command, args};
    o.pipe_stderr = false;
    o.null_stdin = true;
    children.push_back(platform::spawn_process(o));
  }
  std::vector<QuorctlRun> runs;
  for (auto& child : children) {
    std::string out;
    auto pipe = child->take_stdout();
    char buf[65536];
    while (size_t n = pipe->read(buf, sizeof buf)) out.append(buf, n);
    auto code = child->wait();
    // A wait that gives no exit code is recorded as status -1.
    runs.push_back(read_run(out, code ? *code : -1));
  }
  return runs;
}

}  // namespace quor::testkit
