#pragma once
// The generator's typed view of a studio document. Each element kind is declared once as a
// record (Record<T>, the field list the rest of the launcher uses), and read here the
// forgiving way the studio's documents need: a missing key or a key of the wrong JSON type
// keeps the record's default, a non-object reads as {}, unknown keys are skipped. Nothing in
// a document stops a run at this stage; what cannot be used falls back.
#include <cstdint>
#include <optional>
#include <string>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

#include "base/json.h"
#include "base/record.h"

namespace quor::kilngen {

// A code snippet from the studio's editors, trimmed; empty means "no snippet".
struct Snippet {
  std::string code;
  bool empty() const { return code.empty(); }
};

// How one field type is read from a document value. `read` stores into `out` and returns
// true when the value has a usable type; otherwise `out` keeps its default.
template <class T, class = void>
struct Lenient;

template <class R>
R read_lenient(const Json& j);

// Every text is read through kept_text(): a document read by parse_lenient_keeping may hold a
// stand-in where a field expects a plain text, and the text it stands for is what counts.
template <>
struct Lenient<std::string> {
  static bool read(const Json& v, std::string& out) {
    if (!v.is_string()) return false;
    out = kept_text(v.get_ref<const std::string&>());
    return true;
  }
};
template <>
struct Lenient<std::optional<std::string>> {
  static bool read(const Json& v, std::optional<std::string>& out) {
    if (!v.is_string()) return false;
    out = std::string(kept_text(v.get_ref<const std::string&>()));
    return true;
  }
};
// A texture or a sound as the document holds it (a data URL, megabytes in all). Read from a
// document the generator read with parse_lenient_keeping, whose text outlives the run, it is
// only the stand-in of its place in that text: the document's bytes are never copied, only
// decoded where the file is written.
struct DocText {
  std::string value;  // the text, or its stand-in
  std::string_view text() const { return kept_text(value); }
  bool empty() const { return value.empty(); }
};
template <>
struct Lenient<DocText> {
  static bool read(const Json& v, DocText& out) {
    if (!v.is_string()) return false;
    out.value = v.get<std::string>();
    return true;
  }
};
template <>
struct Lenient<std::optional<DocText>> {
  static bool read(const Json& v, std::optional<DocText>& out) {
    if (!v.is_string()) return false;
    out = DocText{v.get<std::string>()};
    return true;
  }
};
// Only JSON true is true.
template <>
struct Lenient<bool> {
  static bool read(const Json& v, bool& out) {
    if (!v.is_boolean()) return false;
    out = v.get<bool>();
    return true;
  }
};
template <>
struct Lenient<std::optional<bool>> {
  static bool read(const Json& v, std::optional<bool>& out) {
    if (!v.is_boolean()) return false;
    out = v.get<bool>();
    return true;
  }
};
template <>
struct Lenient<double> {
  static bool read(const Json& v, double& out) {
    if (!v.is_number()) return false;
    out = v.get<double>();
    return true;
  }
};
// A number that counts only when it is there (a hitbox needs both of its sides).
template <>
struct Lenient<std::optional<double>> {
  static bool read(const Json& v, std::optional<double>& out) {
    if (!v.is_number()) return false;
    out = v.get<double>();
    return true;
  }
};
// A count: a non-negative JSON integer.
template <>
struct Lenient<std::optional<uint64_t>> {
  static bool read(const Json& v, std::optional<uint64_t>& out);
};
// A whole number: a JSON integer within int64.
template <>
struct Lenient<std::optional<int64_t>> {
  static bool read(const Json& v, std::optional<int64_t>& out);
};
template <>
struct Lenient<Snippet> {
  static bool read(const Json& v, Snippet& out);
};
// A value kept as the document holds it (models, pass-through texts, mixed lists), every
// stand-in in it replaced by its text.
void resolve_kept_texts(Json& v);
template <>
struct Lenient<Json> {
  static bool read(const Json& v, Json& out) {
    out = v;
    resolve_kept_texts(out);
    return true;
  }
};
// A list of records: a non-array is an empty list, a non-object entry reads as {}.
template <class R>
struct Lenient<std::vector<R>, std::void_t<decltype(Record<R>::fields)>> {
  static bool read(const Json& v, std::vector<R>& out) {
    if (!v.is_array()) return false;
    out.clear();
    out.reserve(v.size());
    for (const auto& e : v) out.push_back(read_lenient<R>(e));
    return true;
  }
};
// A list of records whose non-object entries stay as gaps: where a model file's position in
// a list gives a part its name, an entry that is not an object still takes its place.
template <class R>
struct Lenient<std::vector<std::optional<R>>, std::void_t<decltype(Record<R>::fields)>> {
  static bool read(const Json& v, std::vector<std::optional<R>>& out) {
    if (!v.is_array()) return false;
    out.clear();
    out.reserve(v.size());
    for (const auto& e : v) out.push_back(e.is_object() ? std::optional<R>(read_lenient<R>(e)) : std::nullopt);
    return true;
  }
};
// A list that counts only when it is there: a screen without an element list is not the
// same as one with an empty list.
template <class T>
struct Lenient<std::optional<std::vector<T>>> {
  static bool read(const Json& v, std::optional<std::vector<T>>& out) {
    std::vector<T> list;
    if (!Lenient<std::vector<T>>::read(v, list)) return false;
    out = std::move(list);
    return true;
  }
};
// The members of an object in the document's order, by name.
template <class T>
using Members = std::vector<std::pair<std::string, T>>;

// An object whose members are records; members that are not objects are left out.
template <class R>
struct Lenient<Members<R>, std::void_t<decltype(Record<R>::fields)>> {
  static bool read(const Json& v, Members<R>& out) {
    if (!v.is_object()) return false;
    out.clear();
    for (const auto& [k, e] : v.items())
      if (e.is_object()) out.emplace_back(k, read_lenient<R>(e));
    return true;
  }
};
// A nested record that is there only as an object.
template <class R>
struct Lenient<std::optional<R>, std::void_t<decltype(Record<R>::fields)>> {
  static bool read(const Json& v, std::optional<R>& out) {
    if (!v.is_object()) return false;
    out = read_lenient<R>(v);
    return true;
  }
};
// A nested record that, when not an object, keeps its defaults.
template <class R>
struct Lenient<R, std::void_t<decltype(Record<R>::fields)>> {
  static bool read(const Json& v, R& out) {
    if (!v.is_object()) return false;
    out = read_lenient<R>(v);
    return true;
  }
};
// A list of texts: entries that are not texts are left out.
template <>
struct Lenient<std::vector<std::string>> {
  static bool read(const Json& v, std::vector<std::string>& out);
};

// A list of texts that keeps its positions: an entry that is not a text is a gap.
template <>
struct Lenient<std::vector<std::optional<std::string>>> {
  static bool read(const Json& v, std::vector<std::optional<std::string>>& out);
};
// An object of texts: members that are not texts are left out.
template <>
struct Lenient<std::vector<std::pair<std::string, std::string>>> {
  static bool read(const Json& v, std::vector<std::pair<std::string, std::string>>& out);
};

// The fields of a record from `j`; from a document the caller gives up (`J` not const), a
// member kept as raw JSON is moved out instead of copied.
template <class R, class J>
R read_fields(J& j) {
  R r = Record<R>::defaults();
  if (!j.is_object()) return r;
  std::apply(
      [&](const auto&... f) {
        auto read = [&](const auto& fd) {
          auto it = j.find(fd.key);
          if (it == j.end()) return;
          using M = std::remove_cvref_t<decltype(r.*(fd.member))>;
          if constexpr (std::is_same_v<M, Json> && !std::is_const_v<J>)
            r.*(fd.member) = std::move(*it);
          else
            Lenient<M>::read(*it, r.*(fd.member));
        };
        (read(f), ...);
      },
      Record<R>::fields);
  return r;
}

template <class R>
R read_lenient(const Json& j) {
  return read_fields<R>(j);
}

// As read_lenient, but the members kept as raw JSON (a large document's element lists) are
// taken from `j`, not copied: nothing is held twice.
template <class R>
R take_lenient(Json& j) {
  return read_fields<R>(j);
}

// A value of one of the field types read on its own, where its shape decides how it is used.
template <class T>
T read_lenient_value(const Json& v) {
  T out{};
  Lenient<T>::read(v, out);
  return out;
}

// --- blocks ------------------------------------------------------------------------------

// The six face images of a block or variant drawn per face; a face that is not a text is
// no image.
struct FaceTextures {
  std::optional<DocText> up, down, north, south, east, west;
  const std::optional<DocText>& face(int i) const;  // in kFaceNames order
};
inline constexpr const char* kFaceNames[] = {"up", "down", "north", "south", "east", "west"};

struct BlockProperty {
  std::string name;                         // as typed
  std::optional<std::string> type;          // none: read from the values (block_states.cpp)
  std::optional<std::string> default_text;  // "defaultValue" as a text
  Json default_value;                       // "defaultValue" as stored (an int property takes a number too)
  Json values;                              // "values" as stored: texts and numbers mixed
};

struct BlockVariant {
  std::optional<std::string> condition;
  std::optional<DocText> texture_url;
  std::optional<FaceTextures> face_textures;
  std::optional<uint64_t> rotation_y;
};

struct BlockEntityDoc {
  Json inventory_size;  // any number, read as the block editor keeps it (inventory_slots)
  std::optional<bool> has_ticker;
  Snippet tick_code, tick;
};

// How many of an ore's own drop one block gives.
struct DropCount {
  double min = 1, max = 1;
};

struct OreProperties {
  std::optional<uint64_t> vein_size, veins_per_chunk;
  std::optional<int64_t> min_y, max_y;
  bool drops_self = true;  // only JSON false gives the ore another drop
  std::string custom_drop_item;
  DropCount custom_drop_count;
};

struct BlockDoc {
  std::optional<std::string> name, display_name;
  double hardness = 2.0, resistance = 6.0;
  std::optional<uint64_t> light_level;
  bool transparent = false, requires_tool = false, is_ore = false;
  Snippet on_right_click, on_break, custom_methods, custom_imports;
  std::string texture_mode = "all";
  std::optional<DocText> texture_url;
  std::optional<std::string> custom_model_json;
  std::optional<FaceTextures> face_textures;
  std::vector<BlockProperty> properties;
  std::vector<BlockVariant> variants;
  std::optional<BlockEntityDoc> block_entity;
  OreProperties ore;
  std::optional<std::string> creative_tab;  // a tab reference; its block item is listed there
};

// --- items -------------------------------------------------------------------------------

struct FoodEffect {
  std::string effect_id = "speed";
  std::optional<uint64_t> duration, amplifier;
  double probability = 1.0;
};

struct ItemDoc {
  std::optional<std::string> name, display_name;
  std::optional<DocText> texture_url;
  std::optional<uint64_t> stack_size, durability, burn_time, use_duration;
  std::string rarity = "common", use_animation = "none", tool_type = "none", tool_tier = "iron", armor_slot = "chest";
  std::optional<std::string> creative_tab;
  bool fire_resistant = false, has_glint = false, is_tool = false, is_armor = false;
  bool is_food = false, food_always_edible = false, food_fast = false;
  std::optional<uint64_t> food_hunger;
  double food_saturation = 0.3, attack_damage = 0, attack_speed = 0;
  std::vector<FoodEffect> food_effects;
  std::vector<std::string> tooltips;  // the texts of "customTooltips"
  Snippet on_right_click, on_attack, custom_methods, custom_imports;
};

// --- creative tabs, sounds, hand-written classes ---------------------------------------------

struct TabDoc {
  std::string id;  // elements may name their tab by it
  std::string name = "custom_tab", display_name = "Custom Tab", icon_item;
};

struct SoundDoc {
  std::string name;  // a missing name folds to the fallback as an empty one does
  DocText ogg_data_url;
};

struct CustomClassDoc {
  std::string id;  // "proc_" and the procedure's id for a class compiled from a procedure
  std::optional<std::string> name;
  std::string package_suffix, code;
};

// --- GUI screens --------------------------------------------------------------------------

// One element of a screen; which keys count depends on its type.
struct GuiElement {
  std::string type;
  std::optional<int64_t> x, y, slot_index, width, height;
  std::string slot_type = "input", label_text = "Label", label_color = "#404040";
};

struct GuiDoc {
  std::optional<std::string> name, display_name, linked_block;
  std::optional<int64_t> width, height;
  bool show_player_inventory = true;  // only JSON false hides it
  DocText background_texture;
  std::optional<std::vector<GuiElement>> elements;
  const std::vector<GuiElement>& element_list() const;
};

// --- recipes -------------------------------------------------------------------------------

struct RecipeDoc {
  std::optional<std::string> name;
  std::string type = "crafting_shaped", result;
  std::optional<uint64_t> result_count, cooking_time;
  double experience = 0.1;
  std::vector<std::string> pattern;                      // the texts of "pattern"
  std::vector<std::pair<std::string, std::string>> key;  // letter -> item id, in the document's order
  std::vector<std::optional<std::string>> ingredients;   // the first entry is the cooking input
  // A smithing recipe's parts: the generator writes no such recipe, but checks what they name.
  std::optional<std::string> smithing_base, smithing_addition, smithing_template;
};

// The tick statements of a block entity as the studio stores them (`tickCode` while
// `hasTicker`), or the older `tick` key.
std::string block_entity_tick(const BlockEntityDoc& be);

}  // namespace quor::kilngen

