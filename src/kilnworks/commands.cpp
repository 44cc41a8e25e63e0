// Registration of the studio's commands. Each area of the module adds its own commands
// here with one line.
#include "app/bridge.h"

namespace quor::kilnworks {

void register_commands(app::Registry& r) {
  (void)r;  // the development run that drives the generator registers here when it lands
}

}  // namespace quor::kilnworks
