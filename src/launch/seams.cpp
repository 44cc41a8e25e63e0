// Points where later work plugs into the launch; each does the least that keeps a launch
// correct until then.
#include <map>
#include <mutex>

#include "app/error.h"
#include "launch/launch.h"

namespace quor::launch {

// Does nothing with the profile, Java path or events, so the launch goes straight on.
void pre_launch_sync(const app::Profile&, const std::string&, app::EventSink&) {}

namespace {
struct Resolvers {
  std::mutex mu;
  std::map<app::Loader, LoaderResolver> by_loader;
};
Resolvers& resolvers() {
  // A function-local static is built on first use, so registering from another file's static
  // initializers still finds it constructed.
  static Resolvers r;
  return r;
}
}  // namespace

void register_loader_resolver(app::Loader loader, LoaderResolver resolver) {
  std::lock_guard lk(resolvers().mu);
  // A second registration for the same loader replaces the first.
  resolvers().by_loader[loader] = std::move(resolver);
}

VersionJson loader_version_json(const app::Profile& profile, const std::string& java, app::EventSink& events) {
  LoaderResolver resolve;
  {
    std::lock_guard lk(resolvers().mu);
    // The resolver is copied under the lock and called after it is released, so a slow resolver
    // holds no lock.
    if (auto it = resolvers().by_loader.find(profile.loader); it != resolvers().by_loader.end()) resolve = it->second;
  }
  if (!resolve)
    throw AppError::other(std::string("Mod-Loader ") + app::loader_name(profile.loader) + " wird noch nicht unterstützt");
  return resolve(profile, java, events);
}

// Always nullopt: no companion jar is added to a launch.
std::optional<std::string_view> companion_mod_jar() { return std::nullopt; }

}  // namespace quor::launch
