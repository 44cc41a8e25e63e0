// The server sync's commands and its step before a launch.
#include "app/bridge.h"
#include "modsync/discovery.h"
#include "modsync/sync.h"

namespace quor::modsync {

void register_commands(app::Registry& r) {
  r.add("resolve_server", app::Mode::Async, {app::arg::text("input")},
        app::answers<ResolvedManifest>([](app::Args& a, app::Ctx&) { return resolve_manifest(a.text("input")); }));

  r.add("preview_manifest", app::Mode::Async, {app::arg::text("input")},
        app::answers<ServerManifest>([](app::Args& a, app::Ctx&) { return resolve_manifest(a.text("input")).manifest; }));

  r.add("sync_server", app::Mode::Async, {app::arg::text("profileId"), app::arg::text("url")},
        app::answers<SyncResult>([](app::Args& a, app::Ctx& c) {
          const std::string profile_id = a.text("profileId");
          const std::string url = a.text("url");
          return sync_profile_mods(*c.events, profile_id, url);
        }));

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
