// Commands of the self-updater.
#include <cstdio>
#include <cstdlib>

#include "app/bridge.h"
#include "base/failure.h"
#include "platform/update_swap.h"
#include "updater/updater.h"

namespace quor::updater {

void register_commands(app::Registry& r) {
  r.add("check_update", app::Mode::Async, [](app::NoArgs, app::Ctx&) -> UpdateCheck { return check_update(); });

  // Answers null once the new version is in place, while the launcher is already ending.
  r.add("install_update", app::Mode::Async, [](app::NoArgs, app::Ctx& ctx) {
    auto window = ctx.window;
    InstallHooks hooks;
    hooks.executable_path = [] { return platform::current_executable(); };
    hooks.exit_app = [window] {
      // Closing the main window ends the event loop and the process; without a window
      // (or when the request cannot be made) the process ends at once.
      if (window) {
        bool closed = false;
        ignore_failure("without a window to close the process ends at once", [&] {
          window->close();
          closed = true;
        });
        if (closed) return;
      }
      std::fflush(nullptr);
      std::_Exit(0);
    };
    install_update(hooks);
  });
}

}  // namespace quor::updater
