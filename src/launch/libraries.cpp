#include "launch/libraries.h"

#include <map>
#include <optional>
#include <set>

#include "base/error.h"
#include "base/fileio.h"
#include "base/paths.h"
#include "launch/common.h"
#include "launch/progress.h"
#include "launch/steps.h"
#include "launch/verified_record.h"
#include "platform/file.h"
#include "platform/os.h"
#include "platform/process.h"
#include "util/archive.h"
#include "util/digest.h"
#include "util/http.h"
#include "util/text.h"

namespace quor::launch {

namespace fs = std::filesystem;

namespace {

// A repository checksum file holds 40 hexadecimal digits and perhaps a file name.
constexpr uint64_t kMaxChecksumBytes = 4096;

std::string part(const std::vector<std::string_view>& p, size_t i) {
  return i < p.size() ? std::string(p[i]) : std::string();
}

// Collects download jobs; a file wanted twice is fetched once.
struct JobList {
  std::vector<util::DownloadJob> jobs;
  std::map<fs::path, size_t> by_dest;
  // Queued by an earlier entry: one after another, that entry would have fetched it already.
  bool has(const fs::path& dest) const { return by_dest.count(dest) > 0; }
  size_t add(std::string url, fs::path dest, util::ExpectedDigest expected) {
    if (auto it = by_dest.find(dest); it != by_dest.end()) return it->second;
    jobs.push_back({std::move(url), dest, std::move(expected)});
    by_dest.emplace(std::move(dest), jobs.size() - 1);
    return jobs.size() - 1;
  }
};

// The classifier entry of a library's natives for this system ("natives-<os>", else
// "natives") when it names both a URL and a path; none otherwise.
const Json* native_classifier(const Json& entry, const std::string& own_natives) {
  const Json* downloads = find_member(entry, "downloads");
  const Json* classifiers = downloads && downloads->is_object() ? find_member(*downloads, "classifiers") : nullptr;
  if (!classifiers || !classifiers->is_object()) return nullptr;
  const Json* native = find_member(*classifiers, own_natives.c_str());
  if (!native) native = find_member(*classifiers, "natives");
  return native && find_text(*native, "url") && find_text(*native, "path") ? native : nullptr;
}

std::string own_natives_name() { return std::string("natives-") + platform::os_name(); }

util::ExpectedDigest sha1_of(const Json& obj) {
  if (const std::string* s = find_text(obj, "sha1")) return std::make_pair(std::string("sha1"), *s);
  return std::nullopt;
}

}  // namespace

bool rules_allow(const Json* rules) {
  if (!rules || !rules->is_array() || rules->empty()) return true;
  bool allowed = false;
  for (const auto& rule : *rules) {
    if (!rule.is_object()) {
      allowed = true;
      continue;
    }
    if (const Json* os = find_member(rule, "os"))
      if (const std::string* name = find_text(*os, "name"); name && *name != platform::os_name()) continue;
    if (find_member(rule, "features")) continue;
    const Json* action = find_member(rule, "action");
    allowed = !action || !action->is_string() || action->get<std::string>() == "allow";
  }
  return allowed;
}

std::string library_path_from_name(std::string_view name) {
  auto p = util::split(name, ':');
  std::string group = part(p, 0);
  for (auto& c : group)
    if (c == '.') c = '/';
  std::string file = p.size() <= 3 ? part(p, 1) + "-" + part(p, 2) + ".jar"
                                   : part(p, 1) + "-" + part(p, 2) + "-" + part(p, 3) + ".jar";
  return group + "/" + part(p, 1) + "/" + part(p, 2) + "/" + file;
}

std::string library_key(std::string_view name) {
  auto p = util::split(name, ':');
  return part(p, 0) + ":" + part(p, 1) + ":" + part(p, 3);
}

fs::path natives_dir(const VersionJson& v) {
  // Named by the native libraries the version asks for: a game that runs keeps its folder's
  // libraries open (Windows refuses to replace them), so another version's launch unpacks
  // into a folder of its own, while every launch of the same natives finds them in place.
  // Newer versions list their natives as artifacts ("…:natives-windows") that the game
  // itself unpacks into this folder; older ones as classifier jars unpacked here.
  const Json* libs = find_member(v, "libraries");
  std::string natives;
  const std::string own = own_natives_name();
  for (size_t i = 0; libs && libs->is_array() && i < libs->size(); ++i) {
    const Json& entry = (*libs)[i];
    if (!entry.is_object() || (entry.contains("rules") && !rules_allow(&entry["rules"]))) continue;
    if (const Json* native = native_classifier(entry, own)) natives += *find_text(*native, "path") + "\n";
    const std::string* name = find_text(entry, "name");
    if (name && part(util::split(*name, ':'), 3).starts_with("natives")) natives += *name + "\n";
  }
  return base::app_root() / "natives-tmp" / util::sha1_hex(natives).substr(0, 16);
}

std::vector<std::string> unpack_natives(const fs::path& jar, const fs::path& natives) {
  // Read from the file through the zip reader of our own, which inflates with zlib: a first
  // launch unpacks natives while its downloads run, and the archive library with the
  // libraries it loads would hold them up.
  auto entries = util::zip_read_entries(util::ZipSource::file(jar), [](const std::string& name) {
    return name.rfind("META-INF/", 0) != 0 && (name.empty() || name.back() != '/');
  });
  std::vector<std::string> leaves;
  for (auto& [name, data] : entries) {
    std::string leaf = name.substr(name.rfind('/') == std::string::npos ? 0 : name.rfind('/') + 1);
    // Only a plain file name lands in the folder: "..", drive or backslash tricks do not.
    if (!base::is_safe_file_name(leaf)) continue;
    leaves.push_back(leaf);
    // Replaced by rename, never rewritten in place: a running game may have it mapped. An
    // equal file is left as it is, so a warm launch writes nothing.
    fs::path target = natives / leaf;
    if (auto have = base::read_file(target); have && *have == data) continue;
    base::write_file_atomic(target, data);
  }
  return leaves;
}

void ensure_natives(const fs::path& jar, const fs::path& natives) {
  if (natives_still_unpacked(jar, natives)) return;
  remember_unpacked_natives(jar, natives, unpack_natives(jar, natives));
}

LibraryPlan plan_libraries(const VersionJson& v, base::EventSink& events) {
  const fs::path natives = natives_dir(v);
  if (auto ec = platform::make_directories(natives)) throw AppError::io(ec);

  const fs::path libdir = base::libraries_dir();
  const Json* libs = find_member(v, "libraries");
  const size_t n = libs && libs->is_array() ? libs->size() : 0;

  LibraryPlan plan;
  std::vector<fs::path>& classpath = plan.classpath;
  std::set<std::string> seen;
  JobList jobs;
  std::vector<Step>& steps = plan.stage.steps;
  const std::string own_natives = own_natives_name();

  for (size_t i = 0; i < n; ++i) {
    const Json& entry = (*libs)[i];
    if (entry.is_object() && entry.contains("rules") && !rules_allow(&entry["rules"])) continue;

    const std::string* name_p = find_text(entry, "name");
    const std::string name = name_p ? *name_p : "";
    const std::string key = library_key(name);
    Step step;
    step.begin = [&events, pos = i + 1, n, name] { emit_launch_progress(events, "libraries", pos, n, name); };

    try {
      const Json* downloads = find_member(entry, "downloads");
      const Json* artifact = downloads && downloads->is_object() ? find_member(*downloads, "artifact") : nullptr;
      if (artifact) {
        if (!seen.count(key)) {
          const std::string* path = find_text(*artifact, "path");
          std::string rel = path ? *path : library_path_from_name(name);
          auto target = base::safe_join(libdir, rel);
          if (!target) throw unsafe_path(rel);
          const std::string* url = find_text(*artifact, "url");
          if (!jobs.has(*target) && !path_present(*target) && url && !url->empty())
            step.jobs_end = std::max(step.jobs_end, jobs.add(*url, *target, sha1_of(*artifact)) + 1);
          classpath.push_back(*target);
          seen.insert(key);
        }
      } else if (const std::string* repo = find_text(entry, "url")) {
        if (!seen.count(key)) {
          std::string rel = library_path_from_name(name);
          auto target = base::safe_join(libdir, rel);
          if (!target) throw unsafe_path(rel);
          if (!jobs.has(*target) && !path_present(*target)) {
            std::string base = *repo;
            while (!base.empty() && base.back() == '/') base.pop_back();
            std::string url = base + "/" + rel;
            // The repository's checksum sits beside the file. An empty one matches no file:
            // the file is fetched at this entry's turn and refused without being written.
            std::string sha1 = std::string(
                util::trim_unicode(util::fetch_bytes(url + ".sha1", kMaxChecksumBytes).substr(0, 40)));
            if (sha1.empty()) {
              step.complete = [url, t = *target] {
                std::string got = util::sha1_hex(util::fetch_bytes(url));
                throw AppError::hash_mismatch(path_text(t) + " (erwartet , erhalten " + got + ")");
              };
            } else {
              step.jobs_end = std::max(step.jobs_end, jobs.add(url, *target, std::make_pair(std::string("sha1"), sha1)) + 1);
            }
          }
          classpath.push_back(*target);
          seen.insert(key);
        }
      }

      if (const Json* native = native_classifier(entry, own_natives)) {
        const std::string* url = find_text(*native, "url");
        const std::string* path = find_text(*native, "path");
        {
          auto jar = base::safe_join(libdir, *path);
          if (!jar) throw unsafe_path(*path);
          if (!jobs.has(*jar) && !path_present(*jar))
            step.jobs_end = std::max(step.jobs_end, jobs.add(*url, *jar, sha1_of(*native)) + 1);
          auto before = step.complete;
          step.complete = [before, jar = *jar, natives] {
            if (before) before();
            ensure_natives(jar, natives);
          };
        }
      }
    } catch (...) {
      step.error = std::current_exception();
      steps.push_back(std::move(step));
      break;
    }
    steps.push_back(std::move(step));
  }

  plan.stage.jobs = std::move(jobs.jobs);
  return plan;
}

std::vector<fs::path> install_libraries(const VersionJson& v, base::EventSink& events) {
  LibraryPlan plan = plan_libraries(v, events);
  plan.stage.run();
  return std::move(plan.classpath);
}

fs::path client_jar_path(const std::string& mc_version) {
  if (!base::is_safe_file_name(mc_version)) throw AppError::not_found("MC-Version " + mc_version);
  return base::versions_dir() / mc_version / (mc_version + ".jar");
}

StagePlan plan_client_jar(const VersionJson& v, const std::string& mc_version) {
  StagePlan plan;
  try {
    fs::path jar = client_jar_path(mc_version);
    if (path_present(jar)) return plan;
    const Json* downloads = find_member(v, "downloads");
    const Json* client = downloads ? find_member(*downloads, "client") : nullptr;
    if (!client || !client->is_object()) throw AppError::other("Kein client-Download");
    const std::string* url = find_text(*client, "url");
    plan.jobs.push_back({url ? *url : "", std::move(jar), sha1_of(*client)});
    Step step;
    step.jobs_end = 1;
    plan.steps.push_back(std::move(step));
  } catch (...) {
    return StagePlan::failing(std::current_exception());
  }
  return plan;
}

fs::path ensure_client_jar(const VersionJson& v, const std::string& mc_version) {
  fs::path jar = client_jar_path(mc_version);
  plan_client_jar(v, mc_version).run(1);
  return jar;
}

std::string classpath_text(const std::vector<fs::path>& list, const fs::path& client_jar) {
  std::string out;
  const char sep = platform::classpath_separator();
  for (const auto& p : list) {
    out += path_text(p);
    out += sep;
  }
  out += path_text(client_jar);
  return out;
}

}  // namespace quor::launch
