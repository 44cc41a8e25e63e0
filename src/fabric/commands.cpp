// The loader list and the game versions the profile editor offers for Fabric and Quilt, and the launch's resolver
// for both (a Quilt profile starts from the Fabric loader profile).
#include "app/bridge.h"
#include "fabric/fabric.h"

namespace quor::fabric {

namespace {
struct LoaderListArgs {
  std::string mc;
  static constexpr auto fields() { return std::make_tuple(field("mc", &LoaderListArgs::mc)); }
};
}  // namespace

void register_commands(app::Registry& r) {
  r.add("list_fabric_loaders", app::Mode::Async,
        [](const LoaderListArgs& a, app::Ctx&) -> std::vector<std::string> { return list_fabric_loaders(a.mc); });
  // Game versions Fabric (and so Quilt) has loaders for.
  r.add("list_fabric_game_versions", app::Mode::Async,
        [](app::NoArgs, app::Ctx&) -> std::vector<std::string> { return list_fabric_game_versions(); });

  auto resolve = [](const app::Profile& p, base::EventSink&) -> Json {
    return fetch_fabric_profile(p.minecraft_version, p.loader_version);
  };
  r.launch_hooks().set_version_resolver(app::Loader::Fabric, resolve);
  r.launch_hooks().set_version_resolver(app::Loader::Quilt, resolve);
}

}  // namespace quor::fabric
