/*
 * Builds Modrinth API requests and decodes their answers. Each GET goes through get_body, which
 * resolves the address with api_url, sends the request and rejects error statuses; a record reader
 * then decodes the body inside util::decode_body. Ids placed in paths pass through path_segment,
 * and with_query form-encodes the query parameters.
 */
#include "modrinth/api.h"

#include "base/endpoints.h"
#include "base/error.h"
#include "util/http.h"

namespace quor::modrinth {

namespace {

// The endpoints table, looked up under the name "modrinth", can send requests somewhere other than
// this address.
constexpr const char* kRealBase = "https://api.modrinth.com/v2";

std::string get_body(const std::string& path_and_query) {
  util::HttpRequest req;
  req.url = api_url(path_and_query);
  auto resp = util::http_request(req);
  // An error status throws here, so only a successful answer's body reaches a decoder.
  util::check_status(resp);
  return std::move(resp.body);
}

std::string with_query(std::string path, const std::vector<std::pair<std::string, std::string>>& params) {
  // With no parameters the path stays bare, without a trailing "?".
  if (params.empty()) return path;
  return path + "?" + util::form_encode(params);
}

// An empty loader or "vanilla" adds no loader filter.
bool filters_loader(const std::string& loader) { return !loader.empty() && loader != "vanilla"; }

}  // namespace

std::string api_url(const std::string& path_and_query) {
  return base::endpoint_url("modrinth", std::string(kRealBase) + path_and_query);
}

std::string path_segment(const std::string& id) {
  std::string s = util::url_encode_component(id);
  // When the encoded id is still "." or "..", a URL would read it as a relative step. Each dot is
  // therefore written as %2E, so ".." becomes "%2E%2E" and stays a single segment.
  if (s == "." || s == "..") {
    std::string out;
    for (size_t i = 0; i < s.size(); ++i) out += "%2E";
    return out;
  }
  return s;
}

std::string search_facets(const std::string& loader, const std::string& game_version) {
  std::string facets = R"(["project_type:mod"])";
  // Loader and version go in as they stand: they are values of the query parameter, which
  // is percent-encoded as a whole.
  if (filters_loader(loader)) facets += R"(,["categories:)" + loader + R"("])";
  // Example: loader "fabric" with version "1.20.1" gives
  // [["project_type:mod"],["categories:fabric"],["versions:1.20.1"]]; if both are empty, only the
  // project type facet remains.
  if (!game_version.empty()) facets += R"(,["versions:)" + game_version + R"("])";
  return "[" + facets + "]";
}

SearchResponse search(const std::string& query, const std::string& loader, const std::string& game_version) {
  auto body = get_body(with_query(
      "/search",
      {{"query", query}, {"facets", search_facets(loader, game_version)}, {"index", "downloads"}, {"limit", "30"}}));
  return util::decode_body([&] { return read_search_response(body); });
}

Json project(const std::string& id) {
  auto body = get_body("/project/" + path_segment(id));
  // Answered as the service gives it, so a name it repeats is taken as its later value.
  return util::decode_body([&] { return parse_lenient(body); });
}

std::vector<ProjectVersion> fetch_project_versions(const std::string& project_id, const std::string& loader,
                                                   const std::string& game_version) {
  std::vector<std::pair<std::string, std::string>> params;
  // The loader is sent as a one-element JSON array, for example loaders=["fabric"].
  if (filters_loader(loader)) params.emplace_back("loaders", "[\"" + loader + "\"]");
  if (!game_version.empty()) params.emplace_back("game_versions", "[\"" + game_version + "\"]");
  auto body = get_body(with_query("/project/" + path_segment(project_id) + "/version", params));
  return util::decode_body([&] { return read_project_versions(body); });
}

ProjectVersion fetch_version(const std::string& version_id) {
  auto body = get_body("/version/" + path_segment(version_id));
  return util::decode_body([&] { return read_project_version(body); });
}

std::string version_files_body(const std::vector<std::string>& sha1_hashes) {
  Json req = Json::object();
  req["algorithm"] = "sha1";  // keys in ascending order
  req["hashes"] = sha1_hashes;
  // The request body is the compact JSON text of the object above.
  auto resp = util::http_post_json(api_url("/version_files"), to_compact(req));
  util::check_status(resp);
  return std::move(resp.body);
}

std::vector<ProjectInfo> fetch_projects(const std::vector<std::string>& ids) {
  // All ids go as one JSON array text in the single "ids" parameter, for example ["a","b"].
  Json arr = ids;
  auto body = get_body(with_query("/projects", {{"ids", to_compact(arr)}}));
  return util::decode_body([&] { return read_project_infos(body); });
}

}  // namespace quor::modrinth
