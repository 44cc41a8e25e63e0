#include "launch/presence.h"

#include <exception>
#include <mutex>
#include <vector>

namespace quor::launch {

namespace {
struct Observers {
  std::mutex mu;
  std::vector<GameObserver> list;
};
Observers& observers() {
  static Observers o;
  return o;
}
std::vector<GameObserver> snapshot() {
  std::lock_guard lk(observers().mu);
  return observers().list;
}
}  // namespace

void add_game_observer(GameObserver observer) {
  std::lock_guard lk(observers().mu);
  observers().list.push_back(std::move(observer));
}

void notify_game_started(const app::Profile& profile, const app::AppConfig& cfg, uint32_t pid) {
  for (auto& o : snapshot()) {
    if (!o.started) continue;
    try {
      o.started(profile, cfg, pid);
    } catch (const std::exception&) {
      // A follower's failure (no thread for presence) never fails the launch it follows.
    }
  }
}

void notify_game_ended(uint32_t pid, bool none_left) {
  for (auto& o : snapshot()) {
    if (!o.ended) continue;
    try {
      o.ended(pid, none_left);
    } catch (const std::exception&) {
      // As above: the exit watcher goes on with the play time and the exit event.
    }
  }
}

}  // namespace quor::launch
