#pragma once
// Runs the generator into a temporary folder and reads the tree back.
#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <string>

#include "../kit/temp_home.h"
#include "kilngen/generator.h"

namespace kilntest {

namespace fs = std::filesystem;

inline std::set<std::string> files_below(const fs::path& root) {
  std::set<std::string> out;
  if (!fs::exists(root)) return out;
  for (auto& e : fs::recursive_directory_iterator(root))
    if (e.is_regular_file()) out.insert(fs::relative(e.path(), root).generic_string());
  return out;
}

inline quor::kilngen::GenerateSummary generate(const fs::path& dir, const std::string& doc,
                                               std::optional<uint32_t> ram = std::nullopt,
                                               std::optional<fs::path> overrides = std::nullopt) {
  quor::kilngen::GenerateRequest req;
  req.project_path = dir;
  req.project_data = doc;
  req.ram_gb = ram;
  req.override_dir = overrides;
  return quor::kilngen::generate_project(req);
}

// The main class (`main` in `dir`) and the registers written beside it, one text after the
// other: what the mod's own Java says of its elements, wherever the generator places it.
inline std::string mod_java(const fs::path& dir, const std::string& main) {
  std::string out = quor::testkit::slurp(dir / main);
  for (const char* r : {"ModBlocks", "ModItems", "ModSounds", "ModEntities", "ModCreativeTabs"})
    if (fs::exists(dir / (std::string(r) + ".java"))) out += quor::testkit::slurp(dir / (std::string(r) + ".java"));
  return out;
}

}  // namespace kilntest
