#pragma once
#include <optional>
#include <string>
#include <string_view>

#include "base/error.h"
#include "base/json.h"
#include "util/zip_index.h"

// What a mod jar says about itself: the metadata files of the four loaders, read from
// inside the jar without unpacking it.
namespace quor::mods {

struct ModTomlInfo {
  std::string display_name;
  std::string version;
  std::string authors;
  std::string description;
  std::optional<std::string> logo_file;
  std::string mod_id;
};

// Entry names of the metadata files.
inline constexpr std::string_view kFabricJson = "fabric.mod.json";
inline constexpr std::string_view kQuiltJson = "quilt.mod.json";
inline constexpr std::string_view kForgeToml = "META-INF/mods.toml";
inline constexpr std::string_view kNeoForgeToml = "META-INF/neoforge.mods.toml";

// Whether everything read of one jar was read. A failure of the jar's own bytes (no zip, a
// damaged entry, an entry over its limit) is the jar's answer and comes again the same way; any
// other (the file could not be opened or read, a decoder or the digest could not be loaded,
// memory ran out) may be gone next time, so a reading that met one must not be remembered.
class JarReading {
 public:
  // `fn`'s value, or `fallback` when it throws; `reason` says why the fallback serves the
  // list. A failure that is not the jar's own is noted.
  template <class T, class F>
  T value_or(std::string_view reason, T fallback, F&& fn) {
    (void)reason;
    try {
      return std::forward<F>(fn)();
    } catch (const AppError& e) {
      if (e.kind() != AppError::Kind::Zip) whole_ = false;
    } catch (...) {  // a library or memory failed, not the jar: noted as a partial reading
      whole_ = false;
    }
    return fallback;
  }
  // The same for work without a value.
  template <class F>
  void attempt(std::string_view reason, F&& fn) {
    value_or(reason, false, [&] {
      std::forward<F>(fn)();
      return true;
    });
  }
  bool whole() const { return whole_; }

 private:
  bool whole_ = true;
};

// Icons larger than this are not shown (and never read: the directory's size decides).
inline constexpr uint64_t kMaxIconBytes = 200'000;

// The whole content of the entry with exactly that name; none when it is missing, cannot be
// read or decompressed, or states more than 16 MiB (no metadata file is that large).
std::optional<std::string> read_jar_entry(const util::ZipIndex& jar, std::string_view entry_name);
// The same, noting in `reading` a failure that is not the jar's own.
std::optional<std::string> read_jar_entry(const util::ZipIndex& jar, std::string_view entry_name, JarReading& reading);

// A line reader for the few keys the mod list needs, not a TOML parser: only the first
// [[mods]] table is read, and reading stops at the next table header after it.
ModTomlInfo parse_mods_toml(std::string_view text);

// "data:image/png;base64,..." for an icon entry of 1 to 200,000 bytes; none otherwise.
std::optional<std::string> jar_icon_data_uri(const util::ZipIndex& jar, std::string_view path);
std::optional<std::string> jar_icon_data_uri(const util::ZipIndex& jar, std::string_view path, JarReading& reading);

// Empty for a build placeholder ("${file.jarVersion}"), else the trimmed text.
std::string strip_placeholder(std::string_view text);

// Author names from a text, an array of texts or {"name": ...} objects, or an object whose
// keys are the names (in ascending byte order), joined with ", ".
std::string join_authors(const Json* value);
std::optional<std::string> author_name(const Json& value);

// A Fabric icon: a path, or an object from sizes to paths (the largest size wins).
std::optional<std::string> fabric_icon_path(const Json* value);

// A JSON document in the lenient sense of mod metadata (any value; a later duplicate key
// wins); none when it does not parse.
std::optional<Json> parse_metadata_json(std::string_view text);

}  // namespace quor::mods
