#pragma once
#include <filesystem>
#include <string_view>

#include "app/profiles.h"

// The companion in-game mod (friends and chat inside the game), carried inside the launcher
// as one fixed jar and written into the instances it is made for.
namespace quor::companion {

inline constexpr std::string_view kJarName = "quorsocial-ingame.jar";

// The carried jar, byte for byte as the build wrote it.
std::string_view jar();

// The mod is built for NeoForge on exactly this game release; other profiles get no jar (an
// earlier copy stays where it is).
bool applies_to(const app::Profile& profile);

// Writes the jar into <instance>/mods unless a file there already holds exactly these bytes.
// Never fails the launch: a folder or file that cannot be written leaves the game without the
// companion, which is all it costs.
void place(const std::filesystem::path& instance);

}  // namespace quor::companion
