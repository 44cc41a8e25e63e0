#include "app/commands_ts.h"

#include <set>

#include "util/text.h"

namespace quor::app {

std::string commands_ts(const Registry& registry) {
  const auto names = registry.names();
  std::set<std::string> records;
  for (const auto& n : names)
    for (const auto& p : registry.find(n)->params)
      if (!p.record_name.empty()) records.insert(p.record_name);

  std::string out =
      "// Generated from the core's command registry (quorctl-core --commands-ts); do not edit.\n"
      "// After adding, renaming or removing a command or one of its arguments:\n"
      "//   cmake --build build --target commands_ts\n"
      "// commands.ts fails the type check while its table and this list differ.\n\n";
  if (!records.empty()) out += "import type { " + util::join(records, ", ") + " } from './records';\n\n";
  out += "/** Every command name the core registers, in byte order. */\nexport type RegisteredCommand =";
  for (const auto& n : names) out += "\n  | '" + n + "'";
  out += ";\n\n/** The arguments each command reads, as it declares them. */\nexport interface RegisteredArgs {\n";
  for (const auto& n : names) {
    const auto& params = registry.find(n)->params;
    if (params.empty()) {
      out += "  " + n + ": Record<string, never>;\n";
      continue;
    }
    out += "  " + n + ": {\n";
    for (const auto& p : params) out += "    " + p.key + (p.optional() ? "?: " : ": ") + p.ts_type + ";\n";
    out += "  };\n";
  }
  return out + "}\n";
}

}  // namespace quor::app
