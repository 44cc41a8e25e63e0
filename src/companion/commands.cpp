#include "app/bridge.h"
#include "companion/companion.h"

namespace quor::companion {

// No commands of its own: the companion joins every launch it applies to by placing its jar.
void register_commands(app::Registry& r) {
  r.launch_hooks().add_instance_preparer(
      {"companion mod", applies_to, [](const app::Profile&, const std::filesystem::path& instance) { place(instance); }});
}

}  // namespace quor::companion
