#pragma once
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include <asio/awaitable.hpp>

#include "curseforge/client.h"

// Fetching the mod files a CurseForge modpack lists (project and file numbers) into the mods
// folder of the instance being imported.
namespace quor::curseforge {

inline constexpr std::string_view kModpackKeyText =
    "CurseForge-Modpack braucht einen CurseForge-API-Key („curseforge_api_key“ in config.json), um die Mods zu laden.";

// One entry of the modpack's file list.
struct ModpackFile {
  int64_t project_id = 0;
  int64_t file_id = 0;
  bool required = false;
};

struct ModpackFetchResult {
  uint64_t total = 0;    // entries of the list
  uint64_t skipped = 0;  // required entries that could not be resolved or fetched
  // File names that found another file under them (an override's jar stored under another
  // letter case or reached by a Windows short name): those mods are missing, not there already.
  std::vector<std::string> taken;
};

// Called as each file is done with (current counting up from 1, total, "Mod 3/10 …") and once
// at the end with (total, total, "Fertig (8 Mods, 2 übersprungen)"); the texts are the import
// event's.
using ModpackProgress = std::function<void(uint64_t current, uint64_t total, const std::string& detail)>;

// Fetches every listed file into `mods_dir` (created by the first download), many at once on
// one request group (util/http_group.h): per file GET /mods/P/files/F; without an address in
// it, GET .../download-url (its failure counts as no address); without that, the CDN address
// of the file's name; then the download, checked against the digest the record gives. The
// API requests follow curseforge_send's schedule on the core's clock. A list with entries and
// a missing key fails with Other kModpackKeyText before anything is sent. A file whose
// look-up, name check (the mods folder's file-name rule), download or digest check fails is
// left out; only required ones count as skipped. A name that already exists in `mods_dir`
// (brought by the pack's overrides) is kept and not fetched again; one the folder holds under
// another name is left out and named in `taken`. Nothing is written outside
// `mods_dir`, and a failed file leaves nothing behind. The transfers run on the calling
// thread of the task pool, like the import's archive work.
asio::awaitable<ModpackFetchResult> fetch_modpack_files(std::string key, std::vector<ModpackFile> files,
                                                        std::filesystem::path mods_dir, ModpackProgress progress);

}  // namespace quor::curseforge
