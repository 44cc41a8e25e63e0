// Every module's commands and launch hooks, in module order. A new module adds its
// register_commands here (and its folder to QUOR_MODULES in the root CMakeLists.txt).
#include "app/bridge.h"
#include "app/commands.h"

namespace quor::auth { void register_commands(quor::app::Registry&); }
namespace quor::vanilla { void register_commands(quor::app::Registry&); }
namespace quor::launch { void register_commands(quor::app::Registry&); }
namespace quor::fabric { void register_commands(quor::app::Registry&); }
namespace quor::forge { void register_commands(quor::app::Registry&); }
namespace quor::discord { void register_commands(quor::app::Registry&); }
namespace quor::companion { void register_commands(quor::app::Registry&); }
namespace quor::updater { void register_commands(quor::app::Registry&); }
namespace quor::mods { void register_commands(quor::app::Registry&); }
namespace quor::modrinth { void register_commands(quor::app::Registry&); }
namespace quor::curseforge { void register_commands(quor::app::Registry&); }
namespace quor::kilnworks { void register_commands(quor::app::Registry&); }
namespace quor::modsync { void register_commands(quor::app::Registry&); }
namespace quor::pack { void register_commands(quor::app::Registry&); }
namespace quor::window { void register_commands(quor::app::Registry&); }

namespace quor::app {

// Calls each module's registration once, into the same registry, with the app's own commands
// first; launch hooks such as the companion's instance preparer are added in this call order.
void register_all_commands(Registry& r) {
  app::register_commands(r);
  auth::register_commands(r);
  vanilla::register_commands(r);
  launch::register_commands(r);
  fabric::register_commands(r);
  forge::register_commands(r);
  discord::register_commands(r);
  companion::register_commands(r);
  updater::register_commands(r);
  mods::register_commands(r);
  modrinth::register_commands(r);
  curseforge::register_commands(r);
  kilnworks::register_commands(r);
  modsync::register_commands(r);
  pack::register_commands(r);
  window::register_commands(r);
}

// Builds a fresh registry on every call. The command-table writer (commands_ts) builds its
// TypeScript table from it, so a module left out of register_all_commands is also left out of that
// table.
Registry all_commands() {
  Registry r;
  register_all_commands(r);
  return r;
}

}  // namespace quor::app
