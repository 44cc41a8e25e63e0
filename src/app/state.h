#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>

#include "app/account.h"
#include "platform/watched_child.h"

namespace quor::app {

// Games started by this process that have not ended: profile id -> process id. A profile
// runs at most once: `starting` holds the profiles whose launch is under way. `stopped` holds
// the process ids the player stopped through the launcher until their exit is reported, so
// the exit says so instead of showing a killed process's missing exit code. `watchers` holds
// each game's watcher until the game's exit is reported: a stop goes through it, because once
// the watcher has collected the game its process id may name a stranger.
struct RunningInstances {
  std::mutex mu;
  std::map<std::string, uint32_t> games;
  std::map<std::string, std::shared_ptr<platform::WatchedChild>> watchers;
  std::set<std::string> starting;
  std::set<uint32_t> stopped;
};

// The one shared application state. Each field has its own lock; no path holds both.
struct AppState {
  std::shared_ptr<RunningInstances> running = std::make_shared<RunningInstances>();
  std::mutex account_mu;
  std::optional<Account> active_account;

  std::optional<Account> get_active_account() {
    std::lock_guard lk(account_mu);
    return active_account;
  }
  void set_active_account(std::optional<Account> a) {
    std::lock_guard lk(account_mu);
    active_account = std::move(a);
  }
};

}  // namespace quor::app
