#include "kilncheck/check.h"

#include "platform/os.h"
#include "platform/process.h"
#include "util/text.h"

namespace quor::kilncheck {

namespace {

// Reported when the system cannot say how much memory is free.
constexpr uint64_t kAssumedMemory = 8ull << 30;
// A tool that does not answer its version question within this is taken as not usable.
constexpr auto kToolLimit = std::chrono::seconds(60);

struct ToolRun {
  bool ran = false;
  std::string out, err;
};

ToolRun run_tool(const char* program, const char* arg) {
  ToolRun t;
  try {
    auto r = platform::run_captured(program, {arg}, kToolLimit);
    t.ran = !r.timed_out;
    t.out = std::move(r.out);
    t.err = std::move(r.err);
  } catch (const platform::SpawnError&) {
    // Not on the search path (or not startable): reported as not installed.
  }
  return t;
}

}  // namespace

std::optional<std::string> java_version_of(std::string_view stderr_bytes) {
  if (stderr_bytes.empty()) return std::nullopt;
  std::string text = util::utf8_lossy(stderr_bytes);
  const auto lines = util::split_lines(text);
  const std::string_view line = lines.front();
  if (line.find("java version") == std::string_view::npos && line.find("openjdk version") == std::string_view::npos)
    return std::nullopt;
  size_t open = line.find('"');
  if (open == std::string_view::npos || open + 1 == line.size()) return "unknown";
  std::string_view rest = line.substr(open + 1);
  return std::string(rest.substr(0, rest.find('"')));
}

std::optional<std::string> gradle_version_of(std::string_view stdout_bytes) {
  std::string text = util::utf8_lossy(stdout_bytes);
  for (std::string_view line : util::split_lines(text)) {
    if (line.starts_with("Gradle ")) {
      std::string_view rest = line.substr(7);
      return std::string(rest.substr(0, rest.find(' ')));
    }
  }
  return std::nullopt;
}

SystemRequirements run_system_checks() {
  ToolRun java = run_tool("java", "-version");
  ToolRun gradle = run_tool("gradle", "--version");
  SystemRequirements r;
  r.java_installed = java.ran;
  if (java.ran) r.java_version = java_version_of(java.err);
  r.gradle_installed = gradle.ran;
  if (gradle.ran) r.gradle_version = gradle_version_of(gradle.out);
  r.platform = platform::os_name();
  r.available_memory = platform::available_memory_bytes().value_or(kAssumedMemory);
  return r;
}

}  // namespace quor::kilncheck
