// Discord presence follows the running games; it has no commands of its own.
#include <mutex>

#include "app/bridge.h"
#include "discord/presence.h"
#include "launch/presence.h"

namespace quor::discord {

void register_commands(app::Registry&) {
  // A second registry (tests, the serve mode) must not make presence follow a game twice.
  static std::once_flag once;
  std::call_once(once, [] { launch::add_game_observer({on_game_started, on_game_ended}); });
}

}  // namespace quor::discord
