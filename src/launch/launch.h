#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "app/account.h"
#include "app/launch_hooks.h"
#include "app/profiles.h"
#include "app/state.h"
#include "base/events.h"
#include "launch/versions.h"

namespace quor::launch {

inline constexpr const char* kAlreadyRunning = "Dieses Profil läuft bereits. Beende das Spiel, bevor du es erneut startest.";

// The `launch` command: finds the profile, runs the registered pre-launch steps, takes the
// active account and starts the game. Answers the process id. Without hooks (null) no
// step, preparer, loader or observer is registered and no stored account is read. Refused
// with kAlreadyRunning while a game of the profile runs or is being started.
uint32_t launch(const std::string& profile_id, const std::shared_ptr<app::AppState>& state,
                const std::shared_ptr<base::EventSink>& events,
                const std::shared_ptr<const app::LaunchHooks>& hooks = nullptr);

// The launch sequence for a resolved profile and account: Java, version (a loader's from
// its registered resolver), libraries, assets, client jar, instance folder and its
// preparers, arguments, process, observers. Emits "launch://progress", each naming the profile.
uint32_t launch_profile(const std::shared_ptr<base::EventSink>& sink, const std::shared_ptr<app::AppState>& state,
                        const app::Profile& profile, const Account& account,
                        const std::shared_ptr<const app::LaunchHooks>& hooks = nullptr);

// For instance preparers: writes `bytes` as <instance>/mods/<file_name> unless a byte-equal
// copy is there already. Every failure is ignored (the game starts without the file).
void place_mod_jar(const std::filesystem::path& instance, std::string_view file_name, std::string_view bytes);

}  // namespace quor::launch
