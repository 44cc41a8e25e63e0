// The official installer run against fakes: a Maven repository on loopback and an installer
// jar compiled at test time whose behaviour a file inside it chooses.
#include <gtest/gtest.h>
#include <signal.h>

#include <thread>

#include "../kit/process.h"
#include "../kit/temp_home.h"
#include "../launch/loader_fixture.h"
#include "app/bridge.h"
#include "base/fileio.h"
#include "base/paths.h"
#include "forge/install.h"
#include "launch/common.h"
#include "util/text.h"

namespace quor::forge {
// The stop test registers these commands into its own Registry, so that running that registry's
// shutdown hooks reaches an install in progress.
void register_commands(app::Registry& r);
}

using namespace launchtest;
using quor::testkit::FakeResponse;
namespace forge = quor::forge;
using K = forge::Kind;

namespace {

// These are the paths of the two metadata documents on the fake repository. NeoForge's sit under
// /releases/, as in the NeoForge installer URL checked in the Maven tests.
const std::string kForgeMeta = "/net/minecraftforge/forge/maven-metadata.xml";
const std::string kNeoMeta = "/releases/net/neoforged/neoforge/maven-metadata.xml";
// The Forge installer's path carries the game version as well as the loader version. For example,
// "45.0.1" gives "/net/minecraftforge/forge/1.19.4-45.0.1/forge-1.19.4-45.0.1-installer.jar".
std::string forge_installer(const std::string& v) {
  return "/net/minecraftforge/forge/1.19.4-" + v + "/forge-1.19.4-" + v + "-installer.jar";
}
// NeoForge paths hold only the loader version. For example, "19.4.1" gives
// ".../neoforge/19.4.1/neoforge-19.4.1-installer.jar".
std::string neo_installer(const std::string& v) {
  return "/releases/net/neoforged/neoforge/" + v + "/neoforge-" + v + "-installer.jar";
}
// This is the library the fake profile lists, relative to the libraries folder, and a successful
// run must leave it there.
const std::string kForgeLib = "net/minecraftforge/forge/1.19.4-45.0.1/forge-1.19.4-45.0.1-client.jar";
// This is the profile id and folder the fake installer writes. The cached installer is named after
// it, as "<id>-installer.jar" in meta-cache.
const std::string kForgeId = "1.19.4-forge-45.0.1";

// svc is declared before host because host is built from it, and members are constructed in
// declaration order.
struct Installer : ::testing::Test {
  quor::testkit::TempHome home;
  VersionService svc;
  LoaderHost host{svc};
  RecordingSink sink;

  void SetUp() override { host.use_in_process(); }

  // Builds a fake installer jar for Forge 45.0.1 whose mode sets how it behaves. The folder is
  // where it writes the profile and defaults to kForgeId.
  std::string forge_jar(const std::string& mode, const std::string& folder = kForgeId) {
    return fake_installer_jar({mode, folder, host.forge_profile(kForgeId, kForgeLib, "forge"), kForgeLib});
  }
  // Serves the jar at the 45.0.1 path. Tests that need a particular checksum answer route the jar
  // and its ".sha1" themselves.
  void serve_forge(const std::string& mode) { host.serve_installer(forge_installer("45.0.1"), forge_jar(mode)); }
  // Every install here is for game 1.19.4, with the java found as "java", and reports to the
  // shared sink.
  Json install(K kind = K::Forge, const std::string& version = "45.0.1") {
    return forge::install_forge_loader(kind, "1.19.4", version, "java", sink);
  }
  // Gives the error text of one install, or "(no error)" when nothing is thrown.
  std::string install_error(K kind = K::Forge, const std::string& version = "45.0.1") {
    return error_of([&] { install(kind, version); });
  }
  std::vector<std::string> flags() { return flags_in(home.data()); }
  // Each recorded run starts with the flag passed to the installer. For example, "--installClient
  // /path/to/data" gives "--installClient".
  std::vector<std::string> flags_in(const fs::path& data) {
    std::vector<std::string> out;
    for (auto& line : installer_runs(data)) out.push_back(line.substr(0, line.find(' ')));
    return out;
  }
  // Every failure of the installer itself starts with this line, and the tests match it as a
  // prefix.
  const std::string header = "Loader-Installer fehlgeschlagen. Ausgabe:\n";
};

}  // namespace

