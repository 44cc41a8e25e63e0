// The shell's own commands: settings, profiles and the greeting.
#include "app/commands.h"
#include "app/config.h"
#include "app/profiles.h"
#include "base/error.h"
#include "base/paths.h"

namespace quor::app {
namespace {

// The fields of a stored profile to change: an object of Profile keys, each value checked by
// the record's own rules, applied over the record as stored when the command runs.
struct ProfileFields {
  Json json;
};

}  // namespace
}  // namespace quor::app

template <>
struct quor::JsonCodec<quor::app::ProfileFields> {
  static quor::app::ProfileFields read(const Json& v) { return {quor::app::check_profile_fields(v)}; }
};
template <>
struct quor::TsType<quor::app::ProfileFields> : quor::TsType<quor::app::Partial<quor::app::Profile>> {};

namespace quor::app {
namespace {

struct ConfigArgs {
  Partial<AppConfig> cfg;
  static constexpr auto fields() { return std::make_tuple(field("cfg", &ConfigArgs::cfg)); }
};

// Fields left out take the new-profile defaults; an omitted `folder` keeps the stored one.
struct SaveProfileArgs {
  Partial<Profile> profile;
  static constexpr auto fields() { return std::make_tuple(field("profile", &SaveProfileArgs::profile)); }
};

struct UpdateProfileArgs {
  std::string profile_id;
  ProfileFields fields_;
  static constexpr auto fields() {
    return std::make_tuple(field("profileId", &UpdateProfileArgs::profile_id), field("fields", &UpdateProfileArgs::fields_));
  }
};

// The one command that names the profile `id` rather than `profileId`.
struct DeleteProfileArgs {
  std::string id;
  static constexpr auto fields() { return std::make_tuple(field("id", &DeleteProfileArgs::id)); }
};

struct GreetArgs {
  std::string name;
  static constexpr auto fields() { return std::make_tuple(field("name", &GreetArgs::name)); }
};

}  // namespace

void register_commands(Registry& r) {
  r.add("get_config", Mode::Sync, [](NoArgs, Ctx&) -> AppConfig { return load_config(); });

  r.add("set_config", Mode::Sync, [](const ConfigArgs& a, Ctx&) { save_config(a.cfg); });

  r.add("list_profiles", Mode::Sync, [](NoArgs, Ctx&) -> std::vector<Profile> { return load_profiles(); });

  r.add("save_profile", Mode::Sync, [](const SaveProfileArgs& a, Ctx&) -> Profile { return save_profile(a.profile); });

  // The page's partial saves: only the fields the player changed, over the record as stored.
  r.add("update_profile_fields", Mode::Sync,
        [](const UpdateProfileArgs& a, Ctx&) -> Profile { return update_profile_fields(a.profile_id, a.fields_.json); });

  // Removing an instance folder full of worlds can take long: answered from a task so the
  // window keeps painting; the answer is the same.
  r.add("delete_profile", Mode::Async, [](const DeleteProfileArgs& a, Ctx&) { delete_profile(a.id); });

  r.add("greet", Mode::Sync,
        [](const GreetArgs& a, Ctx&) -> std::string { return "Hallo, " + a.name + "! Willkommen bei QuorLauncher."; });
}

}  // namespace quor::app
