// Discord presence follows the running games; it has no commands of its own.
#include "app/bridge.h"
#include "discord/presence.h"

namespace quor::discord {

void register_commands(app::Registry& r) {
  r.launch_hooks().add_game_observer({"discord presence", on_game_started, on_last_game_ended});
}

}  // namespace quor::discord
