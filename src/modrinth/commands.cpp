// The mod list and the Modrinth browser's commands.
#include "app/args.h"
#include "app/bridge.h"
#include "modrinth/api.h"
#include "modrinth/command_args.h"
#include "modrinth/install.h"
#include "modrinth/list.h"

namespace quor::modrinth {
namespace {

// Modrinth's project record, passed through unchanged: the page names the keys it reads.
struct ProjectDocument {
  Json json;
};

// The mods screen's list, written with its texts moved into the answer rather than copied: a
// folder's icons are megabytes. `value_type` lets the page's declarations reach InstalledMod.
struct ModList {
  using value_type = mods::InstalledMod;
  std::vector<mods::InstalledMod> mods;
};

}  // namespace
}  // namespace quor::modrinth

template <>
struct quor::JsonCodec<quor::modrinth::ProjectDocument> {
  static Json write(const quor::modrinth::ProjectDocument& d) { return d.json; }
};
template <>
struct quor::JsonCodec<quor::modrinth::ModList> {
  static Json write(quor::modrinth::ModList&& l) { return quor::mods::installed_mods_to_json(std::move(l.mods)); }
};
template <>
struct quor::TsType<quor::modrinth::ModList> : quor::TsType<std::vector<quor::mods::InstalledMod>> {};
template <>
struct quor::TsType<quor::modrinth::ProjectDocument> {
  static constexpr bool by_hand = true;
  static std::string name() { return "ModrinthProject"; }
};

namespace quor::modrinth {
namespace {

struct ProjectArgs {
  std::string id;
  static constexpr auto fields() { return std::make_tuple(field("id", &ProjectArgs::id)); }
};

struct VersionsArgs {
  std::string id;
  std::string loader;
  std::string game_version;
  static constexpr auto fields() {
    return std::make_tuple(field("id", &VersionsArgs::id), field("loader", &VersionsArgs::loader),
                           field("gameVersion", &VersionsArgs::game_version));
  }
};

struct InstallVersionArgs {
  std::string profile_id;
  std::string version_id;
  static constexpr auto fields() {
    return std::make_tuple(field("profileId", &InstallVersionArgs::profile_id),
                           field("versionId", &InstallVersionArgs::version_id));
  }
};

}  // namespace

void register_commands(app::Registry& r) {
  using app::Ctx;
  using app::Mode;

  // The list reads every jar of the folder and asks Modrinth, so it answers from a task.
  r.add("list_mods", Mode::Async, [](const app::ProfileIdArgs& a, Ctx&) -> ModList { return {list_mods(a.profile_id)}; });

  r.add("modrinth_search", Mode::Async,
        [](const SearchArgs& a, Ctx&) -> SearchResponse { return search(a.query, a.loader, a.game_version); });

  r.add("modrinth_project", Mode::Async, [](const ProjectArgs& a, Ctx&) -> ProjectDocument { return {project(a.id)}; });

  r.add("modrinth_versions", Mode::Async, [](const VersionsArgs& a, Ctx&) -> std::vector<ProjectVersion> {
    return fetch_project_versions(a.id, a.loader, a.game_version);
  });

  // The installed file's name and how many dependencies came with it, as a sentence.
  r.add("modrinth_install", Mode::Async, [](const InstallArgs& a, Ctx&) -> std::string {
    return modrinth_install(a.profile_id, a.project_id, a.loader, a.game_version);
  });

  r.add("modrinth_install_version", Mode::Async, [](const InstallVersionArgs& a, Ctx&) -> std::string {
    return modrinth_install_version(a.profile_id, a.version_id);
  });
}

}  // namespace quor::modrinth
