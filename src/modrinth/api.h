#pragma once
#include <string>
#include <vector>

#include "base/json.h"
#include "modrinth/records.h"

// The Modrinth API (version 2), reached through the endpoints table as "modrinth". Every
// failure is AppError(Http): a send failure, an answer status from 400 to 599, or a body
// that does not read as the expected record ("error decoding response body: ...").
namespace quor::modrinth {

// The API address of a path ("/search?..."), with the endpoints table applied.
std::string api_url(const std::string& path_and_query);

// An id or slug as one percent-encoded path segment ("." and ".." cannot climb).
std::string path_segment(const std::string& id);

// The facets text of a search: [["project_type:mod"],["categories:LOADER"],["versions:V"]].
std::string search_facets(const std::string& loader, const std::string& game_version);

SearchResponse search(const std::string& query, const std::string& loader, const std::string& game_version);
Json project(const std::string& id);
std::vector<ProjectVersion> fetch_project_versions(const std::string& project_id, const std::string& loader,
                                                   const std::string& game_version);
ProjectVersion fetch_version(const std::string& version_id);
// POST /version_files with the SHA-1 hashes; the answer body as sent (callers read it
// leniently for the project ids, or strictly with read_version_files_answer).
std::string version_files_body(const std::vector<std::string>& sha1_hashes);
std::vector<ProjectInfo> fetch_projects(const std::vector<std::string>& ids);

}  // namespace quor::modrinth
