// The generator answers no command of its own: the studio's run and export (kilnrun) call it.
#include "app/bridge.h"

namespace quor::kilnworks {

void register_commands(app::Registry&) {}

}  // namespace quor::kilnworks
