// A vanilla profile really installed and really started: through the headless binary as
// the front end would drive it, and in-process for the running-games table and for the events
// of a first launch as they go out.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <map>
#include <mutex>
#include <optional>
#include <sstream>
#include <thread>

#include "../kit/quorctl.h"
#include "../kit/scoped.h"
#include "../kit/temp_home.h"
#include "app/config.h"
#include "app/profiles.h"
#include "base/error.h"
#include "base/paths.h"
#include "fixture.h"
#include "launch/game.h"
#include "launch/launch.h"
#include "launch/versions.h"
#include "util/digest.h"

using namespace launchtest;
using quor::AppError;
namespace launch = quor::launch;
namespace app = quor::app;
namespace base = quor::base;

namespace {

struct Run : quor::testkit::QuorctlRun {
  std::vector<std::string> progress() const {
    std::vector<std::string> out;
    for (auto& [n, p] : events)
      if (n == "launch://progress") out.push_back(progress_line(p));
    return out;
  }
  std::vector<std::string> log(const std::string& stream) const {
    std::vector<std::string> out;
    for (auto& [n, p] : events)
      if (n == "minecraft://log" && p["stream"] == stream) out.push_back(p["line"]);
    return out;
  }
};

// Wraps s in single quotes for /bin/sh. Each quote inside becomes '\'' (close, escaped quote,
// reopen), so it's becomes 'it'\''s'. This lets paths be embedded in the shell scripts written
// below.
std::string quote(const std::string& s) {
  std::string out = "'";
  for (char c : s) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return out + "'";
}

using Env = std::map<std::string, std::optional<std::string>>;

// Each call points the binary at the fake host through QUOR_ENDPOINTS_FILE, replacing any value of
// that name in env. env is taken by value, so the caller's map stays as it was.
Run quorctl(const fs::path& home, const fs::path& endpoints, const std::string& cmd, const std::string& args, Env env = {}) {
  env["QUOR_ENDPOINTS_FILE"] = endpoints.string();
  return Run{quor::testkit::run_quorctl(home, cmd, args, env)};
}

// Each test gets its own home, a fake version host, an offline account made active and one saved
// profile. All of them are created through the binary, as the page would create them.
struct EndToEnd : ::testing::Test {
  quor::testkit::TempHome home;
  VersionService svc;
  fs::path endpoints;
  std::string profile_id;

  void SetUp() override {
    // The tests drive the built executable. A missing build stops here with a hint, instead of
    // every command failing on its own.
    ASSERT_TRUE(fs::exists(fs::path(QUOR_BUILD_DIR) / "quorctl")) << "build the quorctl target first";
    endpoints = home.path() / "endpoints.json";
    svc.write_endpoints_file(endpoints);
    auto acc = quorctl(home.path(), endpoints, "auth_offline", R"({"name":"Steve"})");
    ASSERT_EQ(acc.status, 0) << acc.answer.dump();
    // The "ok" answer of auth_offline is the account object, which is passed unchanged as
    // "account".
    auto set = quorctl(home.path(), endpoints, "set_active_account", Json({{"account", acc.answer["ok"]}}).dump());
    ASSERT_EQ(set.status, 0) << set.answer.dump();
    // auto_join with a server address is what the expected arguments below check as
    // --quickPlayMultiplayer.
    auto saved = quorctl(home.path(), endpoints, "save_profile",
                         R"({"profile":{"name":"Fake","minecraft_version":"1.19.4","loader":"vanilla","ram_mb":256,
                             "auto_join":true,"server_address":"play.example.net:25565"}})");
    ASSERT_EQ(saved.status, 0) << saved.answer.dump();
    // The id comes from save_profile, and every launch in these tests refers to it.
    profile_id = saved.answer["ok"]["id"];
  }

  // Reads the profiles back through the binary, so the play time and last-played values written
  // after the game ended are seen. Gives null when the id is not listed.
  Json stored_profile() {
    auto list = quorctl(home.path(), endpoints, "list_profiles", "{}");
    for (auto& p : list.answer["ok"])
      if (p["id"] == profile_id) return p;
    return nullptr;
  }
};

// The progress of a first launch of the fake version host's game, started as `pid`.
std::vector<std::string> fake_version_progress(uint32_t pid) {
  // Each line is "stage done/total text". The list is compared whole and in order, so any added,
  // missing or reordered step fails. The last line carries the pid that the launch answered.
  return {
      "prepare 0/1 Version wird vorbereitet …",
      "libraries 1/4 com.example:fakelib:1.0",
      "libraries 3/4 com.example:fakelib:0.9",
      "libraries 4/4 com.example:fakenative:1.0",
      "assets 3/3 Assets bereit",
      "starting 1/1 Minecraft wird gestartet …",
      "launched 1/1 Läuft (PID " + std::to_string(pid) + ")",
  };
}

