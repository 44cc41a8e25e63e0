#pragma once
#include <cstdint>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "base/events.h"
#include "base/json.h"
#include "base/record.h"

// Bringing one profile in step with a game server's manifest.
namespace quor::modsync {

struct SyncResult {
  uint32_t downloaded = 0;
  uint32_t removed = 0;
  uint32_t kept = 0;
  std::string pack_version;
  std::string server_address;
  std::string minecraft_version;
  std::string loader;  // as the manifest spells it
  std::string loader_version;
};

inline constexpr const char* kSyncRecordName = ".quorlauncher-sync.json";
// The largest file a sync downloads: far above any mod or resource pack, and a bound on the
// disk a broken or hostile server can fill.
inline constexpr uint64_t kMaxSyncFileBytes = 2ull << 30;

// The file names the last sync wanted; lenient (a missing or broken record gives an empty
// list). A record that is there but cannot be read throws AppError(Io): a sync that forgot
// which files it placed could never retire them.
std::vector<std::string> read_sync_record(const std::filesystem::path& instance);
// {"managed":[...]} on one line, through the owned-file store.
void write_sync_record(const std::filesystem::path& instance, const std::vector<std::string>& managed);

// SHA-1 and SHA-256 (lower-case hex) of a file, read once. Throws AppError(Io).
std::pair<std::string, std::string> file_sha1_sha256(const std::filesystem::path& p);

// Finds the manifest for `address`, installs what is missing, retires what the last sync
// installed and the manifest no longer lists, records the managed names and updates the
// profile. Throws AppError; when entries failed, after everything else was done.
SyncResult sync_profile_mods(base::EventSink& events, const std::string& profile_id, const std::string& address);

}  // namespace quor::modsync

// The `sync_profile_mods` answer.
template <>
struct quor::Record<quor::modsync::SyncResult> {
  using T = quor::modsync::SyncResult;
  static constexpr std::string_view name = "struct SyncResult";
  static T defaults() { return {}; }
  static constexpr auto fields = std::make_tuple(field("downloaded", &T::downloaded), field("removed", &T::removed),
                                                 field("kept", &T::kept), field("pack_version", &T::pack_version),
                                                 field("server_address", &T::server_address),
                                                 field("minecraft_version", &T::minecraft_version),
                                                 field("loader", &T::loader), field("loader_version", &T::loader_version));
};
