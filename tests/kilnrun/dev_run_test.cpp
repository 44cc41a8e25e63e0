// The development run and the Gradle commands against a fake Java: the generated wrapper
// script runs unchanged and hands its arguments to a script the test writes.
#include <gtest/gtest.h>
#include <signal.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <thread>

#include "app/bridge.h"
#include "base/endpoints.h"
#include "kilnrun/dev_client.h"
#include "kilnrun/gradle.h"
#include "kit/fake_server.h"
#include "kit/process.h"
#include "kit/recording_sink.h"
#include "kit/scoped.h"
#include "kit/temp_home.h"

namespace quor::kilnrun {
void register_commands(app::Registry& r);
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// The export's answer as the page reads it.
template <class... A>
Json exported_jar(const A&... a) {
  return write_record(export_project_as_jar(a...));
}

const char* kDoc = R"({"modName":"Test Mod","modId":"testmod","blocks":[],"items":[]})";

void spit(const fs::path& p, const std::string& s) {
  fs::create_directories(p.parent_path());
  std::ofstream(p, std::ios::binary) << s;
}

// A project folder where the page puts generated projects, with the wrapper jar already in
// place (so nothing is downloaded), and a fake `java` first on PATH that runs the project's
// fake_gradle.sh with Gradle's arguments.
struct Fixture {
  testkit::TempHome home;
  testkit::TempDir dir;
  fs::path project = home.data() / "Kilnworks" / "temp" / "proj";
  fs::path bin = dir.path() / "bin";
  std::optional<testkit::ScopedEnv> path;
  Fixture() {
    spit(project / "gradle/wrapper/gradle-wrapper.jar", "jar");
    spit(bin / "java", "#!/bin/sh\n[ \"$1\" = -version ] && exit 0\nshift 3\nexec sh \"$PWD/fake_gradle.sh\" \"$@\"\n");
    fs::permissions(bin / "java", fs::perms::owner_all);
    path.emplace("PATH", bin.string() + ":/usr/bin:/bin");
  }
  void gradle(const std::string& body) { spit(project / "fake_gradle.sh", body); }
};

std::vector<std::string> texts(const std::vector<testkit::Seen>& ev, const std::string& name) {
  std::vector<std::string> out;
  for (auto& e : ev)
    if (e.name == name) out.push_back(e.payload.get<std::string>());
  return out;
}

bool wait_for(testkit::RecordingSink& sink, const std::string& name, size_t n = 1) {
  for (int i = 0; i < 200; ++i) {
    if (texts(sink.events(), name).size() >= n) return true;
    std::this_thread::sleep_for(50ms);
  }
  return false;
}

TEST(DevRun, StreamsLinesAndExit) {
  Fixture f;
  f.gradle(
      "printf 'eins\\r\\nzwei\\n\\377kaputt\\n'\necho \"$*|$GRADLE_OPTS|$_JAVA_OPTIONS\"\n"
      "echo \"Launching target 'forgeclientuserdev'\"\necho fehler >&2\nhead -c 200000 /dev/zero | tr '\\0' a\nexit 3\n");
  auto sink = std::make_shared<testkit::RecordingSink>();
  auto answer = launch_minecraft(f.project.string(), kDoc, 8, sink);
  EXPECT_EQ(answer.rfind("Gradle gestartet (PID: ", 0), 0u) << answer;
  ASSERT_TRUE(wait_for(*sink, "gradle-exit"));
  auto ev = sink->events();
  EXPECT_EQ(ev.back().name, "gradle-exit");  // the exit follows every line
  EXPECT_EQ(texts(ev, "gradle-exit"), std::vector<std::string>{"Minecraft beendet (Exit: exit code: 3)"});
  auto out = texts(ev, "gradle-output");
  // The error stream's line is not ordered against the output stream's lines.
  auto err = std::find(out.begin(), out.end(), "fehler");
  ASSERT_NE(err, out.end());
  out.erase(err);
  ASSERT_GE(out.size(), 7u);
  EXPECT_EQ(out[0], "eins");
  EXPECT_EQ(out[1], "zwei");
  EXPECT_EQ(out[2], "\xEF\xBF\xBDkaputt");
  EXPECT_EQ(out[3],
            "runClient --no-daemon|-Xmx8G|-Xmx8G -Doshi.os.windows.commandTimeout=5000 "
            "-Doshi.util.wmi.timeout=5000");
  size_t burst = 0;
  for (auto& l : out) {
    EXPECT_LE(l.size(), kMaxGradleLine);
    if (!l.empty() && l[0] == 'a') burst += l.size();
  }
  EXPECT_EQ(burst, 200000u);
  EXPECT_FALSE(tracked_dev_client());
}

TEST(DevRun, SecondRunEndsFirstTreeAndStopEndsSecond) {
  Fixture f;
  f.gradle("sleep 300 &\necho \"child $!\"\nwait\n");
  auto sink = std::make_shared<testkit::RecordingSink>();
  launch_minecraft(f.project.string(), kDoc, std::nullopt, sink);
  ASSERT_TRUE(wait_for(*sink, "gradle-output"));
  int child1 = std::stoi(texts(sink->events(), "gradle-output")[0].substr(6));
  EXPECT_TRUE(testkit::process_running(child1));
  launch_minecraft(f.project.string(), kDoc, std::nullopt, sink);
  EXPECT_FALSE(testkit::process_running(child1));  // ended before the second answer
  ASSERT_TRUE(wait_for(*sink, "gradle-output", 2));
  int child2 = std::stoi(texts(sink->events(), "gradle-output")[1].substr(6));
  auto pid = tracked_dev_client();
  ASSERT_TRUE(pid);
  EXPECT_EQ(stop_minecraft(), "Minecraft gestoppt (PID: " + std::to_string(*pid) + ")");
  EXPECT_FALSE(testkit::process_running(child2));
  EXPECT_EQ(stop_minecraft(), "Kein Minecraft-Prozess aktiv");
  auto ev = sink->events();
  // Every event of the first run comes before every event of the second.
  std::vector<std::string> order;
  for (auto& e : ev)
    if (order.empty() || order.back() != e.request) order.push_back(e.request);
  ASSERT_EQ(order.size(), 2u);
  EXPECT_NE(order[0], order[1]);
  // Both were ended before their game started: the first by the second run, the second by Stop.
  EXPECT_EQ(texts(ev, "gradle-exit"),
            (std::vector<std::string>{"Start abgebrochen, bevor Minecraft lief (Exit: signal 9)",
                                      "Start abgebrochen, bevor Minecraft lief (Exit: signal 9)"}));
}

bool child_pid_written(const fs::path& pid_file) {
  std::error_code ec;
  if (!fs::exists(pid_file, ec)) return false;
  const std::string text = testkit::slurp(pid_file);
  return !text.empty() && text.back() == '\n';
}

// Closing the launcher ends every tree the studio started: the development client, a Gradle
// task and a jar build. The child (a forked copy of this test) ends as the window and the
// headless tool do, through the shutdown hooks and then without exit handlers; the Gradle
// run's own child must be gone afterwards.
TEST(DevRun, LauncherExitEndsTheTree) {
  struct Case {
    const char* name;
    std::function<void(const fs::path& project, const fs::path& out)> start;  // returns once started
  };
  const std::vector<Case> cases = {
      {"development client",
       [](const fs::path& project, const fs::path&) {
         launch_minecraft(project.string(), kDoc, std::nullopt, std::make_shared<testkit::RecordingSink>());
       }},
      {"Gradle task",
       [](const fs::path& project, const fs::path&) {
         std::thread([project] { execute_gradle_command(project.string(), "tasks", {}); }).detach();
       }},
      {"jar build",
       [](const fs::path& project, const fs::path& out) {
         std::thread([project, out] { export_project_as_jar(project.string(), out.string()); }).detach();
       }},
  };
  const int threads_at_start = testkit::thread_count();
  for (const auto& c : cases) {
    Fixture f;
    // The generated wrapper is what runs; generate it once through a run that ends at once.
    f.gradle("exit 0\n");
    auto sink = std::make_shared<testkit::RecordingSink>();
    launch_minecraft(f.project.string(), kDoc, std::nullopt, sink);
    ASSERT_TRUE(wait_for(*sink, "gradle-exit")) << c.name;
    // The run's own threads end just after its last event. The child is forked: forked while
    // one of them still lingers, a ThreadSanitizer build refuses the threads the child starts.
    for (int i = 0; i < 600 && testkit::thread_count() > threads_at_start; ++i) std::this_thread::sleep_for(50ms);
    f.gradle("sleep 300 &\necho $! > \"$PWD/child.pid\"\nwait\n");
    const fs::path pid_file = f.project / "child.pid";
    const fs::path out = f.home.data() / "Kilnworks" / "temp" / "mod.jar";
    EXPECT_EXIT(
        {
          app::Registry r;
          register_commands(r);
          c.start(f.project, out);
          // The shell creates the file before it writes the number: wait for the whole line,
          // generously, since an instrumented build on a loaded machine starts Gradle slowly.
          for (int i = 0; i < 1200 && !child_pid_written(pid_file); ++i) std::this_thread::sleep_for(50ms);
          r.run_shutdown_hooks();
          std::_Exit(0);
        },
        ::testing::ExitedWithCode(0), "")
        << c.name;
    std::ifstream in(pid_file);
    int child = 0;
    ASSERT_TRUE(in >> child) << c.name;
    for (int i = 0; i < 600 && testkit::process_running(child); ++i) std::this_thread::sleep_for(50ms);
    EXPECT_FALSE(testkit::process_running(child)) << c.name;
  }
}

TEST(DevRun, ExitStatusTexts) {
  EXPECT_EQ(exit_status_text(0, std::nullopt), "exit code: 0");
  EXPECT_EQ(exit_status_text(static_cast<int32_t>(0xC0000005u), std::nullopt), "exit code: 0xc0000005");
  EXPECT_EQ(exit_status_text(std::nullopt, 15), "signal 15");
}

TEST(DevRun, HostilePathsAreRefused) {
  testkit::TempHome home;
  testkit::TempDir outside;
  auto sink = std::make_shared<testkit::RecordingSink>();
  for (const std::string& p : std::vector<std::string>{"", "relative/proj", "/tmp/a/../../etc", outside.path().string()}) {
    EXPECT_EQ(testkit::error_of([&] { launch_minecraft(p, kDoc, std::nullopt, sink); }).rfind("Failed to create directory: ", 0), 0u)
        << p;
    EXPECT_EQ(testkit::error_of([&] { execute_gradle_command(p, "tasks", {}); }).rfind("Failed to execute command: ", 0), 0u)
        << p;
  }
  EXPECT_TRUE(sink->events().empty());
  EXPECT_TRUE(fs::is_empty(outside.path()));
  const fs::path empty = home.data() / "Kilnworks" / "temp" / "empty";
  fs::create_directories(empty);
  EXPECT_EQ(testkit::error_of([&] { execute_gradle_command(empty.string(), "tasks", {"--all"}); }),
            "Failed to execute command: No such file or directory (os error 2)");
  EXPECT_EQ(exported_jar(empty.string(), (empty / "x.jar").string())["message"],
            "Failed to execute build: No such file or directory (os error 2)");
}

TEST(GradleCommands, ExecuteAndExport) {
  Fixture f;
  // The generated wrapper is what runs; generate it once through a run that ends at once.
  f.gradle("exit 0\n");
  auto sink = std::make_shared<testkit::RecordingSink>();
  launch_minecraft(f.project.string(), kDoc, std::nullopt, sink);
  ASSERT_TRUE(wait_for(*sink, "gradle-exit"));

  f.gradle("echo \"$*\"\necho warn >&2\n");
  EXPECT_EQ(execute_gradle_command(f.project.string(), "tasks", {"--all"}),
            "\u2705 Command succeeded:\ntasks --all\n\nwarn\n");
  f.gradle("echo out\necho \"\\377bad\" >&2\nexit 1\n");
  EXPECT_EQ(testkit::error_of([&] { execute_gradle_command(f.project.string(), "build", {}); }),
            "\u274c Command failed:\nout\n\n\xEF\xBF\xBD"
            "bad\n");

  const fs::path out = f.home.data() / "Kilnworks" / "exports" / "out.jar";
  fs::create_directories(out.parent_path());
  auto r = exported_jar(f.project.string(), out.string());
  EXPECT_EQ(r["message"],
            "Build failed: \xEF\xBF\xBD"
            "bad\n");
  EXPECT_EQ(r["success"], false);
  EXPECT_TRUE(r["path"].is_null());

  f.gradle("exit 0\n");
  r = exported_jar(f.project.string(), out.string());
  EXPECT_EQ(r["message"], "JAR file not found after build");

  f.gradle("mkdir -p build/libs\nprintf mod > build/libs/testmod-1.0.jar\nprintf x > build/libs/notes.JAR\n");
  r = exported_jar(f.project.string(), out.string());
  EXPECT_EQ(r, Json::parse(R"({"success":true,"message":"JAR built and exported successfully!","path":")" + out.string() +
                           "\"}"));
  std::ifstream in(out);
  EXPECT_EQ(std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>()), "mod");
}

