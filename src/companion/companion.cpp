#include "companion/companion.h"

#include "app/fileio.h"

namespace quor::companion {

namespace embedded {
extern const std::string_view companion_jar;
}

std::string_view jar() { return embedded::companion_jar; }

bool applies_to(const app::Profile& profile) {
  return profile.loader == app::Loader::NeoForge && profile.minecraft_version == "1.21.1";
}

void place(const std::filesystem::path& instance) {
  namespace fs = std::filesystem;
  std::error_code ec;
  const fs::path mods = instance / "mods";
  fs::create_directories(mods, ec);
  if (ec) return;
  const fs::path target = mods / std::string(kJarName);
  if (auto have = app::read_file(target); have && *have == jar()) return;
  app::write_file_atomic(target, jar());
}

}  // namespace quor::companion
