#include "pack/import.h"

namespace quor::pack {

// Until the CurseForge client is part of the build no file can be resolved: a modpack then
// imports its overrides and counts its required mods as skipped.
CfResolve curseforge_resolver() {
  return [](const std::string&, int64_t, int64_t) -> std::optional<CfDownload> { return std::nullopt; };
}

ImportOptions default_import_options() {
  ImportOptions o;
  o.resolve_cf = curseforge_resolver();
  return o;
}

}  // namespace quor::pack
