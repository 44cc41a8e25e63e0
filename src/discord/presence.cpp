#include "discord/presence.h"

#include <memory>
#include <mutex>
#include <set>

#include "app/runtime.h"
#include "discord/ipc.h"
#include "launch/common.h"
#include "platform/local_ipc.h"
#include "platform/process.h"

namespace quor::discord {

namespace {

// The one connection between a launch's presence thread and the last exit's clear thread.
struct DiscordSlot {
  std::mutex mu;
  std::unique_ptr<IpcClient> client;
};
DiscordSlot& slot() {
  static DiscordSlot s;
  return s;
}

// Games started and not yet ended, by process id, so a presence thread that comes late (a
// slow handshake) never shows a game that has already ended. Taken alone and briefly.
struct LiveGames {
  std::mutex mu;
  std::multiset<uint32_t> pids;
  bool has(uint32_t pid) {
    std::lock_guard lk(mu);
    return pids.count(pid) > 0;
  }
  bool empty() {
    std::lock_guard lk(mu);
    return pids.empty();
  }
};
LiveGames& live() {
  static LiveGames g;
  return g;
}

std::optional<PresenceTransport>& transport_override() {
  static std::optional<PresenceTransport> t;
  return t;
}

PresenceTransport transport() {
  if (transport_override()) return *transport_override();
  PresenceTransport t;
  t.endpoints = platform::discord_ipc_endpoints();
  return t;
}

}  // namespace

PresenceTransport& presence_transport_for_tests() {
  if (!transport_override()) transport_override() = transport();
  return *transport_override();
}

bool presence_wanted(const app::AppConfig& cfg) {
  return cfg.discord_rpc && !launch::trim_unicode(cfg.discord_app_id).empty();
}

const char* loader_label(app::Loader l) {
  switch (l) {
    case app::Loader::Vanilla: return "Vanilla";
    case app::Loader::Fabric: return "Fabric";
    case app::Loader::Forge: return "Forge";
    case app::Loader::NeoForge: return "NeoForge";
    case app::Loader::Quilt: return "Quilt";
  }
  return "Vanilla";
}

PresenceRequest presence_request(const app::Profile& p, const app::AppConfig& cfg, int64_t start) {
  PresenceRequest r;
  r.app_id = std::string(launch::trim_unicode(cfg.discord_app_id));
  r.details = p.name;
  r.state = cfg.discord_show_ip && !p.server_address.empty()
                ? p.server_address
                : std::string(loader_label(p.loader)) + " " + p.minecraft_version;
  r.start = start > 0 ? start : 0;
  r.large_image = cfg.accent == "#1bd96a" ? "logo" : "logo_blue";
  r.large_text = "QuorLauncher";
  return r;
}

Json activity_json(const PresenceRequest& r) {
  Json a = Json::object();
  if (!r.state.empty()) a["state"] = r.state;
  a["details"] = r.details;
  if (r.start >= 1) a["timestamps"] = Json{{"start", r.start}};
  a["assets"] = Json{{"large_image", r.large_image}, {"large_text", r.large_text}};
  return a;
}

void discord_presence_thread(const PresenceRequest& r, uint32_t game_pid) {
  const PresenceTransport t = transport();
  std::lock_guard lk(slot().mu);
  slot().client.reset();  // closing the older connection; it cannot fail
  if (!live().has(game_pid)) return;
  auto client = IpcClient::connect(r.app_id, t.endpoints, t.answer_timeout);
  if (!client) return;  // Discord not running or refusing: no presence, nothing reported
  // The handshake may have taken a while: a game that ended meanwhile is not shown.
  if (!live().has(game_pid)) return;
  try {
    client->set_activity(activity_json(r), platform::current_pid());
  } catch (const std::exception&) {
    // A failed send leaves the connection in the slot for the clear; presence is best effort.
  }
  slot().client = std::move(client);
}

void discord_clear() {
  std::lock_guard lk(slot().mu);
  // A game launched since the last exit owns the activity now.
  if (!slot().client || !live().empty()) return;
  auto client = std::move(slot().client);
  try {
    client->clear_activity(platform::current_pid());
  } catch (const std::exception&) {
    // Discord went away first: nothing is left to clear.
  }
}

void on_game_started(const app::Profile& p, const app::AppConfig& cfg, uint32_t game_pid) {
  {
    std::lock_guard lk(live().mu);
    live().pids.insert(game_pid);
  }
  if (!presence_wanted(cfg)) return;
  const auto now = std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch());
  PresenceRequest r = presence_request(p, cfg, now.count());
  app::spawn_thread([r = std::move(r), game_pid] { discord_presence_thread(r, game_pid); });
}

void on_game_ended(uint32_t game_pid, bool none_left) {
  {
    std::lock_guard lk(live().mu);
    if (auto it = live().pids.find(game_pid); it != live().pids.end()) live().pids.erase(it);
  }
  if (none_left) app::spawn_thread([] { discord_clear(); });
}

}  // namespace quor::discord
