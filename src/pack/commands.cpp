// The pack commands: export a profile to a pack file, import a pack as a new profile.
#include "app/bridge.h"
#include "pack/export.h"
#include "pack/import.h"

namespace quor::pack {

void register_commands(app::Registry& r) {
  r.add("export_profile", app::Mode::Async, [](app::Args& a, app::Ctx&) -> Json {
    const std::string profile_id = a.text("profileId");
    const std::string dest = a.text("dest");
    return export_profile(profile_id, dest);
  });

  r.add("import_profile", app::Mode::Async, [](app::Args& a, app::Ctx& c) -> Json {
    return app::profile_to_json(import_pack(*c.events, a.text("src"), default_import_options()));
  });
}

}  // namespace quor::pack
