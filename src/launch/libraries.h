#pragma once
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "base/events.h"
#include "base/json.h"
#include "launch/steps.h"
#include "launch/versions.h"

namespace quor::launch {

// Verdict of a "rules" array (null: no rules). The last rule that applies wins; a rule
// applies unless it names another OS or asks for features; with rules but none applying,
// denied.
bool rules_allow(const Json* rules);

// group:artifact:version[:classifier] -> group/path/artifact/version/artifact-version[-classifier].jar
std::string library_path_from_name(std::string_view name);
// group:artifact:classifier: two versions of one library share it.
std::string library_key(std::string_view name);

// <data>/natives-tmp/<key>: one folder per set of native jars (the key names the jars the
// description asks for on this system), shared by every launch that needs the same ones.
std::filesystem::path natives_dir(const VersionJson& v);

// The library stage planned: its steps (each entry's "libraries" event, the natives it
// unpacks, a failure found while planning) and downloads, and the class-path list it makes
// (first of each key, in description order).
struct LibraryPlan {
  StagePlan stage;
  std::vector<std::filesystem::path> classpath;
};
LibraryPlan plan_libraries(const VersionJson& v, base::EventSink& events);

// Fetches the admitted libraries and native jars, unpacks the natives and answers the
// class-path list. Emits "libraries" events.
std::vector<std::filesystem::path> install_libraries(const VersionJson& v, base::EventSink& events);

// Every file of a native jar except META-INF and folders, flattened into `natives`; answers the
// file names it is made of there.
std::vector<std::string> unpack_natives(const std::filesystem::path& jar, const std::filesystem::path& natives);

// unpack_natives, unless the record of its last run still matches the jar and those files.
void ensure_natives(const std::filesystem::path& jar, const std::filesystem::path& natives);

// <versions>/<mc>/<mc>.jar (a version name that is no plain file name is not found).
std::filesystem::path client_jar_path(const std::string& mc_version);
// The client jar's download when it is missing, as a stage of one step; a description
// without one fails at the step's turn.
StagePlan plan_client_jar(const VersionJson& v, const std::string& mc_version);
// <versions>/<mc>/<mc>.jar, downloaded when missing.
std::filesystem::path ensure_client_jar(const VersionJson& v, const std::string& mc_version);

// The class-path list and the client jar, joined with the platform's separator.
std::string classpath_text(const std::vector<std::filesystem::path>& list, const std::filesystem::path& client_jar);

}  // namespace quor::launch