TEST_F(Installer, InstallsOnceAndMergesTheProfileOntoItsParent) {
  serve_forge("ok");
  Json v = install();
  // The installer's profile supplies mainClass, while the merged id stays the parent's.
  EXPECT_EQ(v["mainClass"], "FakeLoader");
  EXPECT_EQ(v["id"], "1.19.4");
  ASSERT_EQ(v["libraries"].size(), 5u);
  EXPECT_EQ(v["libraries"][0]["name"], "fakeloader:forge:1.0") << "the loader's libraries first";
  EXPECT_EQ(v["arguments"]["jvm"].back(), "-Dfake.loader=forge") << "the parent's arguments first";
  EXPECT_EQ(v["arguments"]["game"].back(), "forge");
  EXPECT_EQ(sink.progress(),
            (std::vector<std::string>{"prepare 0/1 Forge 45.0.1 wird installiert (offizieller Installer) …",
                                      "prepare 0/1 Loader-Installer wird ausgeführt (kann einen Moment dauern) …"}));
  // Both steps name the loader and its version, so the page can say them in its own language.
  std::vector<std::string> steps;
  for (auto& p : sink.named("launch://progress")) {
    EXPECT_EQ(p["loader"], "Forge");
    EXPECT_EQ(p["loader_version"], "45.0.1");
    steps.push_back(p["loader_step"]);
  }
  EXPECT_EQ(steps, (std::vector<std::string>{"fetch", "run"}));
  auto runs = installer_runs(home.data());
  ASSERT_EQ(runs.size(), 1u);
  EXPECT_EQ(runs[0], "--installClient " + home.data().string()) << "run in the data folder";
  // With no launcher_profiles.json present, a minimal one is written: version 3 with empty
  // profiles and settings.
  EXPECT_EQ(quor::testkit::slurp(home.data() / "launcher_profiles.json"), R"({"profiles":{},"settings":{},"version":3})");
  // The verified installer stays in meta-cache under the profile id, and the library it installs
  // lands under libraries.
  EXPECT_TRUE(fs::exists(home.data() / "meta-cache" / (kForgeId + "-installer.jar")));
  EXPECT_TRUE(fs::exists(home.data() / "libraries" / kForgeLib));

  // Installed: no installer, no event, no request for the loader.
  svc.srv.clear_log();
  RecordingSink again;
  // A new sink lets the second call's progress be seen on its own.
  Json second = forge::install_forge_loader(K::Forge, "1.19.4", "45.0.1", "java", again);
  EXPECT_EQ(second, v);
  EXPECT_EQ(installer_runs(home.data()).size(), 1u);
  EXPECT_TRUE(again.progress().empty());
  EXPECT_EQ(svc.srv.request_count(), 0u);
}

TEST_F(Installer, AttemptsAndTheirLog) {
  struct Case {
    const char* mode;
    std::vector<std::string> flags;
    std::string error;  // prefix of the failure text, "" for success
  };
  // "nonzero" ends after one attempt with no error, and "second-flag" needs the second flag.
  // "nothing" fails both, so its error quotes the last attempt's flag, exit code and output, then
  // the reason.
  const Case cases[] = {
      {"nonzero", {"--installClient"}, ""},
      {"second-flag", {"--installClient", "--install-client"}, ""},
      {"nothing",
       {"--installClient", "--install-client"},
       header + "[--install-client] exit=1\ndoing nothing for --install-client\n\nno profile written\n"},
  };
  for (const auto& c : cases) {
    // Each case reads its runs from a home of its own, so runs and a cached installer left by an
    // earlier case do not count.
    quor::testkit::TempHome fresh;
    svc.srv.clear_log();
    serve_forge(c.mode);
    // An empty expected prefix stands for success, which error_of reports as "(no error)".
    EXPECT_EQ(install_error(), c.error.empty() ? "(no error)" : c.error) << c.mode;
    EXPECT_EQ(flags_in(fresh.data()), c.flags) << c.mode;
  }
}

