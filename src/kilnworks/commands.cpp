// The studio's commands as the front end calls them; each part of the studio registers its
// own group.
#include "app/bridge.h"

namespace quor::kilnworks {

void register_ai_commands(app::Registry& r);
void register_syscheck_commands(app::Registry& r);
void register_project_commands(app::Registry& r);
void register_gradle_commands(app::Registry& r);

void register_commands(app::Registry& r) {
  register_ai_commands(r);
  register_syscheck_commands(r);
  register_project_commands(r);
  register_gradle_commands(r);
}

}  // namespace quor::kilnworks