// A build with the document needs no development run first: a folder no run has seen is
// generated, then built, and its jar exported.
TEST(GradleCommands, ExportWithDocumentGeneratesFirst) {
  Fixture f;
  f.gradle("mkdir -p build/libs\nprintf mod > build/libs/testmod-1.0.jar\n");
  const fs::path out = f.home.data() / "Kilnworks" / "exports" / "out.jar";
  fs::create_directories(out.parent_path());
  EXPECT_EQ(exported_jar(f.project.string(), out.string())["message"],
            "Failed to execute build: No such file or directory (os error 2)");
  auto r = exported_jar(f.project.string(), out.string(), std::string(kDoc));
  EXPECT_EQ(r["message"], "JAR built and exported successfully!") << r.dump();
  EXPECT_TRUE(fs::exists(f.project / "build.gradle"));
  EXPECT_TRUE(fs::exists(out));
}

// The POSIX wrapper never runs a fetched jar that fails the published checksum.
TEST(GradleCommands, WrapperRefusesJarWithWrongChecksum) {
  Fixture f;
  f.gradle("exit 0\n");
  auto sink = std::make_shared<testkit::RecordingSink>();
  launch_minecraft(f.project.string(), kDoc, std::nullopt, sink);
  ASSERT_TRUE(wait_for(*sink, "gradle-exit"));
  fs::remove(f.project / "gradle/wrapper/gradle-wrapper.jar");
  // curl "fetches" a jar with other bytes; java would print "ran" if it were reached.
  spit(f.bin / "curl", "#!/bin/sh\nwhile [ \"$1\" != -o ]; do shift; done\nprintf evil > \"$2\"\n");
  fs::permissions(f.bin / "curl", fs::perms::owner_all);
  f.gradle("echo ran\n");
  auto err = testkit::error_of([&] { execute_gradle_command(f.project.string(), "build", {}); });
  EXPECT_NE(err.find("failed its checksum test"), std::string::npos) << err;
  EXPECT_EQ(err.find("ran"), std::string::npos) << err;
  EXPECT_FALSE(fs::exists(f.project / "gradle/wrapper/gradle-wrapper.jar"));
}

