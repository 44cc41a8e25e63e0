// The game versions Forge and NeoForge serve (the profile editor offers only those), and the
// launch's resolver for both.
#include "app/bridge.h"
#include "app/config.h"
#include "base/error.h"
#include "forge/install.h"
#include "forge/maven.h"
#include "launch/java.h"

namespace quor::forge {

namespace {
struct GameVersionsArgs {
  std::string loader;  // "forge" or "neoforge"
  static constexpr auto fields() { return std::make_tuple(field("loader", &GameVersionsArgs::loader)); }
};
}  // namespace

void register_commands(app::Registry& r) {
  // Game versions Forge or NeoForge has builds for.
  r.add("list_forge_game_versions", app::Mode::Async, [](const GameVersionsArgs& a, app::Ctx&) -> std::vector<std::string> {
    if (a.loader == "forge") return list_game_versions(Kind::Forge);
    if (a.loader == "neoforge") return list_game_versions(Kind::NeoForge);
    throw AppError::other("Kein Forge-Loader");
  });

  auto resolve = [](const app::Profile& p, base::EventSink& events) -> Json {
    // The installer runs on the launch's Java. The launch has settled it just before (found
    // or installed), so the same search gives the same executable; it is asked only when
    // the installer has to run.
    auto java = [&p, &events] {
      return launch::find_or_install_java(launch::required_java_major(p.minecraft_version), app::load_config(), events);
    };
    return install_forge_loader(kind_of(p.loader), p.minecraft_version, p.loader_version, std::function<std::string()>(java),
                                events);
  };
  // The installer runs on the launch's Java, so the version waits for it.
  r.launch_hooks().set_version_resolver(app::Loader::Forge, resolve, app::ResolverNeeds::Java);
  r.launch_hooks().set_version_resolver(app::Loader::NeoForge, resolve, app::ResolverNeeds::Java);
  // A loader installer still writing into the data folder ends with the launcher.
  r.add_shutdown_hook({"loader installers", stop_installers});
}

}  // namespace quor::forge
