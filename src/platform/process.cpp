// What starting and watching a process means on every OS, above the per-OS parts
// (process_linux.cpp, process_windows.cpp).
#include <system_error>
#include <thread>

#include "platform/process.h"

namespace quor::platform {

namespace {
// Drains one output stream to its end; a read error ends the stream (the text so far counts).
void drain(PipeReader& pipe, std::string& into) {
  char buf[4096];
  try {
    while (size_t n = pipe.read(buf, sizeof buf)) into.append(buf, n);
  } catch (const std::system_error&) {  // handled: the stream ends here
    return;
  }
}
}  // namespace

CapturedRun run_captured(const std::string& program, const std::vector<std::string>& args,
                         std::chrono::milliseconds limit) {
  SpawnOptions o;
  o.program = program;
  o.args = args;
  o.null_stdin = true;
  auto child = spawn_process(o);
  auto out = child->take_stdout();
  auto err = child->take_stderr();
  CapturedRun run;
  // Both streams are drained at once so a tool that fills one pipe never blocks on it.
  std::thread t_out([&] { drain(*out, run.out); });
  std::thread t_err([&] { drain(*err, run.err); });
  // The kill happens only while the child is not yet reaped: once it is, its id may already
  // name another process.
  if (!child->exited_within(limit)) {
    run.timed_out = true;
    try {
      kill_process_tree(child->pid());
    } catch (const std::system_error&) {  // handled: the run is reported as timed out
    }
  }
  t_out.join();
  t_err.join();
  run.code = child->wait();
  return run;
}

}  // namespace quor::platform
