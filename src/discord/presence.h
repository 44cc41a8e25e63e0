#pragma once
#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

#include "app/config.h"
#include "app/profiles.h"
#include "base/json.h"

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

// The presence thread's body: replaces the slot's connection with a new one showing the
// request, unless every game running when it was started has ended since.
void discord_presence_thread(const PresenceRequest& r, uint64_t ended_generation);

// The launch's game observer: after a game started (starts the presence thread when wanted)
// and once the last running game has ended (runs the clear; it is called on a thread of its
// own).
void on_game_started(const app::Profile& p, const app::AppConfig& cfg);
void on_last_game_ended();

// Where the client is looked for and how long an answer is waited for (tests shorten it).
struct PresenceTransport {
  std::vector<std::string> endpoints;
  std::chrono::milliseconds answer_timeout{3000};
};
PresenceTransport& presence_transport_for_tests();

}  // namespace quor::discord
