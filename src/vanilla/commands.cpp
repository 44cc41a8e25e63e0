// Commands of the vanilla import and the instance folder.
#include "app/bridge.h"
#include "base/failure.h"
#include "vanilla/vanilla.h"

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
        [](app::Args& a, app::Ctx&) -> Json {
          auto id = a.text("profileId");
          bool worlds = a.boolean("includeWorlds");
          Json out = Json::array();
          for (auto& line : import_vanilla(id, worlds)) out.push_back(line);
          return out;
        });

  r.add("vanilla_game_dir", app::Mode::Sync, {}, [](app::Args&, app::Ctx&) -> Json {
    const GameDirLookup dir = look_for_game_dir();
    Json out = Json::object();
    out["found"] = dir.found;
    out["path"] = dir.path.empty() ? Json(nullptr) : Json(dir.path);
    return out;
  });

  r.add("open_instance_folder", app::Mode::Sync, {app::arg::text("profileId")}, [](app::Args& a, app::Ctx&) -> Json {
    open_instance_folder(a.text("profileId"));
    return nullptr;
  });
}

}  // namespace quor::vanilla
