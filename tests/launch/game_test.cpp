// The game process: creation errors, the output readers, the exit watcher with play time,
// the running-games table and killing a game with its children.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>

#include <chrono>
#include <limits>
#include <thread>

#include "../kit/process.h"
#include "../kit/temp_home.h"
#include "app/profiles.h"
#include "base/error.h"
#include "base/paths.h"
#include "fixture.h"
#include "launch/game.h"

using namespace launchtest;
using quor::AppError;
namespace launch = quor::launch;
namespace app = quor::app;
namespace base = quor::base;

namespace {

std::vector<std::string> lines_of(const RecordingSink& s, const std::string& stream) {
  std::vector<std::string> out;
  for (auto& p : s.named("minecraft://log"))
    if (p["stream"] == stream) out.push_back(p["line"]);
  return out;
}

// Waits until the sink holds an exit event (the watcher runs on its own thread).
std::optional<Json> wait_exit(const RecordingSink& s, uint32_t pid, std::chrono::seconds limit = std::chrono::seconds(20)) {
  auto end = std::chrono::steady_clock::now() + limit;
  while (std::chrono::steady_clock::now() < end) {
    for (auto& p : s.named("minecraft://exit"))
      if (p["pid"] == pid) return p;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return std::nullopt;
}

app::Profile profile(const std::string& id, uint64_t seconds = 0) {
  app::Profile p;
  p.id = id;
  p.name = id;
  p.play_seconds = seconds;
  return p;
}

std::shared_ptr<quor::platform::ChildProcess> start_sh(const std::string& script, const fs::path& cwd) {
  return launch::spawn_game("/bin/sh", {"-c", script}, cwd);
}

}  // namespace

TEST(GameProcess, CreationErrors) {
  quor::testkit::TempDir d;
  EXPECT_EQ(error_of([&] { launch::spawn_game((d.path() / "no-java").string(), {}, d.path()); }),
            "Java nicht gefunden. Bitte in den Einstellungen einen Java-Pfad setzen.");
  EXPECT_EQ(error_of([&] { launch::spawn_game("no-such-java-anywhere", {}, d.path()); }),
            "Java nicht gefunden. Bitte in den Einstellungen einen Java-Pfad setzen.");
  quor::testkit::spit(d.path() / "plain.txt", "not a program");
  EXPECT_EQ(error_of([&] { launch::spawn_game((d.path() / "plain.txt").string(), {}, d.path()); }),
            "IO-Fehler: Permission denied (os error 13)");
}

struct WatchTest : ::testing::Test {
  quor::testkit::TempHome home;
  std::shared_ptr<RecordingSink> sink = std::make_shared<RecordingSink>();
  std::shared_ptr<app::RunningInstances> running = std::make_shared<app::RunningInstances>();
  fs::path cwd;
  void SetUp() override {
    base::ensure_dirs();
    cwd = base::instances_dir() / "p1";
    fs::create_directories(cwd);
    app::save_profiles({profile("p0", 5), profile("p1", 100)});
  }
  uint64_t seconds_of(const std::string& id) {
    for (auto& p : app::load_profiles())
      if (p.id == id) return p.play_seconds;
    return 0;
  }
};

TEST_F(WatchTest, OutputExitAndPlayTime) {
  auto child = start_sh("pwd; echo to-err >&2; printf 'crlf\\r\\n'; sleep 1.2; exit 7", cwd);
  const uint32_t pid = child->pid();
  launch::register_game(*running, "p1", pid);
  launch::watch_game(child, sink, running, "p1");
  auto exit = wait_exit(*sink, pid);
  ASSERT_TRUE(exit);
  EXPECT_EQ(lines_of(*sink, "stdout"), (std::vector<std::string>{cwd.string(), "crlf"}));
  EXPECT_EQ(lines_of(*sink, "stderr"), (std::vector<std::string>{"to-err"}));
  EXPECT_EQ(sink->all().back().first, "minecraft://exit") << "the game's last lines come before its exit";
  EXPECT_TRUE(running->games.empty());
  EXPECT_EQ(seconds_of("p1"), 101u);
  // The event tells the page the same run time the profile was given.
  EXPECT_EQ(exit->dump(), Json({{"code", 7}, {"pid", pid}, {"seconds", 1}, {"stopped", false}}).dump());
  EXPECT_EQ(seconds_of("p0"), 5u);
}

// The page shows each line as the game meant it: line ends of any style gone (a carriage
// return alone ends a line, as a console shows it), broken UTF-8 replaced instead of losing
// the line, a last line without an end still shown.
TEST_F(WatchTest, LinesAsTheGameMeantThem) {
  quor::testkit::spit(cwd / "out.bin", "first\r\nsecond\n\r\n\na\r\r\nb\rc\n\xff ok\ncaf\xc3\ngr\xc3\xbc\xc3\x9f\nno end");
  auto child = start_sh("cat out.bin", cwd);
  const uint32_t pid = child->pid();
  launch::watch_game(child, sink, running, "p1");
  ASSERT_TRUE(wait_exit(*sink, pid));
  EXPECT_EQ(lines_of(*sink, "stdout"), (std::vector<std::string>{"first", "second", "", "", "a", "b", "c", "\xEF\xBF\xBD ok",
                                                                 "caf\xEF\xBF\xBD", "gr\xc3\xbc\xc3\x9f", "no end"}));
  for (auto& p : sink->named("minecraft://log"))
    EXPECT_EQ(p.dump(), Json({{"line", p["line"]}, {"pid", pid}, {"stream", "stdout"}}).dump());
}

// Whatever the game prints, the core holds one bounded line: a 256 MiB line without a line end
// arrives cut with the marker (and costs no memory of its size), the lines after it arrive
// whole, and progress redrawn with carriage returns arrives as the lines a console shows.
TEST_F(WatchTest, AHugeLineIsCutAndTheStreamFlowsOn) {
  rusage before{};
  ::getrusage(RUSAGE_SELF, &before);
  auto child = start_sh(
      "head -c 268435456 /dev/zero | tr '\\0' x; printf '\\nafter\\n'; "
      "i=0; while [ $i -lt 2000 ]; do printf '%d%%\\r' $i; i=$((i+1)); done; printf 'done\\n'",
      cwd);
  const uint32_t pid = child->pid();
  launch::watch_game(child, sink, running, "p1");
  ASSERT_TRUE(wait_exit(*sink, pid, std::chrono::seconds(300)));
  rusage after{};
  ::getrusage(RUSAGE_SELF, &after);

  const auto lines = lines_of(*sink, "stdout");
  ASSERT_EQ(lines.size(), 2003u);
  EXPECT_EQ(lines[0], std::string(launch::kMaxGameLineBytes, 'x') + launch::kGameLineCutMarker);
  EXPECT_EQ(lines[1], "after");
  EXPECT_EQ(lines[2], "0%");
  EXPECT_EQ(lines[2001], "1999%");
  EXPECT_EQ(lines[2002], "done");
  // The peak resident memory (KiB) grew by far less than the line: it was never held whole.
  // Half the line, not less: under AddressSanitizer every freed read buffer waits in its
  // quarantine (up to 256 MiB), which on a busy machine alone came to 73 MiB.
  EXPECT_LT(after.ru_maxrss - before.ru_maxrss, 128 * 1024);
}

TEST_F(WatchTest, ALaterLaunchOfTheProfileKeepsItsEntry) {
  auto first = start_sh("sleep 0.2", cwd);
  auto second = start_sh("sleep 30", cwd);
  launch::register_game(*running, "p1", first->pid());
  launch::watch_game(first, sink, running, "p1");
  launch::register_game(*running, "p1", second->pid());
  launch::watch_game(second, sink, running, "p1");
  ASSERT_TRUE(wait_exit(*sink, first->pid()));
  {
    std::lock_guard lk(running->mu);
    ASSERT_EQ(running->games.size(), 1u);
    EXPECT_EQ(running->games["p1"], second->pid());
  }
  quor::platform::kill_process_tree(second->pid());
  auto exit = wait_exit(*sink, second->pid());
  ASSERT_TRUE(exit);
  EXPECT_TRUE((*exit)["code"].is_null()) << "a killed game has no exit code";
  EXPECT_EQ((*exit)["stopped"], false) << "only a stop through the launcher counts as stopped";
  EXPECT_TRUE(running->games.empty());
}

TEST_F(WatchTest, KillInstanceEndsTheWholeTree) {
  app::AppState st;
  st.running = running;
  EXPECT_EQ(error_of([&] { launch::kill_instance(st, "p1"); }), "Nicht gefunden: Keine laufende Instanz");

  // The game starts a helper of its own; both must end.
  auto child = start_sh("sleep 60 & echo $!; wait", cwd);
  const uint32_t pid = child->pid();
  launch::register_game(*running, "p1", pid);
  launch::watch_game(child, sink, running, "p1");
  pid_t helper = 0;
  for (int i = 0; i < 200 && !helper; ++i) {
    auto out = lines_of(*sink, "stdout");
    if (!out.empty()) helper = std::stoi(out[0]);
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  ASSERT_GT(helper, 0);
  EXPECT_TRUE(launch::is_running(st, "p1"));
  EXPECT_EQ(launch::list_running(st), (std::vector<std::string>{"p1"}));

  launch::kill_instance(st, "p1");
  EXPECT_FALSE(launch::is_running(st, "p1"));
  EXPECT_TRUE(launch::list_running(st).empty());
  auto exit = wait_exit(*sink, pid);
  ASSERT_TRUE(exit);
  EXPECT_EQ((*exit)["stopped"], true) << "the page learns that the player stopped the game";
  {
    std::lock_guard lk(running->mu);
    EXPECT_TRUE(running->stopped.empty()) << "the mark goes with the reported exit";
  }
  for (int i = 0; i < 2000 && quor::testkit::process_running(helper); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  EXPECT_FALSE(quor::testkit::process_running(helper)) << "the helper the game started ended with it";
}

// Once the watcher has collected the game, its id may be handed to a stranger: a stop then
// sends nothing to it. The witness is a helper still in the game's process group (it holds the
// output open, so the exit is not yet reported and the game still counts as running); a kill
// by the bare id would have ended it with the group.
TEST_F(WatchTest, AStopAfterTheGameWasCollectedSendsNothingToItsId) {
  app::AppState st;
  st.running = running;
  auto child = start_sh("sleep 30 & echo $!; exit 0", cwd);
  const uint32_t pid = child->pid();
  launch::register_game(*running, "p1", pid);
  launch::watch_game(child, sink, running, "p1");
  pid_t helper = 0;
  for (int i = 0; i < 500 && (!helper || fs::exists("/proc/" + std::to_string(pid))); ++i) {
    auto out = lines_of(*sink, "stdout");
    if (!out.empty()) helper = std::stoi(out[0]);
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  ASSERT_GT(helper, 0) << "waited for the helper's id on the game's output";
  ASSERT_FALSE(fs::exists("/proc/" + std::to_string(pid))) << "waited for the game to be collected";
  ASSERT_TRUE(launch::is_running(st, "p1")) << "the exit waits for the output the helper holds";

  launch::kill_instance(st, "p1");
  // A signal lands a moment after it is sent: watch the helper for a while.
  bool alive = true;
  for (int i = 0; i < 50 && alive; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    alive = quor::testkit::process_running(helper);
  }
  EXPECT_TRUE(alive) << "the stop reached the collected game's id";
  EXPECT_FALSE(launch::is_running(st, "p1"));
  ::kill(helper, SIGKILL);
  ASSERT_TRUE(wait_exit(*sink, pid));
  std::lock_guard lk(running->mu);
  EXPECT_TRUE(running->watchers.empty()) << "the watcher leaves once it has collected the game";
}

TEST_F(WatchTest, PlayTimeSaturatesAndTouchesNoOtherFile) {
  const uint64_t max = std::numeric_limits<uint64_t>::max();
  app::save_profiles({profile("big", max - 5)});
  launch::add_play_time("big", 10);
  EXPECT_EQ(seconds_of("big"), max);

  fs::remove(app::profiles_path());
  launch::add_play_time("gone", 10);
  EXPECT_FALSE(fs::exists(app::profiles_path())) << "no profile, nothing written";
}

TEST(CapturedRun, OutputCodeAndTimeLimit) {
  struct Case {
    const char* what;
    std::string script;
    std::chrono::milliseconds limit;
    std::optional<int32_t> code;
    std::string out, err;
    bool timed_out;
  };
  using std::chrono::milliseconds;
  const Case cases[] = {
      {"both streams and the code", "echo to-out; echo to-err >&2; exit 3", milliseconds(10000), 3, "to-out\n", "to-err\n",
       false},
      {"a tool that hangs is ended at the limit", "echo started >&2; exec sleep 30", milliseconds(300), std::nullopt, "",
       "started\n", true},
  };
  for (const auto& c : cases) {
    // A limit that did not hold would show as a run that was not timed out.
    auto run = quor::platform::run_captured("/bin/sh", {"-c", c.script}, c.limit);
    EXPECT_EQ(run.code, c.code) << c.what;
    EXPECT_EQ(run.out, c.out) << c.what;
    EXPECT_EQ(run.err, c.err) << c.what;
    EXPECT_EQ(run.timed_out, c.timed_out) << c.what;
  }
}
