#include "kilngen/generator.h"

#include <algorithm>

#include "base/error.h"
#include "base/fileio.h"
#include "base/json.h"
#include "kilngen/input.h"
#include "kilngen/java.h"
#include "kilngen/name_limit.h"
#include "kilngen/output.h"
#include "kilngen/references.h"
#include "kilngen/steps.h"
#include "platform/file.h"

namespace quor::kilngen {

uint32_t heap_gb(std::optional<uint32_t> ram_gb) {
  // A heap of 0 GiB ("-Xmx0G") stops the JVM before Gradle or the game starts.
  return ram_gb && *ram_gb > 0 ? *ram_gb : 4;
}

namespace {

// The names under which a document holds its images and sounds as data URLs: their texts stay
// in the request's text (which outlives the run) and are decoded only where their files are
// written, so a large document is neither copied nor faulted into fresh memory again.
bool holds_data(std::string_view name) {
  if (name == "textureUrl" || name == "oggDataUrl" || name == "backgroundTexture") return true;
  return std::find(std::begin(kFaceNames), std::end(kFaceNames), name) != std::end(kFaceNames);
}

Json parse_document(std::string_view text) {
  try {
    return parse_lenient_keeping(text, holds_data);
  } catch (const JsonError& e) {
    throw AppError::other(std::string("Failed to parse project data: ") + e.what());
  }
}

void log_line(const GenerateRequest& req, const std::string& line) {
  if (req.log) req.log(line);
}

}  // namespace

GenerateSummary generate_project(const GenerateRequest& req) {
  const Project p = read_project(parse_document(req.project_data), req.override_dir);
  // A name longer than the studio takes, or a reference to an element the document lacks,
  // stops the run before anything is written.
  check_name_lengths(p);
  check_references(p);

  GenerateSummary sum;
  sum.mod_id = p.mod_id;
  sum.main_class = p.main_class;
  sum.blocks = p.blocks.size();
  sum.items = p.items.size();
  sum.entities = p.entities.size();
  sum.recipes = p.recipes.size();
  sum.guis = p.gui_screens.size();
  log_line(req, "Generating mod: " + p.display_name + " (" + p.chosen_mod_id + ")");
  log_line(req, "Content: " + std::to_string(sum.blocks) + " blocks, " + std::to_string(sum.items) + " items, " +
                    std::to_string(sum.entities) + " entities, " + std::to_string(sum.recipes) + " recipes, " +
                    std::to_string(sum.guis) + " guis");

  // The Java text first: a name two elements would share stops the run before any file.
  const JavaOutput java = build_java(p, req.override_dir);
  if (req.project_path.has_parent_path()) {
    if (auto ec = platform::make_directories(req.project_path.parent_path()))
      throw AppError::other("Failed to create directory: " + system_message(ec.value()));
  }
  TreeWriter w(req.project_path);
  RunState run;
  run.override_dir = req.override_dir;

  write_build_files(w, p, heap_gb(req.ram_gb));
  w.make_dirs(p.java_dir(), "Failed to create src dir: ");
  // Menus, screens and block entities have packages of their own below the mod's, as in the exports.
  const auto write_java = [&w](const JavaFile& f) {
    w.make_dirs(f.rel.substr(0, f.rel.rfind('/')), "Failed to create src dir: ");
    w.write(f.rel, f.text, f.fail, "the generated " + f.rel);
  };
  for (const auto& f : java.before_main) write_java(f);
  w.write(p.java_dir() + "/" + p.main_class + ".java", java.main_class, "Failed to write main class: ", "the main class");
  write_custom_classes(w, p);
  for (const auto& f : java.after_main) write_java(f);
  write_metadata_files(w, p);

  make_asset_dirs(w, p);
  write_sounds(w, p, run);
  write_block_assets(w, p, run);
  write_item_assets(w, p, run);
  write_entity_assets(w, p, run);
  write_gui_assets(w, p, run);
  write_recipes(w, p);
  write_block_loot(w, p);
  write_ore_features(w, p);
  write_lang(w, p, run);

  log_line(req, "Generated: " + std::to_string(sum.blocks) + " blocks, " + std::to_string(sum.items) + " items, " +
                    std::to_string(sum.entities) + " entities, " + std::to_string(sum.recipes) + " recipes");
  for (const auto& warn : run.warnings) log_line(req, "Warning: " + warn);
  sum.files = w.files_written();
  sum.bytes = w.bytes_written();
  sum.warnings = std::move(run.warnings);
  return sum;
}

}  // namespace quor::kilngen
