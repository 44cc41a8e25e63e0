/*
 * Drives modrinth_install and modrinth_install_version against the fake Modrinth and checks what
 * lands in a profile's mods folder. The Install fixture gives each test a temporary home and a
 * saved Fabric profile, then records that profile's mods folder. Each test declares versions,
 * installs, and then inspects the folder listing, the file bytes and the fake's request counts.
 * The cases cover dependency walking, hash checks and retries, refused file names, the summary
 * text, filters taken from the profile, the dependency cap and concurrent installs.
 */
#include "modrinth/install.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <thread>

#include "app/profiles.h"
#include "base/paths.h"
#include "fake_modrinth.h"
#include "kit/scoped.h"
#include "kit/temp_home.h"
#include "mods/scan.h"

namespace quor::modrinth {
namespace {
namespace fs = std::filesystem;
using fake::Dep;
using fake::File;
using testkit::error_of;

using testkit::listing;

class Install : public ::testing::Test {
 protected:
  // The members home and mr are built before SetUp runs, so the profile is saved under the
  // temporary home.
  void SetUp() override {
    auto p = app::default_profile();
    p.loader = app::Loader::Fabric;
    id = app::save_profile(p).id;
    mods = mods::profile_mods_dir(id);
  }
  // Declared first, so it is built before the fake and destroyed after it.
  testkit::TempHome home;
  fake::FakeModrinth mr;
  std::string id;
  fs::path mods;
};

TEST_F(Install, DependencyGraphWithCycleOptionalAndBadHash) {
  // main-B.jar is primary and has a correct SHA-512 with a wrong SHA-1, and it is installed, so
  // SHA-512 is the hash checked when both are given. The dependencies are: an optional one, one
  // naming both a project and a version, one back to main, dep1 twice, one with a bad hash, and
  // one with no ids.
  auto main = mr.version("vm", "main", {{"main-A.jar", "main"}, {"main-B.jar", "main", true, "both-sha1-wrong"}},
                         {{"dep1"},
                          {"opt", std::nullopt, "optional"},
                          {"ignored-project", "vdep2"},
                          {"main"},
                          {"dep1"},
                          {"bad"},
                          {std::nullopt, std::nullopt}});
  mr.project_versions("main", {main});
  // dep1 points back at vm by version id only, which closes a cycle.
  auto dep1 = mr.version("v1", "dep1", {{"dep1.jar", "dep1", false, "none"}}, {{std::nullopt, "vm"}});
  // Only dep1.jar lands, so the first version in the project list is the one taken.
  mr.project_versions("dep1", {dep1, mr.version("v1old", "dep1", {{"dep1-old.jar", "dep1"}})});
  // vdep2 has no project list; it can only be reached through its version id.
  mr.version("vdep2", "dep2", {{"dep2.jar", "dep2", false, "sha1"}});
  mr.project_versions("opt", {mr.version("vo", "opt", {{"opt.jar", "opt"}})});
  mr.project_versions("bad", {mr.version("vb", "bad", {{"bad.jar", "bad", false, "bad"}})});
  fs::create_directories(mods);
  // A disabled older jar with the same mod id; it is gone from the final listing, so an install
  // clears other copies of that mod.
  testkit::spit(mods / "main-0.9.jar.disabled", fake::jar_bytes("main", "old"));

  // dep1, dep2 and (through dep1's dependency by version id) the start version once more.
  EXPECT_EQ(modrinth_install(id, "main", "fabric", "1.21.1"), "main-B.jar (+3 Abhängigkeiten)");
  // Neither bad.jar nor opt.jar is present, and the bad dependency did not stop the install.
  EXPECT_EQ(listing(mods), (std::vector<std::string>{"dep1.jar", "dep2.jar", "main-B.jar"}));
  EXPECT_EQ(testkit::slurp(mods / "main-B.jar"), mr.bodies["main-B.jar"]);
  EXPECT_EQ(mr.count("/v2/project/opt/version"), 0u);
  // dep1 is named twice but looked up once.
  EXPECT_EQ(mr.count("/v2/project/dep1/version"), 1u);
  EXPECT_EQ(mr.count("/v2/project/bad/version"), 1u);
  EXPECT_EQ(mr.count("/files/bad.jar"), 2u) << "a bad copy is fetched once more, then given up";
  // When a dependency names a version id, that version is fetched directly and the project given
  // beside it is never queried.
  EXPECT_EQ(mr.count("/v2/project/ignored-project/version"), 0u);
  auto dep_req = mr.srv.requests_to("/v2/project/dep1/version").at(0);
  // Dependencies are resolved with the same loader and game version the install was given.
  EXPECT_EQ(dep_req.param("loaders"), R"(["fabric"])");
  EXPECT_EQ(dep_req.param("game_versions"), R"(["1.21.1"])");
}

TEST_F(Install, StartFailuresKeepNothing) {
  mr.project_versions("none", {});
  mr.project_versions("nofiles", {mr.version("vn", "nofiles", {})});
  mr.project_versions("bad", {mr.version("vb", "bad", {{"bad.jar", "bad", false, "bad"}})});
  mr.project_versions("empty512", {mr.version("vx", "empty512", {{"x.jar", "x", false, "empty-sha512-bad-sha1"}})});
  mr.project_versions("evil", {mr.version("ve", "evil", {{"../evil.jar", "evil"}})});
  mr.project_versions("device", {mr.version("vd", "device", {{"aux.jar", "device"}})});
  mr.project_versions("stream", {mr.version("vs", "stream", {{"a.jar:zone", "stream"}})});
  struct Case {
    const char* project;
    // The refused names are a parent step, the Windows device name aux, and a colon.
    const char* error_prefix;
  } cases[] = {
      {"none", "Nicht gefunden: Keine passende Mod-Version"},
      {"nofiles", "Nicht gefunden: Keine passende Mod-Version"},
      {"bad", "Hash-Verifikation fehlgeschlagen fuer "},
      {"empty512", "Hash-Verifikation fehlgeschlagen fuer "},  // an empty SHA-512 does not switch the check off
      {"evil", "Nicht gefunden: Ungültiger Dateiname"},
      {"device", "Nicht gefunden: Ungültiger Dateiname"},
      {"stream", "Nicht gefunden: Ungültiger Dateiname"},
      {"missing", "HTTP-Fehler: HTTP status client error (404 Not Found)"},
  };
  for (const auto& c : cases) {
    // "missing" has no route, so the fake answers 404.
    std::string err = error_of([&] { modrinth_install(id, c.project, "fabric", "1.21.1"); });
    EXPECT_EQ(err.rfind(c.error_prefix, 0), 0u) << c.project << ": " << err;
    EXPECT_EQ(listing(mods), std::vector<std::string>{}) << c.project;
  }
  EXPECT_EQ(mr.count("/files/../evil.jar") + mr.count("/files/aux.jar"), 0u);  // refused before any download
  // "../evil.jar" would resolve next to the mods folder, and nothing appears there.
  EXPECT_FALSE(fs::exists(mods.parent_path() / "evil.jar"));
}

TEST_F(Install, FileChoiceAndSummaries) {
  mr.version("two", "p", {{"first.jar", "first"}, {"second.jar", "second"}});
  mr.version("one", "q", {{"only.jar", "only"}}, {{"dep-a"}});
  mr.project_versions("dep-a", {mr.version("va", "dep-a", {{"a.jar", "a"}})});
  // With no primary file, the first file listed is installed.
  EXPECT_EQ(modrinth_install_version(id, "two"), "first.jar");
  EXPECT_EQ(modrinth_install_version(id, "one"), "only.jar (+1 Abhängigkeit)");
  EXPECT_EQ(install_summary("sodium.jar", 0), "sodium.jar");
  // The suffix is singular for one dependency, plural for more, and left out for zero.
  EXPECT_EQ(install_summary("sodium.jar", 3), "sodium.jar (+3 Abhängigkeiten)");
}

TEST_F(Install, VersionInstallTakesTheProfilesFilters) {
  mr.version("root", "r", {{"r.jar", "r"}}, {{"dep"}});
  mr.project_versions("dep", {mr.version("vd", "dep", {{"d.jar", "d"}})});
  auto vanilla = app::default_profile();
  vanilla.minecraft_version = "1.20.4";
  auto vid = app::save_profile(vanilla).id;
  EXPECT_EQ(modrinth_install_version(vid, "root"), "r.jar (+1 Abhängigkeit)");
  auto req = mr.srv.requests_to("/v2/project/dep/version").at(0);
  EXPECT_EQ(req.param("loaders"), R"(["fabric"])");  // a vanilla profile takes Fabric mods
  EXPECT_EQ(req.param("game_versions"), R"(["1.20.4"])");

  mr.srv.clear_log();
  // An unknown profile still installs, into its own folder under instances.
  EXPECT_EQ(modrinth_install_version("no-such-profile", "root"), "r.jar (+1 Abhängigkeit)");
  req = mr.srv.requests_to("/v2/project/dep/version").at(0);
  // An empty query means neither a loaders nor a game_versions filter was sent.
  EXPECT_EQ(req.query, "");
  EXPECT_TRUE(fs::exists(base::instances_dir() / "no-such-profile" / "mods" / "r.jar"));
}

TEST_F(Install, ChainStopsAfterOneHundredDependencies) {
  // Versions c0 to c101 are built, each depending on the next by version id, so the chain runs
  // past the cap.
  for (int i = 0; i <= 101; ++i) {
    std::vector<Dep> deps;
    if (i < 101) deps.push_back({std::nullopt, "c" + std::to_string(i + 1)});
    mr.version("c" + std::to_string(i), "chain" + std::to_string(i),
               {{"c" + std::to_string(i) + ".jar", "m" + std::to_string(i)}}, deps);
  }
  // c1 to c100 are installed and c101 is never fetched, so at most 100 dependencies are followed.
  EXPECT_EQ(modrinth_install_version(id, "c0"), "c0.jar (+100 Abhängigkeiten)");
  EXPECT_EQ(mr.count("/v2/version/c100"), 1u);
  EXPECT_EQ(mr.count("/v2/version/c101"), 0u);
  EXPECT_EQ(listing(mods).size(), 101u);
}

TEST_F(Install, TwoInstallsIntoOneProfileAtOnce) {
  mr.delay = std::chrono::milliseconds(150);  // both downloads are in flight together
  mr.version("x2", "x", {{"x-2.jar", "x"}});
  mr.version("x3", "x", {{"x-3.jar", "x"}});
  mr.version("y1", "y", {{"y.jar", "y"}});
  for (int round = 0; round < 3; ++round) {
    // Each round starts without a mods folder.
    fs::remove_all(mods);
    std::string a, b, c;
    std::thread t1([&] { a = error_of([&] { modrinth_install_version(id, "x2"); }); });
    std::thread t2([&] { b = error_of([&] { modrinth_install_version(id, "x3"); }); });
    std::thread t3([&] { c = error_of([&] { modrinth_install_version(id, "y1"); }); });
    t1.join();
    t2.join();
    t3.join();
    // error_of returns an empty text when nothing throws, so all three installs succeeded.
    EXPECT_EQ(a + b + c, "");
    auto files = listing(mods);
    // One copy of mod x survives (the one placed last), intact, with y beside it; no
    // temporary file is left behind.
    ASSERT_EQ(files.size(), 2u) << ::testing::PrintToString(files);
    EXPECT_TRUE(files[0] == "x-2.jar" || files[0] == "x-3.jar");
    EXPECT_EQ(testkit::slurp(mods / files[0]), mr.bodies[files[0]]);
    EXPECT_EQ(files[1], "y.jar");
  }
}

}  // namespace
}  // namespace quor::modrinth
