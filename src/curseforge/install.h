#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <asio/awaitable.hpp>

#include "curseforge/client.h"
#include "curseforge/records.h"

// Installing the CurseForge file of a mod that fits a loader and a game version.
namespace quor::curseforge {

inline constexpr std::string_view kNoFileText = "Keine passende CurseForge-Datei für Loader/Version";
inline constexpr std::string_view kNoAutoDownloadText = "Dieser Mod erlaubt keinen automatischen Download (CurseForge)";

// The first file, in the service's order, that lists the game version (exact; an empty
// version fits every file) and the loader label (ASCII case ignored; none fits every file).
std::optional<CfFile> pick_curseforge_file(const std::vector<CfFile>& files, std::string_view game_version,
                                           const std::optional<std::string>& loader_label);

// Puts the fitting file into the profile's mods folder, checked against the service's
// digest, replacing a file of that name and removing older copies of the same mod; answers
// the file name. The key is read from the settings.
asio::awaitable<std::string> curseforge_install(std::string profile_id, std::string project_id, std::string loader,
                                                std::string game_version);

}  // namespace quor::curseforge
