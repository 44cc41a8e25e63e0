#pragma once
#include <string>

#include "app/bridge.h"

namespace quor::app {

// The front ends' table of the registered commands, as TypeScript
// (web/shared/src/commands.generated.ts): the names in byte order, the record types named
// imported from the records, per command an object type of its arguments (`?` where the core
// lets one out) and the type of its answer.
std::string commands_ts(const Registry& registry);

// The declarations of every record and union the commands' arguments and answers name, in the
// commands' byte order (records_ts writes them as the pages' record types).
TsDeclarations command_declarations(const Registry& registry);

}  // namespace quor::app
