// Export and import through the real headless binary, as the profile page and the home view
// call them, against a fake Modrinth and CurseForge.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <random>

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

// Runs export and import through quorctl across two separate homes, a and b, so the import can
// reuse nothing of the export's side; it then imports a CurseForge modpack in b and ends with a
// source that does not exist.
TEST(PackQuorctl, ExportImportAndTheModpackProgressEvents) {
  testkit::TempHome a, b;
  testkit::FakeServer srv;
  srv.route("/v2/version_files", FakeResponse::json("{}"));
  // The file's download URL points back at this fake server, so the bytes "jar" from the
  // /cdn/m.jar route are what must land in mods/m.jar.
  srv.route("/v1/mods/7/files/70", FakeResponse::json(R"({"data":{"fileName":"m.jar","downloadUrl":")" +
                                                      srv.url("/cdn/m.jar") + R"(","hashes":[]}})"));
  srv.route("/cdn/m.jar", FakeResponse::bytes("jar"));
  // Rewrites endpoints.json on every call, pointing both services at the fake server, and hands
  // the file to quorctl through QUOR_ENDPOINTS_FILE.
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
  // tree compares every relative path together with its content, so any missing, extra or altered
  // file or folder fails here.
  EXPECT_EQ(testing::tree(b.data() / "instances" / imported.answer["ok"]["folder"].get<std::string>()),
            testing::tree(instance));

  // Gives b a CurseForge key before the modpack import, which resolves project 7, file 70 through
  // the fake server's /v1/mods/7/files/70 route.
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
  // Expects a first event with total 0 while overrides unpack, one per mod with current and total
  // 1, and a closing event carrying the same counts.
  EXPECT_EQ(events, (std::vector<std::string>{
                        R"(import://progress {"current":0,"detail":"Konfiguration wird entpackt …","total":0})",
                        R"(import://progress {"current":1,"detail":"Mod 1/1 …","total":1})",
                        R"j(import://progress {"current":1,"detail":"Fertig (1 Mods, 0 übersprungen)","total":1})j"}));
  // The instance folder takes the manifest's "name", MP.
  fs::path mp = b.data() / "instances" / "MP";
  EXPECT_EQ(testkit::slurp(mp / "mods" / "m.jar"), "jar");
  EXPECT_EQ(testkit::slurp(mp / "config" / "c.txt"), "c");

  // A missing source comes back as an error answer that carries the OS error text.
  EXPECT_EQ(run(b.path(), "import_profile", {{"src", (b.path() / "none.zip").string()}}).answer,
            Json({{"error", "IO-Fehler: No such file or directory (os error 2)"}}));
}

