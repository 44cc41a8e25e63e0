#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <asio/awaitable.hpp>

#include "curseforge/client.h"
#include "curseforge/records.h"
#include "modrinth/records.h"

// Searching CurseForge, answered in the Modrinth search's result form so one view serves both.
namespace quor::curseforge {

inline constexpr std::string_view kThrottledText =
    "CurseForge ist gerade gedrosselt (Rate-Limit) oder nicht erreichbar. Gleich erneut versuchen — oder die "
    "Projekt-ID (Zahl) von der CurseForge-Mod-Seite eingeben.";

// The longest run of ASCII digits in the query (the first of equal length) when it has at
// least 4 digits, leading zeros kept: "jei 2024" gives "2024", "1.20.1 sodium" none.
std::optional<std::string> project_number(std::string_view query);

modrinth::SearchHit cf_mod_to_hit(const CfMod& mod);
std::vector<modrinth::SearchHit> cf_mods_to_hits(const std::vector<CfMod>& mods);

// With a project number, that project's one hit (loader and version unused); otherwise the
// text search, whose every failure becomes kThrottledText. The key is read from the settings.
asio::awaitable<modrinth::SearchResponse> curseforge_search(std::string query, std::string loader, std::string game_version);

}  // namespace quor::curseforge
