// The server sync's commands and its step before a launch.
#include "app/bridge.h"
#include "modsync/discovery.h"
#include "modsync/sync.h"

namespace quor::modsync {

namespace {
// A server address or a manifest's URL, as the player typed it.
struct InputArgs {
  std::string input;
  static constexpr auto fields() { return std::make_tuple(field("input", &InputArgs::input)); }
};

struct SyncArgs {
  std::string profile_id;
  std::string url;
  static constexpr auto fields() {
    return std::make_tuple(field("profileId", &SyncArgs::profile_id), field("url", &SyncArgs::url));
  }
};
}  // namespace

void register_commands(app::Registry& r) {
  using app::Ctx;
  using app::Mode;

  r.add("resolve_server", Mode::Async, [](const InputArgs& a, Ctx&) -> ResolvedManifest { return resolve_manifest(a.input); });

  r.add("preview_manifest", Mode::Async,
        [](const InputArgs& a, Ctx&) -> ServerManifest { return resolve_manifest(a.input).manifest; });

  r.add("sync_server", Mode::Async,
        [](const SyncArgs& a, Ctx& c) -> SyncResult { return sync_profile_mods(*c.events, a.profile_id, a.url); });

  // A profile that follows a server is synced before each launch. A failed sync (the server
  // is down, a file failed its digest) does not stop the launch: the game starts with the
  // mods that are present, and the launch shows the sync's text.
  r.launch_hooks().add_pre_launch_step({"server sync",
                                        [](const app::Profile& p, base::EventSink& ev) {
                                          if (!p.auto_sync) return;
                                          const std::string& target = p.sync_url.empty() ? p.server_address : p.sync_url;
                                          if (target.empty()) return;
                                          sync_profile_mods(ev, p.id, target);
                                        },
                                        "Server-Sync fehlgeschlagen, Start mit den vorhandenen Mods: "});
}

}  // namespace quor::modsync