// The one stored profile of an in-process launch, "p-1", named and in a folder `name`, for the
// fake host's version.
app::Profile store_profile(const std::string& name, app::Loader loader = app::Loader::Vanilla) {
  // Saved with save_profiles directly, for tests that call the launch in-process. folder equals
  // name, so the instance lives under instances/<name>.
  app::Profile p = app::default_profile();
  p.id = "p-1";
  p.name = name;
  p.minecraft_version = "1.19.4";
  p.loader = loader;
  p.ram_mb = 256;
  p.folder = name;
  app::save_profiles({p});
  return p;
}

}  // namespace

TEST_F(EndToEnd, InstallsStartsAndWatchesTheGame) {
  // The launch's "ok" answer is the started game's pid.
  auto run = quorctl(home.path(), endpoints, "launch", Json({{"profileId", profile_id}}).dump());
  ASSERT_EQ(run.status, 0) << run.answer.dump();
  const uint32_t pid = run.answer["ok"];
  EXPECT_EQ(run.progress(), fake_version_progress(pid));
  // Every step names the profile it belongs to, so a page with two launches sorts them.
  for (auto& [n, p] : run.events) {
    if (n == "launch://progress") {
      EXPECT_EQ(p.value("profile_id", ""), profile_id) << p.dump();
    }
  }

  const fs::path data = home.data();
  const fs::path instance = data / "instances" / "Fake";
  // The expected stdout of the fake game: its arguments one per line after "arg:", then the lines
  // the test expects about the library, the system property, natives and the working folder.
  auto args = run.log("stdout");
  std::vector<std::string> want = {"arg:--username",
                                   "arg:Steve",
                                   "arg:--version",
                                   "arg:1.19.4",
                                   "arg:--gameDir",
                                   "arg:" + instance.string(),
                                   "arg:--assetsDir",
                                   "arg:" + (data / "assets").string(),
                                   "arg:--assetIndex",
                                   "arg:fake-3",
                                   "arg:--uuid",
                                   "arg:" + run.answer.dump(),  // replaced below
                                   "arg:--accessToken",
                                   "arg:0",
                                   "arg:--userType",
                                   "arg:legacy",
                                   "arg:--versionType",
                                   "arg:release",
                                   "arg:--exitCode",
                                   "arg:3",
                                   "arg:--sleepMs",
                                   "arg:1500",
                                   "arg:--quickPlayMultiplayer",
                                   "arg:play.example.net:25565",
                                   "lib:fakelib ok",
                                   "prop:QuorLauncher/0.5.4",
                                   "natives:true",
                                   "cwd:" + instance.string(),
                                   "crlf line"};
  ASSERT_EQ(args.size(), want.size()) << ::testing::PrintToString(args);
  // The offline uuid is not known ahead, so the value after --uuid is copied from the output. Only
  // its length is checked: 4 for "arg:" plus 36 for a hyphenated uuid.
  want[11] = args[11];  // the offline uuid
  EXPECT_EQ(args[11].size(), 4u + 36u);
  EXPECT_EQ(args, want);
  EXPECT_EQ(run.log("stderr"), (std::vector<std::string>{"warn: on stderr"}));
  for (auto& [n, p] : run.events) {
    if (n == "minecraft://log") {
      EXPECT_EQ(p["pid"], pid);
    }
  }

  // The exit event comes last. play_seconds between 1 and 30 covers the fake game's 1500 ms sleep
  // even on a slow machine.
  ASSERT_EQ(run.events.back().first, "minecraft://exit");
  Json p = stored_profile();
  EXPECT_GE(p["play_seconds"].get<uint64_t>(), 1u);
  EXPECT_LE(p["play_seconds"].get<uint64_t>(), 30u);
  // Comparing the dumps checks both the key set and the values. Code 3 is the --exitCode passed
  // above, and seconds must equal the stored play time.
  EXPECT_EQ(run.events.back().second.dump(),
            Json({{"code", 3}, {"pid", pid}, {"seconds", p["play_seconds"]}, {"stopped", false}}).dump());
  std::string last = p["last_played"];
  // last_played must end with the UTC offset "+00:00".
  EXPECT_EQ(last.substr(last.size() - 6), "+00:00") << last;

  // Everything is present now: the second launch makes no request at all.
  svc.srv.clear_log();
  auto again = quorctl(home.path(), endpoints, "launch", Json({{"profileId", profile_id}}).dump());
  ASSERT_EQ(again.status, 0) << again.answer.dump();
  EXPECT_EQ(svc.srv.request_count(), 0u);
  EXPECT_EQ(again.progress().size(), run.progress().size());
  EXPECT_EQ(again.log("stdout").size(), want.size());
  // Play time adds up across launches: at least one second more than after the first.
  EXPECT_GE(stored_profile()["play_seconds"].get<uint64_t>(), p["play_seconds"].get<uint64_t>() + 1);
}

