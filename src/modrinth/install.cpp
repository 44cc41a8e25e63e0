/*
 * Installs a Modrinth version into a profile's mods folder, then walks its required dependencies
 * breadth first. One step picks a version, either by id or as the first entry of the project's
 * version list for the loader and game version. It downloads that version's primary file, checked
 * against its digest, and returns the file name with the version's dependencies. One visited set
 * is shared by every step of a walk, so a key already seen is skipped. Only "required"
 * dependencies are queued, and the walk ends after kMaxDependencySteps. The two command bodies
 * turn the walk's result into a summary text.
 */
#include "modrinth/install.h"

#include <deque>

#include "app/profiles.h"
#include "base/error.h"
#include "base/failure.h"
#include "base/fileio.h"
#include "base/safe_name.h"
#include "modrinth/api.h"
#include "mods/mod_files.h"
#include "mods/scan.h"
#include "util/http.h"

namespace quor::modrinth {
namespace fs = std::filesystem;

namespace {

// The prefixes keep a version id and a project id with the same text apart. The version id is
// checked first, matching the order the install step uses. A request with neither id has no key,
// and the step does nothing.
std::optional<std::string> visit_key(const InstallRequest& req) {
  if (req.version_id) return "v:" + *req.version_id;
  if (req.project_id) return "p:" + *req.project_id;
  return std::nullopt;
}

// An empty digest text would switch the check off; it counts as absent, so an empty
// SHA-512 falls back to the SHA-1.
util::ExpectedDigest expected_digest(const VersionFile& f) {
  if (f.hashes.sha512 && !f.hashes.sha512->empty()) return std::make_pair(std::string("sha512"), *f.hashes.sha512);
  if (f.hashes.sha1 && !f.hashes.sha1->empty()) return std::make_pair(std::string("sha1"), *f.hashes.sha1);
  return std::nullopt;
}

}  // namespace

StepResult install_modrinth_version(const InstallRequest& req, std::set<std::string>& visited) {
  auto key = visit_key(req);
  // insert reports false for a key seen before, so cycles and repeated dependencies stop here
  // without any request. The empty result means nothing was written and nothing more is queued.
  if (!key || !visited.insert(*key).second) return {};
  ProjectVersion version;
  if (req.version_id) {
    version = fetch_version(*req.version_id);
  } else {
    auto list = fetch_project_versions(*req.project_id, req.loader, req.game_version);
    if (list.empty()) return {};
    // The first entry is taken in the order fetch_project_versions returns it; an empty list ends
    // the step without a file.
    version = std::move(list.front());
  }
  const VersionFile* file = primary_file(version);
  // A version that lists no files writes nothing but still hands on its dependencies, so the walk
  // goes past it.
  if (!file) return {std::nullopt, version.dependencies};
  // The file name comes from the service's answer and is checked against the profile's mods folder
  // before it becomes the target path.
  fs::path target = base::check_mod_file_name(mods::profile_mods_dir(req.profile_id), file->filename);
  mods::download_mod_file(req.profile_id, file->url, expected_digest(*file), target);
  return {file->filename, version.dependencies};
}

WalkResult install_with_dependencies(const std::string& profile_id, const std::string& loader, const std::string& game_version,
                                     std::optional<std::string> project_id, std::optional<std::string> version_id) {
  std::set<std::string> visited;
  auto start = install_modrinth_version({profile_id, loader, game_version, std::move(project_id), std::move(version_id)},
                                        visited);
  // Only the requested mod's own step is fatal: an unknown key, an empty version list or a version
  // without files all end up here.
  if (!start.file_name) throw AppError::not_found("Keine passende Mod-Version");

  std::deque<Dependency> queue;
  auto enqueue_required = [&](const std::vector<Dependency>& deps) {
    for (const auto& d : deps)
      if (d.dependency_type == "required") queue.push_back(d);
  };
  enqueue_required(start.dependencies);
  WalkResult result{*start.file_name, 0};
  size_t steps = 0;
  while (!queue.empty()) {
    Dependency dep = std::move(queue.front());
    queue.pop_front();
    // Every dequeued dependency counts, even one skipped as already visited. With a limit of 100,
    // the 101st dequeue ends the walk even if entries remain.
    if (++steps > kMaxDependencySteps) break;
    // When a dependency throws, its own dependencies are never queued, so its subtree is dropped
    // while the rest of the queue goes on.
    ignore_failure(
        "a dependency that cannot be installed does not undo the mod the player asked for; the walk "
        "goes on with the others",
        [&] {
          auto step = install_modrinth_version({profile_id, loader, game_version, dep.project_id, dep.version_id}, visited);
          if (step.file_name) ++result.installed_dependencies;
          enqueue_required(step.dependencies);
        });
  }
  return result;
}

std::string install_summary(const std::string& file_name, size_t n) {
  if (n == 0) return file_name;
  return file_name + " (+" + std::to_string(n) + " " + (n == 1 ? "Abhängigkeit" : "Abhängigkeiten") + ")";
}

std::string modrinth_install(const std::string& profile_id, const std::string& project_id, const std::string& loader,
                             const std::string& game_version) {
  auto r = install_with_dependencies(profile_id, loader, game_version, project_id, std::nullopt);
  return install_summary(r.file_name, r.installed_dependencies);
}

std::string modrinth_install_version(const std::string& profile_id, const std::string& version_id) {
  std::string loader, game_version;
  for (const auto& p : app::load_profiles())
    if (p.id == profile_id) {
      // A vanilla profile asks for fabric versions. An unknown profile id leaves both loader and
      // game version empty for the look-up.
      loader = p.loader == app::Loader::Vanilla ? "fabric" : app::loader_name(p.loader);
      game_version = p.minecraft_version;
      break;
    }
  auto r = install_with_dependencies(profile_id, loader, game_version, std::nullopt, version_id);
  return install_summary(r.file_name, r.installed_dependencies);
}

}  // namespace quor::modrinth