TEST_F(Installer, ALongNonAsciiLogIsCutToItsFirst1600Characters) {
  serve_forge("noisy");
  std::string err = install_error();
  // rfind starting at 0 is a starts-with test: the log must follow the header and the attempt
  // line.
  ASSERT_EQ(err.rfind(header + "[--install-client] exit=1\nGrößenänderung", 0), 0u) << err.substr(0, 200);
  std::string shown = err.substr(header.size());
  EXPECT_EQ(quor::util::utf8_lossy(shown), shown) << "valid UTF-8";
  size_t chars = 0;
  // Counts code points by skipping UTF-8 continuation bytes (10xxxxxx). For example, "ö" is 0xC3
  // 0xB6 and only 0xC3 counts, so 1600 means characters, not bytes.
  for (unsigned char c : shown) chars += (c & 0xC0) != 0x80;
  EXPECT_EQ(chars, 1600u);
}

TEST_F(Installer, ChecksumsDecideWhetherAnythingRuns) {
  const std::string good = forge_jar("ok");
  const std::string jar_path = forge_installer("45.0.1");
  // This is where the installer is cached, and every refused checksum case must leave nothing
  // here.
  const fs::path cached = home.data() / "meta-cache" / (kForgeId + "-installer.jar");
  struct Case {
    const char* what;
    FakeResponse sha1;
    std::string error;
  };
  const std::string url = svc.srv.url(jar_path);
  // These are four answers for the ".sha1" file while the jar itself is served intact, and each
  // one must stop the install.
  std::vector<Case> cases = {
      {"published checksum of other bytes", FakeResponse::text(sha1("tampered")),
       "Hash-Verifikation fehlgeschlagen fuer " + cached.string() + " (erwartet " + sha1("tampered") + ", erhalten " +
           sha1(good) + ")"},
      {"no checksum published", FakeResponse::with_status(404),
       "HTTP-Fehler: HTTP status client error (404 Not Found) for url (" + url + ".sha1)"},
      {"an answer that is no checksum", FakeResponse::text("<html>not here</html>"),
       "Hash-Verifikation fehlgeschlagen fuer " + cached.string() + " (keine gültige SHA-1-Prüfsumme unter " + url + ".sha1)"},
      {"a short checksum", FakeResponse::text(sha1(good).substr(0, 39)),
       "Hash-Verifikation fehlgeschlagen fuer " + cached.string() + " (keine gültige SHA-1-Prüfsumme unter " + url + ".sha1)"},
  };
  // A server that sends no end of "checksum" is cut off at a small document's size.
  FakeResponse endless = FakeResponse::text(std::string(forge::kMaxChecksumBytes * 4, 'a'));
  // Sent chunked, the answer carries no Content-Length, so the cap has to hold while the body is
  // being read.
  endless.chunked = true;
  cases.push_back({"an endless checksum answer", endless,
                   "HTTP-Fehler: response body too large for url (" + url + ".sha1): more than " +
                       std::to_string(forge::kMaxChecksumBytes) + " bytes"});
  // The jar keeps its good bytes throughout, and only the checksum answer changes between cases.
  svc.srv.route(jar_path, FakeResponse::bytes(good));
  for (const auto& c : cases) {
    svc.srv.route(jar_path + ".sha1", c.sha1);
    EXPECT_EQ(install_error(), c.error) << c.what;
    // For every refused case, no installer ran and no copy was kept.
    EXPECT_TRUE(flags().empty()) << c.what;
    EXPECT_FALSE(fs::exists(cached)) << c.what;
  }

  // A cached installer that no longer matches is fetched again before it runs.
  quor::testkit::spit(cached, "a cached copy someone changed");
  // A sha1sum-style line (the hash, two spaces and a file name) is accepted for the good hash.
  svc.srv.route(jar_path + ".sha1", FakeResponse::text(sha1(good) + "  forge-installer.jar\n"));
  svc.srv.clear_log();
  EXPECT_EQ(install_error(), "(no error)");
  EXPECT_EQ(quor::testkit::slurp(cached), good);
  // A single request to the jar shows the changed cached copy was fetched anew rather than run.
  EXPECT_EQ(svc.srv.requests_to(jar_path).size(), 1u);
  EXPECT_EQ(flags().size(), 1u);
}

