#pragma once
// The writing steps of one generation run, in the order the generator calls them.
#include <cstdint>
#include <string>
#include <vector>

#include "kilngen/input.h"
#include "kilngen/output.h"

namespace quor::kilngen {

// What a run collects on its way: the language entries (written last) and the remarks
// the user should see.
struct RunState {
  std::vector<std::pair<std::string, std::string>> lang;
  std::vector<std::string> warnings;
  std::optional<std::filesystem::path> override_dir;
};

// Gradle build: gradle/wrapper, build.gradle, gradle.properties, run/config/fml.toml,
// gradlew.bat, gradle-wrapper.properties.
void write_build_files(TreeWriter& w, const Project& p, uint32_t ram_gb);
// mods.toml, pack.mcmeta, oshi.properties.
void write_metadata_files(TreeWriter& w, const Project& p);

std::string build_gradle_text(const Project& p, uint32_t ram_gb);
std::string mods_toml_text(const Project& p);

// Assets and data, each step in the order of the run.
void make_asset_dirs(TreeWriter& w, const Project& p);
void write_sounds(TreeWriter& w, const Project& p, RunState& run);
void write_block_assets(TreeWriter& w, const Project& p, RunState& run);
void write_item_assets(TreeWriter& w, const Project& p, RunState& run);
void write_entity_assets(TreeWriter& w, const Project& p, RunState& run);
void write_gui_assets(TreeWriter& w, const Project& p, RunState& run);
void write_recipes(TreeWriter& w, const Project& p);
// What each block drops when broken (data/<mod id>/loot_tables/blocks/<id>.json).
void write_block_loot(TreeWriter& w, const Project& p);
void write_ore_features(TreeWriter& w, const Project& p);
void write_lang(TreeWriter& w, const Project& p, RunState& run);

// Blockstate helpers: the file-name part of a variant condition, whether a combination
// has its own textured variant, the rotation of a combination, every combination in order.
std::string variant_suffix(std::string_view condition);
bool variant_has_texture(const std::vector<BlockVariant>& variants, std::string_view key);
std::optional<uint64_t> variant_rotation(const std::vector<BlockVariant>& variants, std::string_view key);
// With `game_names` each property name is the one the block class declares (property_name).
std::vector<std::string> blockstate_keys(const std::vector<BlockProperty>& props, const std::string& owner,
                                         bool game_names = false);

// The ids of the sounds the mod declares, in order (custom sounds, then override files).
struct SoundSource {
  std::string id;
  std::string data_url;                 // from the document
  std::filesystem::path override_file;  // or a file of the override folder
};
std::vector<SoundSource> collect_sounds(const Project& p, const std::optional<std::filesystem::path>& override_dir,
                                        std::vector<std::string>* warnings);

}  // namespace quor::kilngen
