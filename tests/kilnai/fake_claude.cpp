/*
 * Puts a fake `claude` tool on PATH and records what each run of it was given, so tests can drive
 * and inspect the code that launches it. The constructor writes a bash script into a temporary
 * folder, makes it executable and writes an empty step list. It then points PATH and TMPDIR at its
 * own folders for as long as the object lives. A test calls script() before the run to choose what
 * the tool prints, sleeps or exits with. After the run, args(), pid(), child_pid() and
 * prompt_copy() read back the files the script left beside itself in dir().
 */
#include "fake_claude.h"

#include <sys/stat.h>

#include <fstream>

namespace quor::kilnai::test {

namespace fs = std::filesystem;

namespace {
// The script finds its folder with `dirname "$0"`, so every record lands next to it. `--version`
// exits before anything is recorded, with the code from version_code or 0 when that file is
// absent. Each step line is split after its first character: "o Hallo" gives op "o" and argument
// "Hallo". The "r" step passes its argument to printf as the format, which is why escapes in it
// expand.
const char* kScript = R"SH(#!/bin/bash
d="$(dirname "$0")"
if [ "$1" = "--version" ]; then echo "9.9.9 (Claude Code)"; exit "$(cat "$d/version_code" 2>/dev/null || echo 0)"; fi
printf '%s\0' "$@" > "$d/args.bin"
echo $$ > "$d/pid"
prev=""
for a in "$@"; do
  if [ "$prev" = "--system-prompt-file" ]; then cp "$a" "$d/prompt_copy"; fi
  prev="$a"
done
while IFS= read -r line; do
  op="${line:0:1}"; arg="${line:2}"
  case "$op" in
    o) printf '%s\n' "$arg" ;;
    e) printf '%s\n' "$arg" >&2 ;;
    r) printf "$arg" ;;
    s) sleep "$arg" ;;
    c) sleep 300 & echo $! > "$d/child_pid" ;;
    x) exit "$arg" ;;
  esac
done < "$d/script"
exit 0
)SH";

// The stream is opened in binary mode so NUL bytes and CRs come through unchanged. A file that
// cannot be opened yields an empty string rather than an error.
std::string read_all(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// A missing or empty file gives nullopt, so a run that never started reads as no pid. Other text
// goes to std::stoi, which reads the leading number and ignores the newline that echo added.
std::optional<int> read_int(const fs::path& p) {
  std::string s = read_all(p);
  if (s.empty()) return std::nullopt;
  return std::stoi(s);
}
}  // namespace

FakeClaude::FakeClaude() {
  testkit::spit(dir() / "claude", kScript);
  fs::permissions(dir() / "claude", fs::perms::owner_all);
  // An empty step list is written at once, so a run made before any script() call still finds a
  // file: it records its inputs and exits 0.
  script({});
  // The fake's folder comes first so `claude` resolves to it. /usr/bin and /bin stay on the path
  // because the script itself needs bash, cat, cp and sleep.
  path_.emplace("PATH", dir().string() + ":/usr/bin:/bin");
  tmpdir_.emplace("TMPDIR", tmp().string());
}

void FakeClaude::script(const std::vector<std::string>& steps) const {
  std::string s;
  // Every step, the last one included, ends in a newline: bash's `read` returns false on a final
  // line without one, and that step would be skipped.
  for (auto& l : steps) s += l + "\n";
  // A new file in its place: a tool still running reads on in its own script, where writing
  // over the file would hand it the next one's steps from wherever it had got to.
  testkit::spit(dir() / "script.new", s);
  fs::rename(dir() / "script.new", dir() / "script");
}

// Stored as decimal text, which the script's `cat` hands straight to `exit` as the `--version`
// status.
void FakeClaude::version_code(int code) const { testkit::spit(dir() / "version_code", std::to_string(code)); }

std::vector<std::string> FakeClaude::args() const {
  std::string raw = read_all(dir() / "args.bin");
  std::vector<std::string> out;
  size_t start = 0;
  // printf wrote a NUL after every argument, the last one included, so each argument ends at a
  // NUL. For example, "a" followed by "" gives bytes a\0\0 and comes back as {"a", ""}. A missing
  // file gives an empty list.
  for (size_t z; (z = raw.find('\0', start)) != std::string::npos; start = z + 1)
    out.push_back(raw.substr(start, z - start));
  return out;
}

// Empty when the run got no --system-prompt-file or never happened.
std::string FakeClaude::prompt_copy() const { return read_all(dir() / "prompt_copy"); }
std::optional<int> FakeClaude::pid() const { return read_int(dir() / "pid"); }
// Set only after a "c" step has run.
std::optional<int> FakeClaude::child_pid() const { return read_int(dir() / "child_pid"); }

}  // namespace quor::kilnai::test