TEST_F(Installer, VersionChoiceFromMetadataAndUnsafeVersions) {
  // The 1.19.40 and 1.20 entries must not match 1.19.4, so Forge picks 45.0.1, the last build
  // listed for 1.19.4.
  host.serve_metadata(kForgeMeta, {"1.19.4-45.0.0", "1.19.4-45.0.1", "1.19.40-1.0.0", "1.20-46.0.1"});
  // For 1.19.4, NeoForge looks at "19.4." versions and prefers the stable 19.4.1 over the later
  // beta.
  host.serve_metadata(kNeoMeta, {"19.4.1", "19.4.2-beta", "20.1.1"});
  serve_forge("ok");
  const std::string neo_id = "neoforge-19.4.1";
  const std::string neo_lib = "net/neoforged/neoforge/19.4.1/neoforge-19.4.1-client.jar";
  host.serve_installer(neo_installer("19.4.1"),
                       fake_installer_jar({"ok", neo_id, host.forge_profile(neo_id, neo_lib, "neoforge"), neo_lib}));
  EXPECT_EQ(install(K::Forge, "")["mainClass"], "FakeLoader");
  EXPECT_EQ(install(K::NeoForge, "")["arguments"]["jvm"].back(), "-Dfake.loader=neoforge");
  EXPECT_TRUE(fs::exists(home.data() / "versions" / neo_id / (neo_id + ".json")));
  // The Forge install gave the first two progress lines, so index 2 is the first NeoForge line.
  EXPECT_EQ(sink.progress()[2], "prepare 0/1 NeoForge 19.4.1 wird installiert (offizieller Installer) …");

  // Only a 1.19.40 build is left, and that is no build for 1.19.4.
  host.serve_metadata(kForgeMeta, {"1.19.40-1.0.0"});
  // The traversal entry is the only "19.4." version listed, so it is chosen and then refused as a
  // path.
  host.serve_metadata(kNeoMeta, {"20.1.1", "19.4.1/../../../x"});
  EXPECT_EQ(install_error(K::Forge, ""), "Nicht gefunden: Keine Forge-Version für Minecraft 1.19.4");
  EXPECT_EQ(install_error(K::NeoForge, ""), "Ungültiger Pfad: 19.4.1/../../../x");
  host.serve_metadata(kNeoMeta, {});
  EXPECT_EQ(install_error(K::NeoForge, ""), "Nicht gefunden: Keine NeoForge-Version für Minecraft 1.19.4");
  // The body is one byte past kMaxMetadataBytes and sent chunked, so only a running count of the
  // bytes read can stop it.
  FakeResponse endless = FakeResponse::text(std::string(forge::kMaxMetadataBytes + 1, '<'));
  endless.chunked = true;
  svc.srv.route(kNeoMeta, endless);
  EXPECT_EQ(install_error(K::NeoForge, ""), "HTTP-Fehler: response body too large for url (" + svc.srv.url(kNeoMeta) +
                                                "): more than " + std::to_string(forge::kMaxMetadataBytes) + " bytes");

  svc.srv.clear_log();
  // Each of these versions could leave its folder or break a line, and each is refused.
  for (std::string bad : {"../45.0.1", "45.0.1/../../x", "45\\0", "45.0.1\n"})
    EXPECT_EQ(install_error(K::Forge, bad), "Ungültiger Pfad: " + bad) << bad;
  // The refusals happen before any request goes out.
  EXPECT_EQ(svc.srv.request_count(), 0u);
}

TEST_F(Installer, KeepsAnExistingLauncherProfilesFileAndReportsMissingJava) {
  quor::testkit::spit(home.data() / "launcher_profiles.json", R"({"profiles":{"mine":{}}})");
  serve_forge("ok");
  // A java path that does not exist ends the install with its own message and leaves the existing
  // profiles file as it was.
  EXPECT_EQ(error_of([&] { forge::install_forge_loader(K::Forge, "1.19.4", "45.0.1", "/nonexistent/java", sink); }),
            "Java nicht gefunden. Bitte in den Einstellungen einen Java-Pfad setzen.");
  EXPECT_EQ(quor::testkit::slurp(home.data() / "launcher_profiles.json"), R"({"profiles":{"mine":{}}})");
  // The later successful install also keeps the existing profiles file instead of writing the
  // minimal one.
  EXPECT_EQ(install_error(), "(no error)");
  EXPECT_EQ(quor::testkit::slurp(home.data() / "launcher_profiles.json"), R"({"profiles":{"mine":{}}})");
}

