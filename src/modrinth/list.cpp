/*
 * Lists a profile's installed mods and fills in icon, id and title from Modrinth for those without
 * an icon of their own. The scan runs through base::run_blocking. Then the SHA-1s of icon-less
 * mods go to the hash look-up, whose answer maps each hash to a project id. The distinct ids are
 * fetched in one call, and each mod is matched to its project through its SHA-1. Both requests
 * finish before any mod is changed.
 */
#include "modrinth/list.h"

#include <map>
#include <set>

#include "base/error.h"
#include "base/failure.h"
#include "base/runtime.h"
#include "modrinth/api.h"
#include "mods/jar_meta.h"
#include "util/text.h"

namespace quor::modrinth {

std::vector<mods::InstalledMod> list_mods(const std::string& profile_id) {
  std::vector<mods::InstalledMod> list;
  try {
    list = base::run_blocking([&] { return mods::scan_installed_mods(profile_id); });
  } catch (const std::exception& e) {
    // Any exception from the blocking scan reaches the caller as an AppError carrying this prefix;
    // only the look-up afterwards is allowed to fail quietly.
    throw AppError::other(std::string("list_mods join: ") + e.what());
  }
  enrich_from_modrinth(list);
  return list;
}

namespace {

std::map<std::string, std::string> project_ids_by_hash(const std::vector<std::string>& hashes) {
  std::map<std::string, std::string> out;
  const std::string body = version_files_body(hashes);
  // An answer that does not parse becomes an empty Json, which fails the object check, so the map
  // comes back empty.
  const Json answer = value_or_fallback<Json>("an answer that is no JSON names no projects", Json(),
                                              [&] { return parse_lenient(body); });
  if (!answer.is_object()) return out;
  for (const auto& [hash, v] : answer.items()) {
    if (!v.is_object()) continue;
    auto it = v.find("project_id");
    // Entries without a string project_id are dropped, so those mods stay as scanned.
    if (it != v.end() && it->is_string()) out[hash] = it->get<std::string>();
  }
  return out;
}

void apply(mods::InstalledMod& m, const ProjectInfo& p) {
  if (!m.icon && p.icon_url) m.icon = *p.icon_url;
  // The icon is filled only when missing and the name only when blank, but any non-empty slug
  // replaces the mod id, lowercased.
  if (!p.slug.empty()) m.mod_id = util::lower_unicode(p.slug);
  if (util::trim_unicode(m.name).empty() && !p.title.empty()) m.name = p.title;
}

// The two requests and their application; throws on any failure before anything is applied.
void enrich_or_throw(std::vector<mods::InstalledMod>& list, const std::vector<std::string>& hashes) {
  auto by_hash = project_ids_by_hash(hashes);
  std::set<std::string> ids;
  // The set merges ids, so two jars of one project ask for it once; with no ids the second request
  // is skipped.
  for (const auto& [h, id] : by_hash) ids.insert(id);
  if (ids.empty()) return;
  std::map<std::string, ProjectInfo> projects;
  for (auto& p : fetch_projects({ids.begin(), ids.end()})) projects[p.id] = std::move(p);
  for (auto& m : list) {
    if (m.sha1.empty()) continue;
    auto h = by_hash.find(m.sha1);
    if (h == by_hash.end()) continue;
    if (auto p = projects.find(h->second); p != projects.end()) apply(m, p->second);
  }
}

}  // namespace

void enrich_from_modrinth(std::vector<mods::InstalledMod>& list) {
  std::vector<std::string> hashes;
  for (const auto& m : list)
    if (!m.icon && !m.sha1.empty()) hashes.push_back(m.sha1);
  if (hashes.empty()) return;
  ignore_failure(
      "the look-up only adds icons and names: offline or with a broken answer the page still gets every "
      "installed mod",
      [&] { enrich_or_throw(list, hashes); });
}

}  // namespace quor::modrinth
