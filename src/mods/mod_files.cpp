#include "mods/mod_files.h"

#include <cerrno>

#include "base/error.h"
#include "base/failure.h"
#include "base/fileio.h"
#include "base/safe_name.h"
#include "mods/jar_meta.h"
#include "mods/scan.h"
#include "platform/file.h"
#include "platform/files.h"
#include "platform/temp_file.h"
#include "util/file_names.h"
#include "util/text.h"
#include "util/zip_index.h"

namespace quor::mods {
namespace fs = std::filesystem;

namespace {
bool exists_at(const fs::path& p) {
  std::error_code ec;
  return fs::exists(fs::symlink_status(p, ec));
}

// A file of the mods folder the page names: one that is there by a name this system can reach
// (a jar an older build or another tool placed as "a:b.jar" stays the player's to switch and
// delete), else only a name the rule for new names accepts.
fs::path mod_file_path(const std::string& profile_id, const std::string& filename) {
  const fs::path dir = profile_mods_dir(profile_id);
  if (base::is_reachable_file_name(filename)) {
    fs::path there = dir / base::utf8_path(filename);
    if (exists_at(there)) return there;
  }
  return base::check_mod_file_name(dir, filename);
}

}  // namespace

void set_mod_enabled(const std::string& profile_id, const std::string& filename, bool enabled) {
  fs::path path = mod_file_path(profile_id, filename);
  if (!exists_at(path)) throw AppError::not_found("Mod " + filename);
  std::string lower = util::lower_unicode(filename);
  std::string target;
  if (enabled && lower.ends_with(".jar.disabled"))
    target = filename.substr(0, filename.size() - 9);
  else if (!enabled && lower.ends_with(".jar"))
    target = filename + ".disabled";
  else
    return;
  // Renaming onto an existing x.jar would silently destroy the other file; refuse instead.
  if (auto ec = platform::rename_no_replace(path, path.parent_path() / base::utf8_path(target))) throw AppError::io(ec);
}

void delete_mod(const std::string& profile_id, const std::string& filename) {
  fs::path path = mod_file_path(profile_id, filename);
  std::error_code ec;
  auto st = fs::symlink_status(path, ec);
  if (!fs::exists(st)) return;
  // A folder named like a jar is not a mod file; removing it (even empty) is not ours to do.
  if (fs::is_directory(st)) throw AppError::io(describe_errno(EISDIR));
  if (auto rec = platform::remove_file(path)) throw AppError::io(rec);
}

std::optional<std::string> read_jar_mod_id(const fs::path& jar_path) {
  std::optional<util::ZipIndex> jar;
  ignore_failure("a jar that is no readable zip has no mod id, so it is never taken for a copy",
                 [&] { jar.emplace(util::ZipIndex::load(jar_path)); });
  if (!jar) return std::nullopt;
  auto json_id = [&](std::string_view entry, bool quilt) -> std::string {
    auto bytes = read_jar_entry(*jar, entry);
    if (!bytes) return {};
    auto root = parse_metadata_json(*bytes);
    if (!root || !root->is_object()) return {};
    return text_or(quilt ? member_or_null(*root, "quilt_loader") : *root, "id");
  };
  auto toml_id = [&](std::string_view entry) -> std::string {
    auto bytes = read_jar_entry(*jar, entry);
    return bytes ? parse_mods_toml(util::utf8_lossy(*bytes)).mod_id : std::string();
  };
  for (const auto& id : {json_id(kFabricJson, false), json_id(kQuiltJson, true), toml_id(kNeoForgeToml), toml_id(kForgeToml)})
    if (!id.empty()) return util::lower_unicode(id);
  return std::nullopt;
}

base::FileLock& mods_folder_lock(const fs::path& mods_dir) {
  fs::path dir = mods_dir.lexically_normal();
  if (!dir.has_filename()) dir = dir.parent_path();  // "mods/" names the same folder
  // The owned files' lock: it excludes the other launcher processes too (a second window,
  // quorctl), whose installs would otherwise delete this one's new jar as an older copy.
  return base::owned_file_lock(dir.parent_path() / kModsLockName);
}

std::vector<std::string> remove_older_mod_copies(const std::string& profile_id, const fs::path& new_jar) {
  auto id = read_jar_mod_id(new_jar);
  if (!id) return {};
  auto found = value_or_fallback<std::optional<fs::path>>("an id that cannot name a folder has no folder to clean",
                                                          std::nullopt, [&] { return profile_mods_dir(profile_id); });
  if (!found) return {};
  const fs::path& dir = *found;
  std::lock_guard lk(mods_folder_lock(dir));
  std::vector<std::string> removed;
  std::error_code ec;
  fs::directory_iterator it(dir, ec);
  if (ec) return {};
  // The new jar is known by what it is, not by the name it was placed under: Windows lists it
  // in the letter case of a copy it replaced, or by its long name when it was reached by a short one.
  const auto new_identity = platform::file_identity(new_jar, ec);
  std::vector<fs::path> candidates;
  for (; it != fs::directory_iterator(); it.increment(ec)) {
    if (ec) break;
    std::error_code fe;
    if (!it->is_regular_file(fe)) continue;
    if (util::same_file_name(base::path_utf8(it->path().filename()), base::path_utf8(new_jar.filename()))) continue;
    if (new_identity && platform::file_identity(it->path(), fe) == new_identity) continue;
    if (is_mod_file_name(base::path_utf8(it->path().filename()))) candidates.push_back(it->path());
  }
  for (const auto& p : candidates) {
    if (read_jar_mod_id(p) != id) continue;
    // A copy that cannot be deleted stays; the new jar is installed all the same.
    if (!platform::remove_file(p)) removed.push_back(base::path_utf8(p.filename()));
  }
  return removed;
}

bool holds_same_mod(platform::TempFile& staged, const fs::path& other, std::error_code& ec) {
  // Read back from its file: what was written must have reached it first.
  if ((ec = staged.file().flush())) return false;
  const auto id = read_jar_mod_id(staged.path());
  return id && read_jar_mod_id(other) == id;
}

std::string name_taken_text(const std::string& other) { return "der Name führt auf die vorhandene Datei " + other; }

std::error_code keep_in_place_of(platform::TempFile staged, const fs::path& target, const fs::path& other) {
  // The older file is set aside under a hidden name (no loader takes it, a sweep of stale
  // temporary files clears it) until the new one is in place, and put back when it could not
  // be placed: a failed placement loses neither.
  const fs::path aside = platform::temp_path_for(other, ".old");
  if (auto ec = platform::rename_no_replace(other, aside)) return ec;
  if (auto ec = staged.keep(target)) {
    ignore_error("the placement's own failure is reported; the older file stays under its hidden name",
                 platform::rename_no_replace(aside, other));
    return ec;
  }
  ignore_error("a file set aside that cannot go now is hidden from the loader and swept later", platform::remove_file(aside));
  return {};
}

std::vector<std::string> place_mod_file(const std::string& profile_id, platform::TempFile staged, const fs::path& target) {
  const fs::path dir = target.parent_path();
  std::lock_guard lk(mods_folder_lock(dir));
  std::vector<std::string> removed;
  const std::string name = base::path_utf8(target.filename());
  // The rename would replace the entry the name finds, whatever name it has. Another mod's
  // jar is the player's and stays; a copy of this mod is older and goes as it would anyway,
  // so the new jar stands under its own name, never under the old one's.
  if (auto other = util::other_name_taken(dir, name)) {
    std::error_code ec;
    const bool same = holds_same_mod(staged, dir / base::utf8_path(*other), ec);
    if (ec) throw AppError::io(ec);
    if (!same) throw AppError::io(name + " nicht abgelegt: " + name_taken_text(*other) + ", eine andere Mod");
    if (auto ec = keep_in_place_of(std::move(staged), target, dir / base::utf8_path(*other))) throw AppError::io(ec);
    removed.push_back(*other);
  } else if (auto ec = staged.keep(target)) {
    throw AppError::io(ec);
  }
  for (auto& more : remove_older_mod_copies(profile_id, target)) removed.push_back(std::move(more));
  return removed;
}

AbsentPlacement place_mod_file_if_absent(platform::TempFile staged, const fs::path& target) {
  std::lock_guard lk(mods_folder_lock(target.parent_path()));
  // Under the folder's lock, and refused by the system itself when the name was taken by
  // another tool meanwhile; either way the file there is kept and the staged one removed.
  // A file the name finds under another name is another file: this one is missing then.
  const fs::path dir = target.parent_path();
  const std::string name = base::path_utf8(target.filename());
  if (auto other = util::other_name_taken(dir, name)) return {false, other};
  if (exists_at(target)) return {};
  auto ec = staged.keep_new(target);
  if (ec == std::errc::file_exists) return {false, util::other_name_taken(dir, name)};
  if (ec) throw AppError::io(ec);
  return {true, std::nullopt};
}

std::vector<std::string> download_mod_file(const std::string& profile_id, const std::string& url,
                                           const util::ExpectedDigest& expected, const fs::path& target) {
  return place_mod_file(profile_id, util::download_unkept(url, target, expected), target);
}

}  // namespace quor::mods
