// Profiles with a mod loader really installed and started through the headless binary:
// Fabric and Quilt from the fake meta service, Forge and NeoForge through the fake
// installer, each starting the fake game from the loader's main class.
#include <gtest/gtest.h>

#include "../kit/quorctl.h"
#include "../kit/temp_home.h"
#include "loader_fixture.h"

using namespace launchtest;
using Env = std::map<std::string, std::optional<std::string>>;

namespace {

// One quorctl run with the launch-progress lines and the game's stdout lines picked from its
// events, in event order.
struct Launched {
  quor::testkit::QuorctlRun run;
  std::vector<std::string> progress, out;
};

// Each test gets a fresh home, a version service and a loader host sharing that service's server.
struct LoaderEndToEnd : ::testing::Test {
  quor::testkit::TempHome home;
  VersionService svc;
  LoaderHost host{svc};
  fs::path endpoints;

  // The endpoints file must exist before the first ctl call, since every call passes it through
  // QUOR_ENDPOINTS_FILE. An offline account "Steve" is created and made active so that launches
  // have a player.
  void SetUp() override {
    ASSERT_TRUE(fs::exists(fs::path(QUOR_BUILD_DIR) / "quorctl")) << "build the quorctl target first";
    endpoints = home.path() / "endpoints.json";
    host.write_endpoints_file(endpoints);
    auto acc = ctl("auth_offline", R"({"name":"Steve"})");
    ASSERT_EQ(acc.status, 0) << acc.answer.dump();
    ASSERT_EQ(ctl("set_active_account", Json({{"account", acc.answer["ok"]}}).dump()).status, 0);
  }

  quor::testkit::QuorctlRun ctl(const std::string& cmd, const std::string& args) {
    return quor::testkit::run_quorctl(home.path(), cmd, args, Env{{"QUOR_ENDPOINTS_FILE", endpoints.string()}});
  }
  // An empty loader_version leaves the choice to the launcher. In the loader test it picks
  // "0.16.9", the first version served. The profile is saved with 256 MB of RAM.
  std::string profile(const std::string& loader, const std::string& loader_version) {
    Json p = {{"name", loader + " world"},
              {"minecraft_version", svc.version},
              {"loader", loader},
              {"loader_version", loader_version},
              {"ram_mb", 256}};
    auto saved = ctl("save_profile", Json({{"profile", p}}).dump());
    EXPECT_EQ(saved.status, 0) << saved.answer.dump();
    return saved.answer["ok"]["id"];
  }
  // Only stdout log lines are kept, so stderr output never enters `out`.
  Launched launch(const std::string& id) {
    Launched l{ctl("launch", Json({{"profileId", id}}).dump()), {}, {}};
    for (auto& [n, p] : l.run.events) {
      if (n == "launch://progress") l.progress.push_back(progress_line(p));
      if (n == "minecraft://log" && p["stream"] == "stdout") l.out.push_back(p["line"]);
    }
    return l;
  }
  // Request paths seen since the last clear_log, in order.
  std::vector<std::string> paths() {
    std::vector<std::string> out;
    for (auto& r : svc.srv.requests()) out.push_back(r.path);
    return out;
  }
};

// The game's output from the loader's main class on: the loader's line, then the arguments
// with the loader's own after the vanilla ones, then the vanilla library at work.
void expect_game_from_loader(const Launched& l, const std::string& loader_line, const std::vector<std::string>& tail) {
  ASSERT_EQ(l.run.status, 0) << l.run.answer.dump();
  // Checked first because front() on an empty vector is undefined.
  ASSERT_FALSE(l.out.empty());
  EXPECT_EQ(l.out.front(), loader_line);
  // "lib:fakelib ok" marks the vanilla library at work. The expected tail is the block of lines
  // directly before it.
  auto lib = std::find(l.out.begin(), l.out.end(), "lib:fakelib ok");
  ASSERT_NE(lib, l.out.end());
  ASSERT_GE(lib - l.out.begin(), static_cast<long>(tail.size()));
  EXPECT_EQ(std::vector<std::string>(lib - static_cast<long>(tail.size()), lib), tail);
  EXPECT_EQ(l.run.events.back().first, "minecraft://exit");
}

}  // namespace

