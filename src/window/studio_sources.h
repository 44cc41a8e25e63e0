#pragma once
#include <string>
#include <vector>

#include "base/endpoints.h"

// The outside services the studio page fetches from (its version catalogue, the game's pictures
// in the item pickers). The page asks for these addresses and the content security policy names
// exactly them, so both follow the endpoints table together.
namespace quor::window {

struct StudioSource {
  const char* key;        // the page's name for it
  base::Service service;  // the endpoints table's name
  const char* origin;     // the real origin
};

inline constexpr StudioSource kStudioSources[] = {
    {"mojang", "mojang-meta", "https://piston-meta.mojang.com"},
    {"forge", "forge-files", "https://files.minecraftforge.net"},
    {"fabric", "fabric-meta", "https://meta.fabricmc.net"},
    {"modrinth", "modrinth", "https://api.modrinth.com"},
    // The public mirror of the game's texture files behind the pickers' pictures.
    {"textures", "vanilla-textures", "https://raw.githubusercontent.com"},
};

inline std::vector<std::string> studio_source_origins() {
  std::vector<std::string> out;
  for (const auto& s : kStudioSources) out.push_back(base::endpoint_origin(s.service, s.origin));
  return out;
}

}  // namespace quor::window