// Offline, the wrapper jar cannot be fetched: the end says so in the studio's language and
// where the project lies; curl's own line stays in the output as a detail.
TEST(DevRun, RunWithoutNetworkSaysWhatFailedAndWhereTheProjectIs) {
  Fixture f;
  fs::remove(f.project / "gradle/wrapper/gradle-wrapper.jar");
  spit(f.bin / "curl", "#!/bin/sh\necho 'curl: (6) Could not resolve host: raw.githubusercontent.com' >&2\nexit 6\n");
  fs::permissions(f.bin / "curl", fs::perms::owner_all);
  auto sink = std::make_shared<testkit::RecordingSink>();
  launch_minecraft(f.project.string(), kDoc, std::nullopt, sink);
  ASSERT_TRUE(wait_for(*sink, "gradle-exit"));
  auto ev = sink->events();
  EXPECT_EQ(texts(ev, "gradle-exit"),
            std::vector<std::string>{"Start fehlgeschlagen: Der Gradle-Wrapper konnte nicht heruntergeladen werden (keine "
                                     "Internetverbindung?) (Exit: exit code: 1). Das erzeugte Projekt liegt in: " +
                                     f.project.string()});
  auto out = texts(ev, "gradle-output");
  EXPECT_NE(std::find(out.begin(), out.end(), "curl: (6) Could not resolve host: raw.githubusercontent.com"), out.end());
}

