#pragma once
// The studio's Gradle commands: the development run, stopping it, running a task, exporting
// the built jar and writing a minimal wrapper script. Every path is checked against the
// studio's path rule first.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/events.h"
#include "base/json.h"
#include "base/record.h"

namespace quor::kilnrun {

// Generates the project into `project_path` and starts its development client (tracked by
// dev_client.h). "Gradle gestartet (PID: N)".
std::string launch_minecraft(const std::string& project_path, const std::string& project_data,
                             std::optional<uint32_t> ram_gb, const std::shared_ptr<base::EventSink>& sink);
// "Minecraft gestoppt (PID: N)" or "Kein Minecraft-Prozess aktiv".
std::string stop_minecraft();
std::string execute_gradle_command(const std::string& project_path, const std::string& command,
                                   const std::vector<std::string>& args);
// How a jar export ended: the path is the jar's, none when it failed.
struct JarExportResult {
  bool success = false;
  std::string message;
  std::optional<std::string> path;
};
// With the document the project is generated before the build.
JarExportResult export_project_as_jar(const std::string& project_path, const std::string& output_path);
JarExportResult export_project_as_jar(const std::string& project_path, const std::string& output_path,
                                      const std::optional<std::string>& project_data);
std::string download_gradle_wrapper(const std::string& project_path);
// Ends every running Gradle task and build of the two commands above (their whole process
// trees); each reports its end to its own caller.
void end_gradle_runs();

}  // namespace quor::kilnrun

template <>
struct quor::Record<quor::kilnrun::JarExportResult> {
  using J = quor::kilnrun::JarExportResult;
  static constexpr std::string_view name = "struct JarExportResult";
  static J defaults() { return {}; }
  static constexpr auto fields = std::make_tuple(field("success", &J::success), field("message", &J::message),
                                                 field("path", &J::path));
};
