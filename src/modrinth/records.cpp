#include "modrinth/records.h"

#include <set>
#include <vector>

namespace quor::modrinth {

namespace {

struct DuplicateKey {
  std::string key;
};

// Like the strict reader, except that the outermost object may repeat a key (the later
// value wins): the hash look-up answers one object keyed by hash.
Json parse_allowing_top_duplicates(std::string_view text) {
  std::vector<std::set<std::string>> keys;  // one list per open object
  auto cb = [&](int depth, Json::parse_event_t ev, Json& parsed) -> bool {
    switch (ev) {
      case Json::parse_event_t::object_start: keys.emplace_back(); break;
      case Json::parse_event_t::object_end:
        if (!keys.empty()) keys.pop_back();
        break;
      case Json::parse_event_t::key: {
        auto k = parsed.get<std::string>();
        if (depth > 1 && !keys.empty()) {
          if (!keys.back().insert(k).second) throw DuplicateKey{k};
        }
        break;
      }
      default: break;
    }
    return true;
  };
  try {
    return Json::parse(text.begin(), text.end(), cb, true, false);
  } catch (const DuplicateKey& d) {
    throw JsonError("duplicate field `" + d.key + "`");
  } catch (const nlohmann::json::exception& e) {
    std::string what = e.what();
    auto p = what.find("] ");
    throw JsonError(p == std::string::npos ? what : what.substr(p + 2));
  }
}

}  // namespace

SearchResponse read_search_response(std::string_view body) {
  return read_record<SearchResponse>(parse_strict(body));
}

ProjectVersion read_project_version(std::string_view body) {
  return read_record<ProjectVersion>(parse_strict(body));
}

std::vector<ProjectVersion> read_project_versions(std::string_view body) {
  return read_record_list<ProjectVersion>(parse_strict(body));
}

std::vector<ProjectInfo> read_project_infos(std::string_view body) {
  return read_record_list<ProjectInfo>(parse_strict(body));
}

std::map<std::string, ProjectVersion> read_version_files_answer(std::string_view body) {
  Json j = parse_allowing_top_duplicates(body);
  if (!j.is_object()) throw JsonError(invalid_type(j, "a map"));
  std::map<std::string, ProjectVersion> out;
  for (const auto& [hash, v] : j.items()) out[hash] = read_record<ProjectVersion>(v);
  return out;
}

const VersionFile* primary_file(const ProjectVersion& v) {
  for (const auto& f : v.files)
    if (f.primary) return &f;
  return v.files.empty() ? nullptr : &v.files.front();
}

std::string serialize_search_response(const SearchResponse& r) { return to_compact(write_record(r)); }

std::string serialize_version_list(const std::vector<ProjectVersion>& list) {
  return to_compact(write_record_list(list));
}

}  // namespace quor::modrinth
