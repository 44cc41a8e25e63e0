/*
 * Looks up game version descriptions. fetch_version_json returns the copy under the versions
 * folder when there is one. Otherwise it reads the version manifest, finds the entry whose id
 * matches, downloads that entry's url and stores the body before returning it. list_mc_versions
 * reads the manifest afresh on each call and keeps its order.
 */
#include "launch/versions.h"

#include "base/endpoints.h"
#include "base/error.h"
#include "base/fileio.h"
#include "base/paths.h"
#include "launch/common.h"
#include "platform/file.h"
#include "util/http.h"

namespace quor::launch {

namespace fs = std::filesystem;

std::string version_manifest_url() {
  return base::endpoint_url("mojang-meta", "https://piston-meta.mojang.com/mc/game/version_manifest_v2.json");
}

fs::path version_json_path(const std::string& id) {
  // The id is checked before it becomes a path, so a value such as "../x" cannot reach outside the
  // versions folder.
  if (!base::is_safe_file_name(id)) throw AppError::not_found("MC-Version " + id);
  return base::versions_dir() / id / (id + ".json");
}

VersionJson fetch_version_json(const std::string& id) {
  fs::path cache = version_json_path(id);
  // A cached file is used as it is and never compared with the manifest again.
  if (path_present(cache)) {
    return parse_document(read_file_or_throw(cache));
  }

  Json manifest = parse_document(util::fetch_bytes(version_manifest_url()));
  const Json* versions = find_member(manifest, "versions");
  const std::string* url = nullptr;
  // The first entry with a matching id wins; any later duplicate is ignored.
  if (versions && versions->is_array())
    for (const auto& v : *versions) {
      const std::string* vid = find_text(v, "id");
      if (vid && *vid == id) {
        url = find_text(v, "url");
        break;
      }
    }
  if (!url) throw AppError::not_found("MC-Version " + id);

  std::string body = util::fetch_bytes(*url);
  if (auto ec = platform::make_directories(cache.parent_path())) throw AppError::io(ec);
  // Parsing comes before the write, so a body that fails to parse throws and leaves no cache file
  // behind.
  Json parsed = parse_document(body);
  base::write_file_atomic(cache, body);
  return parsed;
}

std::vector<McVersion> list_mc_versions(bool include_snapshots) {
  Json manifest = parse_document(util::http_get_bytes(version_manifest_url()));
  std::vector<McVersion> out;
  const Json* versions = find_member(manifest, "versions");
  if (!versions || !versions->is_array()) return out;
  for (const auto& v : *versions) {
    const std::string* type = find_text(v, "type");
    // An entry without "type" gets "", so it is dropped unless snapshots are asked for.
    std::string t = type ? *type : "";
    if (!include_snapshots && t != "release") continue;
    const std::string* id = find_text(v, "id");
    out.push_back({id ? *id : "", t});
  }
  return out;
}

}  // namespace quor::launch
