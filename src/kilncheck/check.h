#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "base/record.h"

// What the studio needs from the machine before it builds a mod: Java and Gradle as the
// program search path finds them.
namespace quor::kilncheck {

struct SystemRequirements {
  bool java_installed = false;
  std::optional<std::string> java_version;
  bool gradle_installed = false;
  std::optional<std::string> gradle_version;
  std::string platform;
  uint64_t available_memory = 0;
};

// Runs `java -version`, then `gradle --version`, and reads their versions.
SystemRequirements run_system_checks();

// The version in Java's first standard-error line: the quoted part after "java version" or
// "openjdk version", "unknown" without one, none for any other line or no output.
std::optional<std::string> java_version_of(std::string_view stderr_bytes);
// The second blank-separated piece of the first line beginning "Gradle ", or none.
std::optional<std::string> gradle_version_of(std::string_view stdout_bytes);

}  // namespace quor::kilncheck

template <>
struct quor::Record<quor::kilncheck::SystemRequirements> {
  using S = quor::kilncheck::SystemRequirements;
  static constexpr std::string_view name = "struct SystemRequirements";
  static S defaults() { return {}; }
  static constexpr auto fields = std::make_tuple(field("java_installed", &S::java_installed),
                                                 field("java_version", &S::java_version),
                                                 field("gradle_installed", &S::gradle_installed),
                                                 field("gradle_version", &S::gradle_version), field("platform", &S::platform),
                                                 field("available_memory", &S::available_memory));
};
