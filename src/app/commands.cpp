// The shell's own commands: settings, profiles and the greeting.
#include "app/commands.h"
#include "app/config.h"
#include "app/profiles.h"
#include "base/error.h"
#include "base/paths.h"

namespace quor::app {

void register_commands(Registry& r) {
  r.add("get_config", Mode::Sync, {}, answers<AppConfig>([](Args&, Ctx&) { return load_config(); }));

  r.add("set_config", Mode::Sync, {app::arg::partial_record<app::AppConfig>("cfg")}, [](Args& a, Ctx&) -> Json {
    auto cfg = a.record("cfg", [](const Json& j) { return config_from_json(j); });
    save_config(cfg);
    return nullptr;
  });

  r.add("list_profiles", Mode::Sync, {}, answers<std::vector<Profile>>([](Args&, Ctx&) { return load_profiles(); }));

  r.add("save_profile", Mode::Sync, {app::arg::partial_record<app::Profile>("profile")}, answers<Profile>([](Args& a, Ctx&) {
          auto p = a.record("profile", [](const Json& j) { return profile_from_json(j); });
          return save_profile(std::move(p));
        }));

  // The page's partial saves: only the fields the player changed, over the record as stored.
  r.add("update_profile_fields", Mode::Sync, {app::arg::text("profileId"), app::arg::partial_record<app::Profile>("fields")},
        answers<Profile>([](Args& a, Ctx&) {
          const std::string id = a.text("profileId");
          const Json fields = a.record("fields", [](const Json& j) { return check_profile_fields(j); });
          return update_profile_fields(id, fields);
        }));

  // Removing an instance folder full of worlds can take long: answered from a task so the
  // window keeps painting; the answer is the same.
  r.add("delete_profile", Mode::Async, {app::arg::text("id")}, [](Args& a, Ctx&) -> Json {
    delete_profile(a.text("id"));
    return nullptr;
  });

  r.add("greet", Mode::Sync, {app::arg::text("name")},
        [](Args& a, Ctx&) -> Json { return "Hallo, " + a.text("name") + "! Willkommen bei QuorLauncher."; });
}

}  // namespace quor::app
