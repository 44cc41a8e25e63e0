// The CurseForge search and install commands. Both wait on timers while the service
// throttles, so they answer as deferred commands: a waiting call holds no pool thread.
#include "app/bridge.h"
#include "app/deferred.h"
#include "curseforge/install.h"
#include "curseforge/search.h"
#include "modrinth/command_args.h"

namespace quor::curseforge {

void register_commands(app::Registry& r) {
  // The coroutines take their arguments by value: the bound record ends when they start.
  r.add_deferred("curseforge_search", [](const modrinth::SearchArgs& a, app::Ctx&) {
    return curseforge_search(a.query, a.loader, a.game_version);
  });

  r.add_deferred("curseforge_install", [](const modrinth::InstallArgs& a, app::Ctx&) {
    return curseforge_install(a.profile_id, a.project_id, a.loader, a.game_version);
  });
}

}  // namespace quor::curseforge