TEST_F(EndToEnd, InstallsAJavaRuntimeWhenNoneIsFound) {
  // An empty folder as PATH and no JAVA_HOME leave no Java to find, which forces the runtime
  // download.
  quor::testkit::TempDir empty_path;
  // The served runtime's java is a shell script that runs the system Java with the same arguments.
  // Its sha256 is served alongside, so the downloaded archive passes the check.
  auto archive = runtime_archive("exec " + quote(system_java()) + " \"$@\"");
  serve_runtime(svc.srv, 17, archive, quor::util::sha256_hex(archive));
  auto run = quorctl(home.path(), endpoints, "launch", Json({{"profileId", profile_id}}).dump(),
                     {{"JAVA_HOME", std::nullopt}, {"PATH", empty_path.path().string()}});
  ASSERT_EQ(run.status, 0) << run.answer.dump();
  auto progress = run.progress();
  ASSERT_GE(progress.size(), 4u);
  EXPECT_EQ(std::vector<std::string>(progress.begin(), progress.begin() + 4),
            (std::vector<std::string>{"java 0/1 Kein Java 17 gefunden – wird installiert …",
                                      "java 0/1 Java 17 wird heruntergeladen …", "java 0/1 Java 17 wird entpackt …",
                                      "prepare 0/1 Version wird vorbereitet …"}));
  auto out = run.log("stdout");
  EXPECT_NE(std::find(out.begin(), out.end(), "lib:fakelib ok"), out.end());
  EXPECT_EQ(run.events.back().second["code"], 3);
  // The runtime is unpacked under runtime/jre-17. The escape*.txt files must appear neither beside
  // it nor in the data folder.
  auto runtime = home.data() / "runtime";
  EXPECT_TRUE(fs::exists(runtime / "jre-17" / "jdk-test-jre" / "bin" / "java"));
  EXPECT_FALSE(fs::exists(runtime / "escape.txt"));
  EXPECT_FALSE(fs::exists(home.data() / "escape2.txt"));
}

TEST_F(EndToEnd, ProbesJavaWhileTheGameIsFetchedAndKeepsTheEventOrder) {
  // A Java that answers "-version" only once the client jar, the last file fetched before the
  // game starts, is in place: a launch that fetched the game after the probe would find this
  // Java unusable and, with no runtime to download, fail.
  quor::testkit::TempDir bin;
  // The jar path is quoted for the script. The script waits up to 100 × 0.1 s = 10 s for the jar,
  // and if it is still missing, exits 0 without printing a version.
  const std::string client_jar = quote((home.data() / "versions" / "1.19.4" / "1.19.4.jar").string());
  quor::testkit::spit(bin.path() / "java",
                      "#!/bin/sh\n"
                      "if [ \"$1\" = -version ]; then\n"
                      "  i=0\n"
                      "  while [ ! -e " +
                          client_jar +
                          " ] && [ $i -lt 100 ]; do\n"
                          "    sleep 0.1; i=$((i + 1))\n"
                          "  done\n"
                          "  [ -e " +
                          client_jar +
                          " ] || exit 0\n"
                          "fi\n"
                          "exec " +
                          quote(system_java()) + " \"$@\"\n");
  // owner_all makes the script executable. The PATH below puts it ahead of /usr/bin and /bin.
  fs::permissions(bin.path() / "java", fs::perms::owner_all);
  auto run = quorctl(home.path(), endpoints, "launch", Json({{"profileId", profile_id}}).dump(),
                     {{"JAVA_HOME", std::nullopt}, {"PATH", bin.path().string() + ":/usr/bin:/bin"}});
  ASSERT_EQ(run.status, 0) << run.answer.dump();
  const uint32_t pid = run.answer["ok"];
  // The same progress as a plain first launch: the probe's wait leaves no trace in the events.
  EXPECT_EQ(run.progress(), fake_version_progress(pid));
  EXPECT_EQ(run.events.back().second["code"], 3);
}

TEST_F(EndToEnd, AJavaLookupThatFailsIsReportedBeforeAStageThatFailedMeanwhile) {
  // No Java anywhere and no runtime to download, and the version unknown to the service: the
  // lookup comes first in the launch's order, so its failure is the answer, with no event of
  // the stages that ran beside it.
  quor::testkit::TempDir empty_path;
  // The version description also fails with 404. The error checked below names the runtime
  // address, so the failed Java lookup is what gets reported.
  svc.srv.route("/v/1.19.4.json", quor::testkit::FakeResponse::with_status(404, "gone"));
  auto run = quorctl(home.path(), endpoints, "launch", Json({{"profileId", profile_id}}).dump(),
                     {{"JAVA_HOME", std::nullopt}, {"PATH", empty_path.path().string()}});
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.answer["error"].get<std::string>().find("/v3/assets/latest/17/hotspot"), std::string::npos)
      << run.answer.dump();
  // Only the two Java steps appear. No "prepare" or later line from the stages that ran beside the
  // lookup.
  EXPECT_EQ(run.progress(), (std::vector<std::string>{"java 0/1 Kein Java 17 gefunden – wird installiert …",
                                                      "java 0/1 Java 17 wird heruntergeladen …"}));
}

