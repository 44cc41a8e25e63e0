#pragma once
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "app/config.h"
#include "base/events.h"

namespace quor::launch {

// How the Adoptium API names this machine and which archive kind it serves for it, from
// the platform's OS facts.
struct AdoptiumTarget {
  const char* os;       // "linux", "windows", "mac"
  const char* arch;     // "x64", "aarch64"
  const char* archive;  // "tar.gz", "zip"
};
AdoptiumTarget adoptium_target();

// "java.exe" on Windows, "java" elsewhere: the file a runtime folder is searched for.
const char* java_executable_name();

// 8, 17 or 21: the Java major a Minecraft version needs.
uint32_t required_java_major(std::string_view version);

// <data>/runtime/jre-<major>.
std::filesystem::path runtime_dir(uint32_t major);

// Depth first, in listing order: the first non-folder entry named like the Java executable.
std::optional<std::filesystem::path> find_java_in_dir(const std::filesystem::path& dir);

struct JavaVersion {
  bool usable = false;
  uint32_t major = 0;
};
// Reads the major from the "-version" output: the text between the first two double
// quotes, "1.x" read as x.
JavaVersion parse_java_version_output(std::string_view err_text);
// Runs `java -version` (path or bare name) and reads its standard error.
JavaVersion probe_java_version(const std::string& java);
// The same, but none when the run says nothing about the executable (it could not be
// started or did not answer in time).
std::optional<JavaVersion> try_probe_java_version(const std::string& java);

// The Java executable to start the game with: the setting, an installed runtime, the
// system's Java when new enough, or a runtime installed now (emitting the "java" events).
std::string find_or_install_java(uint32_t major, const app::AppConfig& cfg, base::EventSink& events);

// Downloads the runtime of this major from Adoptium, checks it against the published
// SHA-256, unpacks it beside the runtime folder and only then moves it into place.
std::filesystem::path install_runtime(uint32_t major, base::EventSink& events);

}  // namespace quor::launch
