#pragma once
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "app/profiles.h"
#include "base/json.h"
#include "base/record.h"

namespace quor::mods {

// One installed jar as the mods screen shows it.
struct InstalledMod {
  std::string filename;
  std::string name;
  std::string version;
  std::string authors;
  std::string description;
  bool enabled = true;
  uint64_t size = 0;
  std::optional<std::string> icon;  // data URI, or (after the Modrinth look-up) an address
  std::string source = "unknown";   // fabric, quilt, forge, neoforge, unknown
  std::string mod_id;
  std::string sha1;  // only for mods without an icon of their own
};

// Keys in the order the page reads them; `icon` null when there is none.
Json installed_mod_to_json(const InstalledMod& m);
// The list in the same form, its texts moved into the answer rather than copied: a folder's
// icons are megabytes.
Json installed_mods_to_json(std::vector<InstalledMod>&& list);

InstalledMod new_installed_mod(std::string name, std::string version, std::string authors, std::string description,
                               std::string source, std::optional<std::string> icon, std::string mod_id);

// The profile's mods folder (inside its instance folder).
std::filesystem::path profile_mods_dir(const std::string& profile_id);

// True for "x.jar" and "x.jar.disabled" in any letter case.
bool is_mod_file_name(const std::string& name);

class JarReading;

// Reads one jar's metadata, trying the loaders' files in `order` (vanilla has none). Never
// fails: an unreadable jar gives source "unknown", and `reading` notes that it was not read.
InstalledMod scan_jar(const std::filesystem::path& jar, const std::vector<app::Loader>& order, JarReading& reading);

// The kinds to try, by the profile's loader (vanilla for a missing profile).
std::vector<app::Loader> metadata_order(app::Loader loader);

// Sorts by Unicode lower-cased name, compared byte by byte; equal names keep their order.
void sort_by_name(std::vector<InstalledMod>& mods);

// Lists the mods folder's jars with their metadata, sorted by lower-cased name (stable).
// Jars are read in parallel on the blocking pool; never fails.
std::vector<InstalledMod> scan_installed_mods(const std::string& profile_id);
std::vector<InstalledMod> scan_mods_dir(const std::filesystem::path& dir, app::Loader loader);

}  // namespace quor::mods

template <>
struct quor::Record<quor::mods::InstalledMod> {
  using M = quor::mods::InstalledMod;
  static constexpr std::string_view name = "struct InstalledMod";
  static M defaults() { return M{}; }
  static constexpr auto fields = std::make_tuple(field("filename", &M::filename), field("name", &M::name),
                                                 field("version", &M::version), field("authors", &M::authors),
                                                 field("description", &M::description), field("enabled", &M::enabled),
                                                 field("size", &M::size), field("icon", &M::icon), field("source", &M::source),
                                                 field("mod_id", &M::mod_id), field("sha1", &M::sha1));
};