TEST_F(EndToEnd, LibrariesAndAssetObjectsAreFetchedSideBySideWithTheStagesInOrder) {
  // The library answers only once an asset object was asked for (or after a long wait): a
  // launch that asked for the objects only after the libraries were in would never see that.
  std::mutex mu;
  std::condition_variable cv;
  bool object_asked = false, library_saw_object = false;
  // The catch-all route serves asset objects by the last path segment and records that one was
  // asked for. Any other unrouted path gets 404.
  svc.srv.route_prefix("/", [&](const quor::testkit::FakeRequest& r) {
    auto it = svc.objects.find(r.path.substr(r.path.rfind('/') + 1));
    if (it == svc.objects.end()) return quor::testkit::FakeResponse::with_status(404, "not found");
    std::lock_guard lk(mu);
    object_asked = true;
    cv.notify_all();
    return quor::testkit::FakeResponse::bytes(it->second);
  });
  // Holds the library's answer until an object was asked for, at most 20 s. library_saw_object is
  // false only when the wait ran out.
  svc.srv.route("/lib/fakelib-1.0.jar", [&](const quor::testkit::FakeRequest&) {
    std::unique_lock lk(mu);
    library_saw_object = cv.wait_for(lk, std::chrono::seconds(20), [&] { return object_asked; });
    return quor::testkit::FakeResponse::bytes(game_jars().library_jar);
  });
  auto run = quorctl(home.path(), endpoints, "launch", Json({{"profileId", profile_id}}).dump());
  ASSERT_EQ(run.status, 0) << run.answer.dump();
  EXPECT_TRUE(library_saw_object);
  EXPECT_EQ(run.progress(), fake_version_progress(run.answer["ok"]));
}

TEST_F(EndToEnd, AnEarlierStagesFailureWinsOverALaterOnesFetchedBesideIt) {
  // Libraries, objects and the client jar share one transfer group: whatever fails, the
  // answer is the failure met first in the stages' order, and no later stage shows progress.
  const std::vector<std::string> libraries_done = {"prepare 0/1 Version wird vorbereitet …",
                                                   "libraries 1/4 com.example:fakelib:1.0",
                                                   "libraries 3/4 com.example:fakelib:0.9",
                                                   "libraries 4/4 com.example:fakenative:1.0"};
  struct Case {
    const char* what;
    std::vector<std::string> missing;  // answered 404
    std::string failing;               // the address the error names
    std::vector<std::string> progress;
  };
  // The object path as the fake host lays it out: "/", the name's first two characters, "/", then
  // the name.
  const std::string object = "/" + svc.objects.begin()->first.substr(0, 2) + "/" + svc.objects.begin()->first;
  // Each case makes files missing, one of them from an earlier stage than any other. `failing`
  // names that earlier file, and `progress` lists the stage events up to where it failed.
  const Case cases[] = {
      {"a library and the asset index",
       {"/lib/fakelib-1.0.jar", "/indexes/fake-3.json"},
       "/lib/fakelib-1.0.jar",
       {"prepare 0/1 Version wird vorbereitet …", "libraries 1/4 com.example:fakelib:1.0"}},
      {"the asset index", {"/indexes/fake-3.json"}, "/indexes/fake-3.json", libraries_done},
      {"an object and the client jar", {object, "/client/1.19.4.jar"}, object, libraries_done},
  };
  for (const auto& c : cases) {
    // Republishing and routing the two jars again undoes the previous case's 404s. Removing the
    // fetched folders makes every case a first launch.
    svc.publish();
    svc.srv.route("/lib/fakelib-1.0.jar", quor::testkit::FakeResponse::bytes(game_jars().library_jar));
    svc.srv.route("/client/1.19.4.jar", quor::testkit::FakeResponse::bytes(game_jars().client_jar));
    for (const auto& path : c.missing) svc.srv.route(path, quor::testkit::FakeResponse::with_status(404, "gone"));
    for (auto folder : {"libraries", "assets", "versions", "natives-tmp"}) fs::remove_all(home.data() / folder);
    auto run = quorctl(home.path(), endpoints, "launch", Json({{"profileId", profile_id}}).dump());
    EXPECT_EQ(run.status, 1) << c.what;
    EXPECT_EQ(run.answer["error"],
              "HTTP-Fehler: HTTP status client error (404 Not Found) for url (" + svc.srv.url(c.failing) + ")")
        << c.what;
    EXPECT_EQ(run.progress(), c.progress) << c.what;
  }
}

