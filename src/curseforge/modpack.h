#pragma once
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include <asio/awaitable.hpp>

#include "curseforge/client.h"
#include "util/http.h"

// Fetching the mod files a CurseForge modpack lists (project and file numbers) into the mods
// folder of the instance being imported.
namespace quor::curseforge {

inline constexpr std::string_view kModpackKeyText =
    "CurseForge-Modpack braucht einen CurseForge-API-Key (Einstellungen → CurseForge), um die Mods zu laden.";

// One entry of the modpack's file list.
struct ModpackFile {
  int64_t project_id = 0;
  int64_t file_id = 0;
  bool required = false;
};

struct ModpackFetchResult {
  uint64_t total = 0;    // entries of the list
  uint64_t skipped = 0;  // required entries that could not be resolved or fetched
};

// Called before each file with (current 1-based, total, "Mod 3/10 …") and once at the end
// with (total, total, "Fertig (8 Mods, 2 übersprungen)"); the texts are the import event's.
using ModpackProgress = std::function<void(uint64_t current, uint64_t total, const std::string& detail)>;

// Where a file comes from: its address, its name, and the digest the service gives for it.
struct ResolvedFile {
  std::string url;
  std::string file_name;
  util::ExpectedDigest digest;
};

// GET /mods/P/files/F; without an address in it, GET .../download-url (its failure counts as
// no address); without that, the CDN address of the file's name. Throws when the look-up
// fails or neither address nor name is known.
asio::awaitable<ResolvedFile> resolve_curseforge_file(std::string key, int64_t project_id, int64_t file_id);

// Fetches every listed file, one after another, into `mods_dir` (created by the first download).
// A list with entries and a missing key fails with Other kModpackKeyText before anything is
// sent. A file whose look-up, name check (the mods folder's file-name rule), download or
// digest check fails is left out; only required ones count as skipped. A name that already
// exists in `mods_dir` (brought by the pack's overrides) is kept and not fetched again.
// Nothing is written outside `mods_dir`, and a failed file leaves nothing behind.
asio::awaitable<ModpackFetchResult> fetch_modpack_files(std::string key, std::vector<ModpackFile> files,
                                                        std::filesystem::path mods_dir, ModpackProgress progress);

}  // namespace quor::curseforge
