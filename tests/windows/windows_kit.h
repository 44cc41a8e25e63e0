#pragma once
// What the Windows tests share: fresh folders and the helper program beside the tests.
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "base/json.h"

namespace quor::wintest {

// A fresh empty folder under the system's temporary folder, removed with the object.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::filesystem::path& path() const { return dir_; }

 private:
  std::filesystem::path dir_;
};

// The folder of the running test program, where the build puts its helpers.
std::filesystem::path program_dir();
// The helper program (tests/windows/child.cpp).
std::filesystem::path child_exe();

// quorctl.exe of the build, as a player's scripts would call it.
std::filesystem::path quorctl_exe();

// One run of quorctl.exe: its exit status, the answer line ({"ok": ...} or {"error": ...})
// and the events before it.
struct QuorctlRun {
  int status = -1;
  Json answer;
  std::vector<std::pair<std::string, Json>> events;
  // The lines of "minecraft://log" events of one stream.
  std::vector<std::string> log(const std::string& stream) const;
  // The error text, or "" when the command answered ok.
  std::string error() const;
};
QuorctlRun run_quorctl(const std::string& command, const Json& args,
                       const std::vector<std::pair<std::string, std::string>>& env = {});

}  // namespace quor::wintest
