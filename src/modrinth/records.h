#pragma once
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/json.h"
#include "util/record_fields.h"

// The Modrinth API's answers as the launcher reads them, and the exact forms in which
// search results and version lists go back to the page. Reading is strict: a missing
// required key, a wrong type, or a key given twice in one object rejects the whole answer.
namespace quor::modrinth {

struct VersionFileHashes {
  static constexpr const char* kRecordName = "struct VersionFileHashes";
  std::optional<std::string> sha1;
  std::optional<std::string> sha512;
};
template <class V>
void fields(VersionFileHashes& r, V& v) {
  v.opt("sha1", r.sha1);
  v.opt("sha512", r.sha512);
}

struct VersionFile {
  static constexpr const char* kRecordName = "struct VersionFile";
  std::string url;
  std::string filename;
  VersionFileHashes hashes;
  bool primary = false;
  uint64_t size = 0;
};
template <class V>
void fields(VersionFile& r, V& v) {
  v.req("url", r.url);
  v.req("filename", r.filename);
  v.req("hashes", r.hashes);
  v.def("primary", r.primary);
  v.def("size", r.size);
}

struct Dependency {
  static constexpr const char* kRecordName = "struct Dependency";
  std::optional<std::string> version_id;
  std::optional<std::string> project_id;
  std::string dependency_type;
};
template <class V>
void fields(Dependency& r, V& v) {
  v.opt("version_id", r.version_id);
  v.opt("project_id", r.project_id);
  v.def("dependency_type", r.dependency_type);
}

struct ProjectVersion {
  static constexpr const char* kRecordName = "struct ProjectVersion";
  std::string id;
  std::string project_id;
  std::string name;
  std::string version_number;
  std::vector<std::string> game_versions;
  std::vector<std::string> loaders;
  std::vector<VersionFile> files;
  std::vector<Dependency> dependencies;
  std::string date_published;
  std::optional<std::string> changelog;
};
template <class V>
void fields(ProjectVersion& r, V& v) {
  v.req("id", r.id);
  v.req("project_id", r.project_id);
  v.req("name", r.name);
  v.req("version_number", r.version_number);
  v.def("game_versions", r.game_versions);
  v.def("loaders", r.loaders);
  v.req("files", r.files);
  v.def("dependencies", r.dependencies);
  v.def("date_published", r.date_published);
  v.opt("changelog", r.changelog);
}

struct SearchHit {
  static constexpr const char* kRecordName = "struct SearchHit";
  std::string project_id;
  std::string slug;
  std::string title;
  std::string description;
  std::string author;
  uint64_t downloads = 0;
  uint64_t follows = 0;
  std::optional<std::string> icon_url;
  std::vector<std::string> categories;
  std::vector<std::string> versions;
  std::string project_type;
};
template <class V>
void fields(SearchHit& r, V& v) {
  v.req("project_id", r.project_id);
  v.req("slug", r.slug);
  v.req("title", r.title);
  v.req("description", r.description);
  v.req("author", r.author);
  v.req("downloads", r.downloads);
  v.req("follows", r.follows);
  v.opt("icon_url", r.icon_url);
  v.def("categories", r.categories);
  v.def("versions", r.versions);
  v.def("project_type", r.project_type);
}

struct SearchResponse {
  static constexpr const char* kRecordName = "struct SearchResponse";
  std::vector<SearchHit> hits;
  uint64_t total_hits = 0;
};
template <class V>
void fields(SearchResponse& r, V& v) {
  v.req("hits", r.hits);
  v.req("total_hits", r.total_hits);
}

struct ProjectInfo {
  static constexpr const char* kRecordName = "struct ProjectInfo";
  std::string id;
  std::string slug;
  std::string title;
  std::optional<std::string> icon_url;
};
template <class V>
void fields(ProjectInfo& r, V& v) {
  v.req("id", r.id);
  v.def("slug", r.slug);
  v.def("title", r.title);
  v.opt("icon_url", r.icon_url);
}

// Body readers; a break of the reading rules throws JsonError with the reader's message.
SearchResponse read_search_response(std::string_view body);
ProjectVersion read_project_version(std::string_view body);
std::vector<ProjectVersion> read_project_versions(std::string_view body);
std::vector<ProjectInfo> read_project_infos(std::string_view body);

// The hash look-up's answer: an object from hash to version. A hash given twice keeps its
// later value; inside the versions a duplicate key is still an error.
std::map<std::string, ProjectVersion> read_version_files_answer(std::string_view body);

// Compact JSON with every key in declared order.
std::string serialize_search_response(const SearchResponse& r);
std::string serialize_version_list(const std::vector<ProjectVersion>& list);

}  // namespace quor::modrinth
