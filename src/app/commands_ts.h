#pragma once
#include <string>

#include "app/bridge.h"

namespace quor::app {

// The front ends' list of the registered commands and the arguments each declares, as
// TypeScript (web/shared/src/commands.generated.ts): the names in byte order, the record
// types the arguments name imported from the generated records, and per command an object
// type of its arguments, `?` where the core lets one out.
std::string commands_ts(const Registry& registry);

}  // namespace quor::app
