#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "app/account.h"
#include "app/events.h"
#include "app/profiles.h"
#include "app/state.h"
#include "launch/versions.h"

namespace quor::launch {

inline constexpr const char* kAlreadyRunning =
    "Dieses Profil läuft bereits. Beende das Spiel, bevor du es erneut startest.";

// The `launch` command: finds the profile, runs its server sync when it asks for one,
// takes the active account and starts the game. Answers the process id. Refused with
// kAlreadyRunning while a game of the profile runs or is being started.
uint32_t launch(const std::string& profile_id, std::shared_ptr<app::AppState> state,
                std::shared_ptr<app::EventSink> events);

// The launch sequence for a resolved profile and account: Java, version, libraries,
// assets, client jar, instance folder, arguments, process. Emits "launch://progress".
uint32_t launch_profile(std::shared_ptr<app::EventSink> events, std::shared_ptr<app::AppState> state,
                        const app::Profile& profile, const Account& account);

// ---- seams for the parts that land with later work ----

// Brings the profile's mods in line with its server before a launch. The launch goes on
// whatever happens here.
void pre_launch_sync(const app::Profile& profile, const std::string& target, app::EventSink& events);

// The merged description of a profile with a mod loader (Fabric, Quilt, Forge, NeoForge).
VersionJson loader_version_json(const app::Profile& profile, app::EventSink& events);

// The companion in-game mod carried inside the program, once it is built in.
std::optional<std::string_view> companion_mod_jar();

// Writes the companion mod into <instance>/mods/quorsocial-ingame.jar unless a byte-equal
// copy is there already. Every failure is ignored.
void place_companion_mod(const std::filesystem::path& instance, std::string_view jar);

}  // namespace quor::launch
