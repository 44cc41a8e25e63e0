#pragma once
#include <string>

#include "app/bridge.h"

namespace quor::app {

// The front ends' list of the registered commands, the arguments each declares and the answers
// the commands declare, as TypeScript (web/shared/src/commands.generated.ts): the names in byte
// order, the record types named imported from the generated records, per command an object type
// of its arguments (`?` where the core lets one out), and per declared answer its type.
std::string commands_ts(const Registry& registry);

// The declarations of every record and union the commands' arguments and answers name, in the
// commands' byte order (records_ts writes them as the pages' record types).
TsDeclarations command_declarations(const Registry& registry);

}  // namespace quor::app
