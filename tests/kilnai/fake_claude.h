#pragma once
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "kit/scoped.h"
#include "kit/temp_home.h"

namespace quor::kilnai::test {

// A fake `claude` first on PATH (for this object's lifetime). Each run records its
// arguments (NUL-separated, so an empty last one shows), its process id and a copy of the
// prompt file, then plays the script: "o TEXT" and "e TEXT" print a line to standard output
// or error, "r BYTES" prints raw bytes with printf escapes (\r, \xff, no line end added),
// "s SECS" sleeps, "c" starts a child that outlives the tool, "x CODE" exits. `--version`
// exits with version_code.
class FakeClaude {
 public:
  FakeClaude();
  void script(const std::vector<std::string>& steps) const;
  void version_code(int code) const;
  std::vector<std::string> args() const;
  std::string prompt_copy() const;
  std::optional<int> pid() const;
  std::optional<int> child_pid() const;
  const std::filesystem::path& dir() const { return dir_.path(); }
  // The TMPDIR the prompt file goes under during this object's lifetime.
  std::filesystem::path tmp() const { return tmp_.path(); }

 private:
  testkit::TempDir dir_;
  testkit::TempDir tmp_;
  std::optional<testkit::ScopedEnv> path_, tmpdir_;
};

}  // namespace quor::kilnai::test
