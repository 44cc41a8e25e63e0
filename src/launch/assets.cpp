#include "launch/assets.h"

#include <algorithm>
#include <set>
#include <utility>
#include <vector>

#include "base/endpoints.h"
#include "base/error.h"
#include "base/fileio.h"
#include "base/paths.h"
#include "launch/common.h"
#include "launch/progress.h"
#include "launch/steps.h"
#include "launch/verified_record.h"
#include "platform/file.h"
#include "platform/files.h"
#include "platform/temp_file.h"
#include "util/http.h"

namespace quor::launch {

namespace fs = std::filesystem;

namespace {
bool flag(const Json& index, const char* key) {
  const Json* v = find_member(index, key);
  return v && v->is_boolean() && v->get<bool>();
}

std::string object_url(const std::string& hash) {
  return base::endpoint_url("mojang-resources", "https://resources.download.minecraft.net/" + hash.substr(0, 2) + "/" + hash);
}
}  // namespace

namespace {

// Whether an object is in the store. A first launch finds the store's folders missing, and
// one look at a missing folder answers for every object it would hold, instead of one look
// per object.
class StoreLookup {
 public:
  explicit StoreLookup(fs::path objects) : objects_(std::move(objects)), all_missing_(!path_present(objects_)) {}
  bool present(const std::string& hash) {
    if (all_missing_) return false;
    const std::string folder = hash.substr(0, 2);
    if (missing_folders_.count(folder)) return false;
    if (!path_present(objects_ / folder)) {
      missing_folders_.insert(folder);
      return false;
    }
    return path_present(objects_ / folder / hash);
  }

