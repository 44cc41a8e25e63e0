// The sync as the front end and the play button drive it: through the headless binary,
// against a fake game server and the launch tests' fake version service and game.
#include <gtest/gtest.h>

#include <functional>

#include "../kit/fake_server.h"
#include "../kit/quorctl.h"
#include "../kit/temp_home.h"
#include "../launch/fixture.h"
#include "util/digest.h"

using quor::Json;
using quor::testkit::FakeResponse;
using quor::testkit::FakeServer;
namespace fs = std::filesystem;

namespace {

// Each test gets a fresh home, fake version service and game-server fake. The profile created in
// SetUp points its server address at that fake.
struct SyncEndToEnd : ::testing::Test {
  quor::testkit::TempHome home;
  launchtest::VersionService svc;
  FakeServer server;  // the game server's port, where the plugin answers
  fs::path endpoints;
  std::string profile_id;
  const std::string jar = "jar bytes";

  // Runs the headless binary against this test's home; the endpoints file sends the version
  // service lookups to the fake.
  quor::testkit::QuorctlRun quorctl(const std::string& cmd, const Json& args) {
    return quor::testkit::run_quorctl(home.path(), cmd, args.dump(), {{"QUOR_ENDPOINTS_FILE", endpoints.string()}});
  }
  std::string address() const { return "127.0.0.1:" + std::to_string(server.port()); }
  // The manifest states game version 1.19.4 while the profile is saved with 1.21.1, so a rewritten
  // profile shows in the launch arguments.
  void publish(const Json& files) {
    server.route("/quorsync/manifest", FakeResponse::json(Json({{"server_name", "Fake"},
                                                                {"pack_version", "3"},
                                                                {"minecraft", "1.19.4"},
                                                                {"loader", {{"type", "vanilla"}}},
                                                                {"files", files}})
                                                              .dump()));
  }
  // Routes the file's bytes and returns its manifest entry. The digest is passed separately, so a
  // test can publish bytes that do not match their digest.
  Json file(const std::string& name, const std::string& bytes, const std::string& sha1) {
    server.route("/files/" + name, FakeResponse::bytes(bytes));
    return {{"path", "mods/" + name}, {"hashes", {{"sha1", sha1}}}, {"downloads", {server.url("/files/" + name)}}};
  }

  void SetUp() override {
    // The test drives the built binary, so it cannot run before that target is built.
    ASSERT_TRUE(fs::exists(fs::path(QUOR_BUILD_DIR) / "quorctl")) << "build the quorctl target first";
    endpoints = home.path() / "endpoints.json";
    svc.write_endpoints_file(endpoints);
    // The launch needs an active account, so an offline one is created and then selected.
    auto acc = quorctl("auth_offline", {{"name", "Steve"}});
    ASSERT_EQ(acc.status, 0) << acc.answer.dump();
    ASSERT_EQ(quorctl("set_active_account", {{"account", acc.answer["ok"]}}).status, 0);
    auto saved = quorctl("save_profile", {{"profile",
                                           {{"name", "Synced"},
                                            {"minecraft_version", "1.21.1"},
                                            {"loader", "vanilla"},
                                            {"ram_mb", 256},
                                            {"auto_sync", true},
                                            {"server_address", address()}}}});
    ASSERT_EQ(saved.status, 0) << saved.answer.dump();
    // The saved profile's id is what the launch and sync commands take.
    profile_id = saved.answer["ok"]["id"];
  }

  // Collapses runs of the same event name into one, so the result shows the order of phases rather
  // than each event.
  std::vector<std::string> names(const quor::testkit::QuorctlRun& run) {
    std::vector<std::string> out;
    for (auto& [n, p] : run.events)
      if (out.empty() || out.back() != n) out.push_back(n);
    return out;
  }
};

}  // namespace

