#pragma once
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "base/json.h"

namespace quor::testkit {

// One run of the real headless binary: its exit status, the events it printed in order and
// its last line ({"ok": ...} or {"error": ...}).
struct QuorctlRun {
  int status = -1;
  std::vector<std::pair<std::string, Json>> events;
  // The request id beside each event ("" for events that belong to no request).
  std::vector<std::string> requests;
  Json answer;
  std::string output;  // everything it printed on standard output
};

// Runs build/quorctl COMMAND [ARGS_JSON] with HOME set to `home` and the extra environment
// given (e.g. QUOR_ENDPOINTS_FILE, PATH; nullopt unsets a variable). No shell is involved.
QuorctlRun run_quorctl(const std::filesystem::path& home, const std::string& command, const std::string& args_json = "",
                       const std::map<std::string, std::optional<std::string>>& env = {});

// Starts one quorctl process per argument text, all at once (HOME as this process has it),
// and answers their runs in the same order once every one has ended: for tests of several
// launcher processes working on one data folder.
std::vector<QuorctlRun> run_quorctl_together(const std::string& command, const std::vector<std::string>& args_json);

}  // namespace quor::testkit
