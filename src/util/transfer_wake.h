#pragma once
#include <algorithm>
#include <chrono>
#include <optional>

// When a transfer group that is waiting on its running transfers must also look at its queue:
// at the earliest time a queued request becomes ready while it could start. A request held
// back by the group's bound or by its host's connection limit is left out, ready or not: only
// a running transfer's end makes room for it, and that end wakes the group's poll by itself.
// Counted as due, it would make every poll return at once, and a launcher that only waits for
// slow answers would keep a core busy.
namespace quor::util {

class TransferWake {
 public:
  using Time = std::chrono::steady_clock::time_point;
  using Ms = std::chrono::milliseconds;

  explicit TransferWake(Time now) : now_(now) {}

  // One queued request: when it may start, and whether the group and its host have room now.
  void queued(Time ready, bool room) {
    if (!room) return;
    // Rounded up: a wait cut short of the ready time would only poll once more for nothing.
    const Ms left = std::max(Ms(0), std::chrono::ceil<Ms>(ready - now_));
    due_ = due_ ? std::min(*due_, left) : left;
  }

  // How long the group may wait before its queue needs it; nullopt when nothing queued could
  // start before a transfer ends.
  std::optional<Ms> after() const { return due_; }

 private:
  Time now_;
  std::optional<Ms> due_;
};

}  // namespace quor::util
