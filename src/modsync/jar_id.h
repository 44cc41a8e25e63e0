#pragma once
#include <filesystem>
#include <optional>
#include <string>

// Which mod a jar holds, from its own metadata (Fabric, Quilt, NeoForge, Forge), lower case;
// none when the file is not a readable zip or declares no id. Never throws.
namespace quor::modsync {
std::optional<std::string> jar_mod_id(const std::filesystem::path& jar);
}
