#include "app/commands_ts.h"

#include <cctype>
#include <set>

#include "util/text.h"

namespace quor::app {

TsDeclarations command_declarations(const Registry& registry) {
  TsDeclarations out;
  for (const auto& n : registry.names()) {
    const Command& c = *registry.find(n);
    for (const auto& p : c.params)
      if (p.declare) p.declare(out);
    if (c.result.declare) c.result.declare(out);
  }
  return out;
}

namespace {

std::string registered_args(const Registry& registry, const std::vector<std::string>& names) {
  std::string out = "/** The arguments each command reads, as it declares them. */\nexport interface RegisteredArgs {\n";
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

std::string registered_results(const Registry& registry, const std::vector<std::string>& names) {
  std::string out =
      "/** The answer of each command that declares it, as the core writes it. */\n"
      "export interface RegisteredResults {\n";
  for (const auto& n : names)
    if (const auto& r = registry.find(n)->result; !r.ts_type.empty()) out += "  " + n + ": " + r.ts_type + ";\n";
  return out + "}\n";
}

// Whether `name` appears as a whole word in `type` ("Profile" in "Partial<Profile>").
bool names_type(const std::string& type, const std::string& name) {
  auto word = [](char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; };
  for (size_t at = type.find(name); at != std::string::npos; at = type.find(name, at + 1)) {
    const size_t end = at + name.size();
    if ((at == 0 || !word(type[at - 1])) && (end == type.size() || !word(type[end]))) return true;
  }
  return false;
}

// The records the arguments and answers name themselves (the ones those name stay in records).
std::set<std::string> named_records(const Registry& registry, const std::vector<std::string>& names) {
  std::set<std::string> out;
  for (const auto& record : command_declarations(registry).names)
    for (const auto& n : names) {
      const Command& c = *registry.find(n);
      bool used = names_type(c.result.ts_type, record);
      for (const auto& p : c.params) used = used || names_type(p.ts_type, record);
      if (used) {
        out.insert(record);
        break;
      }
    }
  return out;
}

}  // namespace

std::string commands_ts(const Registry& registry) {
  const auto names = registry.names();
  const auto declared = named_records(registry, names);

  std::string out =
      "// Generated from the core's command registry (quorctl-core --commands-ts); do not edit.\n"
      "// After adding, renaming or removing a command, one of its arguments or its answer:\n"
      "//   cmake --build build --target commands_ts records_ts\n"
      "// commands.ts fails the type check while its table and this list differ.\n\n";
  if (!declared.empty()) out += "import type { " + util::join(declared, ", ") + " } from './records';\n\n";
  out += "/** Every command name the core registers, in byte order. */\nexport type RegisteredCommand =";
  for (const auto& n : names) out += "\n  | '" + n + "'";
  out += ";\n\n" + registered_args(registry, names) + "\n" + registered_results(registry, names);
  return out;
}

}  // namespace quor::app