 private:
  fs::path objects_;
  bool all_missing_;
  std::set<std::string> missing_folders_;
};

// The assets stage of an index that is in place: a step for each object (every 50th tells
// how far the stage got), then "Assets bereit".
AssetPlan plan_objects(const std::string& id, const Json& index, const fs::path& index_file, base::EventSink& events) {
  const fs::path objects_dir = base::assets_dir() / "objects";
  const Json* objects = find_member(index, "objects");
  const uint64_t total = objects && objects->is_object() ? objects->size() : 0;

  // Byte-wise name order, whatever order the document had.
  std::vector<std::pair<std::string, const Json*>> entries;
  if (objects && objects->is_object())
    for (auto it = objects->begin(); it != objects->end(); ++it) entries.emplace_back(it.key(), &it.value());
  std::sort(entries.begin(), entries.end(), [](const auto& a, const auto& b) { return a.first < b.first; });

  // Taken before the objects are looked at: a change during the check makes it differ from
  // the key taken after, and then nothing is remembered.
  const std::optional<AssetsState> before = current_assets_state(index_file, objects_dir);
  AssetPlan plan{{}, {id, flag(index, "virtual"), flag(index, "map_to_resources")}};
  std::vector<util::DownloadJob>& jobs = plan.stage.jobs;
  std::vector<Step>& steps = plan.stage.steps;
  std::set<std::string> queued;
  StoreLookup store(objects_dir);
  uint64_t counter = 0;
  for (auto& [name, entry] : entries) {
    const std::string* hash_p = find_text(*entry, "hash");
    const std::string hash = hash_p ? *hash_p : "";
    if (hash.size() < 2) continue;
    ++counter;
    Step step;
    // The hash names the file and its folder; anything but a plain name would leave the store.
    if (!base::is_safe_file_name(hash) || !base::is_safe_file_name(hash.substr(0, 2))) {
      step.error = std::make_exception_ptr(unsafe_path(hash));
      steps.push_back(std::move(step));
      return plan;
    }
    fs::path target = objects_dir / hash.substr(0, 2) / hash;
    // An object listed twice is fetched once; the second sighting finds it present.
    if (!queued.count(hash) && !store.present(hash)) {
      queued.insert(hash);
      jobs.push_back({object_url(hash), target, std::make_pair(std::string("sha1"), hash)});
      step.jobs_end = jobs.size();
      if (counter % 50 == 0)
        step.complete = [&events, counter, total] {
          emit_launch_progress(events, "assets", counter, total, "Assets werden geladen …");
        };
    }
    steps.push_back(std::move(step));
  }

  Step last;
  last.jobs_end = jobs.size();
  last.complete = [&events, fetched = !jobs.empty(), before, installed = plan.installed, index_file, objects_dir, total] {
    // Only a check that found everything in place is remembered: downloads change the
    // folders' times, and the next launch's check then confirms them.
    if (!fetched && before && before->settled) {
      const auto after = current_assets_state(index_file, objects_dir);
      if (after && after->key == before->key)
        remember_verified_assets(installed.index_id,
                                 {before->key, total, installed.virtual_layout, installed.map_to_resources});
    }
    emit_launch_progress(events, "assets", total, total, "Assets bereit");
  };
  steps.push_back(std::move(last));
  return plan;
}

}  // namespace

AssetPlan plan_assets(const VersionJson& v, base::EventSink& events) {
  const Json* index_ref = find_member(v, "assetIndex");
  if (!index_ref) throw AppError::other("Kein assetIndex");
  const std::string* id_p = find_text(*index_ref, "id");
  const std::string* url_p = find_text(*index_ref, "url");
  const std::string id = id_p ? *id_p : "legacy";
  const std::string url = url_p ? *url_p : "";

  const fs::path assets = base::assets_dir();
  if (!base::is_safe_file_name(id + ".json")) throw unsafe_path(id);
  const fs::path index_file = assets / "indexes" / (id + ".json");

  if (!path_present(index_file)) {
    std::string body = util::fetch_bytes(url);
    Json index = parse_document(body);
    if (auto ec = platform::make_directories(index_file.parent_path())) throw AppError::io(ec);
    base::write_file_atomic(index_file, body);
    return plan_objects(id, index, index_file, events);
  }
  // Nothing changed since every object was last found present: no need to look again.
  if (auto now = current_assets_state(index_file, assets / "objects"))
    if (auto done = verified_assets(id, now->key)) {
      AssetPlan plan{{}, {id, done->virtual_layout, done->map_to_resources}};
      Step step;
      step.begin = [&events, n = done->objects] { emit_launch_progress(events, "assets", n, n, "Assets bereit"); };
      plan.stage.steps.push_back(std::move(step));
      return plan;
    }
  return plan_objects(id, parse_document(read_file_or_throw(index_file)), index_file, events);
}

InstalledAssets install_assets(const VersionJson& v, base::EventSink& events) {
  AssetPlan plan = plan_assets(v, events);
  plan.stage.run();
  return plan.installed;
}

namespace {
void place_object(const fs::path& object, const fs::path& target, bool link) {
  std::error_code ec;
  const auto want = fs::file_size(object, ec);
  if (ec) throw AppError::io(ec);
  if (auto have = fs::file_size(target, ec); !ec && have == want) return;
  if ((ec = platform::make_directories(target.parent_path()))) throw AppError::io(ec);
  // One that cannot go makes the link or copy below fail, with its reason.
  platform::remove_file(target);
  if (link && !platform::make_hard_link(object, target))
    return;  // else another file system or no links there: a copy does as well
  if (auto cec = platform::copy_file_whole(object, target)) throw AppError::io(cec);
}
}  // namespace

fs::path lay_out_assets(const InstalledAssets& installed, const fs::path& instance) {
  fs::path assets = base::assets_dir();
  if (!installed.virtual_layout && !installed.map_to_resources) return assets;
  const std::string& index_id = installed.index_id;
  if (!base::is_safe_file_name(index_id + ".json")) throw unsafe_path(index_id);
  const Json index = parse_document(read_file_or_throw(assets / "indexes" / (index_id + ".json")));
  const bool to_resources = installed.map_to_resources;

  fs::path folder = to_resources ? instance / "resources" : assets / "virtual" / index_id;
  const Json* objects = find_member(index, "objects");
  if (objects && objects->is_object())
    for (auto it = objects->begin(); it != objects->end(); ++it) {
      const std::string* hash = find_text(it.value(), "hash");
      if (!hash || hash->size() < 2 || !base::is_safe_file_name(*hash)) continue;  // never installed either
      // Names come from the document: none may lead out of the folder.
      auto target = base::safe_join(folder, it.key());
      if (!target) throw unsafe_path(it.key());
      place_object(assets / "objects" / hash->substr(0, 2) / *hash, *target, !to_resources);
    }
  return folder;
}

}  // namespace quor::launch
