// The studio's system check as the page calls it.
#include "app/bridge.h"
#include "base/runtime.h"
#include "kilncheck/check.h"

namespace quor::kilncheck {

void register_commands(app::Registry& r) {
  r.add("check_system_requirements", app::Mode::Async,
        [](app::NoArgs, app::Ctx&) -> SystemRequirements { return base::run_blocking([] { return run_system_checks(); }); });
}

}  // namespace quor::kilncheck
