// Export and import through the real headless binary, as the profile page and the home view
// call them, against a fake Modrinth and CurseForge.
#include <gtest/gtest.h>

#include "kit/fake_server.h"
#include "kit/quorctl.h"
#include "kit/temp_home.h"
#include "kit/zipfix.h"
#include "pack_fixture.h"

namespace quor::pack {
namespace {

namespace fs = std::filesystem;
using testkit::FakeResponse;
using testkit::FixEntry;
using testkit::run_quorctl;
using testkit::spit;

TEST(PackQuorctl, ExportImportAndTheModpackProgressEvents) {
  testkit::TempHome a, b;
  testkit::FakeServer srv;
  srv.route("/v2/version_files", FakeResponse::json("{}"));
  srv.route("/v1/mods/7/files/70", FakeResponse::json(R"({"data":{"fileName":"m.jar","downloadUrl":")" +
                                                      srv.url("/cdn/m.jar") + R"(","hashes":[]}})"));
  srv.route("/cdn/m.jar", FakeResponse::bytes("jar"));
  auto env_of = [&](const fs::path& home) {
    spit(home / "endpoints.json", R"({"modrinth":")" + srv.base_url() + R"(","curseforge":")" + srv.base_url() + R"("})");
    return std::map<std::string, std::optional<std::string>>{{"QUOR_ENDPOINTS_FILE", (home / "endpoints.json").string()}};
  };
  auto run = [&](const fs::path& home, const std::string& cmd, const Json& args) {
    return run_quorctl(home, cmd, to_compact(args), env_of(home));
  };

  auto saved = run(a.path(), "save_profile", {{"profile", {{"name", "Über Welt"}, {"loader", "forge"}}}}).answer["ok"];
  fs::path instance = a.data() / "instances" / saved["folder"].get<std::string>();
  spit(instance / "mods" / "own.jar", "own");
  spit(instance / "saves" / "W" / "level.dat", std::string(70000, 'l'));
  fs::path pack = a.path() / "Über.quorpack";
  auto exported = run(a.path(), "export_profile", {{"profileId", saved["id"]}, {"dest", pack.string()}});
  EXPECT_EQ(exported.answer, Json({{"ok", pack.string()}}));

  auto imported = run(b.path(), "import_profile", {{"src", pack.string()}});
  ASSERT_TRUE(imported.answer.contains("ok")) << imported.output;
  EXPECT_TRUE(imported.events.empty());
  EXPECT_EQ(imported.answer["ok"]["name"], "Über Welt");
  EXPECT_EQ(imported.answer["ok"]["loader"], "forge");
  EXPECT_EQ(testing::tree(b.data() / "instances" / imported.answer["ok"]["folder"].get<std::string>()),
            testing::tree(instance));

  spit(b.data() / "config.json", R"({"curseforge_api_key":"k"})");
  fs::path modpack = b.path() / "modpack.zip";
  spit(modpack,
       testkit::make_zip({FixEntry::file("manifest.json", R"({"manifestType":"minecraftModpack","name":"MP",)"
                                                          R"("files":[{"projectID":7,"fileID":70,"required":true}]})"),
                          FixEntry::file("overrides/config/c.txt", "c")}));
  auto cf = run(b.path(), "import_profile", {{"src", modpack.string()}});
  ASSERT_TRUE(cf.answer.contains("ok")) << cf.output;
  std::vector<std::string> events;
  for (const auto& [name, payload] : cf.events) events.push_back(name + " " + to_compact(payload));
  EXPECT_EQ(events, (std::vector<std::string>{
                        R"(import://progress {"current":0,"detail":"Konfiguration wird entpackt …","total":0})",
                        R"(import://progress {"current":1,"detail":"Mod 1/1 …","total":1})",
                        R"j(import://progress {"current":1,"detail":"Fertig (1 Mods, 0 übersprungen)","total":1})j"}));
  fs::path mp = b.data() / "instances" / "MP";
  EXPECT_EQ(testkit::slurp(mp / "mods" / "m.jar"), "jar");
  EXPECT_EQ(testkit::slurp(mp / "config" / "c.txt"), "c");

  EXPECT_EQ(run(b.path(), "import_profile", {{"src", (b.path() / "none.zip").string()}}).answer,
            Json({{"error", "IO-Fehler: No such file or directory (os error 2)"}}));
}

}  // namespace
}  // namespace quor::pack
