// Commands of the vanilla import and the instance folder.
#include "app/args.h"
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

namespace {
struct ImportArgs {
  std::string profile_id;
  bool include_worlds = false;
  static constexpr auto fields() {
    return std::make_tuple(field("profileId", &ImportArgs::profile_id), field("includeWorlds", &ImportArgs::include_worlds));
  }
};
}  // namespace

void register_commands(app::Registry& r) {
  // Before every start the instance takes the player's own files it lacks (server list,
  // hotbars) from the standard game folder.
  r.launch_hooks().add_instance_preparer(
      {"player files", nullptr, [](const app::Profile&, const std::filesystem::path& instance) {
         ignore_failure("a launch goes on without the player's files", [&] { copy_player_files(instance); });
       }});

  // A world import can copy gigabytes, so it answers from a task: the page sees the same
  // answer while the window keeps painting.
  r.add("import_vanilla", app::Mode::Async, [](const ImportArgs& a, app::Ctx&) -> std::vector<std::string> {
    return import_vanilla(a.profile_id, a.include_worlds);
  });

  // Where the vanilla import looks (none: the system names no place) and whether it is there.
  r.add("vanilla_game_dir", app::Mode::Sync, [](app::NoArgs, app::Ctx&) -> GameDirAnswer {
    const GameDirLookup dir = look_for_game_dir();
    return GameDirAnswer{dir.found, dir.path.empty() ? std::nullopt : std::optional<std::string>(dir.path)};
  });

  r.add("open_instance_folder", app::Mode::Sync,
        [](const app::ProfileIdArgs& a, app::Ctx&) { open_instance_folder(a.profile_id); });
}

}  // namespace quor::vanilla
