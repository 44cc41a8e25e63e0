#include "window/play_visibility.h"

#include <mutex>

namespace quor::window {

PlayVisibility::PlayVisibility(std::shared_ptr<app::RunningInstances> running, Post post)
    : running_(std::move(running)), post_(std::move(post)) {}

void PlayVisibility::attach(std::weak_ptr<platform::Window> window) { window_ = std::move(window); }

app::GameObserver PlayVisibility::observer() {
  std::weak_ptr<PlayVisibility> self = weak_from_this();
  return app::GameObserver{
      "hide the launcher while playing",
      [self](const app::Profile&, const app::AppConfig& cfg) {
        if (auto s = self.lock()) s->game_started(cfg);
      },
      [self] {
        if (auto s = self.lock()) s->last_game_ended();
      },
  };
}

bool PlayVisibility::games_running() {
  std::lock_guard lk(running_->mu);
  return !running_->games.empty();
}

// The setting is read from the launch's own copy, so a change saved while a game runs applies
// from the next start on.
void PlayVisibility::game_started(const app::AppConfig& cfg) {
  if (!cfg.close_on_launch) return;
  post_([self = shared_from_this()] {
    // A game that already ended before this ran needs no hiding: its end was reported after.
    if (self->hidden_ || !self->games_running()) return;
    auto w = self->window_.lock();
    if (!w) return;
    self->hidden_ = true;
    w->hide();
  });
}

// The end of the last game is told on its own thread: a game started meanwhile is in the
// running table by the time this runs on the window thread, and keeps the window hidden.
void PlayVisibility::last_game_ended() {
  post_([self = shared_from_this()] {
    if (!self->hidden_ || self->games_running()) return;
    self->hidden_ = false;
    if (auto w = self->window_.lock()) w->show();
  });
}

}  // namespace quor::window
