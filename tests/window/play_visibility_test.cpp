// Hiding the window while games run: what the window is asked to do for each order in which
// games start and end, with the window thread's queue run by hand.
#include "window/play_visibility.h"

#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

using namespace quor;

namespace {

// Window double that keeps only the order of hide and show calls; every other operation does
// nothing, and is_maximized always answers false.
class RecordingWindow : public platform::Window {
 public:
  std::vector<std::string> calls;
  std::string label() const override { return "main"; }
  void minimize() override {}
  void close() override {}
  std::optional<bool> is_maximized() override { return false; }
  void maximize() override {}
  void unmaximize() override {}
  void hide() override { calls.push_back("hide"); }
  void show() override { calls.push_back("show"); }
  void set_icons_from_file(const std::filesystem::path&) override {}
  void set_program_icons() override {}
};

// Test rig: a running-games table shared with PlayVisibility, and a queue that stands in for the
// window thread. PlayVisibility's posting function only appends to the queue, so no posted step
// reaches the window until run_window_thread drains it.
struct Rig {
  std::shared_ptr<app::RunningInstances> running = std::make_shared<app::RunningInstances>();
  std::deque<std::function<void()>> queue;
  std::shared_ptr<RecordingWindow> window = std::make_shared<RecordingWindow>();
  std::shared_ptr<window::PlayVisibility> vis = std::make_shared<window::PlayVisibility>(running,
                                                                                         [this](std::function<void()> fn) {
                                                                                           queue.push_back(std::move(fn));
                                                                                         });
  // Taken once from vis; start and end call through it the way the launch and the exit watcher
  // would.
  app::GameObserver observer = vis->observer();

  Rig() { vis->attach(window); }

  // What the launch and the exit watcher do around the observer.
  void start(const std::string& id, bool close_on_launch) {
    // The game is entered in the shared table before the observer hears of it, so work posted by
    // game_started already sees it running.
    running->games[id] = 1;
    app::AppConfig cfg;
    cfg.close_on_launch = close_on_launch;
    observer.game_started(app::Profile{}, cfg);
  }
  void end(const std::string& id) {
    running->games.erase(id);
    // last_game_ended is sent only once the table is empty, so ending "a" while "b" still runs
    // sends nothing.
    if (running->games.empty()) observer.last_game_ended();
  }
  // Drains in first-in order; the loop checks for emptiness again after each step, so steps posted
  // while draining also run.
  void run_window_thread() {
    while (!queue.empty()) {
      auto fn = std::move(queue.front());
      queue.pop_front();
      fn();
    }
  }
};

TEST(PlayVisibility, HidesWhilePlayingAndShowsWhenTheLastGameEnds) {
  struct Case {
    const char* what;
    std::function<void(Rig&)> steps;
    std::vector<std::string> calls;
  } cases[] = {
      {"setting off",
       [](Rig& r) {
         r.start("a", false);
         r.run_window_thread();
         r.end("a");
         r.run_window_thread();
       },
       {}},
      {"one game",
       [](Rig& r) {
         r.start("a", true);
         r.run_window_thread();
         r.end("a");
         r.run_window_thread();
       },
       {"hide", "show"}},
      {"the first of two games ends: still hidden",
       [](Rig& r) {
         r.start("a", true);
         r.start("b", true);
         r.run_window_thread();
         r.end("a");
         r.run_window_thread();
       },
       {"hide"}},
      {"a game starts before the last one's end reached the window",
       [](Rig& r) {
         r.start("a", true);
         r.run_window_thread();
         // The end and the next start are both queued before the window thread runs, so the window
         // stays hidden and no show is recorded.
         r.end("a");
         r.start("b", true);
         r.run_window_thread();
       },
       {"hide"}},
      {"a game that ended before the window hid it",
       [](Rig& r) {
         r.start("a", true);
         // Start and end are both queued before any drain; the window gets neither hide nor show.
         r.end("a");
         r.run_window_thread();
       },
       {}},
      // The end shows the window whatever the setting says by then: it was hidden for the game.
      {"setting switched off while hidden",
       [](Rig& r) {
         r.start("a", true);
         r.run_window_thread();
         r.start("b", false);
         r.end("a");
         r.end("b");
         r.run_window_thread();
       },
       {"hide", "show"}},
  };
  for (auto& c : cases) {
    // A fresh rig for each case, so recorded calls never carry over between cases.
    Rig r;
    c.steps(r);
    EXPECT_EQ(r.window->calls, c.calls) << c.what;
  }
}

TEST(PlayVisibility, NoWindowNoCalls) {
  Rig r;
  // Replaces the recording window with an empty one; the queued steps must then run without
  // throwing and without reaching any window.
  r.vis->attach({});
  r.start("a", true);
  r.end("a");
  EXPECT_NO_THROW(r.run_window_thread());
  EXPECT_TRUE(r.window->calls.empty());
}

}  // namespace
