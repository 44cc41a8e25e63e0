#pragma once
#include <cstdint>
#include <functional>

#include "app/config.h"
#include "app/profiles.h"

// Followers of the running games (Discord presence): told when a game has started and when
// one has ended, with whether any game is left. They are called on the launch's and the exit
// watcher's threads and must return quickly (slow work goes to a thread of their own).
namespace quor::launch {

struct GameObserver {
  std::function<void(const app::Profile& profile, const app::AppConfig& cfg, uint32_t pid)> started;
  std::function<void(uint32_t pid, bool none_left)> ended;
};
void add_game_observer(GameObserver observer);

void notify_game_started(const app::Profile& profile, const app::AppConfig& cfg, uint32_t pid);
void notify_game_ended(uint32_t pid, bool none_left);

}  // namespace quor::launch
