// Commands of the vanilla import and the instance folder.
#include "app/bridge.h"
#include "base/failure.h"
#include "vanilla/vanilla.h"

namespace quor::vanilla {
// Where the vanilla import looks, as the page shows it: none when the system names no place.
struct GameDirAnswer {
  bool found = false;
  std::optional<std::string> path;
};
}  // namespace quor::vanilla

template <>
struct quor::Record<quor::vanilla::GameDirAnswer> {
  using G = quor::vanilla::GameDirAnswer;
  static constexpr std::string_view name = "struct GameDir";
  static G defaults() { return {}; }
  static constexpr auto fields = std::make_tuple(field("found", &G::found), field("path", &G::path));
};

namespace quor::vanilla {

void register_commands(app::Registry& r) {
  // Before every start the instance takes the player's own files it lacks (server list,
  // hotbars) from the standard game folder.
  r.launch_hooks().add_instance_preparer(
      {"player files", nullptr, [](const app::Profile&, const std::filesystem::path& instance) {
         ignore_failure("a launch goes on without the player's files", [&] { copy_player_files(instance); });
       }});

  // A world import can copy gigabytes, so it answers from a task: the page sees the same
  // answer while the window keeps painting.
  r.add("import_vanilla", app::Mode::Async, {app::arg::text("profileId"), app::arg::flag("includeWorlds")},
        app::answers<std::vector<std::string>>([](app::Args& a, app::Ctx&) {
          auto id = a.text("profileId");
          bool worlds = a.boolean("includeWorlds");
          return import_vanilla(id, worlds);
        }));

  r.add("vanilla_game_dir", app::Mode::Sync, {}, app::answers<GameDirAnswer>([](app::Args&, app::Ctx&) {
          const GameDirLookup dir = look_for_game_dir();
          return GameDirAnswer{dir.found, dir.path.empty() ? std::nullopt : std::optional<std::string>(dir.path)};
        }));

  r.add("open_instance_folder", app::Mode::Sync, {app::arg::text("profileId")}, [](app::Args& a, app::Ctx&) -> Json {
    open_instance_folder(a.text("profileId"));
    return nullptr;
  });
}

}  // namespace quor::vanilla