TEST_F(Installer, TwoLaunchesAtOnceRunOneInstaller) {
  // With the slow installer both calls overlap, and each must succeed while the installer runs
  // only once.
  serve_forge("slow");
  std::string a, b;
  std::thread t1([&] { a = install_error(); });
  std::thread t2([&] { b = install_error(); });
  t1.join();
  t2.join();
  EXPECT_EQ(a, "(no error)");
  EXPECT_EQ(b, "(no error)");
  EXPECT_EQ(flags().size(), 1u);
}

namespace {
bool process_alive(const fs::path& pid_file) {
  auto text = quor::base::read_file(pid_file);
  // A missing or empty pid file means no child was recorded, so it counts as not alive.
  if (!text || text->empty()) return false;
  // A killed child of the (ended) installer is reaped by init; until then it is a zombie.
  return quor::testkit::process_running(std::stol(*text));
}
}  // namespace

TEST_F(Installer, AStopOrTheTimeLimitEndsTheWholeInstallerTree) {
  const fs::path jar = home.data() / "hang.jar";
  quor::testkit::spit(jar, forge_jar("hang"));
  const fs::path child_pid = home.data() / "installer-child.pid";
  // Polls every 20 ms, up to 1500 times (30 s in all), for the child's pid file.
  auto wait_child = [&] {
    for (int i = 0; i < 1500 && !fs::exists(child_pid); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(20));
  };
  // The installer is run directly from a local jar, with no download or checksum.
  forge::InstallerRun run;
  run.java = "java";
  run.jar = jar;
  run.root = home.data();
  run.id = kForgeId;
  run.loader_version = "45.0.1";

  std::atomic<bool> stop{false};
  run.cancel = &stop;
  // The stop comes only once the child exists, so it must end a running tree.
  std::thread stopper([&] {
    wait_child();
    stop = true;
  });
  // A stop ends the run with "Abgebrochen" rather than the installer failure header.
  EXPECT_EQ(error_of([&] { forge::run_installer(run); }), "Abgebrochen");
  stopper.join();
  ASSERT_TRUE(fs::exists(child_pid));
  for (int i = 0; i < 1500 && process_alive(child_pid); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(20));
  EXPECT_FALSE(process_alive(child_pid)) << "the installer's own child ends with it";

  // The file is removed so the time-out part waits on the child of the new run, not on the old
  // file.
  fs::remove(child_pid);
  run.cancel = nullptr;
  // With the stop flag cleared, only the 4 s limit can end the hanging run.
  run.limit = std::chrono::seconds(4);
  std::string err = error_of([&] { forge::run_installer(run); });
  EXPECT_EQ(err.rfind(header + "Zeitlimit überschritten", 0), 0u) << err;
  // The count includes the earlier stopped run, so at most two leaves room for only one attempt
  // after the time-out.
  EXPECT_LE(installer_runs(home.data()).size(), 2u) << "no second attempt after a time-out";
  for (int i = 0; i < 1500 && process_alive(child_pid); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(20));
  EXPECT_FALSE(process_alive(child_pid));
}

TEST_F(Installer, StoppingTheLauncherEndsARunningInstall) {
  // Served with a hanging installer, the install ends only when something stops it.
  host.serve_installer(forge_installer("45.0.1"), forge_jar("hang"));
  std::string err;
  std::thread launch([&] { err = install_error(); });
  const fs::path child_pid = home.data() / "installer-child.pid";
  for (int i = 0; i < 1500 && !fs::exists(child_pid); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(20));
  // The hooks set the process-wide installer stop flag, which the running install sees.
  quor::app::Registry r;
  forge::register_commands(r);
  r.run_shutdown_hooks();  // as the window and the headless tool do when they end
  launch.join();
  forge::installer_stop_flag() = false;  // this process goes on with other tests
  EXPECT_EQ(err, "Abgebrochen");
  for (int i = 0; i < 1500 && process_alive(child_pid); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(20));
  EXPECT_FALSE(process_alive(child_pid));
  EXPECT_LE(flags().size(), 1u) << "no second attempt after a stop";
}
