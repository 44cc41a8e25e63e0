#pragma once
#include "app/bridge.h"

namespace quor::app {
// The shell's own commands (settings, profiles, greeting).
void register_commands(Registry& r);
}  // namespace quor::app