TEST_F(EndToEnd, FailuresAnswerTheirTextAndEmitNothing) {
  struct Case {
    const char* what;
    std::string args;
    Env env;
    std::string error;
  };
  const Case cases[] = {
      {"unknown profile", R"({"profileId":"nope"})", {}, "Nicht gefunden: Profil nope"},
      {"missing argument",
       R"({})",
       {},
       "invalid args `profileId` for command `launch`: command launch missing required key profileId"},
  };
  for (const auto& c : cases) {
    auto run = quorctl(home.path(), endpoints, "launch", c.args, c.env);
    EXPECT_EQ(run.status, 1) << c.what;
    EXPECT_EQ(run.answer["error"], c.error) << c.what;
    EXPECT_TRUE(run.events.empty()) << c.what;
  }
  // Without the stored account files there is no active account, so the launch fails before any
  // event.
  fs::remove(home.data() / "accounts.json");
  fs::remove(home.data() / "active_account.json");
  auto run = quorctl(home.path(), endpoints, "launch", Json({{"profileId", profile_id}}).dump());
  EXPECT_EQ(run.answer["error"], "Authentifizierung fehlgeschlagen: Kein Account eingeloggt.");
  EXPECT_TRUE(run.events.empty());
}

// In-process, where the running-games table lives as long as the game.
TEST(LaunchInProcess, RunningTableAcrossTwoLaunchesOfOneProfile) {
  quor::testkit::TempHome home;
  VersionService svc;
  // The last game argument is the --sleepMs value. 2500 ms keeps the first game running while the
  // second launch is tried.
  svc.description["arguments"]["game"].back() = "2500";  // --sleepMs
  svc.publish();
  svc.use_in_process();
  app::Profile p = store_profile("Two");

  auto state = std::make_shared<app::AppState>();
  auto sink = std::make_shared<RecordingSink>();
  EXPECT_TRUE(launch::list_running(*state).empty());
  // No active account is set on the state yet, so the launch throws before starting anything.
  try {
    launch::launch("p-1", state, sink);
    FAIL() << "launched without an account";
  } catch (const AppError& e) {
    EXPECT_STREQ(e.what(), "Authentifizierung fehlgeschlagen: Kein Account eingeloggt.");
  }
  state->set_active_account(quor::Account{"0123", "Alex", "", "offline"});

  // Polls every 20 ms, up to 1500 × 20 ms = 30 s, until n exit events have arrived. Returns the
  // count seen.
  auto wait_exits = [&](size_t n) {
    for (int i = 0; i < 1500 && sink->named("minecraft://exit").size() < n; ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    return sink->named("minecraft://exit").size();
  };
  // A second launch while the game runs used to replace its entry: the first game could then
  // no longer be ended with kill_instance. It is refused instead.
  const uint32_t first = launch::launch("p-1", state, sink);
  // The refusal is thrown, and its text equals kAlreadyRunning.
  EXPECT_EQ(error_of([&] { launch::launch("p-1", state, sink); }), launch::kAlreadyRunning);
  EXPECT_EQ(launch::list_running(*state), (std::vector<std::string>{"p-1"}));
  {
    // games maps a profile id to the pid of its game and is read under running->mu.
    std::lock_guard lk(state->running->mu);
    EXPECT_EQ(state->running->games["p-1"], first) << "the running game stays tracked";
  }
  ASSERT_EQ(wait_exits(1), 1u);
  EXPECT_TRUE(launch::list_running(*state).empty());

  // Two launches at once: one starts the game, the other is refused while it is starting.
  std::array<std::string, 2> outcome;
  std::array<uint32_t, 2> pid{};
  {
    std::vector<std::thread> both;
    // Both threads launch at once. error_of gives "(no error)" for the thread that started the
    // game. Sorting makes the check independent of which thread won.
    for (int i = 0; i < 2; ++i)
      both.emplace_back([&, i] { outcome[i] = error_of([&] { pid[i] = launch::launch("p-1", state, sink); }); });
    for (auto& t : both) t.join();
  }
  std::sort(outcome.begin(), outcome.end());
  EXPECT_EQ(outcome, (std::array<std::string, 2>{"(no error)", launch::kAlreadyRunning}));
  // Only the winning thread stored a pid; the other entry stays 0.
  const uint32_t second = pid[0] ? pid[0] : pid[1];
  EXPECT_NE(second, 0u);
  EXPECT_NE(second, first);
  ASSERT_EQ(wait_exits(2), 2u);
  EXPECT_TRUE(launch::list_running(*state).empty());
  EXPECT_FALSE(launch::is_running(*state, "p-1"));
  // Two runs that sleep 2500 ms each add at least 4 whole seconds to the profile.
  EXPECT_GE(app::find_profile("p-1").play_seconds, 4u) << "both games' time counts";

  // The stored profile is switched to Fabric, and no hooks are given, so the launch refuses the
  // loader.
  p.loader = app::Loader::Fabric;
  app::save_profiles({p});
  RecordingSink none;
  try {
    launch::launch("p-1", state, sink);
    FAIL() << "a loader profile launched";
  } catch (const AppError& e) {
    EXPECT_STREQ(e.what(), "Mod-Loader fabric wird noch nicht unterstützt");
  }
}

// The launch reaches loaders, steps, preparers, observers and the stored account only
// through what modules registered.
TEST(LaunchInProcess, RegisteredHooksAreCalledInTheirPlaces) {
  quor::testkit::TempHome home;
  VersionService svc;
  svc.description["arguments"]["game"].back() = "300";  // --sleepMs
  svc.publish();
  svc.use_in_process();
  // A Fabric profile, so only the resolver registered below can produce its version description.
  store_profile("Hooked", app::Loader::Fabric);

  // Calls arrive from the launch's threads, so the list is guarded by its own mutex.
  struct Seen {
    std::mutex mu;
    std::vector<std::string> calls;
    void add(std::string c) {
      std::lock_guard lk(mu);
      calls.push_back(std::move(c));
    }
    std::vector<std::string> get() {
      std::lock_guard lk(mu);
      return calls;
    }
  };
  auto seen = std::make_shared<Seen>();
  // The AppState gets no active account here. The launch succeeding shows that the account came
  // from this source.
  struct Accounts : app::AccountSource {
    std::optional<quor::Account> stored_active_account() override { return quor::Account{"0123", "Stored", "", "offline"}; }
    std::string access_token(const quor::Account&) override { return "0"; }
  };
  auto hooks = std::make_shared<app::LaunchHooks>();
  hooks->set_account_source(std::make_shared<Accounts>());
  hooks->set_version_resolver(app::Loader::Fabric, [seen](const app::Profile& pr, base::EventSink&) {
    seen->add("resolve " + pr.name);
    return launch::fetch_version_json(pr.minecraft_version);
  });
  hooks->add_pre_launch_step({"rename",
                              [seen](const app::Profile& pr, base::EventSink&) {
                                seen->add("step " + pr.name);
                                // The step renames the stored profile. Later hooks seeing "Synced"
                                // show that the profile is read again after the steps.
                                app::update_profiles([](std::vector<app::Profile>& l) { l[0].name = "Synced"; });
                              },
                              ""});
  auto only_fabric = [](const app::Profile& pr) { return pr.loader == app::Loader::Fabric; };
  auto never = [](const app::Profile&) { return false; };
  hooks->add_instance_preparer({"jar", only_fabric, [seen](const app::Profile& pr, const fs::path& dir) {
                                  seen->add("prepare " + pr.name);
                                  launch::place_mod_jar(dir, "extra.jar", "bytes");
                                }});
  // Its condition is always false, so "never" must not appear among the calls.
  hooks->add_instance_preparer({"never", never, [seen](const app::Profile&, const fs::path&) { seen->add("never"); }});
  // The first function is called with the profile when the game starts, the second after it ends.
  hooks->add_game_observer({"presence",
                            [seen](const app::Profile& pr, const app::AppConfig&) { seen->add("started " + pr.name); },
                            [seen] { seen->add("ended"); }});

  auto state = std::make_shared<app::AppState>();
  auto sink = std::make_shared<RecordingSink>();
  launch::launch("p-1", state, sink, hooks);
  EXPECT_EQ(quor::testkit::slurp(home.data() / "instances" / "Hooked" / "mods" / "extra.jar"), "bytes");
  // Polls up to 500 × 20 ms = 10 s for all five calls, since "ended" comes only after the game
  // exits.
  for (int i = 0; i < 500 && seen->get().size() < 5; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(20));
  EXPECT_EQ(seen->get(),
            (std::vector<std::string>{"step Hooked", "resolve Synced", "prepare Synced", "started Synced", "ended"}))
      << "the profile is read again after the steps; the account came from the source";
}

// A first launch in-process, where each event is seen as it goes out, against a version host
// whose client jar (the fetch's last file) is held until the test lets it go: while the jar is
// on its way, Java's lookup settles beside it.
struct FirstLaunch : ::testing::Test {
  // The route handler below reads jar_waits_for, let_go, progress_came_first and progress_then
  // under mu, from the server's thread.
  quor::testkit::TempHome home;
  std::shared_ptr<RecordingSink> sink = std::make_shared<RecordingSink>();
  std::shared_ptr<app::AppState> state = std::make_shared<app::AppState>();
  app::Profile profile;
  const quor::Account account{"0123", "Alex", "", "offline"};
  const fs::path jar_asked = home.path() / "jar-asked";

  // The jar's answer waits at most 30 s: until the page has seen the fetch's progress up to
  // `jar_waits_for` (when set), or until let go.
  std::string jar_waits_for;
  std::mutex mu;
  std::condition_variable cv;
  bool let_go = false;
  std::optional<bool> progress_came_first;
  std::vector<std::string> progress_then;  // what the page had seen when the jar was sent
  VersionService svc;                      // last: its server, whose answers use the members above, stops first

  void SetUp() override {
    svc.description["arguments"]["game"].back() = "200";  // --sleepMs
    svc.publish();
    svc.use_in_process();
    profile = store_profile("First");
    // The handler first writes the jar_asked marker, which scripts in the tests wait for. It then
    // checks every 20 ms whether it may answer.
    svc.srv.route("/client/1.19.4.jar", [this](const quor::testkit::FakeRequest&) {
      quor::testkit::spit(jar_asked, "");
      std::unique_lock lk(mu);
      const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(30);
      bool seen = false;
      // The loop ends on let_go, on seeing jar_waits_for among the progress lines, or after 30 s.
      // The outcome is recorded only when a line was wanted.
      while (!let_go && !seen && std::chrono::steady_clock::now() < until) {
        cv.wait_for(lk, std::chrono::milliseconds(20));
        const auto progress = sink->progress();
        seen = !jar_waits_for.empty() && std::find(progress.begin(), progress.end(), jar_waits_for) != progress.end();
      }
      if (!jar_waits_for.empty()) {
        progress_came_first = seen;
        progress_then = sink->progress();
      }
      return quor::testkit::FakeResponse::bytes(game_jars().client_jar);
    });
  }

  // Releases a handler that may still be waiting, so the server stops without running out the 30
  // s.
  void TearDown() override {
    {
      std::lock_guard lk(mu);
      let_go = true;
    }
    cv.notify_all();
  }

  // Whether the game the launch started has ended (it runs a moment).
  bool game_ended() {
    // Polls up to 500 × 20 ms = 10 s for the exit event.
    for (int i = 0; i < 500 && sink->named("minecraft://exit").empty(); ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    return !sink->named("minecraft://exit").empty();
  }
};

TEST_F(FirstLaunch, ShowsTheFetchAsItGoesOnceJavaIsSettled) {
  app::AppConfig cfg = app::load_config();
  // With java_path set in the config, the Java lookup has nothing to wait for.
  cfg.java_path = system_java();  // settled at once
  app::save_config(cfg);
  {
    std::lock_guard lk(mu);
    // The jar is held until the page has seen the assets step finish. This shows that progress
    // events go out while the fetch is still running.
    jar_waits_for = "assets 3/3 Assets bereit";
  }
  // The handler has answered by the time launch_profile returns the pid, so its results can be
  // read now.
  const uint32_t pid = launch::launch_profile(sink, state, profile, account, nullptr);
  std::optional<bool> came_first;
  std::vector<std::string> then;
  {
    std::lock_guard lk(mu);
    came_first = progress_came_first;
    then = progress_then;
  }
  ASSERT_TRUE(came_first.has_value()) << "the client jar was never asked for";
  EXPECT_TRUE(*came_first) << "the client jar's answer waited 30 s for \"" << jar_waits_for
                           << "\"; the page had seen only: " << ::testing::PrintToString(then);
  EXPECT_EQ(sink->progress(), fake_version_progress(pid));
  EXPECT_TRUE(game_ended());
}

TEST_F(FirstLaunch, AJavaLookupThatFailsStopsTheFetchAndAnswersAtOnce) {
  // A Java too old for the version, which tells its version only once the client jar has been
  // asked for, and no runtime to install in its place.
  quor::testkit::TempDir java_home;
  // The script waits up to 300 × 0.1 s = 30 s for the jar_asked marker, then prints an old version
  // line on stderr.
  quor::testkit::spit(java_home.path() / "bin" / "java",
                      "#!/bin/sh\n"
                      "i=0\n"
                      "while [ ! -e " +
                          quote(jar_asked.string()) +
                          " ] && [ $i -lt 300 ]; do sleep 0.1; i=$((i + 1)); done\n"
                          "echo 'openjdk version \"1.8.0_392\"' >&2\n");
  fs::permissions(java_home.path() / "bin" / "java", fs::perms::owner_all);
  const quor::testkit::ScopedEnv env("JAVA_HOME", java_home.path().string());

  // The jar is held for 30 s. Finishing in under 10 s shows that the failed lookup stopped the
  // fetch instead of waiting for it.
  const auto start = std::chrono::steady_clock::now();
  const std::string error = error_of([&] { launch::launch_profile(sink, state, profile, account, nullptr); });
  const auto took = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start);
  EXPECT_NE(error.find("/v3/assets/latest/17/hotspot"), std::string::npos) << error;
  EXPECT_TRUE(fs::exists(jar_asked)) << "Java's lookup failed before the client jar was asked for";
  EXPECT_LT(took, std::chrono::seconds(10))
      << "the failed lookup was answered after " << took.count() << " ms, with the client jar held for 30 s";
  EXPECT_EQ(sink->progress(), (std::vector<std::string>{"java 0/1 Kein Java 17 gefunden – wird installiert …",
                                                        "java 0/1 Java 17 wird heruntergeladen …"}));
  // The fetch was stopped, not left running: nothing of the jar is there, whole or in part.
  for (const std::string& name : quor::testkit::listing(home.data() / "versions" / "1.19.4"))
    EXPECT_EQ(name.find("1.19.4.jar"), std::string::npos) << name;
}

// The launch looks for Java beside fetching the game; a loader that needs the Java found
// (its installer runs on it) says so when it registers, and its resolver runs only after the
// lookup. The stand-in Java answers "-version" once the resolver ran, or after two seconds.
TEST(LaunchInProcess, AResolverRunsBesideTheJavaLookupUnlessItNeedsJava) {
  struct Case {
    app::ResolverNeeds needs;
    bool java_settled_at_resolve;
  };
  // With Nothing, the resolver runs while the probe is still waiting, so probed is absent. With
  // Java, it runs only after the probe ended.
  for (const Case& c : {Case{app::ResolverNeeds::Nothing, false}, Case{app::ResolverNeeds::Java, true}}) {
    SCOPED_TRACE(c.needs == app::ResolverNeeds::Java ? "needs Java" : "needs nothing");
    quor::testkit::TempHome home;
    VersionService svc;
    svc.use_in_process();
    app::Profile p = app::default_profile();
    p.id = "p-1";
    p.minecraft_version = "1.19.4";
    p.loader = app::Loader::Fabric;
    p.folder = "Loader";
    app::save_profiles({p});

    quor::testkit::TempDir jdk;
    const fs::path resolved = jdk.path() / "resolved", probed = jdk.path() / "probed";
    // On -version the script waits up to 40 × 0.05 s = 2 s for the resolved marker, writes the
    // probed marker, then runs the system Java.
    quor::testkit::spit(jdk.path() / "bin" / "java",
                        "#!/bin/sh\n"
                        "if [ \"$1\" = -version ]; then\n"
                        "  i=0\n"
                        "  while [ ! -e " +
                            quote(resolved.string()) +
                            " ] && [ $i -lt 40 ]; do sleep 0.05; i=$((i + 1)); done\n"
                            "  : > " +
                            quote(probed.string()) +
                            "\n"
                            "fi\n"
                            "exec " +
                            quote(system_java()) + " \"$@\"\n");
    fs::permissions(jdk.path() / "bin" / "java", fs::perms::owner_all);
    quor::testkit::ScopedEnv java_home("JAVA_HOME", jdk.path().string());

    // Shared, so the copy captured by the resolver writes where the test reads.
    auto settled = std::make_shared<std::optional<bool>>();
    auto hooks = std::make_shared<app::LaunchHooks>();
    hooks->set_version_resolver(
        app::Loader::Fabric,
        [=](const app::Profile&, base::EventSink&) -> quor::Json {
          *settled = fs::exists(probed);
          quor::testkit::spit(resolved, "");
          throw AppError::other("resolved");
        },
        c.needs);
    auto state = std::make_shared<app::AppState>();
    state->set_active_account(quor::Account{"0123", "Alex", "", "offline"});
    auto sink = std::make_shared<RecordingSink>();
    EXPECT_EQ(error_of([&] { launch::launch("p-1", state, sink, hooks); }), "resolved");
    ASSERT_TRUE(settled->has_value()) << "the resolver never ran";
    EXPECT_EQ(**settled, c.java_settled_at_resolve) << "whether the Java lookup had ended when the resolver ran";
  }
}

TEST(ModJar, WrittenOnlyWhenItDiffers) {
  quor::testkit::TempDir d;
  const fs::path jar = d.path() / "mods" / "quorsocial-ingame.jar";
  const std::string bytes(25544, 'c');
  // The file's inode, or 0 when stat fails. An unchanged inode is taken to mean the file was not
  // written again.
  auto ino = [&] {
    struct stat st {};
    return ::stat(jar.c_str(), &st) == 0 ? st.st_ino : 0;
  };

  launch::place_mod_jar(d.path(), "quorsocial-ingame.jar", bytes);
  EXPECT_EQ(quor::testkit::slurp(jar), bytes);
  const auto first = ino();
  launch::place_mod_jar(d.path(), "quorsocial-ingame.jar", bytes);
  EXPECT_EQ(ino(), first) << "an equal copy is left alone";

  // A copy one byte shorter, so the sizes differ.
  quor::testkit::spit(jar, bytes.substr(1));
  launch::place_mod_jar(d.path(), "quorsocial-ingame.jar", bytes);
  EXPECT_EQ(quor::testkit::slurp(jar), bytes) << "another size is replaced";

  // A "mods" that cannot be a folder ends the step quietly.
  quor::testkit::TempDir e;
  // A regular file named mods stands where the folder would go. place_mod_jar must return without
  // throwing and leave that file as it was.
  quor::testkit::spit(e.path() / "mods", "a file");
  launch::place_mod_jar(e.path(), "quorsocial-ingame.jar", bytes);
  EXPECT_EQ(quor::testkit::slurp(e.path() / "mods"), "a file");
}
