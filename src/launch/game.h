#pragma once
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/launch_hooks.h"
#include "app/state.h"
#include "base/events.h"
#include "base/json.h"
#include "platform/process.h"

namespace quor::launch {

// Starts java with the arguments in the instance folder, output piped. A program or folder
// that does not exist fails with JavaNotFound, any other failure with Io.
std::unique_ptr<platform::ChildProcess> spawn_game(const std::string& java, const std::vector<std::string>& args,
                                                   const std::filesystem::path& instance);

// The longest game output line forwarded, in bytes: far above a stack trace's lines, far below
// what would weigh on the core or the page. A longer line is cut here and ends with the marker;
// the rest of it is dropped and the lines after it come as usual.
inline constexpr size_t kMaxGameLineBytes = 64 * 1024;
inline constexpr const char* kGameLineCutMarker = " … [Zeile gekürzt]";

// Inserts (or replaces) the profile's entry.
void register_game(app::RunningInstances& running, const std::string& profile_id, uint32_t pid);

// Adds whole seconds to the profile's play time, stopping at the largest value. Writes
// profiles.json only when the profile is there.
void add_play_time(const std::string& profile_id, uint64_t seconds);

// Starts the two readers and the exit watcher on their own threads. The watcher removes
// the game from `running` (unless a later launch of the profile replaced it), tells the
// observers when no game is left, adds the play time and emits "minecraft://exit" (marked
// `stopped` when kill_instance ended it).
void watch_game(std::shared_ptr<platform::ChildProcess> child, std::shared_ptr<base::EventSink> events,
                const std::shared_ptr<app::RunningInstances>& running, const std::string& profile_id,
                std::vector<app::GameObserver> observers = {});

// Command bodies.
bool is_running(app::AppState& st, const std::string& profile_id);
std::vector<std::string> list_running(app::AppState& st);
// NotFound "Keine laufende Instanz" when the profile has no game; Io when it cannot be killed.
// The game's exit event then carries `stopped`.
void kill_instance(app::AppState& st, const std::string& profile_id);

}  // namespace quor::launch
