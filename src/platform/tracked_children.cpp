#include "platform/tracked_children.h"

#include <mutex>
#include <optional>
#include <system_error>

namespace quor::platform {

struct TrackedChildren::State {
  struct Entry {
    uint64_t id = 0;
    uint32_t pid = 0;
    std::shared_ptr<WatchedChild> watched;  // none for a captured run
  };
  // Held while a child is added, left or killed by its id: a captured run's child is
  // collected only after it has left, so no kill here can reach an id that was reused.
  std::mutex mu;
  std::vector<Entry> entries;
  uint64_t next = 0;

  void leave(uint64_t id) {
    std::lock_guard lk(mu);
    std::erase_if(entries, [id](const Entry& e) { return e.id == id; });
  }
};

TrackedChildren::TrackedChildren() : state_(std::make_shared<State>()) {}

std::shared_ptr<WatchedChild> TrackedChildren::watch(std::shared_ptr<ChildProcess> child, WatchOptions opts) {
  std::lock_guard lk(state_->mu);
  const uint64_t id = ++state_->next;
  opts.collected = [state = state_, id, then = std::move(opts.collected)](const ChildEnd& end) {
    state->leave(id);
    if (then) then(end);
  };
  const uint32_t pid = child->pid();
  // Tracked before its watcher can report the end: the watcher's leave waits for this lock.
  auto watched = WatchedChild::start(std::move(child), std::move(opts));
  state_->entries.push_back({id, pid, watched});
  return watched;
}

CapturedRun TrackedChildren::run_captured(const std::string& program, const std::vector<std::string>& args,
                                          CaptureOptions opts) {
  return run_tracked(std::move(opts), [&](const CaptureOptions& o) { return platform::run_captured(program, args, o); });
}

CapturedRun TrackedChildren::run_captured(SpawnOptions start, CaptureOptions opts) {
  return run_tracked(std::move(opts), [&](const CaptureOptions& o) { return platform::run_captured(std::move(start), o); });
}

CapturedRun TrackedChildren::run_tracked(CaptureOptions opts, const std::function<CapturedRun(const CaptureOptions&)>& run) {
  std::optional<uint64_t> id;
  opts.on_spawn = [state = state_, &id, then = std::move(opts.on_spawn)](uint32_t pid) {
    {
      std::lock_guard lk(state->mu);
      id = ++state->next;
      state->entries.push_back({*id, pid, nullptr});
    }
    if (then) then(pid);
  };
  opts.on_ended = [state = state_, &id, then = std::move(opts.on_ended)] {
    if (id) state->leave(*id);
    if (then) then();
  };
  try {
    return run(opts);
  } catch (...) {
    if (id) state_->leave(*id);
    throw;
  }
}

std::vector<uint32_t> TrackedChildren::end_all(std::chrono::milliseconds grace) {
  std::vector<uint32_t> pids;
  std::vector<std::shared_ptr<WatchedChild>> watched;
  {
    std::lock_guard lk(state_->mu);
    for (const auto& e : state_->entries) {
      pids.push_back(e.pid);
      if (e.watched) {
        watched.push_back(e.watched);
        continue;
      }
      try {
        kill_process_tree(e.pid);
      } catch (const std::system_error&) {
        // Beyond our reach; the run's own time limit still ends it, and its caller reports how.
      }
    }
    state_->entries.clear();
  }
  for (const auto& w : watched) {
    try {
      w->kill_tree();
    } catch (const std::system_error&) {
      // It may just have ended on its own; its watcher reports how.
    }
  }
  for (const auto& w : watched) w->wait_ended(grace);
  return pids;
}

std::vector<uint32_t> TrackedChildren::pids() const {
  std::lock_guard lk(state_->mu);
  std::vector<uint32_t> out;
  for (const auto& e : state_->entries) out.push_back(e.pid);
  return out;
}

}  // namespace quor::platform
