// The studio's Gradle commands as the page calls them.
#include "app/bridge.h"
#include "kilnrun/dev_client.h"
#include "kilnrun/gradle.h"

namespace quor::kilnrun {

void register_commands(app::Registry& r) {
  r.add("launch_minecraft", app::Mode::Async,
        {app::arg::text("projectPath"), app::arg::text("gradleCommand"), app::arg::text("projectData"),
         app::arg::opt_u32("ramGb")},
        [](app::Args& a, app::Ctx& c) -> Json {
          std::string path = a.text("projectPath");
          a.text("gradleCommand");  // required by the page's call; the run always uses the project's wrapper
          std::string data = a.take_text("projectData");
          auto ram = a.opt_u32("ramGb");
          return launch_minecraft(path, data, ram, c.events);
        });
  r.add("stop_minecraft", app::Mode::Async, {}, [](app::Args&, app::Ctx&) -> Json { return stop_minecraft(); });
  r.add("execute_gradle_command", app::Mode::Async,
        {app::arg::text("projectPath"), app::arg::text("command"), app::arg::texts("args")},
        [](app::Args& a, app::Ctx&) -> Json {
          std::string path = a.text("projectPath");
          std::string cmd = a.text("command");
          auto args = a.texts("args");
          return execute_gradle_command(path, cmd, args);
        });
  r.add("export_project_as_jar", app::Mode::Async,
        {app::arg::text("projectPath"), app::arg::text("outputPath"), app::arg::opt_text("projectData")},
        app::answers<JarExportResult>([](app::Args& a, app::Ctx&) {
          std::string path = a.text("projectPath");
          std::string out = a.text("outputPath");
          auto data = a.take_opt_text("projectData");
          return export_project_as_jar(path, out, data);
        }));
  r.add("download_gradle_wrapper", app::Mode::Async, {app::arg::text("projectPath")},
        [](app::Args& a, app::Ctx&) -> Json { return download_gradle_wrapper(a.text("projectPath")); });
  // A development client does not outlive the launcher (its events are no longer wanted). A
  // run still being prepared is let finish first, so its client is ended too.
  r.add_shutdown_hook({"development client", [] {
                         auto turn = dev_client_turn();
                         end_dev_client(std::chrono::milliseconds(0));
                       }});
  // Nor does a Gradle task or build the page started: it would go on writing the project.
  r.add_shutdown_hook({"Gradle runs", end_gradle_runs});
}

}  // namespace quor::kilnrun
