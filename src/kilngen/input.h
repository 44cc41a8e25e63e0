#pragma once
// What the generator reads of a project document: every key read tolerantly (a missing or
// ill-typed key takes its default), the Forge version table and the names derived once for
// every generated file.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/json.h"
#include "kilngen/doc.h"
#include "kilngen/doc_entity.h"

namespace quor::kilngen {

struct ForgeTarget {
  std::string minecraft;        // mappings version
  std::string forge;            // full net.minecraftforge:forge version
  std::string forge_gradle;     // ForgeGradle plugin version pattern
  int java;                     // toolchain language version
  std::string minecraft_range;  // mods.toml
  std::string forge_range;      // mods.toml
};

// Exact, case-sensitive look-up; every unknown version gets the 1.20.1 row.
const ForgeTarget& forge_target_for(std::string_view v);

// --- tolerant value readers (a key of the wrong JSON type counts as missing) ---------
std::optional<std::string> opt_text(const Json& obj, const char* key);
// A trimmed code snippet; empty means "no snippet".
std::string snippet(const Json& obj, const char* key);
bool flag(const Json& obj, const char* key);                      // true only for JSON true
std::optional<uint64_t> count(const Json& obj, const char* key);  // non-negative JSON integer
std::optional<int64_t> whole(const Json& obj, const char* key);   // JSON integer in int64

// How failure texts name an element: its kind and its name as typed ("block 'Ruby Ore'"),
// or its id when it has no name.
std::string element_owner(const char* kind, const Json& element, std::string_view id);
std::string element_owner(const char* kind, const std::optional<std::string>& name, std::string_view id);

// A texture width or height from a model: a positive whole number up to a sane limit,
// else `def`. Zero, negative and absurd sizes never reach a division or an allocation.
int64_t texture_dimension(const Json& v, int64_t def);

// The document's own keys. The element lists stay as stored: each element is read on its own
// (an entity with its override file merged in first).
struct ProjectDoc {
  std::optional<std::string> mod_id, id;
  std::string name = "Kilnworks Mod", minecraft_version = "1.20.1";
  Json blocks, items, entities, recipes, gui_screens, creative_tabs, custom_sounds, custom_classes;
};

// One of the mod's items a reference can name: the name it is registered under, and whose
// field holds it (a block's item, an item, an entity's spawn egg, each named after `base`).
struct OwnItem {
  enum Kind { kBlockItem, kItem, kSpawnEgg } kind;
  std::string id, base;
};

struct Project {
  std::string chosen_mod_id;  // as typed, before sanitising
  std::string mod_id;
  std::string main_class;
  std::string package;
  std::string display_name;
  std::string minecraft_version;
  const ForgeTarget* target = nullptr;

  std::vector<BlockDoc> blocks;
  std::vector<ItemDoc> items;
  std::vector<EntityDoc> entities;  // with their override files merged in
  std::vector<RecipeDoc> recipes;
  std::vector<GuiDoc> gui_screens;
  std::vector<TabDoc> creative_tabs;
  std::vector<SoundDoc> custom_sounds;
  std::vector<CustomClassDoc> custom_classes;
  std::optional<std::filesystem::path> override_dir;

  std::string java_dir() const { return "src/main/java/net/kilnworks/" + package.substr(14); }
  std::string assets_dir() const { return "src/main/resources/assets/" + mod_id; }
  std::string data_dir() const { return "src/main/resources/data/" + mod_id; }

  // The mod's items by the key the game reads their names by ("Ruby Gem" and "RUBY_GEM" are
  // "ruby_gem"): every block's item, every item, every entity's spawn egg; the first of a key
  // wins (two of one key are refused as a name clash).
  std::map<std::string, OwnItem, std::less<>> own_items;

  // How every reference to an item is read, by the reference check and by each writer alike
  // (references.cpp). An id whose namespace is the mod's (as typed, or folded to the mod id
  // as the loader folds it: "Ruby-Mod", "RUBY_MOD") names the key of its path ("" for none);
  // nothing for any other id.
  std::optional<std::string> own_key(std::string_view id) const;
  // The mod's item a key names, or none.
  const OwnItem* own_item(std::string_view key) const;
  // An item reference as the mod writes it: one of the mod's items as it is registered
  // ("Ruby-Mod:GEM" is "ruby_mod:gem"); any other text as it stands.
  std::string item_ref(std::string_view text) const;
};

// Reads a parsed document. Any JSON value is accepted; a non-object reads as {}.
// With an override folder, entity_overrides/<id>.json members replace the entity's.
// The document is consumed: each element is dropped once read, so a large document's
// textures and sounds are never held twice (pass it with std::move).
Project read_project(Json doc, const std::optional<std::filesystem::path>& override_dir = std::nullopt);

}  // namespace quor::kilngen

namespace quor {

template <>
struct Record<kilngen::ProjectDoc> {
  using T = kilngen::ProjectDoc;
  static constexpr std::string_view name = "project";
  static T defaults() { return {}; }
  static constexpr auto fields = std::make_tuple(field("modId", &T::mod_id), field("id", &T::id), field("name", &T::name),
                                                 field("minecraftVersion", &T::minecraft_version), field("blocks", &T::blocks),
                                                 field("items", &T::items), field("entities", &T::entities),
                                                 field("recipes", &T::recipes), field("guiScreens", &T::gui_screens),
                                                 field("creativeTabs", &T::creative_tabs),
                                                 field("customSounds", &T::custom_sounds),
                                                 field("customClasses", &T::custom_classes));
};

}  // namespace quor
