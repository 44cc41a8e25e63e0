// Points where later work plugs into the launch; each does the least that keeps a launch
// correct until then.
#include "app/error.h"
#include "launch/launch.h"

namespace quor::launch {

void pre_launch_sync(const app::Profile&, const std::string&, app::EventSink&) {}

VersionJson loader_version_json(const app::Profile& profile, app::EventSink&) {
  throw AppError::other(std::string("Mod-Loader ") + app::loader_name(profile.loader) +
                        " wird noch nicht unterstützt");
}

std::optional<std::string_view> companion_mod_jar() { return std::nullopt; }

}  // namespace quor::launch
