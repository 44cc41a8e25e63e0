#pragma once
// Turns a studio project document into a Forge mod project on disk. This is the file
// half of a development run: it writes every file and starts nothing, so it can run
// without Gradle or a game.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quor::kilngen {

struct GenerateRequest {
  std::filesystem::path project_path;
  std::string_view project_data;                      // the document as JSON text
  std::optional<uint32_t> ram_gb;                     // heap in GiB; missing or 0 means 4
  std::optional<std::filesystem::path> override_dir;  // developer replacements, if configured
  std::function<void(const std::string&)> log;        // console lines, if wanted
};

struct GenerateSummary {
  std::string mod_id;
  std::string main_class;
  size_t blocks = 0, items = 0, entities = 0, recipes = 0, guis = 0;
  uint64_t files = 0, bytes = 0;
  std::vector<std::string> warnings;  // things the user should know; nothing was lost
};

// Writes the whole tree. Throws AppError whose display text is the generator's failure
// text ("Failed to parse project data: ...", "Failed to write build.gradle: ...", ...);
// files written before a failure stay.
GenerateSummary generate_project(const GenerateRequest& req);

// The heap size used for a requested one: 4 for a missing or zero value.
uint32_t heap_gb(std::optional<uint32_t> ram_gb);

}  // namespace quor::kilngen
