/*
 * Supplies the Windows tests with fresh temporary folders and the paths of the helper program and
 * of quorctl.exe, found from the running test program's folder. run_quorctl starts quorctl with a
 * command and its JSON arguments, reads all of its standard output, waits for it to end, and
 * splits the lines into events and a final answer. QuorctlRun::log and error then read back what
 * that run stored.
 */
#include "windows_kit.h"

#include <windows.h>

#include <atomic>
#include <sstream>
#include <stdexcept>
#include <string>

#include "platform/files.h"
#include "platform/process.h"

namespace quor::wintest {

namespace fs = std::filesystem;

TempDir::TempDir() {
  static std::atomic<unsigned> next{0};
  const fs::path base = fs::temp_directory_path();
  for (int tries = 0; tries < 100; ++tries) {
    // The name joins the process id, a per-process counter and the tick count. create_directory
    // returns false for a name that exists already, so up to 100 names are tried before throwing.
    fs::path p = base / ("quortest-" + std::to_string(GetCurrentProcessId()) + "-" + std::to_string(next++) + "-" +
                         std::to_string(GetTickCount64() % 100000));
    if (fs::create_directory(p)) {
      dir_ = p;
      return;
    }
  }
  throw std::runtime_error("no fresh temporary folder");
}

// The platform's removal: tests leave folders deeper than the C runtime's listing reaches.
TempDir::~TempDir() { (void)platform::remove_tree(dir_); }

fs::path program_dir() {
  wchar_t buf[MAX_PATH];
  DWORD n = GetModuleFileNameW(nullptr, buf, MAX_PATH);
  return fs::path(std::wstring(buf, n)).parent_path();
}

fs::path child_exe() { return program_dir() / "quor_child.exe"; }

// quorctl.exe is taken from two folders above the test program's folder.
fs::path quorctl_exe() { return program_dir().parent_path().parent_path() / "quorctl.exe"; }

std::vector<std::string> QuorctlRun::log(const std::string& stream) const {
  std::vector<std::string> out;
  for (auto& [n, p] : events)
    if (n == "minecraft://log" && p["stream"] == stream) out.push_back(p["line"]);
  return out;
}

std::string QuorctlRun::error() const {
  return answer.contains("error") && answer["error"].is_string() ? answer["error"].get<std::string>() : "";
}

QuorctlRun run_quorctl(const std::string& command, const Json& args,
                       const std::vector<std::pair<std::string, std::string>>& env) {
  platform::SpawnOptions o;
  o.program = quorctl_exe().string();
  o.args = {command, args.dump()};
  o.pipe_stderr = false;
  o.null_stdin = true;
  o.env_add = env;
  auto child = platform::spawn_process(o);
  std::string out;
  auto pipe = child->take_stdout();
  char buf[65536];
  while (size_t n = pipe->read(buf, sizeof buf)) out.append(buf, n);
  QuorctlRun r;
  r.status = child->wait().value_or(-1);
  std::istringstream ss(out);
  for (std::string line; std::getline(ss, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    // Only lines starting with '{' are parsed as JSON; any other output is skipped.
    if (line.empty() || line[0] != '{') continue;
    Json j = Json::parse(line);
    // A line with "event" is stored as an event. Any other JSON line replaces the answer, so the
    // last such line wins.
    if (j.contains("event"))
      r.events.emplace_back(j["event"].get<std::string>(), j["payload"]);
    else
      r.answer = j;
  }
  return r;
}

}  // namespace quor::wintest
