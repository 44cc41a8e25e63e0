// Java lookup in its order (setting, installed runtime, system Java with the probe) and the
// runtime install from a fake Adoptium.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <optional>
#include <set>

#include "../kit/scoped.h"
#include "../kit/temp_home.h"
#include "../kit/zipfix.h"
#include "base/clock.h"
#include "base/error.h"
#include "base/paths.h"
#include "fixture.h"
#include "launch/java.h"
#include "launch/java_check.h"
#include "platform/process.h"
#include "util/digest.h"

using namespace launchtest;
using quor::AppError;
using quor::testkit::FakeResponse;
using quor::testkit::spit;
namespace launch = quor::launch;
namespace app = quor::app;
namespace base = quor::base;

namespace {

using EnvVar = quor::testkit::ScopedEnv;

// Writes an executable shell script: the shebang is prepended, and owner execute is set after the
// write so the probe can run it while group and others only get read.
void script(const fs::path& p, const std::string& body) {
  spit(p, "#!/bin/sh\n" + body + "\n");
  fs::permissions(p, fs::perms::owner_all | fs::perms::group_read | fs::perms::others_read);
}

// Lists the entry names directly inside dir. The error_code overload makes a missing folder give
// an empty set instead of throwing, so the leftover checks below also hold when nothing was
// created.
std::set<std::string> names_in(const fs::path& dir) {
  std::set<std::string> out;
  std::error_code ec;
  for (auto& e : fs::directory_iterator(dir, ec)) out.insert(e.path().filename().string());
  return out;
}

// Each test runs with a temporary home, a PATH holding only the empty tools folder, and JAVA_HOME
// unset, so no Java installed on the machine can be found. tools must be declared before path,
// because path's initializer reads tools.path().
struct JavaTest : ::testing::Test {
  quor::testkit::TempHome home;
  quor::testkit::TempDir tools;  // an empty program search path unless a test adds to it
  VersionService svc;
  RecordingSink sink;
  EnvVar path{"PATH", tools.path().string()};
  EnvVar java_home{"JAVA_HOME", std::nullopt};
  // Runs before every test body, after all members, including the environment overrides, have been
  // constructed.
  void SetUp() override {
    svc.use_in_process();
    base::ensure_dirs();
  }
};

// Real java prints its version banner to standard error, so these fakes do the same.
const char* kJava17 = "echo 'openjdk version \"17.0.9\" 2023-10-17' >&2";
const char* kJava21 = "echo 'openjdk version \"21.0.2\" 2024-01-16' >&2";

}  // namespace

// Both a folder that does not exist and an empty folder give nullopt rather than an error.
TEST(FindJavaInDir, DepthFirstAndOnlyFiles) {
  quor::testkit::TempDir d;
  EXPECT_EQ(launch::find_java_in_dir(d.path() / "missing"), std::nullopt);
  EXPECT_EQ(launch::find_java_in_dir(d.path()), std::nullopt);
  // A folder named like the executable is searched, not returned.
  fs::create_directories(d.path() / "jdk-17" / "java" / "inner");
  EXPECT_EQ(launch::find_java_in_dir(d.path()), std::nullopt);
  spit(d.path() / "jdk-17" / "java" / "inner" / "java", "x");
  // The only regular file named java sits three folders down, and the search still reaches it.
  EXPECT_EQ(launch::find_java_in_dir(d.path()), d.path() / "jdk-17" / "java" / "inner" / "java");
  // A link back up does not send the search round in circles.
  quor::testkit::TempDir loop;
  fs::create_directories(loop.path() / "a");
  // loop/a/up points back to loop itself. With no java file anywhere, the search must end and
  // return nullopt instead of descending forever.
  fs::create_directory_symlink(loop.path(), loop.path() / "a" / "up");
  EXPECT_EQ(launch::find_java_in_dir(loop.path()), std::nullopt);
}