// The generated build reaches its outside services through the endpoints table: with the
// wrapper's source pointed at a local fake the script fetches the jar there (and, its bytes
// not being the published jar, deletes it unrun).
TEST(GradleCommands, GeneratedBuildTakesItsAddressesFromTheEndpointsTable) {
  Fixture f;
  testkit::FakeServer srv;
  const std::string jar_path = "/gradle/gradle/v7.6.0/gradle/wrapper/gradle-wrapper.jar";
  srv.route(jar_path, testkit::FakeResponse::bytes("not the wrapper"));
  struct Overrides {
    explicit Overrides(const std::string& origin) {
      for (const char* s : kServices) base::set_endpoint_override(s, origin);
    }
    ~Overrides() {
      for (const char* s : kServices) base::set_endpoint_override(s, "");
    }
    const char* kServices[3] = {"gradle-wrapper", "gradle-distributions", "forge-maven"};
  } overrides(srv.base_url());
  f.gradle("exit 0\n");
  auto sink = std::make_shared<testkit::RecordingSink>();
  launch_minecraft(f.project.string(), kDoc, std::nullopt, sink);
  ASSERT_TRUE(wait_for(*sink, "gradle-exit"));
  const std::string host = srv.base_url().substr(std::string("http://").size());
  EXPECT_NE(testkit::slurp(f.project / "gradle/wrapper/gradle-wrapper.properties")
                .find("distributionUrl=http\\://" + host + "/distributions/gradle-7.6-bin.zip\n"),
            std::string::npos);
  EXPECT_NE(testkit::slurp(f.project / "build.gradle").find("maven { url = '" + srv.base_url() + "' }"), std::string::npos);
  for (const char* script : {"gradlew", "gradlew.bat"})
    EXPECT_NE(testkit::slurp(f.project / script).find("'" + srv.url(jar_path) + "'"), std::string::npos) << script;

  fs::remove(f.project / "gradle/wrapper/gradle-wrapper.jar");
  f.gradle("echo ran\n");
  auto err = testkit::error_of([&] { execute_gradle_command(f.project.string(), "build", {}); });
  EXPECT_NE(err.find("failed its checksum test"), std::string::npos) << err;
  EXPECT_EQ(err.find("ran"), std::string::npos) << err;
  EXPECT_EQ(srv.requests_to(jar_path).size(), 1u);
  EXPECT_FALSE(fs::exists(f.project / "gradle/wrapper/gradle-wrapper.jar"));
}

}  // namespace
}  // namespace quor::kilnrun

