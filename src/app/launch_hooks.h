#pragma once
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/account.h"
#include "app/config.h"
#include "app/profiles.h"
#include "base/events.h"
#include "base/json.h"

// The points where modules plug into a game launch. A module adds its hooks in its
// register_commands (next to its commands); the launch sequence calls what is registered
// and knows nothing of the modules behind them.
namespace quor::app {

// Answers the merged version document of a profile with a mod loader. One per loader kind.
using VersionResolver = std::function<Json(const Profile& profile, base::EventSink& events)>;

// What a loader's resolver must have before it runs. The launch looks for Java beside
// fetching the game; a loader whose installer runs on that Java waits for it instead.
enum class ResolverNeeds { Nothing, Java };

// Runs before the launch starts its work, in registration order (server sync). The launch
// reads the profile again afterwards, so a step may change the stored profile. A failure
// thrown here never ends the launch: its text, after `failure_text`, is shown in the
// launch's progress and console, and the launch goes on.
struct PreLaunchStep {
  std::string name;
  std::function<void(const Profile& profile, base::EventSink& events)> run;
  std::string failure_text;  // German, shown before the failure's own text
};

// Puts something into the instance folder before the game starts (player files, the
// companion mod). `applies` decides per profile; an empty rule applies to every profile.
// Runs in registration order, after the folder exists; failures end the launch unless the
// preparer catches them itself.
struct InstancePreparer {
  std::string name;
  std::function<bool(const Profile& profile)> applies;
  std::function<void(const Profile& profile, const std::filesystem::path& instance)> prepare;
};

// Told when a game of this process started and when the last running game ended
// (presence). Either function may be empty. Both are called off the window thread; a
// failure inside is ignored by the caller.
struct GameObserver {
  std::string name;
  std::function<void(const Profile& profile, const AppConfig& cfg)> game_started;
  std::function<void()> last_game_ended;
};

// How the launch reaches the signed-in player: the active account stored on disk and the
// game token of an online account. The accounts module implements it.
class AccountSource {
 public:
  virtual ~AccountSource() = default;
  // The account active on disk (when the shared state holds none yet).
  virtual std::optional<Account> stored_active_account() = 0;
  // The Minecraft access token for an online account; "0" when none can be had, so the
  // game still starts.
  virtual std::string access_token(const Account& account) = 0;
};

class LaunchHooks {
 public:
  // A second resolver for the same loader replaces the first.
  void set_version_resolver(Loader loader, VersionResolver resolve, ResolverNeeds needs = ResolverNeeds::Nothing);
  void add_pre_launch_step(PreLaunchStep step);
  void add_instance_preparer(InstancePreparer preparer);
  void add_game_observer(GameObserver observer);
  void set_account_source(std::shared_ptr<AccountSource> source);

  // Null when no module resolves this loader.
  const VersionResolver* version_resolver(Loader loader) const;
  // Whether this loader's resolver runs only once the launch's Java is settled.
  bool resolver_needs_java(Loader loader) const;
  const std::vector<PreLaunchStep>& pre_launch_steps() const { return steps_; }
  const std::vector<InstancePreparer>& instance_preparers() const { return preparers_; }
  const std::vector<GameObserver>& game_observers() const { return observers_; }
  // Null when no accounts module is registered.
  AccountSource* account_source() const { return accounts_.get(); }

 private:
  struct Resolver {
    VersionResolver resolve;
    ResolverNeeds needs = ResolverNeeds::Nothing;
  };
  std::map<Loader, Resolver> resolvers_;
  std::vector<PreLaunchStep> steps_;
  std::vector<InstancePreparer> preparers_;
  std::vector<GameObserver> observers_;
  std::shared_ptr<AccountSource> accounts_;
};

}  // namespace quor::app
