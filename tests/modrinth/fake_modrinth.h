/*
 * Runs a fake Modrinth on the test kit's server for the length of one object: the constructor
 * points the "modrinth" endpoint at it and the destructor resets that override. version() builds a
 * version record, serves it by id and returns it, so a test can pass the result to
 * project_versions() to serve a project's list. Each file() call builds a small jar, keeps its
 * bytes in bodies for later comparison, serves them with the current delay and reports hashes
 * chosen by the File's mode.
 */
#pragma once
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "base/endpoints.h"
#include "base/json.h"
#include "kit/fake_server.h"
#include "kit/zipfix.h"
#include "util/digest.h"

// A fake Modrinth on the test kit's server: versions and projects declared in a few lines,
// files served under /files/NAME with their real hashes (or a wrong one on request).
namespace quor::modrinth::fake {

// Tests fill this by brace order: name, mod_id, primary, hashes.
struct File {
  std::string name;
  std::string mod_id;  // written into the jar's fabric.mod.json
  bool primary = false;
  // "sha512", "sha1", "both-sha1-wrong", "none", "bad", "empty-sha512-bad-sha1"
  std::string hashes = "sha512";
};

// With both ids nullopt the dependency entry holds only dependency_type.
struct Dep {
  std::optional<std::string> project_id;
  std::optional<std::string> version_id;
  std::string type = "required";
};

// The id and name are pasted into the JSON text as they are.
inline std::string jar_bytes(const std::string& mod_id, const std::string& name) {
  return testkit::make_zip(
      {testkit::FixEntry::file("fabric.mod.json", R"({"id":")" + mod_id + R"(","name":")" + name + R"(","version":"1"})")});
}

class FakeModrinth {
 public:
  FakeModrinth() { base::set_endpoint_override("modrinth", srv.base_url()); }
  ~FakeModrinth() { base::set_endpoint_override("modrinth", ""); }

  Json version(const std::string& id, const std::string& project, const std::vector<File>& files,
               const std::vector<Dep>& deps = {}) {
    // Every version is named after its id and numbered 1.0.
    Json v = {{"id", id}, {"project_id", project}, {"name", id}, {"version_number", "1.0"}};
    Json fs = Json::array();
    // Each file() call also routes that file's download, so declaring a version is enough to make
    // its jars fetchable.
    for (const auto& f : files) fs.push_back(file(f));
    v["files"] = fs;
    Json ds = Json::array();
    for (const auto& d : deps) {
      Json j = Json::object();
      if (d.project_id) j["project_id"] = *d.project_id;
      if (d.version_id) j["version_id"] = *d.version_id;
      j["dependency_type"] = d.type;
      ds.push_back(j);
    }
    v["dependencies"] = ds;
    // Served by id even when no project list names it, which is how dependencies given by version
    // id are reached.
    srv.route("/v2/version/" + id, testkit::FakeResponse::json(to_compact(v)));
    return v;
  }

  // The project's version list (any filters), newest first.
  void project_versions(const std::string& project, const std::vector<Json>& versions) {
    Json a = Json::array();
    for (const auto& v : versions) a.push_back(v);
    srv.route("/v2/project/" + project + "/version", testkit::FakeResponse::json(to_compact(a)));
  }

  Json file(const File& f) {
    std::string bytes = jar_bytes(f.mod_id, f.name);
    // Keyed by file name; declaring the same name again replaces the stored bytes and the route.
    bodies[f.name] = bytes;
    auto resp = testkit::FakeResponse::bytes(bytes);
    // The delay is read when the file is declared, so mr.delay must be set before the versions.
    resp.delay = delay;
    srv.route("/files/" + f.name, resp);
    Json h = Json::object();
    // A mode not handled here, such as "none", leaves only the md5 entry.
    if (f.hashes == "sha512" || f.hashes == "both-sha1-wrong") h["sha512"] = util::sha512_hex(bytes);
    if (f.hashes == "sha1") h["sha1"] = util::sha1_hex(bytes);
    if (f.hashes == "both-sha1-wrong") h["sha1"] = std::string(40, '0');
    if (f.hashes == "bad") h["sha512"] = std::string(128, 'a');
    if (f.hashes == "empty-sha512-bad-sha1") {
      h["sha512"] = "";
      h["sha1"] = std::string(40, 'b');
    }
    h["md5"] = "ignored";
    // size is the jar's real byte length.
    return {{"url", srv.url("/files/" + f.name)},
            {"filename", f.name},
            {"hashes", h},
            {"primary", f.primary},
            {"size", bytes.size()}};
  }

  size_t count(const std::string& path) const { return srv.requests_to(path).size(); }

  testkit::FakeServer srv;
  std::map<std::string, std::string> bodies;
  std::chrono::milliseconds delay{0};
};

}  // namespace quor::modrinth::fake
