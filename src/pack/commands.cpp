// The pack commands: export a profile to a pack file, import a pack as a new profile.
#include "app/bridge.h"
#include "app/deferred.h"
#include "pack/export.h"
#include "pack/import.h"

namespace quor::pack {

namespace {

asio::awaitable<Json> import_answer(std::shared_ptr<base::EventSink> events, std::string src) {
  co_return app::profile_to_json(co_await import_pack(std::move(events), std::move(src)));
}

}  // namespace

void register_commands(app::Registry& r) {
  r.add("export_profile", app::Mode::Async, {app::arg::text("profileId"), app::arg::text("dest")},
        [](app::Args& a, app::Ctx&) -> Json {
          const std::string profile_id = a.text("profileId");
          const std::string dest = a.text("dest");
          return export_profile(profile_id, dest);
        });

  // A coroutine: the CurseForge requests of a modpack wait out throttling on timers.
  r.add_deferred("import_profile", {app::arg::text("src")}, [](app::Args& a, app::Ctx& c, app::Done done) {
    std::string src = a.text("src");
    app::answer_with(import_answer(c.events, std::move(src)), std::move(done));
  });
}

}  // namespace quor::pack
