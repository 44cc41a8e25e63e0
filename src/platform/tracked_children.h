#pragma once
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/process.h"
#include "platform/watched_child.h"

// The children a module started and must be able to end later: by a stop, by the next start
// that replaces them, or when the program shuts down. The studio's development client and the
// assistant's tool live here (one at a time each), and so do the loader installers (as many as
// run at once). A child leaves on its own once it has been collected, so an id here always
// still names the child it was tracked for. Everything here is portable; the OS parts are
// those of process.h.
namespace quor::platform {

class TrackedChildren {
 public:
  TrackedChildren();

  // Starts watching a started child (see WatchedChild::start) and tracks it until it has
  // been collected; `opts.collected`, when set, is called after it has left. The watcher
  // must run on a thread of its own (`opts.start_thread` must not run it in place).
  std::shared_ptr<WatchedChild> watch(std::shared_ptr<ChildProcess> child, WatchOptions opts);

  // Runs a program as run_captured does, tracked from its start until it has ended.
  CapturedRun run_captured(const std::string& program, const std::vector<std::string>& args, CaptureOptions opts);
  // The same for a prepared start (working folder, environment).
  CapturedRun run_captured(SpawnOptions start, CaptureOptions opts);

  // Ends the process tree of every tracked child and forgets it, then waits up to `grace` for
  // each watched child's `ended` (so nothing of it arrives after the caller goes on); a
  // captured run reports its own end to its caller. A kill that fails is passed over: the
  // child may just have ended on its own, and its watcher or caller reports how. Returns the
  // ids that were tracked, oldest first.
  std::vector<uint32_t> end_all(std::chrono::milliseconds grace = {});

  // The ids of the tracked children, oldest first.
  std::vector<uint32_t> pids() const;

 private:
  struct State;
  CapturedRun run_tracked(CaptureOptions opts, const std::function<CapturedRun(const CaptureOptions&)>& run);
  std::shared_ptr<State> state_;  // shared with the watchers, which may outlive this object
};

}  // namespace quor::platform
