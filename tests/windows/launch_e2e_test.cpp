// A vanilla profile installed from a loopback stand-in of the version service and started
// through quorctl.exe, with the helper program as the profile's java.exe: the game's output
// comes back as log events, its exit code as the exit event and its play time is stored.
#include <gtest/gtest.h>
#include <httplib.h>

#include <fstream>
#include <thread>

#include "base/json.h"
#include "base/paths.h"
#include "platform/process.h"
#include "util/archive.h"
#include "util/digest.h"
#include "windows_kit.h"

namespace fs = std::filesystem;
namespace platform = quor::platform;
using quor::Json;
using quor::util::sha1_hex;
using quor::wintest::TempDir;

namespace {

// One loopback server answering like the version service for version "1.20.1".
class VersionHost {
 public:
  // Builds both jars in memory and binds before writing any JSON, because every URL in the
  // documents embeds `base`, which needs the port. All routes are registered before the listening
  // thread starts.
  VersionHost() {
    client_jar = quor::util::zip_write_to_memory({{"META-INF/MANIFEST.MF", "Manifest-Version: 1.0\r\n\r\n"}});
    library_jar = quor::util::zip_write_to_memory({{"fakelib/Helper.class", "not really a class"}});
    // bind_to_any_port picks a free loopback port, so parallel runs do not clash.
    port = srv.bind_to_any_port("127.0.0.1");
    base = "http://127.0.0.1:" + std::to_string(port);
    const std::string asset = "a sound";
    // The game arguments end in "--exitCode" "3", which the helper program reads as its exit code;
    // the test expects 3 in the exit event. The library's sha1 and size come from library_jar
    // itself, so its download checks out.
    Json description = {{"id", "1.20.1"},
                        {"mainClass", "FakeGame"},
                        {"type", "release"},
                        {"arguments",
                         {{"jvm", {"-Djava.library.path=${natives_directory}", "-cp", "${classpath}"}},
                          {"game",
                           {"--username", "${auth_player_name}", "--version", "${version_name}", "--gameDir",
                            "${game_directory}", "--exitCode", "3"}}}},
                        {"assetIndex",
                         {{"id", "fake-1"}, {"sha1", "ignored"}, {"size", 1}, {"url", base + "/indexes/fake-1.json"}}},
                        {"downloads", {{"client", {{"sha1", sha1_hex(client_jar)}, {"url", base + "/client.jar"}}}}},
                        {"libraries", Json::array({{{"name", "com.example:fakelib:1.0"},
                                                    {"downloads",
                                                     {{"artifact",
                                                       {{"path", "com/example/fakelib/1.0/fakelib-1.0.jar"},
                                                        {"sha1", sha1_hex(library_jar)},
                                                        {"size", library_jar.size()},
                                                        {"url", base + "/lib.jar"}}}}}}})}};
    // Lists only 1.20.1, pointing at the description served below.
    Json manifest = {{"latest", {{"release", "1.20.1"}}},
                     {"versions", Json::array({{{"id", "1.20.1"}, {"type", "release"}, {"url", base + "/v/1.20.1.json"}}})}};
    const std::string hash = sha1_hex(asset);
    Json index = {{"objects", {{"minecraft/sounds/a.ogg", {{"hash", hash}, {"size", asset.size()}}}}}};
    serve("/mc/game/version_manifest_v2.json", manifest.dump(), "application/json");
    serve("/v/1.20.1.json", description.dump(), "application/json");
    serve("/indexes/fake-1.json", index.dump(), "application/json");
    serve("/client.jar", client_jar, "application/java-archive");
    serve("/lib.jar", library_jar, "application/java-archive");
    // Assets live under the first two hex digits of their hash: a hash beginning "ab" is served at
    // "/ab/ab…".
    serve("/" + hash.substr(0, 2) + "/" + hash, asset, "application/octet-stream");
    // The loop below blocks until the server accepts, so no request meets a closed port.
    thread = std::thread([this] { srv.listen_after_bind(); });
    while (!srv.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  // stop() makes listen_after_bind return; without it, join would wait forever.
  ~VersionHost() {
    srv.stop();
    thread.join();
  }
  void serve(const std::string& path, std::string body, const std::string& type) {
    // The handler captures body and type by value, so each route keeps its own bytes after serve
    // returns.
    srv.Get(path, [body, type](const httplib::Request&, httplib::Response& res) { res.set_content(body, type); });
  }

  httplib::Server srv;
  std::thread thread;
  int port = 0;
  std::string base, client_jar, library_jar;
};

// Members are built in declaration order: `endpoints` uses `dir`, and `host` must be running
// before SetUp writes its address.
struct WindowsLaunch : ::testing::Test {
  TempDir dir;
  VersionHost host;
  fs::path endpoints = dir.path() / "endpoints.json";

  void SetUp() override {
    ASSERT_TRUE(fs::exists(quor::wintest::quorctl_exe())) << quor::wintest::quorctl_exe();
    // The data folder is the Wine prefix's own profile folder; each run starts it empty.
    fs::remove_all(quor::base::app_root());
    // Both the meta and the resource service point at the one loopback host.
    std::ofstream(endpoints) << Json({{"mojang-meta", host.base}, {"mojang-resources", host.base}}).dump();
  }
  void TearDown() override {
    std::error_code ec;
    fs::remove_all(quor::base::app_root(), ec);
  }

  quor::wintest::QuorctlRun quorctl(const std::string& cmd, const Json& args) {
    // Every quorctl run reads the endpoints file through this variable, so none of them reaches
    // the real services.
    return quor::wintest::run_quorctl(cmd, args, {{"QUOR_ENDPOINTS_FILE", endpoints.string()}});
  }
};

TEST_F(WindowsLaunch, VanillaProfileInstallsStartsForwardsOutputAndCountsPlayTime) {
  const fs::path java = dir.path() / "jre" / "bin" / "java.exe";
  fs::create_directories(java.parent_path());
  // Named java.exe, the helper answers "-version" like a Java runtime and otherwise acts as the
  // game.
  fs::copy_file(quor::wintest::child_exe(), java);

  // The config is read whole, one field changed, then written back whole, so the other settings
  // keep their values.
  auto cfg = quorctl("get_config", Json::object());
  ASSERT_EQ(cfg.status, 0) << cfg.answer.dump();
  Json c = cfg.answer["ok"];
  c["java_path"] = java.string();
  ASSERT_EQ(quorctl("set_config", {{"cfg", c}}).status, 0);
  auto acc = quorctl("auth_offline", {{"name", "Steve"}});
  ASSERT_EQ(acc.status, 0) << acc.answer.dump();
  ASSERT_EQ(quorctl("set_active_account", {{"account", acc.answer["ok"]}}).status, 0);
  auto saved = quorctl("save_profile", Json::parse(R"({"profile":{"name":"Fake","minecraft_version":"1.20.1",
                                                        "loader":"vanilla","ram_mb":256}})"));
  ASSERT_EQ(saved.status, 0) << saved.answer.dump();
  const std::string id = saved.answer["ok"]["id"];

  // The run's events end with the exit event, so launch is checked only after the fake game has
  // ended.
  auto run = quorctl("launch", {{"profileId", id}});
  ASSERT_EQ(run.status, 0) << run.answer.dump();
  const fs::path data = quor::base::app_root();
  const fs::path instance = data / "instances" / "Fake";
  EXPECT_TRUE(fs::exists(data / "libraries" / "com" / "example" / "fakelib" / "1.0" / "fakelib-1.0.jar"));
  auto out = run.log("stdout");
  ASSERT_GE(out.size(), 4u) << ::testing::PrintToString(out);
  auto main = std::find(out.begin(), out.end(), "arg:FakeGame");
  ASSERT_NE(main, out.end()) << ::testing::PrintToString(out);
  // The six lines after the main class are the player name, the version and the game folder with
  // their flags; "--exitCode" "3" follows and is not compared.
  EXPECT_EQ(std::vector<std::string>(main + 1, main + 7),
            (std::vector<std::string>{"arg:--username", "arg:Steve", "arg:--version", "arg:1.20.1", "arg:--gameDir",
                                      "arg:" + instance.string()}));
  // The fake game prints its working folder last, after its arguments.
  EXPECT_EQ(out.back(), "cwd:" + instance.string());
  // The class path joins the jars with the Windows separator.
  auto cp = std::find(out.begin(), out.end(), "arg:-cp");
  ASSERT_NE(cp, out.end());
  // cp[1] is the argument after "-cp"; ".jar;" shows at least two jars joined.
  EXPECT_NE(cp[1].find(".jar;"), std::string::npos) << cp[1];
  // Only the fake game's own warning reaches the stderr log.
  EXPECT_EQ(run.log("stderr"), (std::vector<std::string>{"warn: on stderr"}));
  ASSERT_FALSE(run.events.empty());
  EXPECT_EQ(run.events.back().first, "minecraft://exit");
  EXPECT_EQ(run.events.back().second["code"], 3);

  auto list = quorctl("list_profiles", Json::object());
  ASSERT_EQ(list.status, 0);
  Json stored;
  for (auto& p : list.answer["ok"])
    if (p["id"] == id) stored = p;
  // The fake game sleeps 1200 ms before exiting, so at least one whole second is counted.
  EXPECT_GE(stored["play_seconds"].get<uint64_t>(), 1u) << stored.dump();
}

}  // namespace