// Bare names such as "j8" resolve through PATH, which here is only the tools folder.
TEST_F(JavaTest, ProbeReadsTheVersionFromStandardError) {
  script(tools.path() / "j21", kJava21);
  script(tools.path() / "j8", "echo 'java version \"1.8.0_392\"' >&2; exit 3");
  script(tools.path() / "quiet", "echo 'openjdk 21.0.2' >&2");
  script(tools.path() / "stdout-only", "echo 'openjdk version \"21\"'");
  struct Case {
    std::string java;
    bool usable;
    uint32_t major;
  };
  // j8 exits with 3 yet is usable with major 8, so the exit status is ignored and the old "1.8"
  // scheme maps to 8. quiet lacks the quoted version form, and stdout-only shows that standard
  // output is not read. A missing path and an empty name both give unusable with major 0.
  const Case cases[] = {
      {(tools.path() / "j21").string(), true, 21},  {"j8", true, 8}, {"quiet", false, 0}, {"stdout-only", false, 0},
      {(tools.path() / "nope").string(), false, 0}, {"", false, 0},
  };
  for (const auto& c : cases) {
    auto v = launch::probe_java_version(c.java);
    EXPECT_EQ(v.usable, c.usable) << c.java;
    EXPECT_EQ(v.major, c.major) << c.java;
  }
}

TEST_F(JavaTest, LookupOrder) {
  quor::app::AppConfig cfg;
  // The setting wins when something is there, even if it is no Java at all.
  spit(tools.path() / "not-java.txt", "hello");
  // The setting names an existing plain text file, and it is returned as is, without any probe.
  cfg.java_path = (tools.path() / "not-java.txt").string();
  EXPECT_EQ(launch::find_or_install_java(21, cfg, sink), cfg.java_path);

  // A setting naming nothing falls through to an installed runtime, which is not probed.
  cfg.java_path = (tools.path() / "missing").string();
  // An installed runtime sits at runtime_dir/<any folder>/bin/java. This one exits with 1, so
  // being returned proves it was not probed.
  auto rt = launch::runtime_dir(21) / "jdk-21.0.2-jre" / "bin" / "java";
  script(rt, "exit 1");
  EXPECT_EQ(launch::find_or_install_java(21, cfg, sink), rt.string());
  // Removed so the next lookups fall through to system Java.
  fs::remove_all(launch::runtime_dir(21));

  // System Java: JAVA_HOME first, then the bare name found through PATH; new enough only.
  quor::testkit::TempDir jh;
  script(jh.path() / "bin" / "java", kJava21);
  {
    // The override is scoped to this block, so JAVA_HOME is unset again for the PATH case below.
    EnvVar h("JAVA_HOME", jh.path().string());
    EXPECT_EQ(launch::find_or_install_java(21, cfg, sink), (jh.path() / "bin" / "java").string());
  }
  script(tools.path() / "java", kJava17);
  // Java 17 meets a request for 17, and the result is the bare name "java", not its resolved path.
  EXPECT_EQ(launch::find_or_install_java(17, cfg, sink), "java");
  EXPECT_TRUE(sink.all().empty()) << "no install, no event";
}

