/*
 * Builds Fabric meta service request URLs from version text checked as a plain token, fetches
 * loader lists and loader profiles, and merges a profile onto the vanilla description. loader_list
 * feeds both list_fabric_loaders and the default loader choice in fetch_fabric_profile, and
 * loader_version_of reads each entry's loader.version. Because each URL builder checks its tokens
 * first, bad version text throws before any request is made.
 */
#include "fabric/fabric.h"

#include "base/endpoints.h"
#include "base/error.h"
#include "fabric/merge.h"
#include "launch/common.h"
#include "util/http.h"

namespace quor::fabric {

namespace {

const char* kMetaBase = "https://meta.fabricmc.net/v2";

Json loader_list(const std::string& mc) { return launch::parse_document(util::http_get_bytes(loader_list_url(mc))); }

// Null when find_member finds no "loader" member; otherwise whatever find_text yields for its
// "version". Callers skip null entries.
const std::string* loader_version_of(const Json& entry) {
  const Json* loader = find_member(entry, "loader");
  return loader ? find_text(*loader, "version") : nullptr;
}

}  // namespace

std::string loader_list_url(const std::string& mc) {
  check_version_token(mc);
  return base::endpoint_url("fabric-meta", std::string(kMetaBase) + "/versions/loader/" + mc);
}

std::string loader_profile_url(const std::string& mc, const std::string& loader_version) {
  check_version_token(mc);
  check_version_token(loader_version);
  return base::endpoint_url("fabric-meta",
                            std::string(kMetaBase) + "/versions/loader/" + mc + "/" + loader_version + "/profile/json");
}

launch::VersionJson fetch_fabric_profile(const std::string& mc, const std::string& loader_version) {
  std::string chosen = loader_version;
  if (chosen.empty()) {
    Json list = loader_list(mc);
    // Only the first entry is consulted. A non-array answer, an empty list, or a first entry
    // without a loader version each give NotFound, even if later entries have one.
    const std::string* first = list.is_array() && !list.empty() ? loader_version_of(list.front()) : nullptr;
    if (!first) throw AppError::not_found("Fabric-Loader");
    chosen = *first;
  }
  // A version taken from the list still goes through check_version_token inside
  // loader_profile_url, so remote text with "/" or ".." throws before the request.
  Json profile = launch::parse_document(util::http_get_bytes(loader_profile_url(mc, chosen)));
  // The loader is always laid over the profile's own game version; the profile's
  // inheritsFrom is not consulted.
  return merge_version_json(launch::fetch_version_json(mc), std::move(profile));
}

std::vector<std::string> list_fabric_loaders(const std::string& mc) {
  Json list = loader_list(mc);
  std::vector<std::string> out;
  // An answer that is not an array gives an empty result rather than an error.
  if (!list.is_array()) return out;
  for (const auto& e : list)
    if (const std::string* v = loader_version_of(e)) out.push_back(*v);
  return out;
}

std::vector<std::string> list_fabric_game_versions() {
  Json list = launch::parse_document(
      util::http_get_bytes(base::endpoint_url("fabric-meta", std::string(kMetaBase) + "/versions/game")));
  std::vector<std::string> out;
  if (!list.is_array()) return out;
  for (const auto& e : list)
    if (e.is_object())
      if (auto v = e.find("version"); v != e.end() && v->is_string()) out.push_back(v->get<std::string>());
  return out;
}

}  // namespace quor::fabric
