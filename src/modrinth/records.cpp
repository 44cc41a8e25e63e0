/*
 * Reads the Modrinth answers into the record types by strict parsing, and writes search results
 * and version lists back as compact JSON. The hash look-up's answer alone is parsed leniently at
 * its outermost level, so a repeated hash is tolerated there while each version inside is still
 * read strictly.
 */
#include "modrinth/records.h"

#include <set>
#include <vector>

namespace quor::modrinth {

SearchResponse read_search_response(std::string_view body) { return read_record<SearchResponse>(parse_strict(body)); }

ProjectVersion read_project_version(std::string_view body) { return read_record<ProjectVersion>(parse_strict(body)); }

std::vector<ProjectVersion> read_project_versions(std::string_view body) {
  return read_record_list<ProjectVersion>(parse_strict(body));
}

std::vector<ProjectInfo> read_project_infos(std::string_view body) {
  return read_record_list<ProjectInfo>(parse_strict(body));
}

std::map<std::string, ProjectVersion> read_version_files_answer(std::string_view body) {
  // The answer is keyed by hash and may name one hash twice (the later entry counts).
  Json j = parse_lenient_outermost(body);
  // Anything but an object at the top, including an array or null, is rejected with the reader's
  // type message.
  if (!j.is_object()) throw JsonError(invalid_type(j, "a map"));
  std::map<std::string, ProjectVersion> out;
  for (const auto& [hash, v] : j.items()) out[hash] = read_record<ProjectVersion>(v);
  return out;
}

// The pointer points into v.files; it stays valid only while v lives and its files are not
// changed, as in the install step, which uses it within the same scope.
const VersionFile* primary_file(const ProjectVersion& v) {
  for (const auto& f : v.files)
    if (f.primary) return &f;
  return v.files.empty() ? nullptr : &v.files.front();
}

std::string serialize_search_response(const SearchResponse& r) { return to_compact(write_record(r)); }

std::string serialize_version_list(const std::vector<ProjectVersion>& list) { return to_compact(write_record_list(list)); }

}  // namespace quor::modrinth
