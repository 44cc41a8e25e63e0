// Commands of the vanilla import and the instance folder.
#include "app/bridge.h"
#include "vanilla/vanilla.h"

namespace quor::vanilla {

void register_commands(app::Registry& r) {
  // Both stay on the window thread as the command table has them; a world import that
  // copies much holds the window until it ends.
  r.add("import_vanilla", app::Mode::Sync, [](app::Args& a, app::Ctx&) -> Json {
    auto id = a.text("profileId");
    bool worlds = a.boolean("includeWorlds");
    Json out = Json::array();
    for (auto& line : import_vanilla(id, worlds)) out.push_back(line);
    return out;
  });

  r.add("open_instance_folder", app::Mode::Sync, [](app::Args& a, app::Ctx&) -> Json {
    open_instance_folder(a.text("profileId"));
    return nullptr;
  });
}

}  // namespace quor::vanilla
