#include "launch/presence.h"

namespace quor::launch {

void presence_game_started(const app::Profile&, const app::AppConfig&) {}
void presence_clear() {}

}  // namespace quor::launch