TEST_F(JavaTest, VersionCheckIsRememberedUntilTheExecutableChanges) {
  const fs::path runs = tools.path() / "runs";
  auto java_that_counts = [&](const fs::path& p, const char* version) {
    // Each run appends one line to the runs file, so counting lines counts probes.
    script(p, "echo run >> '" + runs.string() + "'; echo 'openjdk version \"" + version + "\"' >&2");
  };
  auto probes = [&] {
    // No runs file yet means zero probes.
    std::string text = fs::exists(runs) ? quor::testkit::slurp(runs) : "";
    return static_cast<long>(std::count(text.begin(), text.end(), '\n'));
  };
  quor::testkit::TempDir jdks;
  java_that_counts(jdks.path() / "17" / "java", "17.0.9");
  java_that_counts(jdks.path() / "21" / "java", "21.0.2");
  fs::create_symlink(jdks.path() / "17" / "java", tools.path() / "java");  // as a system's alternatives link

  struct Step {
    const char* what;
    std::function<void()> change;
    uint32_t major;
    long probes;
  };
  // Expected probe totals are 1, 1, 2, 3, 4, 4. A new link target, a size change ("21.0.20" is one
  // byte longer than "21.0.2") and a later write time each force a new probe. Returning to the 17
  // target reuses its earlier entry, so results for several executables are kept side by side.
  const Step steps[] = {
      {"first use probes", nullptr, 17, 1},
      {"unchanged: remembered", nullptr, 17, 1},
      {"the link now leads elsewhere",
       [&] {
         fs::remove(tools.path() / "java");
         fs::create_symlink(jdks.path() / "21" / "java", tools.path() / "java");
       },
       21, 2},
      {"replaced in place, other size", [&] { java_that_counts(jdks.path() / "21" / "java", "21.0.20"); }, 21, 3},
      {"same bytes, newer time",
       [&] {
         auto p = jdks.path() / "21" / "java";
         fs::last_write_time(p, fs::last_write_time(p) + std::chrono::seconds(5));
       },
       21, 4},
      {"back to the first: its entry still stands",
       [&] {
         fs::remove(tools.path() / "java");
         fs::create_symlink(jdks.path() / "17" / "java", tools.path() / "java");
       },
       17, 4},
  };
  // Each step applies its change first, then checks through the same bare name "java".
  for (const auto& st : steps) {
    if (st.change) st.change();
    auto v = launch::checked_java_version("java");
    EXPECT_TRUE(v.usable) << st.what;
    EXPECT_EQ(v.major, st.major) << st.what;
    EXPECT_EQ(probes(), st.probes) << st.what;
  }
  // The launch's lookup goes through it: no JVM is started for a known system Java.
  EXPECT_EQ(launch::find_or_install_java(17, quor::app::AppConfig{}, sink), "java");
  EXPECT_EQ(probes(), 4);
  EXPECT_TRUE(fs::exists(base::meta_cache_dir() / "java-checks.json"));

  // A Java that cannot start is not remembered as unusable.
  script(jdks.path() / "broken", "exit 0");
  fs::permissions(jdks.path() / "broken", fs::perms::owner_read);
  EXPECT_FALSE(launch::checked_java_version((jdks.path() / "broken").string()).usable);
  fs::permissions(jdks.path() / "broken", fs::perms::owner_all);
  java_that_counts(jdks.path() / "broken", "21");
  EXPECT_EQ(launch::checked_java_version((jdks.path() / "broken").string()).major, 21u);
}

TEST_F(JavaTest, TooOldSystemJavaInstallsARuntime) {
  quor::testkit::TempDir jh;
  // JAVA_HOME offers only 17 while 21 is needed, which forces a download.
  script(jh.path() / "bin" / "java", kJava17);
  EnvVar h("JAVA_HOME", jh.path().string());
  auto archive = runtime_archive(kJava21);
  serve_runtime(svc.srv, 21, archive, quor::util::sha256_hex(archive));

  auto java = launch::find_or_install_java(21, quor::app::AppConfig{}, sink);
  auto root = launch::runtime_dir(21);
  EXPECT_EQ(java, (root / "jdk-test-jre" / "bin" / "java").string());
  // The three progress events come in this order: no Java found, downloading, unpacking.
  EXPECT_EQ(sink.progress(),
            (std::vector<std::string>{"java 0/1 Kein Java 21 gefunden – wird installiert …",
                                      "java 0/1 Java 21 wird heruntergeladen …", "java 0/1 Java 21 wird entpackt …"}));
  auto v = launch::probe_java_version(java);
  EXPECT_TRUE(v.usable) << "the executable bit survived the unpacking";
  EXPECT_EQ(v.major, 21u);
  // Nothing escaped, no link was made, no download or staging folder was left.
  EXPECT_FALSE(fs::exists(root.parent_path() / "escape.txt"));
  EXPECT_FALSE(fs::exists(root / ".." / ".." / "escape2.txt"));
  EXPECT_FALSE(fs::exists("/tmp/quor-launch-abs-escape.txt"));
  EXPECT_FALSE(fs::exists(fs::symlink_status(root / "jdk-test-jre" / "lib-link")));
  // The runtime parent holds only jre-21, so no archive or staging folder survives a successful
  // install.
  EXPECT_EQ(names_in(root.parent_path()), (std::set<std::string>{"jre-21"}));

  // The next lookup finds the installed runtime without any request.
  svc.srv.clear_log();
  RecordingSink again;
  EXPECT_EQ(launch::find_or_install_java(21, quor::app::AppConfig{}, again), java);
  EXPECT_EQ(svc.srv.request_count(), 0u);
}

