#include "launch/verified_record.h"

#include <algorithm>
#include <chrono>
#include <utility>
#include <vector>

#include "base/failure.h"
#include "base/json_store.h"
#include "base/paths.h"
#include "launch/common.h"
#include "util/digest.h"
#include "util/fingerprint.h"
#include "util/text.h"

namespace quor::launch {

namespace fs = std::filesystem;

namespace {

std::optional<int64_t> modified_ticks(const fs::path& p) {
  std::error_code ec;
  const auto t = fs::last_write_time(p, ec);
  if (ec) return std::nullopt;
  return static_cast<int64_t>(t.time_since_epoch().count());
}

// Whether every time is older than the step a file system may keep times in (up to two
// seconds): a change within the same step as the check would leave such a time as it was.
bool settled(int64_t newest) {
  using namespace std::chrono_literals;
  const auto settled_before = fs::file_time_type::clock::now() - 2s;
  return newest < static_cast<int64_t>(settled_before.time_since_epoch().count());
}

// Over the folders' names and times, in name order (listing order is the system's).
struct Stamp {
  std::string text;
  int64_t newest = 0;
};
std::optional<Stamp> objects_stamp(const fs::path& objects) {
  const auto top = modified_ticks(objects);
  if (!top) return std::nullopt;
  std::vector<std::pair<std::string, int64_t>> folders;
  std::error_code ec;
  for (fs::directory_iterator it(objects, ec), end; !ec && it != end; it.increment(ec)) {
    const auto t = modified_ticks(it->path());
    if (!t) return std::nullopt;
    folders.emplace_back(it->path().filename().string(), *t);
  }
  if (ec) return std::nullopt;
  std::sort(folders.begin(), folders.end());
  util::Fingerprint h;
  Stamp out;
  out.newest = *top;
  h.mix_value(*top);
  for (const auto& [name, t] : folders) {
    h.mix_name(name);
    h.mix_value(t);
    out.newest = std::max(out.newest, t);
  }
  out.text = h.hex() + "/" + std::to_string(folders.size());
  return out;
}

// A folder of its own: no index id can name a record.
fs::path record_path(const std::string& id) { return base::assets_dir() / "checked" / (id + ".json"); }

base::JsonStore<AssetsVerified> record_store_of(const std::string& id) {
  // A record of checks done: without it the next launch checks again and writes it anew.
  return base::record_store<AssetsVerified>([id] { return record_path(id); }, [] { return AssetsVerified{}; },
                                            base::WhenUnreadable::StartAfresh);
}

}  // namespace

std::optional<AssetsState> current_assets_state(const fs::path& index_file, const fs::path& objects) {
  std::error_code ec;
  const auto size = fs::file_size(index_file, ec);
  const auto time = modified_ticks(index_file);
  if (ec || !time) return std::nullopt;
  auto stamp = objects_stamp(objects);
  if (!stamp) return std::nullopt;
  return AssetsState{{size, std::to_string(*time), std::move(stamp->text)}, settled(std::max(*time, stamp->newest))};
}

std::optional<AssetsVerified> verified_assets(const std::string& id, const AssetsKey& key) {
  auto stored = value_or_fallback<std::optional<AssetsVerified>>("an unreadable record only means a full check",
                                                                 std::nullopt, [&] { return record_store_of(id).read(); });
  if (!stored || stored->key != key) return std::nullopt;
  return stored;
}

void remember_verified_assets(const std::string& id, const AssetsVerified& record) {
  ignore_failure("without the record the next launch checks every object again", [&] { record_store_of(id).save(record); });
}

namespace {

// Beside the unpacked files, in a folder the game's library search never looks into. Named by
// the jar's path, so every jar has its own record and two launches never write the same one.
fs::path natives_record_path(const fs::path& jar, const fs::path& natives) {
  return natives / ".checked" / (util::sha1_hex(path_text(jar)) + ".json");
}

base::JsonStore<NativesUnpacked> natives_store_of(const fs::path& jar, const fs::path& natives) {
  return base::record_store<NativesUnpacked>([p = natives_record_path(jar, natives)] { return p; },
                                             [] { return NativesUnpacked{}; }, base::WhenUnreadable::StartAfresh);
}

// The key of the jar and of `files` in `natives` as they are now, and the newest of their times;
// nullopt when any of them is missing or unreadable.
std::optional<std::pair<NativesKey, int64_t>> current_natives_key(const fs::path& jar, const fs::path& natives,
                                                                  const std::vector<std::string>& files) {
  std::error_code ec;
  const auto jar_size = fs::file_size(jar, ec);
  const auto jar_time = modified_ticks(jar);
  if (ec || !jar_time) return std::nullopt;
  util::Fingerprint h;
  int64_t newest = *jar_time;
  for (const auto& name : files) {
    const fs::path file = natives / name;
    const auto size = fs::file_size(file, ec);
    const auto time = modified_ticks(file);
    if (ec || !time) return std::nullopt;
    h.mix_name(name);
    h.mix_value(static_cast<uint64_t>(size));
    h.mix_value(*time);
    newest = std::max(newest, *time);
  }
  return std::make_pair(NativesKey{jar_size, std::to_string(*jar_time), h.hex() + "/" + std::to_string(files.size())}, newest);
}

}  // namespace

bool natives_still_unpacked(const fs::path& jar, const fs::path& natives) {
  auto stored = value_or_fallback<std::optional<NativesUnpacked>>("an unreadable record only means unpacking again",
                                                                  std::nullopt,
                                                                  [&] { return natives_store_of(jar, natives).read(); });
  if (!stored) return false;
  auto now = current_natives_key(jar, natives, stored->files);
  return now && now->first == stored->key;
}

void remember_unpacked_natives(const fs::path& jar, const fs::path& natives, std::vector<std::string> files) {
  std::sort(files.begin(), files.end());
  files.erase(std::unique(files.begin(), files.end()), files.end());
  auto now = current_natives_key(jar, natives, files);
  if (!now || !settled(now->second)) return;
  ignore_failure("without the record the next launch unpacks the jar again", [&] {
    natives_store_of(jar, natives).save({now->first, std::move(files)});
  });
}

}  // namespace quor::launch
