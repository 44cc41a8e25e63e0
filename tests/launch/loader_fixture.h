#pragma once
// Loader fakes on top of the version service: a Fabric meta service, the Forge and
// NeoForge Maven repositories and an installer jar compiled at test time whose behaviour is
// chosen by a file inside it.
#include <filesystem>
#include <map>
#include <string>

#include "fixture.h"

namespace launchtest {

// Classes compiled once per source text with javac, kept in the build folder.
fs::path compile_java(const std::map<std::string, std::string>& sources);

// A jar with "FakeLoader": prints "loader:" and the system property fake.loader, then runs
// FakeGame's main with the same arguments.
const std::string& fake_loader_jar();

// What the fake installer does when run with FLAG and ROOT:
//   ok            writes the profile and the loader jar, exits 0
//   nonzero       writes them, exits 1
//   second-flag   refuses "--installClient" (exit 2), behaves as ok for "--install-client"
//   nothing       prints a line on each stream and exits 1
//   noisy         prints megabytes of non-ASCII text and stray bytes, exits 1
//   slow          as ok after a second's pause
//   hang          starts a child process ("sleep 600", its pid in ROOT/installer-child.pid)
//                 and sleeps
// Every run appends "FLAG CWD" to ROOT/installer-runs.txt.
struct InstallerSpec {
  std::string mode = "ok";
  std::string folder;    // versions/<folder>/<folder>.json is written
  Json profile;          // its content
  std::string lib_path;  // where below ROOT/libraries the loader jar goes ("" for none)
};
std::string fake_installer_jar(const InstallerSpec& spec);

// Installer runs recorded in the data folder: one "FLAG CWD" line each.
std::vector<std::string> installer_runs(const fs::path& data);

// Routes of the loader services on the version service's server.
struct LoaderHost {
  explicit LoaderHost(VersionService& svc) : svc(svc) {}
  ~LoaderHost();
  VersionService& svc;

  // Fabric meta: the loader list for the version and each listed loader's profile, whose
  // one library "fakeloader:knot:VERSION" is served from the fake Maven with its .sha1.
  void serve_fabric(const std::vector<std::string>& loaders);
  // Forge and NeoForge metadata documents with these versions.
  void serve_metadata(const std::string& path, const std::vector<std::string>& versions);
  // The installer at `path` and, unless `sha1` is given, its true checksum beside it.
  void serve_installer(const std::string& path, const std::string& jar, std::optional<std::string> sha1 = {});

  // A Forge-style profile for `id` inheriting from the service's version, whose loader jar
  // sits at `lib_path` (written by the installer, no URL) and whose main class is FakeLoader.
  Json forge_profile(const std::string& id, const std::string& lib_path, const std::string& loader_name) const;

  // Points the in-process endpoints (or the endpoints file) at the fakes.
  void use_in_process();
  void write_endpoints_file(const fs::path& file) const;
};

}  // namespace launchtest
