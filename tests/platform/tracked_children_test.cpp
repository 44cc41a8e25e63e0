// What a module keeps of the children it started: each is tracked until it has been collected,
// and ending them all reaches their whole trees, for watched children and captured runs alike.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "kit/process.h"
#include "kit/temp_home.h"
#include "platform/tracked_children.h"

namespace quor::platform {
namespace {

using namespace std::chrono_literals;

std::shared_ptr<ChildProcess> sh(const std::string& script) {
  SpawnOptions o;
  o.program = "/bin/sh";
  o.args = {"-c", script};
  return spawn_process(o);
}

// Waits until the file holds a process id (the script writes its helper's there).
long helper_in(const std::filesystem::path& file) {
  for (int i = 0; i < 1500; ++i) {
    std::error_code ec;
    if (std::filesystem::file_size(file, ec) > 0 && !ec) {
      std::string text = testkit::slurp(file);
      if (text.find('\n') != std::string::npos) return std::stol(text);
    }
    std::this_thread::sleep_for(20ms);
  }
  return 0;
}

TEST(TrackedChildren, AWatchedChildLeavesOnceCollectedAndItsCallbackStillRuns) {
  TrackedChildren tracked;
  std::atomic<bool> collected{false};
  WatchOptions o;
  o.collected = [&](const ChildEnd&) { collected = true; };
  auto child = tracked.watch(sh("exit 4"), std::move(o));
  ASSERT_TRUE(child->wait_ended(60s));
  EXPECT_TRUE(collected);
  EXPECT_TRUE(tracked.pids().empty());
  EXPECT_TRUE(tracked.end_all().empty()) << "nothing is left to end";
}

TEST(TrackedChildren, EndAllEndsEveryTreeAndWaitsForTheirEnds) {
  testkit::TempDir dir;
  TrackedChildren tracked;
  std::atomic<int> ended{0};
  std::vector<uint32_t> started;
  for (const char* name : {"a", "b"}) {
    WatchOptions o;
    o.ended = [&](const ChildEnd&) { ++ended; };
    const auto file = dir.path() / name;
    started.push_back(tracked.watch(sh("sleep 300 & echo $! > '" + file.string() + "'; wait"), std::move(o))->pid());
  }
  const long helper_a = helper_in(dir.path() / "a"), helper_b = helper_in(dir.path() / "b");
  ASSERT_GT(helper_a, 0);
  ASSERT_GT(helper_b, 0);
  EXPECT_EQ(tracked.pids(), started);

  EXPECT_EQ(tracked.end_all(60s), started) << "oldest first";
  EXPECT_EQ(ended.load(), 2) << "both ends are out before end_all returns";
  EXPECT_FALSE(testkit::process_running(helper_a));
  EXPECT_FALSE(testkit::process_running(helper_b));
  EXPECT_TRUE(tracked.pids().empty());
}

TEST(TrackedChildren, ACapturedRunIsTrackedWhileItRunsAndEndAllStopsIt) {
  testkit::TempDir dir;
  TrackedChildren tracked;
  const auto file = dir.path() / "helper";
  CapturedRun run;
  std::thread t([&] {
    CaptureOptions o;
    o.limit = 10min;
    run = tracked.run_captured("/bin/sh", {"-c", "sleep 300 & echo $! > '" + file.string() + "'; wait"}, o);
  });
  const long helper = helper_in(file);
  ASSERT_GT(helper, 0);
  ASSERT_EQ(tracked.pids().size(), 1u);
  tracked.end_all();
  t.join();
  EXPECT_FALSE(run.code) << "ended by the kill, not by itself";
  EXPECT_FALSE(testkit::process_running(helper));
  EXPECT_TRUE(tracked.pids().empty());

  // One that ends by itself leaves as well, and a start that fails leaves nothing behind.
  run = tracked.run_captured("/bin/sh", {"-c", "echo hi"}, CaptureOptions{});
  EXPECT_EQ(run.out, "hi\n");
  SpawnOptions start;  // a prepared start keeps its working folder and environment
  start.program = "/bin/sh";
  start.args = {"-c", "echo \"$QUOR_TRACKED\"; pwd -P"};
  start.cwd = dir.path();
  start.env_add = {{"QUOR_TRACKED", "x"}};
  run = tracked.run_captured(start, CaptureOptions{});
  EXPECT_EQ(run.out, "x\n" + std::filesystem::canonical(dir.path()).string() + "\n");
  EXPECT_THROW(tracked.run_captured((dir.path() / "missing").string(), {}, CaptureOptions{}), SpawnError);
  EXPECT_TRUE(tracked.pids().empty());
}

}  // namespace
}  // namespace quor::platform
