#pragma once
#include <cstdint>
#include <filesystem>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/fileio.h"
#include "base/json.h"
#include "base/json_store.h"
#include "base/record.h"
#include "base/record_ts.h"

namespace quor::app {

enum class Loader {
#define QUOR_LOADER(id, name, label, curseforge_type) id,
#include "app/loaders.def"
};

struct LoaderInfo {
  Loader loader;
  const char* name;   // "neoforge"
  const char* label;  // "NeoForge"
  int curseforge_type;
};
inline constexpr LoaderInfo kLoaders[] = {
#define QUOR_LOADER(id, name, label, curseforge_type) {Loader::id, name, label, curseforge_type},
#include "app/loaders.def"
};

const LoaderInfo& loader_info(Loader l);
const char* loader_name(Loader l);
// The loader of an exact (lower-case) name; none for any other text.
std::optional<Loader> loader_from_name(std::string_view name);
// Throws JsonError for anything but the loaders' lower-case names (or {"name": null}).
Loader loader_from_json(const Json& v);

struct Profile {
  std::string id;
  std::string name = "Neues Profil";
  std::string minecraft_version = "1.21.1";
  Loader loader = Loader::Vanilla;
  std::string loader_version;
  uint32_t ram_mb = 0;
  std::string sync_url;
  std::string last_pack_version;
  std::string server_address;
  bool auto_sync = false;
  bool auto_join = true;
  std::string icon = "grass";
  std::string created_at;
  std::string last_played;
  uint64_t play_seconds = 0;
  std::string folder;
};

Profile default_profile();
Json profile_to_json(const Profile& p);
Profile profile_from_json(const Json& j);  // throws JsonError

std::filesystem::path profiles_path();
// A missing or invalid file reads as an empty list (an invalid one is kept aside as .bad at
// the next save). One that is there but cannot be read throws AppError(Io) saying why, so no
// writer replaces every profile with a list built from nothing.
std::vector<Profile> load_profiles();
// Writes profiles.json whole and atomically; throws AppError(Io/Json).
void save_profiles(const std::vector<Profile>& list);
// Throws AppError NotFound "Profil <id>".
Profile find_profile(const std::string& id);
// Throws AppError NotFound "Ungültiger Dateiname" when the name is not a plain folder name;
// a stored profile's folder needs only to be one this system can reach
// (base::is_reachable_file_name), so folders older builds named stay usable. Reads
// profiles.json: a file that cannot be read throws as load_profiles does.
std::filesystem::path instance_dir(const std::string& profile_id);
// The longest base of a new instance folder name, in UTF-16 units (Windows counts paths in
// them; it is at most 180 bytes of UTF-8 on Linux, where a name may have 255). With " (N)"
// and a data folder like "C:\Users\Firstname.Lastname\.quorlauncher\instances\" this leaves
// about 140 characters of Windows' 260 for what the game writes below the folder, such as
// "saves\<world>\playerdata\<uuid>.dat_old". Folders chosen before keep their names.
inline constexpr size_t kMaxFolderBaseUnits = 60;

// The folder name for a profile name: letters, digits and "-_.() ", trimmed, at most
// kMaxFolderBaseUnits long, then numbered " (N)" past the names other profiles or entries of
// the instances folder take.
std::string instance_folder_name(const std::string& name, const std::vector<Profile>& list, const std::string& own_id);

// profiles.json in the one owned-file store.
const base::JsonStore<std::vector<Profile>>& profiles_store();

// Holds the profiles.json lock across a whole read-change-write cycle. Every writer goes
// through this so concurrent launches, exit watchers, syncs and imports never lose a change.
// (See JsonStore::update: a change answering bool saves only when it answers true.)
template <class F>
auto update_profiles(F&& change) -> decltype(change(std::declval<std::vector<Profile>&>())) {
  return profiles_store().update(std::forward<F>(change));
}
base::FileLock& profiles_lock();

// Command bodies.
Profile save_profile(Profile p);
// The `fields` argument of update_profile_fields: an object of Profile keys whose values the
// record's rules accept. Answers it unchanged; throws JsonError for anything else (an unknown
// key, a value of the wrong type).
Json check_profile_fields(const Json& fields);
// Changes only the named fields of the stored profile `id`, inside the store's locked update,
// so what other writers stored meanwhile (play time, last launch, a sync) stays. A folder
// follows save_profile's rules (an unusable or empty one keeps the stored folder); `id` is
// never changed. Throws AppError NotFound "Profil <id>" when no profile has that id.
Profile update_profile_fields(const std::string& id, const Json& fields);
void delete_profile(const std::string& id);

// Version-4 UUID, 36 lower-case characters, from the system's cryptographic source.
std::string new_uuid_v4();
// RFC 3339 UTC, the zero offset written "+00:00", fraction only when not zero.
std::string now_rfc3339();
std::string format_rfc3339(int64_t secs, uint32_t nanos);

}  // namespace quor::app

template <>
struct quor::JsonCodec<quor::app::Loader> {
  static quor::app::Loader read(const Json& v) { return quor::app::loader_from_json(v); }
  static Json write(quor::app::Loader l) { return quor::app::loader_name(l); }
};

// The pages name the loader by its own union type, declared beside the records that use it.
template <>
struct quor::TsType<quor::app::Loader> {
  static std::string name() { return "Loader"; }
  static std::string declaration() {
    std::string out = "export type Loader =";
    const char* sep = " ";
    for (const auto& info : quor::app::kLoaders) {
      out += sep + std::string("'") + info.name + "'";
      sep = " | ";
    }
    return out + ";\n";
  }
};

template <>
struct quor::Record<quor::app::Profile> {
  using P = quor::app::Profile;
  static constexpr std::string_view name = "struct Profile";
  static P defaults() { return P{}; }
  static constexpr auto fields = std::make_tuple(
      field("id", &P::id), field("name", &P::name), field("minecraft_version", &P::minecraft_version),
      field("loader", &P::loader), field("loader_version", &P::loader_version), field("ram_mb", &P::ram_mb),
      field("sync_url", &P::sync_url), field("last_pack_version", &P::last_pack_version),
      field("server_address", &P::server_address), field("auto_sync", &P::auto_sync), field("auto_join", &P::auto_join),
      field("icon", &P::icon), field("created_at", &P::created_at), field("last_played", &P::last_played),
      field("play_seconds", &P::play_seconds), field("folder", &P::folder));
};
