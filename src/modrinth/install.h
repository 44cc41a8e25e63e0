#pragma once
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "modrinth/records.h"

// Installing a Modrinth version into a profile's mods folder with its required
// dependencies, breadth first, each project or version once, at most 100 dependency steps.
namespace quor::modrinth {

struct InstallRequest {
  std::string profile_id;
  std::string loader;
  std::string game_version;
  std::optional<std::string> project_id;
  std::optional<std::string> version_id;  // wins over project_id
};

struct StepResult {
  std::optional<std::string> file_name;  // none: nothing written
  std::vector<Dependency> dependencies;
};

struct WalkResult {
  std::string file_name;
  size_t installed_dependencies = 0;
};

inline constexpr size_t kMaxDependencySteps = 100;

// One step: choose the version and its file, download it (checked by SHA-512, else SHA-1),
// put it into the mods folder and remove older copies of the same mod.
StepResult install_modrinth_version(const InstallRequest& req, std::set<std::string>& visited);

WalkResult install_with_dependencies(const std::string& profile_id, const std::string& loader, const std::string& game_version,
                                     std::optional<std::string> project_id, std::optional<std::string> version_id);

// "sodium.jar", "sodium.jar (+1 Abhängigkeit)", "sodium.jar (+3 Abhängigkeiten)".
std::string install_summary(const std::string& file_name, size_t n);

// The commands' bodies.
std::string modrinth_install(const std::string& profile_id, const std::string& project_id, const std::string& loader,
                             const std::string& game_version);
std::string modrinth_install_version(const std::string& profile_id, const std::string& version_id);

}  // namespace quor::modrinth
