#pragma once
#include <functional>
#include <memory>

#include "app/launch_hooks.h"
#include "app/state.h"
#include "platform/window.h"

// "Close launcher after the game starts": the window goes out of sight once a game has
// started and comes back when the last running game has ended. The process stays, so the
// core keeps watching the games, forwarding their output and counting their play time.
//
// The decision sits with the launch's game observers rather than with the page: the core
// knows for certain when a game started and when the last one ended, also for a game whose
// launch answer never reached the page, and a hidden page may be throttled or reloaded; a
// page that had to bring its own window back could leave it hidden for good.
namespace quor::window {

class PlayVisibility : public std::enable_shared_from_this<PlayVisibility> {
 public:
  // Runs a function on the window thread (the window's calls belong there).
  using Post = std::function<void(std::function<void()>)>;

  PlayVisibility(std::shared_ptr<app::RunningInstances> running, Post post);

  // The window to hide and show; set once it exists (window thread).
  void attach(std::weak_ptr<platform::Window> window);

  // The observer the launch tells; both calls come from task threads.
  app::GameObserver observer();

  void game_started(const app::AppConfig& cfg);
  void last_game_ended();

 private:
  bool games_running();

  std::shared_ptr<app::RunningInstances> running_;
  Post post_;
  // Window thread only.
  std::weak_ptr<platform::Window> window_;
  bool hidden_ = false;
};

}  // namespace quor::window
