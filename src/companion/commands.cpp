#include "app/bridge.h"

namespace quor::companion {

// The companion has no commands of its own; it joins the launch by placing its jar.
void register_commands(app::Registry&) {}

}  // namespace quor::companion