// An export whose pack Windows could not restore whole says so in an event beside its answer.
TEST(PackQuorctl, ExportWarnsOfNamesWindowsCannotHold) {
  testkit::TempHome home;
  // No jar, so no Modrinth look-up; were there one, it would meet a closed local port.
  spit(home.path() / "endpoints.json", R"({"modrinth":"http://127.0.0.1:9"})");
  const std::map<std::string, std::optional<std::string>> offline = {
      {"QUOR_ENDPOINTS_FILE", (home.path() / "endpoints.json").string()}};
  auto saved = run_quorctl(home.path(), "save_profile", R"({"profile":{"name":"Basis"}})").answer["ok"];
  const fs::path instance = home.data() / "instances" / saved["folder"].get<std::string>();
  // The colon makes this folder name one Windows cannot hold, while config/plain.cfg must stay out
  // of the event's list.
  spit(instance / "saves" / "Base: Part 2" / "level.dat", "world");
  spit(instance / "config" / "plain.cfg", "plain");
  const fs::path pack = home.path() / "p.quorpack";
  auto r = run_quorctl(home.path(), "export_profile", to_compact(Json{{"profileId", saved["id"]}, {"dest", pack.string()}}),
                       offline);
  EXPECT_EQ(r.answer, Json({{"ok", pack.string()}}));
  ASSERT_EQ(r.events.size(), 1u) << r.output;
  EXPECT_EQ(r.events[0].first, "export://windows-names");
  // Both the folder's entry, with its trailing slash, and the file inside it are listed under the
  // pack's "instance/" prefix.
  EXPECT_EQ(r.events[0].second,
            Json({{"dest", pack.string()},
                  {"entries", {"instance/saves/Base: Part 2/", "instance/saves/Base: Part 2/level.dat"}}}));
}

// An import killed halfway through a 100 MiB pack (by TERM or KILL) leaves no folder under a
// name a profile could have, and the next import clears what it left.
TEST(PackQuorctl, AKilledImportLeavesNoHalfFilledFolder) {
  testkit::TempHome home;
  std::vector<FixEntry> entries{FixEntry::file("quorprofile.json", R"({"name":"Groß"})"),
                                FixEntry::file("modlist.json", R"({"mods":[]})")};
  // The fixed seed makes the 100 regions of 1 MiB repeatable, and random bytes keep them from
  // shrinking much.
  std::mt19937_64 rng(7);
  for (int i = 0; i < 100; ++i) {
    std::string region(1 << 20, '\0');
    // Fills each region in 8-byte steps; 1 << 20 is a multiple of 8, so no byte stays zero.
    for (size_t k = 0; k + 8 <= region.size(); k += 8) {
      const uint64_t v = rng();
      std::memcpy(region.data() + k, &v, 8);
    }
    entries.push_back(FixEntry::file("instance/saves/W/region/r." + std::to_string(i) + ".mca", region));
  }
  const fs::path pack = home.path() / "big.quorpack";
  // Stored entries keep the pack at the full 100 MiB of writing, which leaves time to kill the
  // import halfway.
  spit(pack, testkit::make_zip(entries, testkit::ZipMethod::Stored));
  const fs::path instances = home.data() / "instances";
  // Yields an empty list until the import has created the instances folder.
  auto names = [&] { return fs::exists(instances) ? testkit::listing(instances) : std::vector<std::string>{}; };
  const std::string args = to_compact(Json{{"src", pack.string()}});
  // Both signals hit the same home, so the second import also starts among whatever the first one
  // left behind.
  for (int sig : {SIGTERM, SIGKILL}) {
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    // The child sends stdout to /dev/null and execs quorctl with HOME set to the temp home;
    // _exit(127) runs only if execl fails.
    if (pid == 0) {
      ::setenv("HOME", home.path().c_str(), 1);
      const int null = ::open("/dev/null", O_WRONLY);
      ::dup2(null, 1);
      const std::string exe = std::string(QUOR_BUILD_DIR) + "/quorctl";
      ::execl(exe.c_str(), exe.c_str(), "import_profile", args.c_str(), static_cast<char*>(nullptr));
      ::_exit(127);
    }
    // Killed once the unpacking has written some of the regions.
    bool unpacking = false;
    // Polls up to 20000 times, sleeping 1 ms between scans, and searches every folder because the
    // import's working folder name is not known beforehand.
    for (int waited = 0; waited < 20000 && !unpacking; ++waited) {
      for (const auto& n : names())
        if (fs::exists(instances / n / "saves" / "W" / "region" / "r.1.mca")) unpacking = true;
      if (!unpacking) ::usleep(1000);
    }
    ::kill(pid, sig);
    ::waitpid(pid, nullptr, 0);
    // An import that finished before r.1.mca was seen would make the checks below prove nothing.
    EXPECT_TRUE(unpacking) << "the import ended before it could be killed";
    for (const auto& n : names()) EXPECT_TRUE(n.starts_with(".import-")) << n << " left after signal " << sig;
  }
  // Leftover .import- folders must not show up as profiles.
  EXPECT_EQ(run_quorctl(home.path(), "list_profiles").answer, Json({{"ok", Json::array()}}));

  auto r = run_quorctl(home.path(), "import_profile", args);
  ASSERT_TRUE(r.answer.contains("ok")) << r.output;
  // The fresh import must remove the earlier leftovers, leaving exactly its own folder.
  EXPECT_EQ(names(), std::vector<std::string>{r.answer["ok"]["folder"].get<std::string>()});
  EXPECT_EQ(testkit::listing(instances / "Groß" / "saves" / "W" / "region").size(), 100u);
}

}  // namespace
}  // namespace quor::pack
