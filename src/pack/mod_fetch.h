#pragma once
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "pack/format.h"

// The Modrinth files an own pack lists, fetched again into the new instance's mods folder.
namespace quor::pack {

// Every entry whose source is "modrinth" and whose address is not empty, many at once on one
// request group (util/http_group.h): only for a plain file name and only where nothing is
// yet, streamed to a temporary file beside its place and moved there once its SHA-1 (when
// given) matches, by the mods folder's placement step (one rename under the folder's lock,
// a file that took the name meanwhile kept); a body longer than `max_bytes` (0: no limit) is
// cut off. A file that cannot be fetched is simply missing: nothing stops the import. Answers
// the listed names that found another file under them (a bundled jar or an earlier listed one,
// stored under another letter case or reached by a Windows short name): those mods are
// missing, not there already.
std::vector<std::string> fetch_listed_mods(const std::filesystem::path& mods_dir, const std::vector<ModEntry>& mods,
                                           uint64_t max_bytes);

}  // namespace quor::pack
