// The mods screen's file commands (the list itself comes with the Modrinth look-up).
#include "app/bridge.h"
#include "mods/mod_files.h"

namespace quor::mods {

void register_commands(app::Registry& r) {
  r.add("set_mod_enabled", app::Mode::Sync,
        {app::arg::text("profileId"), app::arg::text("filename"), app::arg::flag("enabled")},
        [](app::Args& a, app::Ctx&) -> Json {
          auto id = a.text("profileId");
          auto name = a.text("filename");
          set_mod_enabled(id, name, a.boolean("enabled"));
          return nullptr;
        });

  r.add("delete_mod", app::Mode::Sync, {app::arg::text("profileId"), app::arg::text("filename")},
        [](app::Args& a, app::Ctx&) -> Json {
          auto id = a.text("profileId");
          delete_mod(id, a.text("filename"));
          return nullptr;
        });
}

}  // namespace quor::mods