TEST_F(LoaderEndToEnd, FabricAndQuiltStartFromTheFabricLoaderProfile) {
  host.serve_fabric({"0.16.9", "0.16.8"});
  auto list = ctl("list_fabric_loaders", R"({"mc":"1.19.4"})");
  EXPECT_EQ(list.answer, Json::parse(R"({"ok":["0.16.9","0.16.8"]})"));

  const std::string fabric = profile("fabric", "");
  // Clearing after saving the profile leaves only the launch's own requests in paths().
  svc.srv.clear_log();
  auto l = launch(fabric);
  expect_game_from_loader(l, "loader:fabric-0.16.9",
                          {"arg:--exitCode", "arg:3", "arg:--sleepMs", "arg:1500", "arg:--fabricGame", "arg:0.16.9"});
  // progress[1] is the first library step: the loader's jar is fetched first of five.
  EXPECT_EQ(l.progress[1], "libraries 1/5 fakeloader:knot:0.16.9");
  auto fabric_paths = paths();
  EXPECT_TRUE(fs::exists(home.data() / "libraries" / "fakeloader" / "knot" / "0.16.9" / "knot-0.16.9.jar"));

  const std::string quilt = profile("quilt", "");
  svc.srv.clear_log();
  expect_game_from_loader(launch(quilt), "loader:fabric-0.16.9",
                          {"arg:--exitCode", "arg:3", "arg:--sleepMs", "arg:1500", "arg:--fabricGame", "arg:0.16.9"});
  // Keeps only paths starting with "/v2/" (rfind at 0 is a prefix test), so library and game-file
  // downloads stay out of the comparison.
  auto meta = [](std::vector<std::string> p) {
    p.erase(std::remove_if(p.begin(), p.end(), [](auto& s) { return s.rfind("/v2/", 0) != 0; }), p.end());
    return p;
  };
  EXPECT_EQ(meta(paths()), meta(fabric_paths)) << "Quilt asks the Fabric service for the same documents";
  EXPECT_EQ(meta(paths()),
            (std::vector<std::string>{"/v2/versions/loader/1.19.4", "/v2/versions/loader/1.19.4/0.16.9/profile/json"}));

  const std::string pinned = profile("fabric", "0.16.8");
  svc.srv.clear_log();
  expect_game_from_loader(launch(pinned), "loader:fabric-0.16.8",
                          {"arg:--exitCode", "arg:3", "arg:--sleepMs", "arg:1500", "arg:--fabricGame", "arg:0.16.8"});
  // A pinned version skips the loader list and asks only for its profile.
  EXPECT_EQ(meta(paths()), (std::vector<std::string>{"/v2/versions/loader/1.19.4/0.16.8/profile/json"}));
}

TEST_F(LoaderEndToEnd, ForgeAndNeoForgeInstallOnceThenStart) {
  struct Case {
    std::string loader, version, installer, id, lib;
  };
  const Case cases[] = {
      {"forge", "45.0.1", "/net/minecraftforge/forge/1.19.4-45.0.1/forge-1.19.4-45.0.1-installer.jar", "1.19.4-forge-45.0.1",
       "net/minecraftforge/forge/1.19.4-45.0.1/forge-1.19.4-45.0.1-client.jar"},
      {"neoforge", "19.4.7", "/releases/net/neoforged/neoforge/19.4.7/neoforge-19.4.7-installer.jar", "neoforge-19.4.7",
       "net/neoforged/neoforge/19.4.7/neoforge-19.4.7-client.jar"},
  };
  // The neoforge profile is saved without a version. The expected progress text names 19.4.7, so
  // the launcher takes it over 19.4.2 and "19.4.8-beta".
  host.serve_metadata("/releases/net/neoforged/neoforge/maven-metadata.xml", {"19.4.2", "19.4.7", "19.4.8-beta"});
  for (const auto& c : cases) {
    // In "second-flag" mode the installer rejects "--installClient" with exit 2 and accepts
    // "--install-client". Each first launch therefore records two installer runs.
    host.serve_installer(c.installer,
                         fake_installer_jar({"second-flag", c.id, host.forge_profile(c.id, c.lib, c.loader), c.lib}));
    // Only forge is pinned to a version; neoforge is resolved from the metadata.
    const std::string id = profile(c.loader, c.loader == "forge" ? c.version : "");
    const auto before = installer_runs(home.data()).size();
    auto l = launch(id);
    expect_game_from_loader(l, "loader:" + c.loader,
                            {"arg:--exitCode", "arg:3", "arg:--sleepMs", "arg:1500", "arg:--loaderGame", "arg:" + c.loader});
    const std::string label = c.loader == "forge" ? "Forge" : "NeoForge";
    ASSERT_GE(l.progress.size(), 4u);
    EXPECT_EQ(std::vector<std::string>(l.progress.begin(), l.progress.begin() + 4),
              (std::vector<std::string>{"prepare 0/1 Version wird vorbereitet …",
                                        "prepare 0/1 " + label + " " + c.version + " wird installiert (offizieller Installer) …",
                                        "prepare 0/1 Loader-Installer wird ausgeführt (kann einen Moment dauern) …",
                                        "libraries 1/5 fakeloader:" + c.loader + ":1.0"}))
        << c.loader;
    // Two new runs: the refused flag, then the accepted one.
    EXPECT_EQ(installer_runs(home.data()).size(), before + 2) << c.loader << ": the second flag was needed";

    svc.srv.clear_log();
    auto again = launch(id);
    expect_game_from_loader(again, "loader:" + c.loader,
                            {"arg:--exitCode", "arg:3", "arg:--sleepMs", "arg:1500", "arg:--loaderGame", "arg:" + c.loader});
    EXPECT_EQ(installer_runs(home.data()).size(), before + 2) << c.loader << ": no installer on the second launch";
    EXPECT_EQ(again.progress[1], "libraries 1/5 fakeloader:" + c.loader + ":1.0");
    if (c.loader == "forge") {
      // Checked for forge only, whose version is pinned.
      EXPECT_EQ(svc.srv.request_count(), 0u) << "a set version that is installed asks nothing";
    }
  }
}
