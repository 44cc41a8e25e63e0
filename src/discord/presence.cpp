#include "discord/presence.h"

#include <atomic>
#include <memory>
#include <mutex>

#include "base/failure.h"
#include "base/runtime.h"
#include "discord/ipc.h"
#include "launch/common.h"
#include "platform/local_ipc.h"
#include "platform/process.h"
#include "util/text.h"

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

// How many times the last running game has ended, and how many games were started: a
// presence thread that comes late (a slow handshake) never shows a game that has ended, and
// a clear that comes late never hides a game started after the last exit.
std::atomic<uint64_t> g_ended_generation{0};
std::atomic<uint64_t> g_started{0};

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
  return cfg.discord_rpc && !util::trim_unicode(cfg.discord_app_id).empty();
}

const char* loader_label(app::Loader l) { return app::loader_info(l).label; }

PresenceRequest presence_request(const app::Profile& p, const app::AppConfig& cfg, int64_t start) {
  PresenceRequest r;
  r.app_id = std::string(util::trim_unicode(cfg.discord_app_id));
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

void discord_presence_thread(const PresenceRequest& r, uint64_t ended_generation) {
  const PresenceTransport t = transport();
  auto still_running = [ended_generation] { return g_ended_generation.load() == ended_generation; };
  std::lock_guard lk(slot().mu);
  slot().client.reset();  // closing the older connection; it cannot fail
  if (!still_running()) return;
  auto client = IpcClient::connect(r.app_id, t.endpoints, t.answer_timeout);
  if (!client) return;  // Discord not running or refusing: no presence, nothing reported
  // The handshake may have taken a while: a game that ended meanwhile is not shown.
  if (!still_running()) return;
  ignore_failure("a failed send leaves the connection for the clear; presence is best effort",
                 [&] { client->set_activity(activity_json(r), platform::current_pid()); });
  slot().client = std::move(client);
}

namespace {
void clear_unless_started_since(uint64_t started) {
  std::lock_guard lk(slot().mu);
  if (!slot().client || g_started.load() != started) return;
  auto client = std::move(slot().client);
  ignore_failure("Discord went away first: nothing is left to clear",
                 [&] { client->clear_activity(platform::current_pid()); });
}
}  // namespace

void on_game_started(const app::Profile& p, const app::AppConfig& cfg) {
  ++g_started;
  if (!presence_wanted(cfg)) return;
  const auto now = std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch());
  PresenceRequest r = presence_request(p, cfg, now.count());
  const uint64_t generation = g_ended_generation.load();
  base::spawn_thread([r = std::move(r), generation] { discord_presence_thread(r, generation); });
}

void on_last_game_ended() {
  const uint64_t started = g_started.load();
  ++g_ended_generation;
  clear_unless_started_since(started);
}

}  // namespace quor::discord