TEST_F(JavaTest, RuntimeDownloadCutOffOnceIsTriedAgain) {
  quor::base::TestClock clock;
  auto archive = runtime_archive(kJava21);
  serve_runtime(svc.srv, 21, archive, quor::util::sha256_hex(archive));
  auto t = launch::adoptium_target();
  const std::string bin = std::string("/v3/binary/latest/21/ga/") + t.os + "/" + t.arch + "/jre/hotspot/normal/eclipse";
  FakeResponse cut = FakeResponse::bytes(archive);
  // The first response stops after half of the archive bytes.
  cut.truncate_after = archive.size() / 2;
  // Scripted responses are served in order: the cut one first, then the full archive.
  svc.srv.script(bin, {cut, FakeResponse::bytes(archive)});

  auto java = launch::find_or_install_java(21, quor::app::AppConfig{}, sink);
  EXPECT_EQ(launch::probe_java_version(java).major, 21u);
  // Exactly two requests show that one cut-off download is retried once and not more.
  EXPECT_EQ(svc.srv.requests_to(bin).size(), 2u);
  EXPECT_EQ(names_in(launch::runtime_dir(21).parent_path()), (std::set<std::string>{"jre-21"}));
}

TEST_F(JavaTest, InstallFailuresLeaveTheOldRuntimeAlone) {
  auto root = launch::runtime_dir(17);
  // The runtime folder holds no java, so a lookup would not use it, yet every failed install below
  // must leave it exactly as it is.
  spit(root / "old-marker", "kept");  // a runtime folder without java: it gets replaced only by a good install
  auto good = runtime_archive(kJava17);
  const std::string m = "/v3/binary/latest/17/ga/";
  struct Case {
    const char* what;
    std::string archive;
    std::string checksum;
    std::function<void()> tweak;
    std::string error;
  };
  auto bin_path = [&] {
    auto t = quor::launch::adoptium_target();
    return m + t.os + "/" + t.arch + "/jre/hotspot/normal/eclipse";
  };
  auto no_java = quor::testkit::make_tar_gz({quor::testkit::FixEntry::file("jre/README", "no java here")});
  const Case cases[] = {
      {"checksum differs", good, std::string(64, 'a'), nullptr,
       "Hash-Verifikation fehlgeschlagen fuer " + root.string() + " (erwartet " + std::string(64, 'a') + ", erhalten " +
           quor::util::sha256_hex(good) + ")"},
      {"binary missing", good, quor::util::sha256_hex(good),
       [&] { svc.srv.route(bin_path(), FakeResponse::with_status(404)); },
       "HTTP-Fehler: HTTP status client error (404 Not Found) for url (" + svc.srv.url(bin_path()) + ")"},
      {"no checksum published", good, "", [&] { svc.srv.route("/v3/assets/latest/17/hotspot", FakeResponse::json("[]")); },
       "Nicht gefunden: SHA-256-Prüfsumme für Java 17"},
      {"no java inside", no_java, quor::util::sha256_hex(no_java), nullptr,
       "Java nicht gefunden. Bitte in den Einstellungen einen Java-Pfad setzen."},
      {"not an archive", "plain bytes", quor::util::sha256_hex("plain bytes"), nullptr, "ZIP-Fehler: "},
  };
  for (const auto& c : cases) {
    // Each case serves the archive and checksum afresh. The optional tweak then overrides a single
    // route, such as a 404 for the binary or an empty asset list that leaves no checksum to check
    // against.
    serve_runtime(svc.srv, 17, c.archive, c.checksum);
    if (c.tweak) c.tweak();
    std::string err;
    try {
      launch::install_runtime(17, sink);
    } catch (const AppError& e) {
      err = e.what();
    }
    // rfind with position 0 is a prefix test, so the archive case only needs to start with
    // "ZIP-Fehler: ". If nothing is thrown, err stays empty and the check fails.
    EXPECT_EQ(err.rfind(c.error, 0), 0u) << c.what << ": " << err;
    EXPECT_EQ(names_in(root), (std::set<std::string>{"old-marker"})) << c.what;
    // Only jre-17 may remain beside the runtime, so no download or staging folder is left after
    // any of these failures.
    EXPECT_EQ(names_in(root.parent_path()), (std::set<std::string>{"jre-17"})) << c.what << ": no leftovers";
  }
}
