// The game commands as the front end calls them.
#include "app/bridge.h"
#include "launch/game.h"
#include "launch/launch.h"
#include "launch/versions.h"

namespace quor::launch {

void register_commands(app::Registry& r) {
  r.add("launch", app::Mode::Async, {app::arg::text("profileId")},
        [](app::Args& a, app::Ctx& c) -> Json { return launch(a.text("profileId"), c.state, c.events, c.hooks); });

  r.add("is_running", app::Mode::Sync, {app::arg::text("profileId")},
        [](app::Args& a, app::Ctx& c) -> Json { return is_running(*c.state, a.text("profileId")); });

  r.add("list_running", app::Mode::Sync, {}, [](app::Args&, app::Ctx& c) -> Json {
    Json out = Json::array();
    for (auto& id : list_running(*c.state)) out.push_back(id);
    return out;
  });

  r.add("kill_instance", app::Mode::Sync, {app::arg::text("profileId")}, [](app::Args& a, app::Ctx& c) -> Json {
    kill_instance(*c.state, a.text("profileId"));
    return nullptr;
  });

  r.add("list_mc_versions", app::Mode::Async, {app::arg::flag("includeSnapshots")},
        app::answers<std::vector<McVersion>>(
            [](app::Args& a, app::Ctx&) { return list_mc_versions(a.boolean("includeSnapshots")); }));
}

}  // namespace quor::launch
