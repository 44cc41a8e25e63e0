#include "kit/process.h"

#include <string>

#include "kit/temp_home.h"

namespace quor::testkit {

bool process_running(long pid) {
  // The state letter follows the command name, which may itself hold blanks and brackets.
  const std::string stat = slurp("/proc/" + std::to_string(pid) + "/stat");
  const auto close = stat.rfind(')');
  if (close == std::string::npos || close + 2 >= stat.size()) return false;
  const char state = stat[close + 2];
  return state != 'Z' && state != 'X';
}

int thread_count() {
  const std::string status = slurp("/proc/self/status");
  const auto at = status.find("\nThreads:");
  return at == std::string::npos ? 0 : std::stoi(status.substr(at + 9));
}

}  // namespace quor::testkit
