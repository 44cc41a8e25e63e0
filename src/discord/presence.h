#pragma once
#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

#include "app/config.h"
#include "app/json.h"
#include "app/profiles.h"

// Rich presence in a running Discord client while games run: set by a short thread at each
// launch, cleared by another once the last game has ended. One connection is kept between
// the two in the process-wide slot.
namespace quor::discord {

struct PresenceRequest {
  std::string app_id;
  std::string details;
  std::string state;
  int64_t start = 0;
  std::string large_image;
  std::string large_text;
};

// True when presence is switched on and an application id (trimmed) is set.
bool presence_wanted(const app::AppConfig& cfg);
// "Vanilla", "Fabric", "Forge", "NeoForge", "Quilt".
const char* loader_label(app::Loader l);
PresenceRequest presence_request(const app::Profile& p, const app::AppConfig& cfg, int64_t start_unix_seconds);
// The activity object of SET_ACTIVITY: state only when not empty, timestamps only from 1 on.
Json activity_json(const PresenceRequest& r);

// Thread bodies. The presence thread replaces the slot's connection with a new one showing
// the request, unless the game it belongs to has already ended; the clear thread clears and
// closes it unless a game is running again.
void discord_presence_thread(const PresenceRequest& r, uint32_t game_pid);
void discord_clear();

// Game lifecycle: called by the launch once the game runs (starts the presence thread when
// wanted) and by the exit watcher once it has ended (starts the clear thread when no game
// is left).
void on_game_started(const app::Profile& p, const app::AppConfig& cfg, uint32_t game_pid);
void on_game_ended(uint32_t game_pid, bool none_left);

// Where the client is looked for and how long an answer is waited for (tests shorten it).
struct PresenceTransport {
  std::vector<std::string> endpoints;
  std::chrono::milliseconds answer_timeout{3000};
};
PresenceTransport& presence_transport_for_tests();

}  // namespace quor::discord
