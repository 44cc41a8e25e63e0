#include "kilnrun/gradle.h"

#include <cerrno>
#include <cstdio>

#include "base/error.h"
#include "base/failure.h"
#include "base/fileio.h"
#include "base/json.h"
#include "base/runtime.h"
#include "kilngen/generator.h"
#include "kilnproject/paths.h"
#include "kilnrun/dev_client.h"
#include "platform/file.h"
#include "platform/files.h"
#include "platform/temp_file.h"
#include "platform/tracked_children.h"
#include "util/text.h"

namespace quor::kilnrun {

namespace fs = std::filesystem;

namespace {

using namespace std::chrono_literals;

// A Gradle task has no natural limit; a first build, which fetches the loader's whole
// toolchain, takes minutes. This only keeps a hung build from holding a worker for ever.
constexpr auto kGradleLimit = std::chrono::hours(1);

// The builds and tasks running now, ended with the launcher. Never destroyed: a run may still
// leave the list while the program exits.
platform::TrackedChildren& gradle_runs() {
  static auto* runs = new platform::TrackedChildren;
  return *runs;
}

platform::SpawnOptions wrapper_run(const fs::path& project, std::vector<std::string> args) {
  const fs::path script = project / platform::gradle_wrapper_script();
  // Run through the shell a missing script would look like a failed build; it is a start
  // failure, as when the system starts the script itself.
  std::error_code ec;
  if (!fs::is_regular_file(script, ec)) {
    throw platform::SpawnError(true, ENOENT, describe_error(std::error_code(ENOENT, std::generic_category())));
  }
  auto o = platform::script_run(script, std::move(args));
  o.cwd = project;
  return o;
}

std::string system_text(const std::exception& e) { return e.what(); }

// Runs the wrapper with `args` in `project` on the blocking pool, tracked until it ends.
platform::CapturedRun run_gradle(const fs::path& project, std::vector<std::string> args) {
  platform::CaptureOptions o;
  o.limit = kGradleLimit;
  return base::run_blocking([&] { return gradle_runs().run_captured(wrapper_run(project, std::move(args)), o); });
}

// The developer's override folder: "overrideFolder" in generator.json in the studio's data
// folder (an absolute path; absent or empty means none).
std::optional<fs::path> override_folder() {
  return value_or_fallback<std::optional<fs::path>>(
      "a missing or broken generator.json means no override folder: the project is generated as designed", std::nullopt, [] {
        auto text = base::read_file(kilnproject::studio_data_dir() / "generator.json");
        if (!text) return std::optional<fs::path>();
        Json j = parse_strict(*text);
        auto it = j.find("overrideFolder");
        if (it == j.end() || !it->is_string() || it->get_ref<const std::string&>().empty()) return std::optional<fs::path>();
        fs::path dir = base::utf8_path(it->get<std::string>());
        return platform::is_full_path(dir) ? std::optional<fs::path>(dir) : std::nullopt;
      });
}

}  // namespace

namespace {

// The Gradle project of a document, written into the run folder the way a development run
// writes it.
void generate_into(const fs::path& project, const std::string& project_data, std::optional<uint32_t> ram_gb) {
  kilngen::GenerateRequest req;
  req.project_path = project;
  req.project_data = project_data;
  req.ram_gb = ram_gb;
  req.override_dir = override_folder();
  req.log = [](const std::string& line) { std::fprintf(stderr, "%s\n", line.c_str()); };
  kilngen::generate_project(req);
}

}  // namespace

std::string launch_minecraft(const std::string& project_path, const std::string& project_data,
                             std::optional<uint32_t> ram_gb, const std::shared_ptr<base::EventSink>& sink) {
  // The run writes a whole tree, deletes build/classes and executes the script it wrote.
  const fs::path project = kilnproject::require_studio_path(project_path, kilnproject::Lang::English,
                                                            "Failed to create directory: ");
  auto turn = dev_client_turn();
  std::fprintf(stderr, "Launching Minecraft with project: %s\n", project_path.c_str());
  generate_into(project, project_data, ram_gb);

  const fs::path script = project / platform::gradle_wrapper_script();
  std::error_code ec;
  if (!fs::is_regular_file(script, ec))
    throw AppError::other(std::string(platform::gradle_wrapper_script()) + " not found at: " + base::path_utf8(script));
  ignore_failure("a leftover build/classes only costs a full recompile", [&] {
    if (auto rec = platform::remove_tree(project / "build" / "classes")) throw AppError::io(rec);
  });

  const uint32_t heap = kilngen::heap_gb(ram_gb);
  auto opts = wrapper_run(project, {"runClient", "--no-daemon"});
  opts.env_add = {{"GRADLE_OPTS", "-Xmx" + std::to_string(heap) + "G"},
                  {"_JAVA_OPTIONS",
                   "-Xmx" + std::to_string(heap) + "G -Doshi.os.windows.commandTimeout=5000 -Doshi.util.wmi.timeout=5000"}};
  end_dev_client();
  std::unique_ptr<platform::ChildProcess> child;
  try {
    child = platform::spawn_process(opts);
  } catch (const platform::SpawnError& e) {
    throw AppError::other("Failed to launch Minecraft: " + system_text(e));
  }
  const uint32_t pid = child->pid();
  track_dev_client(std::move(child), sink, base::path_utf8(project));
  return "Gradle gestartet (PID: " + std::to_string(pid) + ")";
}

std::string stop_minecraft() {
  auto turn = dev_client_turn();
  auto pid = tracked_dev_client();
  if (!pid) return "Kein Minecraft-Prozess aktiv";
  std::fprintf(stderr, "Stopping Minecraft process tree (PID: %u)\n", *pid);
  pid = end_dev_client();
  if (!pid) return "Kein Minecraft-Prozess aktiv";  // it ended on its own meanwhile
  return "Minecraft gestoppt (PID: " + std::to_string(*pid) + ")";
}

std::string execute_gradle_command(const std::string& project_path, const std::string& command,
                                   const std::vector<std::string>& args) {
  const fs::path project = kilnproject::require_studio_path(project_path, kilnproject::Lang::English,
                                                            "Failed to execute command: ");
  std::vector<std::string> all{command};
  all.insert(all.end(), args.begin(), args.end());
  platform::CapturedRun run;
  try {
    run = run_gradle(project, all);
  } catch (const platform::SpawnError& e) {
    throw AppError::other("Failed to execute command: " + system_text(e));
  }
  std::string out = util::utf8_lossy(run.out), err = util::utf8_lossy(run.err);
  if (run.code == 0) return "\u2705 Command succeeded:\n" + out + "\n" + err;
  throw AppError::other("\u274c Command failed:\n" + out + "\n" + err);
}

JarExportResult export_project_as_jar(const std::string& project_path, const std::string& output_path,
                                      const std::optional<std::string>& project_data) {
  auto result = [](bool ok, const std::string& msg, const std::optional<std::string>& path) {
    return JarExportResult{ok, msg, path};
  };
  // Both are checked before the build runs: a refused place for the jar is known up front.
  if (auto why = kilnproject::path_refusal(project_path, kilnproject::Lang::English))
    return result(false, "Failed to execute build: " + *why, std::nullopt);
  if (auto why = kilnproject::path_refusal(output_path, kilnproject::Lang::English))
    return result(false, "Failed to copy JAR: " + *why, std::nullopt);
  const fs::path project = kilnproject::studio_path(project_path);
  const fs::path output = kilnproject::studio_path(output_path);
  // With the document the build needs no development run before it: the project is generated
  // first, as the run would generate it.
  if (project_data) {
    auto turn = dev_client_turn();
    generate_into(project, *project_data, std::nullopt);
  }
  platform::CapturedRun run;
  try {
    run = run_gradle(project, {"build"});
  } catch (const platform::SpawnError& e) {
    return result(false, "Failed to execute build: " + system_text(e), std::nullopt);
  }
  if (run.code != 0) return result(false, "Build failed: " + util::utf8_lossy(run.err), std::nullopt);
  std::error_code ec;
  fs::directory_iterator it(project / "build" / "libs", ec);
  for (; !ec && it != fs::directory_iterator(); it.increment(ec)) {
    if (it->path().extension() != ".jar") continue;
    // The exported jar is complete or not there: never half a jar under the chosen name.
    if (auto cec = platform::copy_file_whole(it->path(), output))
      return result(false, "Failed to copy JAR: " + describe_error(cec), std::nullopt);
    return result(true, "JAR built and exported successfully!", output_path);
  }
  return result(false, "JAR file not found after build", std::nullopt);
}

JarExportResult export_project_as_jar(const std::string& project_path, const std::string& output_path) {
  return export_project_as_jar(project_path, output_path, std::nullopt);
}

void end_gradle_runs() { gradle_runs().end_all(); }

std::string download_gradle_wrapper(const std::string& project_path) {
  // The scripts written here are what the next run executes.
  const fs::path project = kilnproject::require_studio_path(project_path, kilnproject::Lang::English,
                                                            "Failed to create wrapper directory: ");
  if (auto ec = platform::make_directories(project / "gradle" / "wrapper"))
    throw AppError::other("Failed to create wrapper directory: " + describe_error(ec));
  const std::string bat =
      "@echo off\necho \"Downloading Gradle Wrapper...\"\necho \"Starting Gradle build...\"\ngradle wrapper\n"
      "gradlew.bat %*\n";
  // The POSIX twin does the same where gradlew.bat cannot run.
  const std::string sh =
      "#!/bin/sh\necho \"Downloading Gradle Wrapper...\"\necho \"Starting Gradle build...\"\ngradle wrapper\n"
      "exec sh ./gradlew \"$@\"\n";
  fs::path script = project / "gradlew.bat";
  try {
    base::write_file_atomic(script, bat);
    if (std::string(platform::gradle_wrapper_script()) != "gradlew.bat")
      base::write_file_atomic(project / platform::gradle_wrapper_script(), sh);
  } catch (const std::exception& e) {
    throw AppError::other(std::string("Failed to create gradlew script: ") + e.what());
  }
  return "\u2705 Gradle wrapper created at: " + base::path_utf8(project / platform::gradle_wrapper_script());
}

}  // namespace quor::kilnrun
