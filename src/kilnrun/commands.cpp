// The studio's Gradle commands as the page calls them.
#include "app/args.h"
#include "app/bridge.h"
#include "kilnrun/dev_client.h"
#include "kilnrun/gradle.h"

namespace quor::kilnrun {

namespace {
struct RunArgs {
  std::string project_path;
  std::string gradle_command;  // sent by the page; the run always uses the project's wrapper
  std::string project_data;
  std::optional<uint32_t> ram_gb;
  static constexpr auto fields() {
    return std::make_tuple(field("projectPath", &RunArgs::project_path), field("gradleCommand", &RunArgs::gradle_command),
                           field("projectData", &RunArgs::project_data), field("ramGb", &RunArgs::ram_gb));
  }
};

struct GradleArgs {
  std::string project_path;
  std::string command;
  std::vector<std::string> args;
  static constexpr auto fields() {
    return std::make_tuple(field("projectPath", &GradleArgs::project_path), field("command", &GradleArgs::command),
                           field("args", &GradleArgs::args));
  }
};

// With the document the build needs no development run before it.
struct JarArgs {
  std::string project_path;
  std::string output_path;
  std::optional<std::string> project_data;
  static constexpr auto fields() {
    return std::make_tuple(field("projectPath", &JarArgs::project_path), field("outputPath", &JarArgs::output_path),
                           field("projectData", &JarArgs::project_data));
  }
};
}  // namespace

void register_commands(app::Registry& r) {
  using app::Ctx;
  using app::Mode;
  r.add("launch_minecraft", Mode::Async, [](const RunArgs& a, Ctx& c) -> std::string {
    return launch_minecraft(a.project_path, a.project_data, a.ram_gb, c.events);
  });
  r.add("stop_minecraft", Mode::Async, [](app::NoArgs, Ctx&) -> std::string { return stop_minecraft(); });
  // The Gradle output as text; a failed task fails the command with its output.
  r.add("execute_gradle_command", Mode::Async,
        [](const GradleArgs& a, Ctx&) -> std::string { return execute_gradle_command(a.project_path, a.command, a.args); });
  r.add("export_project_as_jar", Mode::Async, [](const JarArgs& a, Ctx&) -> JarExportResult {
    return export_project_as_jar(a.project_path, a.output_path, a.project_data);
  });
  r.add("download_gradle_wrapper", Mode::Async,
        [](const app::ProjectPathArgs& a, Ctx&) -> std::string { return download_gradle_wrapper(a.project_path); });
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
