// The mod list and the Modrinth browser's commands.
#include "app/bridge.h"
#include "modrinth/api.h"
#include "modrinth/install.h"
#include "modrinth/list.h"

namespace quor::modrinth {

void register_commands(app::Registry& r) {
  // The list reads every jar of the folder and asks Modrinth, so it answers from a task.
  r.add("list_mods", app::Mode::Async, {app::arg::text("profileId")},
        app::Answers<std::vector<mods::InstalledMod>>{
            [](app::Args& a, app::Ctx&) { return mods::installed_mods_to_json(list_mods(a.text("profileId"))); }});

  r.add("modrinth_search", app::Mode::Async,
        {app::arg::text("query"), app::arg::text("loader"), app::arg::text("gameVersion")},
        app::answers<SearchResponse>([](app::Args& a, app::Ctx&) {
          auto query = a.text("query");
          auto loader = a.text("loader");
          auto version = a.text("gameVersion");
          return search(query, loader, version);
        }));

  r.add("modrinth_project", app::Mode::Async, {app::arg::text("id")},
        [](app::Args& a, app::Ctx&) -> Json { return project(a.text("id")); });

  r.add("modrinth_versions", app::Mode::Async, {app::arg::text("id"), app::arg::text("loader"), app::arg::text("gameVersion")},
        app::answers<std::vector<ProjectVersion>>([](app::Args& a, app::Ctx&) {
          auto id = a.text("id");
          auto loader = a.text("loader");
          auto version = a.text("gameVersion");
          return fetch_project_versions(id, loader, version);
        }));

  r.add("modrinth_install", app::Mode::Async,
        {app::arg::text("profileId"), app::arg::text("projectId"), app::arg::text("loader"), app::arg::text("gameVersion")},
        [](app::Args& a, app::Ctx&) -> Json {
          auto profile = a.text("profileId");
          auto project = a.text("projectId");
          auto loader = a.text("loader");
          auto version = a.text("gameVersion");
          return modrinth_install(profile, project, loader, version);
        });

  r.add("modrinth_install_version", app::Mode::Async, {app::arg::text("profileId"), app::arg::text("versionId")},
        [](app::Args& a, app::Ctx&) -> Json {
          auto profile = a.text("profileId");
          return modrinth_install_version(profile, a.text("versionId"));
        });
}

}  // namespace quor::modrinth
