// The mods screen's file commands (the list itself comes with the Modrinth look-up).
#include "app/bridge.h"
#include "mods/mod_files.h"

namespace quor::mods {

namespace {
// Decodes the page's profileId and filename keys for the delete command.
struct ModFileArgs {
  std::string profile_id;
  std::string filename;
  static constexpr auto fields() {
    return std::make_tuple(field("profileId", &ModFileArgs::profile_id), field("filename", &ModFileArgs::filename));
  }
};

struct ModSwitchArgs {
  std::string profile_id;
  std::string filename;
  // enabled starts false, so the switch command turns a mod off unless the value says otherwise.
  bool enabled = false;
  static constexpr auto fields() {
    return std::make_tuple(field("profileId", &ModSwitchArgs::profile_id), field("filename", &ModSwitchArgs::filename),
                           field("enabled", &ModSwitchArgs::enabled));
  }
};
}  // namespace

// Both commands run synchronously and ignore the Ctx. Each only forwards its decoded arguments to
// the mod file functions, so any failure there reaches the page unchanged.
void register_commands(app::Registry& r) {
  r.add("set_mod_enabled", app::Mode::Sync,
        [](const ModSwitchArgs& a, app::Ctx&) { set_mod_enabled(a.profile_id, a.filename, a.enabled); });

  r.add("delete_mod", app::Mode::Sync, [](const ModFileArgs& a, app::Ctx&) { delete_mod(a.profile_id, a.filename); });
}

}  // namespace quor::mods
