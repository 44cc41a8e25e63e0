#pragma once
#include <string>
#include <vector>

#include "mods/scan.h"

namespace quor::modrinth {

// The profile's installed mods; those without an icon of their own are looked up on
// Modrinth by SHA-1 (two requests at most) for the project's icon address, slug and title.
// Any failure of the look-up leaves the scanned list as it is.
std::vector<mods::InstalledMod> list_mods(const std::string& profile_id);

// The look-up step alone, on a scanned list.
void enrich_from_modrinth(std::vector<mods::InstalledMod>& list);

}  // namespace quor::modrinth
