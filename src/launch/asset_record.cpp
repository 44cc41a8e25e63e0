/*
 * Remembers that an index's asset objects were all found present, so a later launch can skip
 * checking them one by one. current_assets_state fingerprints the index file by size and time, and
 * the objects folder by its own time and each subfolder's name and time. It also reports whether
 * everything is at least two seconds old. verified_assets returns a stored record only when its
 * key equals a fresh one, and remember_verified_assets saves a record per index id, ignoring
 * failures. Callers take the state before and after their check.
 */
#include "launch/asset_record.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <utility>
#include <vector>

#include "base/failure.h"
#include "base/json_store.h"
#include "base/paths.h"

namespace quor::launch {

namespace fs = std::filesystem;

namespace {

// A raw count in the file clock's own unit, comparable only with other counts from that clock;
// none if the time cannot be read.
std::optional<int64_t> modified_ticks(const fs::path& p) {
  std::error_code ec;
  const auto t = fs::last_write_time(p, ec);
  if (ec) return std::nullopt;
  return static_cast<int64_t>(t.time_since_epoch().count());
}

// FNV-1a over the folders' names and times, in name order (listing order is the system's).
struct Stamp {
  std::string text;
  int64_t newest = 0;
};
// Only the immediate subfolders' own times are read, never the files inside them. Any unreadable
// time or listing error yields none.
std::optional<Stamp> objects_stamp(const fs::path& objects) {
  const auto top = modified_ticks(objects);
  if (!top) return std::nullopt;
  std::vector<std::pair<std::string, int64_t>> folders;
  std::error_code ec;
  // The error_code form stops the loop on a failure instead of throwing; the failure is checked
  // after the loop.
  for (fs::directory_iterator it(objects, ec), end; !ec && it != end; it.increment(ec)) {
    const auto t = modified_ticks(it->path());
    if (!t) return std::nullopt;
    folders.emplace_back(it->path().filename().string(), *t);
  }
  if (ec) return std::nullopt;
  std::sort(folders.begin(), folders.end());
  uint64_t h = 14695981039346656037ull;
  auto mix = [&h](const void* data, size_t n) {
    for (size_t i = 0; i < n; ++i) h = (h ^ static_cast<const unsigned char*>(data)[i]) * 1099511628211ull;
  };
  Stamp out;
  out.newest = *top;
  // The objects folder's own time enters the hash first, ahead of the sorted subfolders.
  mix(&*top, sizeof *top);
  for (const auto& [name, t] : folders) {
    mix(name.data(), name.size() + 1);  // with its terminator, so names cannot run together
    mix(&t, sizeof t);
    out.newest = std::max(out.newest, t);
  }
  // 16 hex digits plus the terminator.
  char hex[17];
  std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(h));
  // The subfolder count is appended, for example "<16 hex digits>/256".
  out.text = std::string(hex) + "/" + std::to_string(folders.size());
  return out;
}

// A folder of its own: no index id can name a record.
fs::path record_path(const std::string& id) { return base::assets_dir() / "checked" / (id + ".json"); }

// Reads and writes the record at record_path(id); when nothing is stored, the default is an empty
// record.
base::JsonStore<AssetsVerified> record_store_of(const std::string& id) {
  return base::record_store<AssetsVerified>([id] { return record_path(id); }, [] { return AssetsVerified{}; });
}

}  // namespace

std::optional<AssetsState> current_assets_state(const fs::path& index_file, const fs::path& objects) {
  std::error_code ec;
  const auto size = fs::file_size(index_file, ec);
  const auto time = modified_ticks(index_file);
  if (ec || !time) return std::nullopt;
  auto stamp = objects_stamp(objects);
  if (!stamp) return std::nullopt;
  using namespace std::chrono_literals;
  // If anything changed within the last two seconds, settled is false, and the caller then
  // remembers nothing.
  const auto settled_before = fs::file_time_type::clock::now() - 2s;
  const int64_t limit = static_cast<int64_t>(settled_before.time_since_epoch().count());
  return AssetsState{{size, std::to_string(*time), std::move(stamp->text)}, std::max(*time, stamp->newest) < limit};
}

// Any read failure or key mismatch returns none, which sends the caller to a full check.
std::optional<AssetsVerified> verified_assets(const std::string& id, const AssetsKey& key) {
  auto stored = value_or_fallback<std::optional<AssetsVerified>>("an unreadable record only means a full check",
                                                                 std::nullopt, [&] { return record_store_of(id).read(); });
  if (!stored || stored->key != key) return std::nullopt;
  return stored;
}

void remember_verified_assets(const std::string& id, const AssetsVerified& record) {
  ignore_failure("without the record the next launch checks every object again", [&] { record_store_of(id).save(record); });
}

}  // namespace quor::launch
