/*
 * Hands out the embedded companion jar, limits it to NeoForge profiles on game release 1.21.1, and
 * writes it into an instance's mods folder through launch::place_mod_jar under kJarName.
 */
#include "companion/companion.h"

#include "launch/launch.h"

namespace quor::companion {

namespace embedded {
extern const std::string_view companion_jar;
}

std::string_view jar() { return embedded::companion_jar; }

bool applies_to(const app::Profile& profile) {
  return profile.loader == app::Loader::NeoForge && profile.minecraft_version == "1.21.1";
}

void place(const std::filesystem::path& instance) { launch::place_mod_jar(instance, kJarName, jar()); }

}  // namespace quor::companion
