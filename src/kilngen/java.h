#pragma once
// The Java half of a generated mod: the main class assembled from fixed fragments, the
// menu, screen and block-entity classes, hand-written classes and the entity code.
#include <map>
#include <string>
#include <vector>

#include "kilngen/input.h"
#include "kilngen/java_names.h"
#include "kilngen/output.h"

namespace quor::kilngen {

// Pieces of the main class and the registers beside it, collected while the document is walked.
struct MainParts {
  std::string imports_extra;   // entity, menu and block-entity imports
  std::string custom_imports;  // the users' import lines, each once
  // The entries of the registers beside the main class: ModBlocks, ModItems (block items,
  // items, spawn eggs), ModSounds, ModEntities, ModCreativeTabs.
  std::string block_fields;
  std::string item_fields;
  std::string sound_fields;
  std::string entity_fields;
  std::string tab_fields;
  std::vector<std::string> client_setup_lines;
  bool has_tabs = false, has_menus = false, has_block_entities = false, has_entities = false;
  std::string creative;  // the game's tabs' contents inside addCreative
  std::string fuel;
  std::string entity_events;  // the ModEvents class
  std::string block_classes;
  std::string item_classes;
  std::string entity_classes;
  bool fuel_import = false;
  JavaNames names;  // every field and class name, checked as it is given out
};

// The most slots a block's inventory holds (a double chest's), as the block editor keeps it.
constexpr int64_t kMaxInventorySlots = 54;

// The slots of a block's own inventory: the whole part of `inventorySize`, within 0 to
// kMaxInventorySlots, as the editor stores a number typed there; 0 for anything else.
int64_t inventory_slots(const BlockDoc& b);

// A block's links to GUI screens and its block entity, decided once per run.
struct BlockInfo {
  const BlockDoc* block = nullptr;
  std::string id, field, stem;  // ruby_ore, RUBY_ORE, RubyOre
  std::string tick;             // block-entity tick statements
  const GuiDoc* linked_gui = nullptr;
  std::string gui_id;
  bool has_entity = false;
  int64_t inventory = 0;  // size of the block entity's container (0: none)
};

struct JavaFile {
  std::string rel;  // path below the project folder
  std::string text;
  std::string fail;  // failure text prefix
};

// Files in the order they are written after the main class's siblings.
struct JavaOutput {
  std::string main_class;
  std::vector<JavaFile> before_main;  // the registers (ModBlocks, ModItems, ...), ModMenuTypes
  std::vector<JavaFile> after_main;   // block entities, ModBlockEntities, menus, screens
};

std::vector<BlockInfo> block_infos(const Project& p);
// The id of the block a screen is linked to, or "" when it names none: the editor stores "" for
// a screen without a block, and a text that folds to nothing names no block either.
std::string linked_block_id(const GuiDoc& g);
// Appends one line of a user's import text to the collected imports (each line once).
void add_custom_imports(std::string& collected, const std::string& lines);
// True when a snippet's last statement line ends the method (a return or a throw), so no
// generated statement may follow it.
bool ends_abruptly(std::string_view code);
// The import line of a generated class.
std::string java_import(std::string_view name);
// A class or field name made from an id: "_" in front when it would start with a digit.
std::string java_class_name(std::string name);
// The field that holds one of the mod's items, as the main class's code names it
// (ModItems.RUBY_ORE, ModItems.GEM, ModItems.GOLEM_SPAWN_EGG): the item's registered name.
std::string own_item_field(const OwnItem& item);
// A Java identifier from a name: identifier characters only, "_" in front of a digit,
// the fallback when nothing is left.
std::string java_identifier(std::string_view name, std::string_view fallback);

// Entity models: the animation definitions of an animation document and the entries they
// produce; the model class from a bone model or an element model; the size of the boxes
// of an element model given as the entity's own model text.
struct Anim {
  std::string name;  // as the animation file gives it
  std::string state, constant;
  bool walk = false;
};
std::pair<std::string, std::vector<Anim>> entity_animation_code(const Json& doc);
// Both claim their member names in `names` for `owner`.
std::string bone_model(const Project& p, const BoneModelDoc& doc, const EntityDoc& entity, const std::string& cls,
                       const std::string& model_cls, const std::string& id, std::vector<Anim>& anims, JavaNames& names,
                       const std::string& owner);
std::string element_model(const Project& p, const Json& model, const std::string& cls, const std::string& model_cls,
                          const std::string& id, JavaNames& names, const std::string& owner);
std::optional<std::pair<double, double>> model_extent(const EntityDoc& entity);

// The imports the entity code adds to the main class.
const std::vector<const char*>& entity_imports();
// Every outside class the menu, screen and block-entity classes name without a package (their
// imports, with repeats) and the base classes they extend, qualified.
std::vector<std::string> gui_class_imports();

void java_blocks(const Project& p, const std::vector<BlockInfo>& infos, MainParts& m);
void java_items(const Project& p, MainParts& m);
void java_entities(const Project& p, MainParts& m);
// The custom tabs and where every block item, item and spawn egg is listed; run after the
// blocks, items and entities have claimed their fields.
void java_tabs(const Project& p, MainParts& m);
void java_sounds(const Project& p, MainParts& m, const std::optional<std::filesystem::path>& override_dir);
void java_guis_and_block_entities(const Project& p, const std::vector<BlockInfo>& infos, MainParts& m, JavaOutput& out);
std::string java_main_class(const Project& p, const MainParts& m);

// Whole Java text of a project (everything but the custom classes).
JavaOutput build_java(const Project& p, const std::optional<std::filesystem::path>& override_dir);
// Writes the custom classes (hand-written) into their package folders.
void write_custom_classes(TreeWriter& w, const Project& p);

}  // namespace quor::kilngen
