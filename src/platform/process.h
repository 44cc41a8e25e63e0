#pragma once
#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

// Child processes and the few facts about them that differ by OS: the game, the Java probe
// and the loader installers all start through here.
namespace quor::platform {

// What separates class-path entries on the java command line: ':' here, ';' on Windows.
char classpath_separator();

// An environment variable as UTF-8 (raw bytes on Linux, where the caller checks them);
// none when it is not set or cannot be represented.
std::optional<std::string> env_utf8(const char* name);

// The file a start of `program` runs: a path as given, a bare name looked up like the
// system's own start does (PATH; on Windows also the ".exe" form), links followed. None when
// nothing runnable is found.
std::optional<std::filesystem::path> resolve_program(const std::string& program);

// The read end of a child's output pipe.
class PipeReader {
 public:
  virtual ~PipeReader() = default;
  // Up to `n` bytes; 0 at the end of the stream. Throws std::system_error on a read error.
  virtual size_t read(char* buf, size_t n) = 0;
};

struct SpawnOptions {
  // A path, or a bare name that the system's program search path resolves.
  std::string program;
  std::vector<std::string> args;
  std::optional<std::filesystem::path> cwd;
  bool pipe_stdout = true;
  bool pipe_stderr = true;
  // Standard input from the null device; otherwise it is inherited.
  bool null_stdin = false;
  // Variables set for the child on top of the launcher's own environment.
  std::vector<std::pair<std::string, std::string>> env_add;
};

// The form of `dir` a program can be started in. Windows takes a working folder only when it
// is shorter than MAX_PATH (258 characters, with room for the final "\"), so a longer one is
// given in its 8.3 short form; none when no form fits (a program started anyway would run
// in another folder). Elsewhere `dir` itself. spawn_process refuses a folder without one.
std::optional<std::filesystem::path> working_folder_form(const std::filesystem::path& dir);
// The longest working folder the system takes, in characters (none: no limit).
std::optional<size_t> working_folder_limit();

// The wrapper script a generated Gradle project is run with: "gradlew.bat" on Windows,
// the POSIX "gradlew" beside it elsewhere.
const char* gradle_wrapper_script();

// Options that run the script `script` with `args`: through cmd on Windows (see
// spawn_process), through /bin/sh here (so the script needs no execute bit).
SpawnOptions script_run(const std::filesystem::path& script, std::vector<std::string> args);

// A process could not be created. `not_found` when the program or the working folder does
// not exist; what() is the system's text with its code.
class SpawnError : public std::runtime_error {
 public:
  SpawnError(bool not_found, int code, const std::string& text)
      : std::runtime_error(text), not_found_(not_found), code_(code) {}
  bool not_found() const { return not_found_; }
  int code() const { return code_; }

 private:
  bool not_found_;
  int code_;
};

// A started child. It runs in a process group of its own (no console window on Windows),
// so that killing it takes its descendants along.
class ChildProcess {
 public:
  virtual ~ChildProcess() = default;
  virtual uint32_t pid() const = 0;
  // The pipes, each handed out once (null when not piped or already taken).
  virtual std::unique_ptr<PipeReader> take_stdout() = 0;
  virtual std::unique_ptr<PipeReader> take_stderr() = 0;
  // Blocks until the child has ended. Its exit code as a signed 32-bit number; none when it
  // ended without one (killed by a signal) or when waiting failed.
  virtual std::optional<int32_t> wait() = 0;
  // Blocks until the child has ended without collecting it: until wait() is called its id
  // still names it, so a kill_process_tree(pid()) racing with its end cannot hit a stranger
  // that reused the id. The system's error when waiting failed, else an empty code.
  virtual std::error_code wait_ended() = 0;
  // The signal that ended the child, once wait() saw it end without an exit code.
  virtual std::optional<int> end_signal() const { return std::nullopt; }
};

// Throws SpawnError. On Windows a batch file (".bat", ".cmd") runs in cmd with its path and
// every argument in double quotes, so "&", "|", "<" and ">" in them stay plain text; an
// argument that quotes cannot keep plain there (one holding '"', "%" or a line break) is
// refused with a SpawnError that names it, before anything starts.
std::unique_ptr<ChildProcess> spawn_process(const SpawnOptions& opts);

// Ends the process with this id together with every process it started (its group and its
// descendants on Linux, "taskkill /T /F" on Windows), forcibly. A process that is already
// gone is no error. On Linux it returns once the processes it found are gone (waiting a few
// seconds at most), so nothing of the tree still holds files when the caller goes on. Throws
// std::system_error when the kill cannot be carried out at all.
void kill_process_tree(uint32_t pid);

struct CapturedRun {
  std::optional<int32_t> code;
  std::string out;
  std::string err;
  bool timed_out = false;
  // The cancel flag ended the run.
  bool cancelled = false;
};

struct CaptureOptions {
  std::optional<std::filesystem::path> cwd;
  std::chrono::milliseconds limit{std::chrono::minutes(1)};
  // Bytes kept of each stream; the rest is read and dropped, so a chatty program cannot
  // grow the caller's memory.
  size_t keep_bytes = static_cast<size_t>(-1);
  // Polled while the program runs; once true, the program and its descendants are ended.
  const std::atomic<bool>* cancel = nullptr;
  // Told the process id once the program has started (before it is waited for).
  std::function<void(uint32_t pid)> on_spawn;
  // Told once the program has ended, before it is collected: until then its id still names it.
  std::function<void()> on_ended;
};

// Runs a short tool with empty standard input and both outputs captured. A run still going
// after `limit` is killed and reported as timed out. Throws SpawnError.
CapturedRun run_captured(const std::string& program, const std::vector<std::string>& args, std::chrono::milliseconds limit);
// The same with a working folder, an output bound and a cancel flag. A run that is timed out
// or cancelled has its whole process tree ended. Throws SpawnError.
CapturedRun run_captured(const std::string& program, const std::vector<std::string>& args, const CaptureOptions& opts);

// The same for a prepared start (working folder, environment); both outputs are piped.
CapturedRun run_captured(SpawnOptions o, std::chrono::milliseconds limit);
// The whole form: a prepared start with the capture's bound, limit and cancel flag (the
// start's own working folder counts; `opts.cwd` is for the forms above).
CapturedRun run_captured(SpawnOptions o, const CaptureOptions& opts);

// This process's own id.
uint32_t current_pid();

}  // namespace quor::platform
