#pragma once
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/json.h"
#include "base/record.h"

// The Modrinth API's answers as the launcher reads them, and the exact forms in which
// search results and version lists go back to the page. Reading is strict: a missing
// required key, a wrong type, or a key given twice in one object rejects the whole answer.
namespace quor::modrinth {

struct VersionFileHashes {
  std::optional<std::string> sha1;
  std::optional<std::string> sha512;
};

struct VersionFile {
  std::string url;
  std::string filename;
  VersionFileHashes hashes;
  bool primary = false;
  uint64_t size = 0;
};

struct Dependency {
  std::optional<std::string> version_id;
  std::optional<std::string> project_id;
  std::string dependency_type;
};

struct ProjectVersion {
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
  // "release", "beta" or "alpha" as the service labels the version; empty when it says none.
  std::string version_type;
};

struct SearchHit {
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

struct SearchResponse {
  std::vector<SearchHit> hits;
  uint64_t total_hits = 0;
};

struct ProjectInfo {
  std::string id;
  std::string slug;
  std::string title;
  std::optional<std::string> icon_url;
};

}  // namespace quor::modrinth

// Field lists: the order is the written order; required_field makes a missing key an error,
// field keeps the default (an optional one reads null as absent).
namespace quor {

template <>
struct Record<modrinth::VersionFileHashes> {
  using M = modrinth::VersionFileHashes;
  static constexpr std::string_view name = "struct VersionFileHashes";
  static M defaults() { return M{}; }
  static constexpr auto fields = std::make_tuple(field("sha1", &M::sha1), field("sha512", &M::sha512));
};

template <>
struct Record<modrinth::VersionFile> {
  using M = modrinth::VersionFile;
  static constexpr std::string_view name = "struct VersionFile";
  static M defaults() { return M{}; }
  static constexpr auto fields = std::make_tuple(required_field("url", &M::url), required_field("filename", &M::filename),
                                                 required_field("hashes", &M::hashes), field("primary", &M::primary),
                                                 field("size", &M::size));
};

template <>
struct Record<modrinth::Dependency> {
  using M = modrinth::Dependency;
  static constexpr std::string_view name = "struct Dependency";
  static M defaults() { return M{}; }
  static constexpr auto fields = std::make_tuple(field("version_id", &M::version_id), field("project_id", &M::project_id),
                                                 field("dependency_type", &M::dependency_type));
};

template <>
struct Record<modrinth::ProjectVersion> {
  using M = modrinth::ProjectVersion;
  static constexpr std::string_view name = "struct ProjectVersion";
  static M defaults() { return M{}; }
  static constexpr auto fields = std::make_tuple(required_field("id", &M::id), required_field("project_id", &M::project_id),
                                                 required_field("name", &M::name),
                                                 required_field("version_number", &M::version_number),
                                                 field("game_versions", &M::game_versions), field("loaders", &M::loaders),
                                                 required_field("files", &M::files), field("dependencies", &M::dependencies),
                                                 field("date_published", &M::date_published),
                                                 field("changelog", &M::changelog), field("version_type", &M::version_type));
};

template <>
struct Record<modrinth::SearchHit> {
  using M = modrinth::SearchHit;
  static constexpr std::string_view name = "struct SearchHit";
  static M defaults() { return M{}; }
  static constexpr auto fields = std::make_tuple(
      required_field("project_id", &M::project_id), required_field("slug", &M::slug), required_field("title", &M::title),
      required_field("description", &M::description), required_field("author", &M::author),
      required_field("downloads", &M::downloads), required_field("follows", &M::follows), field("icon_url", &M::icon_url),
      field("categories", &M::categories), field("versions", &M::versions), field("project_type", &M::project_type));
};

template <>
struct Record<modrinth::SearchResponse> {
  using M = modrinth::SearchResponse;
  static constexpr std::string_view name = "struct SearchResponse";
  static M defaults() { return M{}; }
  static constexpr auto fields = std::make_tuple(required_field("hits", &M::hits),
                                                 required_field("total_hits", &M::total_hits));
};

template <>
struct Record<modrinth::ProjectInfo> {
  using M = modrinth::ProjectInfo;
  static constexpr std::string_view name = "struct ProjectInfo";
  static M defaults() { return M{}; }
  static constexpr auto fields = std::make_tuple(required_field("id", &M::id), field("slug", &M::slug),
                                                 field("title", &M::title), field("icon_url", &M::icon_url));
};

}  // namespace quor

namespace quor::modrinth {

// Body readers; a break of the reading rules throws JsonError with the reader's message.
SearchResponse read_search_response(std::string_view body);
ProjectVersion read_project_version(std::string_view body);
std::vector<ProjectVersion> read_project_versions(std::string_view body);
std::vector<ProjectInfo> read_project_infos(std::string_view body);

// The hash look-up's answer: an object from hash to version. A hash given twice keeps its
// later value; inside the versions a duplicate key is still an error.
std::map<std::string, ProjectVersion> read_version_files_answer(std::string_view body);

// The file a version is installed from: its primary file, else its first; none when it
// lists no files.
const VersionFile* primary_file(const ProjectVersion& v);

// Compact JSON with every key in declared order.
std::string serialize_search_response(const SearchResponse& r);
std::string serialize_version_list(const std::vector<ProjectVersion>& list);

}  // namespace quor::modrinth
