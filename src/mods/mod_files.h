#pragma once
#include <filesystem>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "base/fileio.h"
#include "platform/temp_file.h"
#include "util/http.h"

// Switching, deleting and replacing the jars of a profile's mods folder.
namespace quor::mods {

// Enabling drops a final ".disabled" from "x.jar.disabled", disabling appends ".disabled"
// to "x.jar"; other names stay. Never replaces an existing file of the target name (Io).
// NotFound "Ungültiger Dateiname" for a name that is neither safe nor that of a file there
// (base::is_reachable_file_name), "Mod NAME" for a missing file.
void set_mod_enabled(const std::string& profile_id, const std::string& filename, bool enabled);

// Deletes a file of the mods folder; a missing file is no failure; a folder is refused (Io).
void delete_mod(const std::string& profile_id, const std::string& filename);

// The lower-cased mod id the jar's metadata declares (Fabric, Quilt, NeoForge, Forge in
// this order, the first non-empty one), or none.
std::optional<std::string> read_jar_mod_id(const std::filesystem::path& jar);

// Deletes the other jars (enabled or disabled) of the same mod id as `new_jar` from its
// folder and returns their names. Runs under the folder's lock.
std::vector<std::string> remove_older_mod_copies(const std::string& profile_id, const std::filesystem::path& new_jar);

// One lock per mods folder, shared by every launcher process: an installer holds it while it
// moves a finished download into place and removes the older copies, so two installs into
// one profile never delete each other's new file. Its lock file is kModsLockName + ".lock"
// in the instance folder, beside the mods folder.
inline constexpr const char* kModsLockName = ".quorlauncher-mods";
base::FileLock& mods_folder_lock(const std::filesystem::path& mods_dir);

// Moves a verified download (`staged`: unkept, beside `target`, under a hidden name that no
// scan lists) onto `target` with one rename, replacing a file of that name, then removes older
// copies of the same mod; both under the folder's lock. Returns the removed names. Where the
// file system finds another entry under the target's name (Windows: another letter case, an
// 8.3 short name), that entry is an older copy only when it holds the same mod: then it goes
// first; any other file stays and the new one is refused (Io, naming both). On failure the
// staged file is removed and a file at `target` stays as it was.
std::vector<std::string> place_mod_file(const std::string& profile_id, platform::TempFile staged,
                                        const std::filesystem::path& target);

// What became of a file placed only where nothing had its name: placed, or left out because a
// file is there (`taken_by` names it when it is stored under another name the file system reads
// as the same one: then the new file is missing, not kept as already there).
struct AbsentPlacement {
  bool placed = false;
  std::optional<std::string> taken_by;
};

// Like place_mod_file, but only when nothing has that name yet (a modpack's mod beside what
// the pack's overrides brought): a file already at `target` is kept and `staged` removed.
// Older copies stay. On failure the staged file is removed.
AbsentPlacement place_mod_file_if_absent(platform::TempFile staged, const std::filesystem::path& target);

// Puts `staged` in place at `target` where the folder holds `other`, the entry target's name
// finds under another name (Windows: another letter case, an 8.3 short name), so the new file
// stands under its own name: `other` is set aside first and removed once the new file is in
// place, or put back when it could not be placed. The system's error, with `staged` removed.
std::error_code keep_in_place_of(platform::TempFile staged, const std::filesystem::path& target,
                                 const std::filesystem::path& other);

// Whether the finished download `staged` holds the same mod as the file `other` (both name one
// mod id): then `other` is an older copy it may replace. False with the system's error when the
// download cannot be read back.
bool holds_same_mod(platform::TempFile& staged, const std::filesystem::path& other, std::error_code& ec);

// Why a file cannot be placed under a name that finds `other`, another file of the folder
// (the sync's line and the installers' error say the same).
std::string name_taken_text(const std::string& other);

// Downloads `url` (streamed, checked against `expected`) into a temporary file beside
// `target`, then place_mod_file. Returns the removed older copies. A failed download or
// placement leaves nothing behind; a digest mismatch names `target`.
std::vector<std::string> download_mod_file(const std::string& profile_id, const std::string& url,
                                           const util::ExpectedDigest& expected, const std::filesystem::path& target);

}  // namespace quor::mods
