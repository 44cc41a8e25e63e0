#pragma once
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "base/record.h"

// What the last full check of a launch's files found, so a warm launch need not repeat it.
//
// Assets: what the last full check of one asset index found: every object it lists is in the store.
// The record is keyed by the index file (size and modification time) and by the modification
// times of the objects folder and each of its subfolders, which change whenever an object is
// added, removed or renamed there. A launch that finds the same key skips reading the index
// and looking at each of its objects, so a warm launch costs the same for 3 or 16,000 assets.
namespace quor::launch {

struct AssetsKey {
  uint64_t index_size = 0;
  std::string index_time;     // the index file's modification time, in the clock's ticks
  std::string objects_stamp;  // digest of the objects folders' names and modification times
  bool operator==(const AssetsKey&) const = default;
};

struct AssetsVerified {
  AssetsKey key;
  uint64_t objects = 0;  // how many objects the index lists (for the progress event)
  bool virtual_layout = false;
  bool map_to_resources = false;
};

struct AssetsState {
  AssetsKey key;
  // False while any of the times is less than two seconds old: a file system keeps times in
  // steps (a few milliseconds, up to two seconds), and a change within the same step as the
  // check would leave the key as it was. Such a key is trusted but not remembered.
  bool settled = false;
};

// The key of the index file and the objects folder as they are now; nullopt when either is
// missing or unreadable (nothing is then remembered or trusted).
std::optional<AssetsState> current_assets_state(const std::filesystem::path& index_file, const std::filesystem::path& objects);

// The record of index `id` when it was made for `key`, else nullopt.
std::optional<AssetsVerified> verified_assets(const std::string& id, const AssetsKey& key);

// Remembers a full check of index `id`. A failure to write only costs the next launch a
// full check again, so it is ignored.
void remember_verified_assets(const std::string& id, const AssetsVerified& record);

// Natives: what the last full unpack of one native jar left in the natives folder. The record is
// keyed by the jar (size and modification time) and by the size and modification time of each
// file the jar put there, which change when another version's jar or anything else replaces one.
// A launch that finds the same key neither opens the jar nor reads the unpacked files.
struct NativesKey {
  uint64_t jar_size = 0;
  std::string jar_time;     // the jar's modification time, in the clock's ticks
  std::string files_stamp;  // digest of the unpacked files' names, sizes and modification times
  bool operator==(const NativesKey&) const = default;
};

struct NativesUnpacked {
  NativesKey key;
  std::vector<std::string> files;  // the plain file names the jar unpacks into the folder
};

// True when the record of `jar` in `natives` still matches the jar and the files it unpacked.
bool natives_still_unpacked(const std::filesystem::path& jar, const std::filesystem::path& natives);

// Remembers that `jar` was unpacked into `natives` as `files`, when every time involved is at
// least two seconds old (see AssetsState). A failure to write only costs the next launch an
// unpack again, so it is ignored.
void remember_unpacked_natives(const std::filesystem::path& jar, const std::filesystem::path& natives,
                               std::vector<std::string> files);

}  // namespace quor::launch

template <>
struct quor::Record<quor::launch::NativesKey> {
  static constexpr std::string_view name = "struct NativesKey";
  static quor::launch::NativesKey defaults() { return {}; }
  static constexpr auto fields = std::make_tuple(required_field("jar_size", &quor::launch::NativesKey::jar_size),
                                                 required_field("jar_time", &quor::launch::NativesKey::jar_time),
                                                 required_field("files_stamp", &quor::launch::NativesKey::files_stamp));
};

template <>
struct quor::Record<quor::launch::NativesUnpacked> {
  static constexpr std::string_view name = "struct NativesUnpacked";
  static quor::launch::NativesUnpacked defaults() { return {}; }
  static constexpr auto fields = std::make_tuple(required_field("key", &quor::launch::NativesUnpacked::key),
                                                 field("files", &quor::launch::NativesUnpacked::files));
};

template <>
struct quor::Record<quor::launch::AssetsKey> {
  static constexpr std::string_view name = "struct AssetsKey";
  static quor::launch::AssetsKey defaults() { return {}; }
  static constexpr auto fields = std::make_tuple(required_field("index_size", &quor::launch::AssetsKey::index_size),
                                                 required_field("index_time", &quor::launch::AssetsKey::index_time),
                                                 required_field("objects_stamp", &quor::launch::AssetsKey::objects_stamp));
};

template <>
struct quor::Record<quor::launch::AssetsVerified> {
  static constexpr std::string_view name = "struct AssetsVerified";
  static quor::launch::AssetsVerified defaults() { return {}; }
  static constexpr auto fields = std::make_tuple(required_field("key", &quor::launch::AssetsVerified::key),
                                                 field("objects", &quor::launch::AssetsVerified::objects),
                                                 field("virtual", &quor::launch::AssetsVerified::virtual_layout),
                                                 field("map_to_resources", &quor::launch::AssetsVerified::map_to_resources));
};
