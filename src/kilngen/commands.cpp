#include "app/bridge.h"

namespace quor::kilngen {

// The generator has no command of its own: the studio's run commands write the project
// through it before they start Gradle.
void register_commands(app::Registry&) {}

}  // namespace quor::kilngen
