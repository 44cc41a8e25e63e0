// The loader list and the game versions the profile editor offers for Fabric and Quilt, and the launch's resolver
// for both (a Quilt profile starts from the Fabric loader profile).
#include "app/bridge.h"
#include "fabric/fabric.h"

namespace quor::fabric {

void register_commands(app::Registry& r) {
  r.add("list_fabric_loaders", app::Mode::Async, {app::arg::text("mc")},
        [](app::Args& a, app::Ctx&) -> Json { return list_fabric_loaders(a.text("mc")); });
  r.add("list_fabric_game_versions", app::Mode::Async, {},
        [](app::Args&, app::Ctx&) -> Json { return list_fabric_game_versions(); });

  auto resolve = [](const app::Profile& p, base::EventSink&) -> Json {
    return fetch_fabric_profile(p.minecraft_version, p.loader_version);
  };
  r.launch_hooks().set_version_resolver(app::Loader::Fabric, resolve);
  r.launch_hooks().set_version_resolver(app::Loader::Quilt, resolve);
}

}  // namespace quor::fabric
