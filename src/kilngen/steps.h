#pragma once
// The writing steps of one generation run, in the order the generator calls them.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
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

// The file-name part of a variant's state: "," and "=" become "_".
std::string variant_suffix(std::string_view condition);

// The whole-number range the block class gives an "int" property (java_blocks.cpp).
std::pair<int64_t, int64_t> int_range(const BlockProperty& prop);

// How the block class declares a property (block_states.cpp): a boolean, an int range, the
// game's horizontal facing, or an enum of its own whose constants are the listed values.
// Every property is declared, so the blockstate file never names one the game does not know.
enum class StateKind { boolean, integer, facing, text };
StateKind state_kind(const BlockProperty& prop);

// Each listed value's game name ("Red" is "red", 2.0 is "2"), in order, once.
std::vector<std::string> listed_game_names(const BlockProperty& prop);
// A text property's enum constants: the listed values' game names; "none" when nothing is listed.
std::vector<std::string> enum_values(const BlockProperty& prop);
// The constant a text property starts in: its default when it is one of the values, else the first.
std::string enum_default(const BlockProperty& prop, const std::vector<std::string>& values);

// The values a property takes in the block class the generator writes, so that the
// blockstate file names every state the game builds: a boolean's true and false, every
// number of an int's range, the four horizontal directions of facing, an enum's constants.
// Listed values the property takes come first in their order, the others after them; an
// int's run in order.
struct StateValues {
  std::vector<std::string> values;  // as the game names them
  bool ranged = false;              // an int: lo .. hi instead of `values`
  int64_t lo = 0, hi = -1;
  uint64_t size() const { return ranged ? static_cast<uint64_t>(hi - lo) + 1 : values.size(); }
  std::string at(uint64_t i) const { return ranged ? std::to_string(lo + static_cast<int64_t>(i)) : values[i]; }
  // Finds a state by its game name.
  std::optional<uint64_t> index_of(std::string_view v) const;
};
StateValues state_values(const BlockProperty& prop);

// The ids of the sounds the mod declares, in order (custom sounds, then override files).
struct SoundSource {
  std::string id;
  std::string_view data_url;            // from the document (which outlives the list)
  std::filesystem::path override_file;  // or a file of the override folder
  std::string owner;                    // how a message names it ("sound 'Boom'")
};
// The id of a sound whose name folds to nothing. The exports use the same word, and an entity's
// "custom:" reference folds with it too, so Run and the exports find the same sound.
inline constexpr const char* kSoundFallback = "sound";
std::vector<SoundSource> collect_sounds(const Project& p, const std::optional<std::filesystem::path>& override_dir,
                                        std::vector<std::string>* warnings);

}  // namespace quor::kilngen
