#pragma once
#include "app/config.h"
#include "app/profiles.h"

// Discord rich presence while a game runs. Until the Discord client lands these do nothing;
// the launch and the exit watcher already call them where the presence belongs.
namespace quor::launch {

void presence_game_started(const app::Profile& profile, const app::AppConfig& cfg);
void presence_clear();

}  // namespace quor::launch
