#include <algorithm>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "platform/process.h"

// Capturing a short tool's output is the same on every OS once a child can be started,
// awaited without being reaped, and have its tree killed; only those parts differ by OS.
namespace quor::platform {

namespace {
// Appends what fits below `keep` and drops the rest, reading to the end either way so the
// program never blocks on a full pipe.
void drain_into(PipeReader& pipe, std::string& into, size_t keep) {
  char buf[16384];
  try {
    while (size_t n = pipe.read(buf, sizeof buf))
      if (into.size() < keep) into.append(buf, (std::min)(n, keep - into.size()));
  } catch (const std::system_error&) {
    // A broken pipe ends the stream like its end would: what was read is what we have.
  }
}
}  // namespace

CapturedRun run_captured(const std::string& program, const std::vector<std::string>& args, std::chrono::milliseconds limit) {
  CaptureOptions o;
  o.limit = limit;
  return run_captured(program, args, o);
}

CapturedRun run_captured(const std::string& program, const std::vector<std::string>& args, const CaptureOptions& opts) {
  SpawnOptions o;
  o.program = program;
  o.args = args;
  o.cwd = opts.cwd;
  return run_captured(std::move(o), opts);
}

CapturedRun run_captured(SpawnOptions o, std::chrono::milliseconds limit) {
  CaptureOptions opts;
  opts.limit = limit;
  return run_captured(std::move(o), opts);
}

CapturedRun run_captured(SpawnOptions o, const CaptureOptions& opts) {
  o.null_stdin = true;
  o.pipe_stdout = o.pipe_stderr = true;
  auto child = spawn_process(o);
  if (opts.on_spawn) opts.on_spawn(child->pid());
  auto out = child->take_stdout();
  auto err = child->take_stderr();
  CapturedRun run;
  // Both streams are drained at once so a tool that fills one pipe never blocks on it.
  std::thread t([&] { drain_into(*err, run.err, opts.keep_bytes); });
  // The guard kills only while the child is not yet reaped: once it is, its id may already
  // name another process. So the end is awaited without reaping, the guard is stopped, and
  // only then is the child reaped.
  const auto deadline = std::chrono::steady_clock::now() + opts.limit;
  std::mutex mu;
  std::condition_variable cv;
  bool finished = false;
  std::thread guard([&] {
    std::unique_lock lk(mu);
    for (;;) {
      auto slice = (std::min)(deadline, std::chrono::steady_clock::now() + std::chrono::milliseconds(100));
      if (cv.wait_until(lk, slice, [&] { return finished; })) return;
      const bool cancelled = opts.cancel && opts.cancel->load();
      if (!cancelled && std::chrono::steady_clock::now() < deadline) continue;
      (cancelled ? run.cancelled : run.timed_out) = true;
      try {
        kill_process_tree(child->pid());
      } catch (const std::system_error&) {
        // Nothing more can be done from here; the wait below still ends with the child.
      }
      return;
    }
  });
  drain_into(*out, run.out, opts.keep_bytes);
  t.join();
  // A failed wait leaves nothing to guard against: the reaping wait below reports the end.
  (void)child->wait_ended();
  if (opts.on_ended) opts.on_ended();
  {
    std::lock_guard lk(mu);
    finished = true;
  }
  cv.notify_all();
  guard.join();
  run.code = child->wait();
  return run;
}

}  // namespace quor::platform