#include "kilnproject/paths.h"
#include "kit/quorctl.h"

namespace quor::kilnrun {
namespace {

// The headless tool generates a golden document, runs the fake client to its end and
// streams its lines and exit as events; the build's jar is exported.
bool java_contains(const fs::path& project, const std::string& needle) {
  for (auto& e : fs::recursive_directory_iterator(project / "src/main/java"))
    if (e.path().extension() == ".java" && testkit::slurp(e.path()).find(needle) != std::string::npos) return true;
  return false;
}

// The developer's override folder comes from the studio's generator.json; without it an
// entity named like an override file is generated as designed.
TEST(DevRun, OverrideFolderFromStudioSettings) {
  Fixture f;
  f.gradle("exit 0\n");
  const std::string doc = testkit::slurp(fs::path(QUOR_SOURCE_DIR) / "tests/kilnworks/fixtures/full_features.json");
  const fs::path over = f.dir.path() / "over";
  spit(over / "entity_java_overrides/fire_golem.java", "// developer's own golem");
  auto sink = std::make_shared<testkit::RecordingSink>();
  launch_minecraft(f.project.string(), doc, std::nullopt, sink);
  ASSERT_TRUE(wait_for(*sink, "gradle-exit"));
  EXPECT_FALSE(java_contains(f.project, "developer's own golem"));
  spit(kilnproject::studio_data_dir() / "generator.json", to_compact(Json{{"overrideFolder", over.string()}}));
  launch_minecraft(f.project.string(), doc, std::nullopt, sink);
  ASSERT_TRUE(wait_for(*sink, "gradle-exit", 2));
  EXPECT_TRUE(java_contains(f.project, "developer's own golem"));
}

TEST(DevRunQuorctl, RunStreamsEventsAndExportCopiesJar) {
  Fixture f;
  const auto& home = f.home;
  f.gradle(
      "if [ \"$1\" = build ]; then mkdir -p build/libs && printf fake-mod > build/libs/gems-1.0.jar; exit 0; fi\n"
      "echo \"> Task :$1\"\necho boom >&2\nexit 7\n");
  const std::string doc = testkit::slurp(fs::path(QUOR_SOURCE_DIR) / "tests/kilnworks/fixtures/full_features.json");
  Json args = {{"projectPath", f.project.string()},
               {"gradleCommand", "gradlew.bat runClient"},
               {"projectData", doc},
               {"ramGb", 2}};
  const std::map<std::string, std::optional<std::string>> env{{"PATH", f.bin.string() + ":/usr/bin:/bin"}};
  auto run = testkit::run_quorctl(home.path(), "launch_minecraft", to_compact(args), env);
  ASSERT_EQ(run.status, 0) << run.answer;
  EXPECT_EQ(run.answer["ok"].get<std::string>().rfind("Gradle gestartet (PID: ", 0), 0u);
  ASSERT_EQ(run.events.size(), 3u);
  std::vector<std::string> lines;
  for (size_t i = 0; i < 2; ++i) lines.push_back(run.events[i].second.get<std::string>());
  std::sort(lines.begin(), lines.end());
  EXPECT_EQ(lines, (std::vector<std::string>{"> Task :runClient", "boom"}));
  EXPECT_EQ(run.events[2].first, "gradle-exit");
  EXPECT_EQ(run.events[2].second,
            "Start fehlgeschlagen: Gradle wurde beendet, bevor Minecraft startete (Exit: exit code: 7). "
            "Das erzeugte Projekt liegt in: " +
                f.project.string());
  EXPECT_EQ(run.requests[0], run.requests[2]);
  EXPECT_TRUE(fs::exists(f.project / "src/main/resources/META-INF/mods.toml"));

  const fs::path out = kilnproject::studio_run_dir() / "exports" / "export.jar";
  fs::create_directories(out.parent_path());
  run = testkit::run_quorctl(home.path(), "export_project_as_jar",
                             to_compact(Json{{"projectPath", f.project.string()}, {"outputPath", out.string()}}), env);
  ASSERT_EQ(run.status, 0) << run.answer;
  EXPECT_EQ(run.answer["ok"]["success"], true) << run.answer;
  EXPECT_EQ(testkit::slurp(out), "fake-mod");
}

}  // namespace
}  // namespace quor::kilnrun
