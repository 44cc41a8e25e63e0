// The CurseForge search and install commands. Both wait on timers while the service
// throttles, so they answer as deferred commands: a waiting call holds no pool thread.
#include "app/bridge.h"
#include "app/deferred.h"
#include "curseforge/install.h"
#include "curseforge/search.h"

namespace quor::curseforge {

namespace {

asio::awaitable<Json> install_answer(std::string profile, std::string project, std::string loader, std::string game_version) {
  co_return Json(
      co_await curseforge_install(std::move(profile), std::move(project), std::move(loader), std::move(game_version)));
}

}  // namespace

void register_commands(app::Registry& r) {
  r.add_deferred("curseforge_search", {app::arg::text("query"), app::arg::text("loader"), app::arg::text("gameVersion")},
                 app::answers_later<modrinth::SearchResponse>([](app::Args& a, app::Ctx&) {
                   auto query = a.text("query");
                   auto loader = a.text("loader");
                   auto version = a.text("gameVersion");
                   return curseforge_search(query, loader, version);
                 }));

  r.add_deferred("curseforge_install",
                 {app::arg::text("profileId"), app::arg::text("projectId"), app::arg::text("loader"),
                  app::arg::text("gameVersion")},
                 [](app::Args& a, app::Ctx&, app::Done done) {
                   auto profile = a.text("profileId");
                   auto project = a.text("projectId");
                   auto loader = a.text("loader");
                   auto version = a.text("gameVersion");
                   app::answer_with(install_answer(profile, project, loader, version), std::move(done));
                 });
}

}  // namespace quor::curseforge
