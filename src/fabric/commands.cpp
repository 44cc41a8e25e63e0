// The loader list the profile editor offers for Fabric and Quilt.
#include "app/bridge.h"
#include "fabric/fabric.h"

namespace quor::fabric {

void register_commands(app::Registry& r) {
  r.add("list_fabric_loaders", app::Mode::Async,
        [](app::Args& a, app::Ctx&) -> Json { return list_fabric_loaders(a.text("mc")); });
}

}  // namespace quor::fabric