TEST_F(SyncEndToEnd, AutoSyncRunsBeforeTheLaunchAndAFailedSyncNeverStopsIt) {
  publish(Json::array({file("a.jar", jar, quor::util::sha1_hex(jar))}));
  auto run = quorctl("launch", {{"profileId", profile_id}});
  ASSERT_EQ(run.status, 0) << run.answer.dump();
  auto seq = names(run);
  ASSERT_GE(seq.size(), 2u);
  // Sync progress must come before any launch progress: the sync runs first.
  EXPECT_EQ(seq[0], "modsync://progress");
  EXPECT_EQ(seq[1], "launch://progress");
  // The instance folder is named after the profile's name.
  const fs::path instance = home.data() / "instances" / "Synced";
  EXPECT_EQ(quor::testkit::slurp(instance / "mods" / "a.jar"), jar);
  // The launch read the profile again: the game started as the manifest's version.
  bool saw_version = false;
  for (auto& [n, p] : run.events)
    if (n == "minecraft://log" && p["line"] == "arg:1.19.4") saw_version = true;
  EXPECT_TRUE(saw_version);
  auto list = quorctl("list_profiles", Json::object());
  // The resolved manifest URL and its game version are saved back to the profile.
  EXPECT_EQ(list.answer["ok"][0]["sync_url"], server.url("/quorsync/manifest"));
  EXPECT_EQ(list.answer["ok"][0]["minecraft_version"], "1.19.4");

  // A sync that fails still starts the game with the mods that are there, and says why in
  // the launch's progress and console. A file that failed its digest leaves nothing.
  const std::string shown = "Server-Sync fehlgeschlagen, Start mit den vorhandenen Mods: ";
  struct Case {
    const char* what;
    std::function<void()> arrange;
    std::string sync_text;
  } cases[] = {
      {"a file with the wrong bytes",
       [&] {
         // b.jar's bytes are "b" but its digest is that of "x", so its check fails.
         publish(Json::array({file("a.jar", jar, quor::util::sha1_hex(jar)), file("b.jar", "b", quor::util::sha1_hex("x"))}));
       },
       "1 Mod(s) konnten nicht geladen werden: b.jar"},
      {"the server is down", [&] { server.stop(); }, "No valid manifest found at " + server.url("/quorsync/manifest")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    c.arrange();
    run = quorctl("launch", {{"profileId", profile_id}});
    ASSERT_EQ(run.status, 0) << run.answer.dump();
    EXPECT_TRUE(run.answer["ok"].is_number());
    bool in_progress = false, in_console = false;
    for (auto& [n, p] : run.events) {
      // Progress events carry the text in `detail` and console events in `line`; any other event
      // gets an empty text that cannot match.
      const std::string text = n == "launch://progress" ? p["detail"] : n == "minecraft://log" ? p["line"] : Json("");
      // `rfind(..., 0)` tests for a prefix, because the message may continue after the expected
      // text.
      if (text.rfind(shown + c.sync_text, 0) != 0) continue;
      (n == "launch://progress" ? in_progress : in_console) = true;
      // The failure is written to the console's error stream.
      if (n == "minecraft://log") EXPECT_EQ(p["stream"], "stderr");
    }
    EXPECT_TRUE(in_progress && in_console) << run.output;
    bool game_ran = false;
    for (auto& [n, p] : run.events)
      if (n == "minecraft://log" && p["line"] == "arg:1.19.4") game_ran = true;
    EXPECT_TRUE(game_ran) << run.output;
    // After both cases only a.jar is in the folder: the file that failed its digest left nothing,
    // and the stopped server removed nothing.
    EXPECT_EQ(quor::testkit::listing(instance / "mods"), std::vector<std::string>{"a.jar"});
  }
}

TEST_F(SyncEndToEnd, CommandsAnswerTheirRecords) {
  publish(Json::array({file("a.jar", jar, quor::util::sha1_hex(jar))}));
  auto resolved = quorctl("resolve_server", {{"input", address()}});
  ASSERT_EQ(resolved.status, 0) << resolved.answer.dump();
  EXPECT_EQ(resolved.answer["ok"]["url"], server.url("/quorsync/manifest"));
  EXPECT_EQ(resolved.answer["ok"]["source"], "quorsync");
  // Files served by the plugin come back marked as managed.
  EXPECT_EQ(resolved.answer["ok"]["manifest"]["files"][0]["managed"], true);

  auto preview = quorctl("preview_manifest", {{"input", server.url("/quorsync/manifest")}});
  ASSERT_EQ(preview.status, 0) << preview.answer.dump();
  // Previewing the manifest URL directly must give the same manifest that resolving the address
  // found.
  EXPECT_EQ(preview.answer["ok"], resolved.answer["ok"]["manifest"]);

  auto synced = quorctl("sync_server", {{"profileId", profile_id}, {"url", address()}});
  ASSERT_EQ(synced.status, 0) << synced.answer.dump();
  // The answer's `server_address` is empty here even though the sync was given an address.
  EXPECT_EQ(synced.answer["ok"].dump(), R"({"downloaded":1,"removed":0,"kept":0,"pack_version":"3","server_address":"",)"
                                        R"("minecraft_version":"1.19.4","loader":"vanilla","loader_version":""})");
  EXPECT_EQ(synced.events.size(), 4u);

  auto missing = quorctl("sync_server", {{"profileId", profile_id}});
  // A missing required key is reported through the command's argument error, naming both the key
  // and the command.
  EXPECT_EQ(missing.answer["error"],
            "invalid args `url` for command `sync_server`: command sync_server missing required key url");
  auto nothing = quorctl("resolve_server", {{"input", "  "}});
  EXPECT_EQ(nothing.answer["error"], "No valid server address or URL given.");
}
