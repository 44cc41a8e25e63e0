#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "app/profiles.h"
#include "base/json.h"
#include "base/record.h"

// What a pack holds: the launcher's own pack (the profile record, the mod list and the
// instance folder below "instance/") and the manifest of a CurseForge modpack.
namespace quor::pack {

inline constexpr const char* kProfileEntry = "quorprofile.json";
inline constexpr const char* kModListEntry = "modlist.json";
inline constexpr const char* kInstancePrefix = "instance/";
inline constexpr const char* kCfManifestEntry = "manifest.json";
// The server sync's record; it describes one player's instance and never travels.
inline constexpr const char* kSyncRecordName = ".quorlauncher-sync.json";
// The lock files of the sync record and of the mods folder: they belong to the launcher
// processes of one machine and never travel either.
inline constexpr const char* kInstanceLockFiles[] = {".quorlauncher-sync.json.lock", ".quorlauncher-mods.lock"};
// A modpack's name when neither its manifest nor its file name gives one.
inline constexpr const char* kDefaultCfPackName = "CurseForge Pack";

// One jar of the mods folder. "modrinth": not in the pack, fetched again from `url`;
// "bundled": in the pack as instance/mods/<filename>.
struct ModEntry {
  std::string filename;
  std::string sha1;
  uint64_t size = 0;
  std::string source;
  std::string url;
};

// The pretty mod list {"mods": [...]}.
std::string write_modlist_json(const std::vector<ModEntry>& mods);
// Strict: a missing key, a wrong type (null for `url` included) or a key given twice
// throws JsonError.
std::vector<ModEntry> read_modlist(std::string_view text);

struct CfLoaderRef {
  std::string id;  // loader and version joined by "-": "forge-47.2.0"
  bool primary = false;
};

struct CfMinecraft {
  std::string version;
  std::vector<CfLoaderRef> mod_loaders;
};

struct CfFileRef {
  int64_t project_id = 0;
  int64_t file_id = 0;
  bool required = false;
};

struct CfManifest {
  CfMinecraft minecraft;
  std::string name;
  std::vector<CfFileRef> files;
  std::optional<std::string> overrides;
};

// Unknown keys are ignored; a key given twice, a missing required key, a wrong type or a
// null where nothing is optional throws JsonError.
CfManifest read_cf_manifest(std::string_view text);

// The loader id of the first primary loader, else of the first one, else "".
std::string primary_loader_id(const CfManifest& m);
// "forge-47.2.0" -> (forge, "47.2.0"); an unknown name gives vanilla.
std::pair<app::Loader, std::string> split_loader_id(std::string_view id);

// The text of a manifest marks a CurseForge modpack.
bool looks_like_cf_manifest(std::string_view text);

}  // namespace quor::pack

template <>
struct quor::Record<quor::pack::ModEntry> {
  using M = quor::pack::ModEntry;
  static constexpr std::string_view name = "struct ModEntry";
  static M defaults() { return M{}; }
  static constexpr auto fields = std::make_tuple(required_field("filename", &M::filename), required_field("sha1", &M::sha1),
                                                 required_field("size", &M::size), required_field("source", &M::source),
                                                 field("url", &M::url));
};

// The modpack manifest's records; nested ones read through their own field lists.
namespace quor {

template <>
struct Record<pack::CfLoaderRef> {
  using M = pack::CfLoaderRef;
  static constexpr std::string_view name = "struct CfLoaderRef";
  static M defaults() { return M{}; }
  static constexpr auto fields = std::make_tuple(field("id", &M::id), field("primary", &M::primary));
};

template <>
struct Record<pack::CfMinecraft> {
  using M = pack::CfMinecraft;
  static constexpr std::string_view name = "struct CfMinecraft";
  static M defaults() { return M{}; }
  static constexpr auto fields = std::make_tuple(field("version", &M::version), field("modLoaders", &M::mod_loaders));
};

template <>
struct Record<pack::CfFileRef> {
  using M = pack::CfFileRef;
  static constexpr std::string_view name = "struct CfFileRef";
  static M defaults() { return M{}; }
  static constexpr auto fields = std::make_tuple(required_field("projectID", &M::project_id),
                                                 required_field("fileID", &M::file_id), field("required", &M::required));
};

template <>
struct Record<pack::CfManifest> {
  using M = pack::CfManifest;
  static constexpr std::string_view name = "struct CfManifest";
  static M defaults() { return M{}; }
  static constexpr auto fields = std::make_tuple(field("minecraft", &M::minecraft), field("name", &M::name),
                                                 field("files", &M::files), field("overrides", &M::overrides));
};

}  // namespace quor
