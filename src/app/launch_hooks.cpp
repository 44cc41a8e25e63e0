/*
 * Keeps what modules register for a launch. Each loader maps to one resolver, and a later
 * registration overwrites the earlier one. Steps, preparers and observers are appended in
 * registration order.
 */
#include "app/launch_hooks.h"

namespace quor::app {

void LaunchHooks::set_version_resolver(Loader loader, VersionResolver resolve, ResolverNeeds needs) {
  resolvers_[loader] = {std::move(resolve), needs};
}
void LaunchHooks::add_pre_launch_step(PreLaunchStep step) { steps_.push_back(std::move(step)); }
void LaunchHooks::add_instance_preparer(InstancePreparer preparer) { preparers_.push_back(std::move(preparer)); }
void LaunchHooks::add_game_observer(GameObserver observer) { observers_.push_back(std::move(observer)); }
void LaunchHooks::set_account_source(std::shared_ptr<AccountSource> source) { accounts_ = std::move(source); }

const VersionResolver* LaunchHooks::version_resolver(Loader loader) const {
  auto it = resolvers_.find(loader);
  // A resolver stored with an empty function counts as none, so callers get null rather than an
  // uncallable function.
  return it == resolvers_.end() || !it->second.resolve ? nullptr : &it->second.resolve;
}

bool LaunchHooks::resolver_needs_java(Loader loader) const {
  auto it = resolvers_.find(loader);
  // An unregistered loader needs nothing.
  return it != resolvers_.end() && it->second.needs == ResolverNeeds::Java;
}

}  // namespace quor::app
