// The mods screen's commands through the real headless binary, against the fake Modrinth.
#include <gtest/gtest.h>

#include "fake_modrinth.h"
#include "kit/quorctl.h"
#include "kit/scoped.h"
#include "kit/temp_home.h"

namespace quor::modrinth {
namespace {
using testkit::run_quorctl;

TEST(ModsQuorctl, InstallListToggleDelete) {
  testkit::TempHome home;
  fake::FakeModrinth mr;
  mr.project_versions("sodium", {mr.version("s1", "sodium", {{"sodium.jar", "sodium", true}}, {{"lib"}})});
  mr.project_versions("lib", {mr.version("l1", "lib", {{"lib.jar", "lib"}})});
  mr.srv.route("/v2/version_files", testkit::FakeResponse::json("{}"));
  testkit::spit(home.path() / "endpoints.json", R"({"modrinth":")" + mr.srv.base_url() + R"("})");
  const std::map<std::string, std::optional<std::string>> env{
      {"QUOR_ENDPOINTS_FILE", (home.path() / "endpoints.json").string()}};
  auto run = [&](const std::string& cmd, const Json& args) { return run_quorctl(home.path(), cmd, to_compact(args), env); };

  auto id = run("save_profile", {{"profile", {{"name", "Mods"}, {"loader", "fabric"}}}}).answer["ok"]["id"].get<std::string>();
  auto installed = run("modrinth_install",
                       {{"profileId", id}, {"projectId", "sodium"}, {"loader", "fabric"}, {"gameVersion", "1.21.1"}});
  EXPECT_EQ(installed.answer, Json({{"ok", "sodium.jar (+1 Abhängigkeit)"}}));

  auto list = run("list_mods", {{"profileId", id}}).answer["ok"];
  ASSERT_EQ(list.size(), 2u);
  EXPECT_EQ(list[0]["filename"], "lib.jar");
  EXPECT_EQ(list[1]["name"], "sodium.jar");  // the fake writes the file name as the mod name
  EXPECT_EQ(list[1]["source"], "fabric");

  EXPECT_EQ(run("set_mod_enabled", {{"profileId", id}, {"filename", "sodium.jar"}, {"enabled", false}}).answer,
            Json({{"ok", nullptr}}));
  list = run("list_mods", {{"profileId", id}}).answer["ok"];
  EXPECT_EQ(list[1]["filename"], "sodium.jar.disabled");
  EXPECT_EQ(list[1]["enabled"], false);

  EXPECT_EQ(run("delete_mod", {{"profileId", id}, {"filename", "sodium.jar.disabled"}}).answer, Json({{"ok", nullptr}}));
  EXPECT_EQ(run("delete_mod", {{"profileId", id}, {"filename", "../x.jar"}}).answer,
            Json({{"error", "Nicht gefunden: Ungültiger Dateiname"}}));
  EXPECT_EQ(run("list_mods", {{"profileId", id}}).answer["ok"].size(), 1u);

  auto search = run("modrinth_versions", {{"id", "sodium"}, {"loader", "fabric"}, {"gameVersion", "1.21.1"}});
  EXPECT_EQ(search.answer["ok"][0]["files"][0]["filename"], "sodium.jar");
}

// Two launcher processes (a window and quorctl, say) install two versions of one mod into
// one profile at the same time: each removes the other copies of the mod only under the
// folder's lock that both processes share, so one version always stays.
TEST(ModsQuorctl, TwoProcessesInstallingOneModKeepOneCopy) {
  testkit::TempHome home;
  fake::FakeModrinth mr;
  mr.delay = std::chrono::milliseconds(150);  // both downloads are in flight together
  mr.version("x2", "x", {{"x-2.jar", "x"}});
  mr.version("x3", "x", {{"x-3.jar", "x"}});
  testkit::spit(home.path() / "endpoints.json", R"({"modrinth":")" + mr.srv.base_url() + R"("})");
  testkit::ScopedEnv endpoints("QUOR_ENDPOINTS_FILE", (home.path() / "endpoints.json").string());
  auto id = run_quorctl(home.path(), "save_profile", R"({"profile":{"name":"Mods","loader":"fabric"}})")
                .answer["ok"]["id"]
                .get<std::string>();
  const auto mods = home.data() / "instances" / "Mods" / "mods";
  // The race shows in about one round in six without the shared lock.
  for (int round = 0; round < 12; ++round) {
    std::filesystem::remove_all(mods);
    auto runs = testkit::run_quorctl_together("modrinth_install_version",
                                              {to_compact(Json{{"profileId", id}, {"versionId", "x2"}}),
                                               to_compact(Json{{"profileId", id}, {"versionId", "x3"}})});
    for (const auto& r : runs) EXPECT_TRUE(r.answer.contains("ok")) << r.answer.dump();
    auto files = testkit::listing(mods);
    ASSERT_EQ(files.size(), 1u) << "round " << round << ": " << ::testing::PrintToString(files);
    EXPECT_TRUE(files[0] == "x-2.jar" || files[0] == "x-3.jar") << files[0];
    EXPECT_EQ(testkit::slurp(mods / files[0]), mr.bodies[files[0]]);
  }
}

}  // namespace
}  // namespace quor::modrinth