namespace quor {

template <>
struct Record<kilngen::FaceTextures> {
  using T = kilngen::FaceTextures;
  static constexpr std::string_view name = "face textures";
  static T defaults() { return {}; }
  static constexpr auto fields = std::make_tuple(field("up", &T::up), field("down", &T::down), field("north", &T::north),
                                                 field("south", &T::south), field("east", &T::east), field("west", &T::west));
};

template <>
struct Record<kilngen::BlockProperty> {
  using T = kilngen::BlockProperty;
  static constexpr std::string_view name = "block property";
  static T defaults() { return {}; }
  static constexpr auto fields = std::make_tuple(field("name", &T::name), field("type", &T::type),
                                                 field("defaultValue", &T::default_text),
                                                 field("defaultValue", &T::default_value), field("values", &T::values));
};

template <>
struct Record<kilngen::BlockVariant> {
  using T = kilngen::BlockVariant;
  static constexpr std::string_view name = "block variant";
  static T defaults() { return {}; }
  static constexpr auto fields = std::make_tuple(field("condition", &T::condition), field("textureUrl", &T::texture_url),
                                                 field("faceTextures", &T::face_textures), field("rotationY", &T::rotation_y));
};

template <>
struct Record<kilngen::BlockEntityDoc> {
  using T = kilngen::BlockEntityDoc;
  static constexpr std::string_view name = "block entity";
  static T defaults() { return {}; }
  static constexpr auto fields = std::make_tuple(field("inventorySize", &T::inventory_size),
                                                 field("hasTicker", &T::has_ticker), field("tickCode", &T::tick_code),
                                                 field("tick", &T::tick));
};

template <>
struct Record<kilngen::DropCount> {
  using T = kilngen::DropCount;
  static constexpr std::string_view name = "drop count";
  static T defaults() { return {}; }
  static constexpr auto fields = std::make_tuple(field("min", &T::min), field("max", &T::max));
};

template <>
struct Record<kilngen::OreProperties> {
  using T = kilngen::OreProperties;
  static constexpr std::string_view name = "ore properties";
  static T defaults() { return {}; }
  static constexpr auto fields = std::make_tuple(field("veinSize", &T::vein_size),
                                                 field("veinsPerChunk", &T::veins_per_chunk), field("minY", &T::min_y),
                                                 field("maxY", &T::max_y), field("dropsSelf", &T::drops_self),
                                                 field("customDropItem", &T::custom_drop_item),
                                                 field("customDropCount", &T::custom_drop_count));
};

template <>
struct Record<kilngen::FoodEffect> {
  using T = kilngen::FoodEffect;
  static constexpr std::string_view name = "food effect";
  static T defaults() { return {}; }
  static constexpr auto fields = std::make_tuple(field("effectId", &T::effect_id), field("duration", &T::duration),
                                                 field("amplifier", &T::amplifier), field("probability", &T::probability));
};

template <>
struct Record<kilngen::ItemDoc> {
  using T = kilngen::ItemDoc;
  static constexpr std::string_view name = "item";
  static T defaults() { return {}; }
  static constexpr auto fields = std::make_tuple(
      field("name", &T::name), field("displayName", &T::display_name), field("textureUrl", &T::texture_url),
      field("stackSize", &T::stack_size), field("durability", &T::durability), field("burnTime", &T::burn_time),
      field("useDuration", &T::use_duration), field("rarity", &T::rarity), field("useAnimation", &T::use_animation),
      field("toolType", &T::tool_type), field("toolTier", &T::tool_tier), field("armorSlot", &T::armor_slot),
      field("creativeTab", &T::creative_tab), field("fireResistant", &T::fire_resistant), field("hasGlint", &T::has_glint),
      field("isTool", &T::is_tool), field("isArmor", &T::is_armor), field("isFood", &T::is_food),
      field("foodAlwaysEdible", &T::food_always_edible), field("foodFast", &T::food_fast),
      field("foodHunger", &T::food_hunger), field("foodSaturation", &T::food_saturation),
      field("attackDamage", &T::attack_damage), field("attackSpeed", &T::attack_speed), field("foodEffects", &T::food_effects),
      field("customTooltips", &T::tooltips), field("onRightClick", &T::on_right_click), field("onAttack", &T::on_attack),
      field("customMethods", &T::custom_methods), field("customImports", &T::custom_imports));
};

template <>
struct Record<kilngen::TabDoc> {
  using T = kilngen::TabDoc;
  static constexpr std::string_view name = "creative tab";
  static T defaults() { return {}; }
  static constexpr auto fields = std::make_tuple(field("id", &T::id), field("name", &T::name),
                                                 field("displayName", &T::display_name), field("iconItem", &T::icon_item));
};

template <>
struct Record<kilngen::SoundDoc> {
  using T = kilngen::SoundDoc;
  static constexpr std::string_view name = "sound";
  static T defaults() { return {}; }
  static constexpr auto fields = std::make_tuple(field("name", &T::name), field("oggDataUrl", &T::ogg_data_url));
};

template <>
struct Record<kilngen::CustomClassDoc> {
  using T = kilngen::CustomClassDoc;
  static constexpr std::string_view name = "custom class";
  static T defaults() { return {}; }
  static constexpr auto fields = std::make_tuple(field("id", &T::id), field("name", &T::name),
                                                 field("packageSuffix", &T::package_suffix), field("code", &T::code));
};

template <>
struct Record<kilngen::GuiElement> {
  using T = kilngen::GuiElement;
  static constexpr std::string_view name = "GUI element";
  static T defaults() { return {}; }
  static constexpr auto fields = std::make_tuple(field("type", &T::type), field("x", &T::x), field("y", &T::y),
                                                 field("slotIndex", &T::slot_index), field("width", &T::width),
                                                 field("height", &T::height), field("slotType", &T::slot_type),
                                                 field("labelText", &T::label_text), field("labelColor", &T::label_color));
};

template <>
struct Record<kilngen::GuiDoc> {
  using T = kilngen::GuiDoc;
  static constexpr std::string_view name = "GUI screen";
  static T defaults() { return {}; }
  static constexpr auto fields = std::make_tuple(field("name", &T::name), field("displayName", &T::display_name),
                                                 field("linkedBlock", &T::linked_block), field("width", &T::width),
                                                 field("height", &T::height),
                                                 field("showPlayerInventory", &T::show_player_inventory),
                                                 field("backgroundTexture", &T::background_texture),
                                                 field("elements", &T::elements));
};

template <>
struct Record<kilngen::RecipeDoc> {
  using T = kilngen::RecipeDoc;
  static constexpr std::string_view name = "recipe";
  static T defaults() { return {}; }
  static constexpr auto fields = std::make_tuple(
      field("name", &T::name), field("type", &T::type), field("result", &T::result), field("resultCount", &T::result_count),
      field("cookingTime", &T::cooking_time), field("experience", &T::experience), field("pattern", &T::pattern),
      field("key", &T::key), field("ingredients", &T::ingredients), field("smithingBase", &T::smithing_base),
      field("smithingAddition", &T::smithing_addition), field("smithingTemplate", &T::smithing_template));
};

template <>
struct Record<kilngen::BlockDoc> {
  using T = kilngen::BlockDoc;
  static constexpr std::string_view name = "block";
  static T defaults() { return {}; }
  static constexpr auto fields = std::make_tuple(
      field("name", &T::name), field("displayName", &T::display_name), field("hardness", &T::hardness),
      field("resistance", &T::resistance), field("lightLevel", &T::light_level), field("transparent", &T::transparent),
      field("requiresToolToBreak", &T::requires_tool), field("isOre", &T::is_ore), field("onRightClick", &T::on_right_click),
      field("onBreak", &T::on_break), field("customMethods", &T::custom_methods), field("customImports", &T::custom_imports),
      field("textureMode", &T::texture_mode), field("textureUrl", &T::texture_url),
      field("customModelJson", &T::custom_model_json), field("faceTextures", &T::face_textures),
      field("blockstateProperties", &T::properties), field("blockstateVariants", &T::variants),
      field("blockEntity", &T::block_entity), field("oreProperties", &T::ore), field("creativeTab", &T::creative_tab));
};

}  // namespace quor
