#include "kilngen/input.h"

#include <cmath>
#include <limits>

#include "base/failure.h"
#include "base/fileio.h"
#include "kilngen/java_names.h"
#include "kilngen/naming.h"
#include "util/text.h"

namespace quor::kilngen {

namespace {

const Json& empty_object() {
  static const Json v = Json::object();
  return v;
}

const std::vector<ForgeTarget>& version_table() {
  static const std::vector<ForgeTarget> rows = {
      {"1.21", "1.21-51.0.22", "6.0.+", 21, "[1.21,1.22)", "[51.0.0,)"},
      {"1.20.4", "1.20.4-49.0.31", "6.0.+", 17, "[1.20.4,1.21)", "[49.0.0,)"},
      {"1.19.4", "1.19.4-45.2.0", "5.1.+", 17, "[1.19.4,1.20)", "[45.2.0,)"},
      {"1.20.1", "1.20.1-47.2.0", "5.1.+", 17, "[1.20.1,1.21)", "[47.2.0,)"},
  };
  return rows;
}

}  // namespace

const ForgeTarget& forge_target_for(std::string_view v) {
  for (const auto& row : version_table())
    if (row.minecraft == v) return row;
  return version_table().back();
}

std::optional<std::string> opt_text(const Json& obj, const char* key) {
  const auto& v = member_or_null(obj, key);
  if (!v.is_string()) return std::nullopt;
  return v.get<std::string>();
}

std::string snippet(const Json& obj, const char* key) {
  const auto& v = member_or_null(obj, key);
  if (!v.is_string()) return {};
  return std::string(util::trim_ascii(v.get_ref<const std::string&>()));
}

bool flag(const Json& obj, const char* key) {
  const auto& v = member_or_null(obj, key);
  return v.is_boolean() && v.get<bool>();
}

std::optional<uint64_t> count(const Json& obj, const char* key) {
  const auto& v = member_or_null(obj, key);
  if (v.is_number_unsigned()) return v.get<uint64_t>();
  if (v.is_number_integer() && v.get<int64_t>() >= 0) return static_cast<uint64_t>(v.get<int64_t>());
  return std::nullopt;
}

std::optional<int64_t> whole(const Json& obj, const char* key) {
  const auto& v = member_or_null(obj, key);
  if (v.is_number_unsigned()) {
    auto u = v.get<uint64_t>();
    if (u > static_cast<uint64_t>(std::numeric_limits<int64_t>::max())) return std::nullopt;
    return static_cast<int64_t>(u);
  }
  if (v.is_number_integer()) return v.get<int64_t>();
  return std::nullopt;
}

std::string element_owner(const char* kind, const Json& element, std::string_view id) {
  return element_owner(kind, opt_text(element, "name"), id);
}

std::string element_owner(const char* kind, const std::optional<std::string>& name, std::string_view id) {
  return std::string(kind) + " '" + (name ? *name : std::string(id)) + "'";
}

int64_t texture_dimension(const Json& v, int64_t def) {
  // Model editors export at most a few thousand pixels; anything beyond is a broken file.
  constexpr int64_t kMax = 16384;
  int64_t n = 0;
  if (v.is_number_unsigned())
    n = v.get<uint64_t>() > static_cast<uint64_t>(kMax) ? 0 : static_cast<int64_t>(v.get<uint64_t>());
  else if (v.is_number_integer())
    n = v.get<int64_t>();
  else
    return def;
  return n >= 1 && n <= kMax ? n : def;
}

namespace {

// entity_overrides/<id>.json: each top-level member replaces the entity's member.
EntityDoc read_entity(const Json& entity, const std::optional<std::filesystem::path>& dir) {
  std::optional<std::string> text;
  if (dir)
    text = base::read_file(*dir / "entity_overrides" /
                           (sanitize_identifier(text_or(entity, "name", "entity"), "entity") + ".json"));
  if (!text) return read_lenient<EntityDoc>(entity);
  Json over = value_or_fallback<Json>("an override file that is not JSON is ignored: the entity stays as designed", Json(),
                                      [&] { return parse_strict(*text); });
  if (!over.is_object()) return read_lenient<EntityDoc>(entity);
  Json merged = entity;
  for (auto& [k, v] : over.items()) merged[k] = v;
  return read_lenient<EntityDoc>(merged);
}

// Reads each entry of an element list (a non-object entry as {}) and then frees it: the
// typed view takes the entry's texts while the document lets go of them.
template <class Read>
void take_objects(Json& list, Read read) {
  if (!list.is_array()) return;
  for (auto& e : list) {
    read(e.is_object() ? e : empty_object());
    e = Json();
  }
}

}  // namespace

std::optional<std::string> Project::own_key(std::string_view id) const {
  const auto colon = id.find(':');
  if (colon == std::string_view::npos) return std::nullopt;
  const auto ns = id.substr(0, colon);
  const bool own = ns == chosen_mod_id ||
                   (!ref_key(ns).empty() && loader_mod_id(sanitize_identifier(ns, "kilnworks_default")) == mod_id);
  if (!own) return std::nullopt;
  return ref_key(id.substr(colon + 1));
}

const OwnItem* Project::own_item(std::string_view key) const {
  auto it = own_items.find(key);
  return it == own_items.end() ? nullptr : &it->second;
}

std::string Project::item_ref(std::string_view text) const {
  const auto key = own_key(text);
  const OwnItem* item = key ? own_item(*key) : nullptr;
  return item ? mod_id + ":" + item->id : std::string(text);
}

namespace {

// The items a reference can name, under the names the mod registers them by.
void index_own_items(Project& p) {
  auto add = [&](const std::optional<std::string>& name, OwnItem::Kind kind, const char* suffix) {
    const auto key = ref_key(name.value_or(""));
    if (!key.empty()) p.own_items.try_emplace(key + suffix, OwnItem{kind, key + suffix, key});
  };
  for (const auto& b : p.blocks) add(b.name, OwnItem::kBlockItem, "");
  for (const auto& it : p.items) add(it.name, OwnItem::kItem, "");
  for (const auto& e : p.entities)
    if (e.spawn_egg) add(e.name, OwnItem::kSpawnEgg, "_spawn_egg");
}

}  // namespace

Project read_project(Json doc, const std::optional<std::filesystem::path>& override_dir) {
  Project p;
  auto d = take_lenient<ProjectDoc>(doc);
  // An empty modId counts as given; only a missing or non-text one falls back to `id`.
  p.chosen_mod_id = d.mod_id ? *d.mod_id : d.id.value_or("kilnworks_mod");
  // The loader refuses a mod id that does not start with a letter or is a single character.
  p.mod_id = loader_mod_id(sanitize_identifier(p.chosen_mod_id, "kilnworks_mod"));
  p.main_class = to_pascal_case(p.mod_id);
  if (util::is_ascii_digit(p.main_class[0])) p.main_class.insert(p.main_class.begin(), '_');
  // A mod called "string" or "math" keeps its id; its class must not hide Java's own.
  if (java_lang_type(p.main_class)) p.main_class += "Mod";
  // The package must be a Java name even for an id like "3d" or "new"; the mod id itself
  // stays as typed in every resource path.
  p.package = "net.kilnworks." + java_package_segment(p.mod_id);
  p.display_name = d.name;
  p.minecraft_version = d.minecraft_version;
  p.target = &forge_target_for(p.minecraft_version);
  take_objects(d.blocks, [&](const Json& b) {
    p.blocks.push_back(read_lenient<BlockDoc>(b));
    // A property added in the editor and not named yet is no state of the block, as in the exports.
    std::erase_if(p.blocks.back().properties, [](const BlockProperty& prop) { return prop.name.empty(); });
  });
  take_objects(d.items, [&](const Json& it) { p.items.push_back(read_lenient<ItemDoc>(it)); });
  take_objects(d.entities, [&](const Json& e) { p.entities.push_back(read_entity(e, override_dir)); });
  take_objects(d.recipes, [&](const Json& r) { p.recipes.push_back(read_lenient<RecipeDoc>(r)); });
  take_objects(d.gui_screens, [&](const Json& g) { p.gui_screens.push_back(read_lenient<GuiDoc>(g)); });
  take_objects(d.creative_tabs, [&](const Json& t) { p.creative_tabs.push_back(read_lenient<TabDoc>(t)); });
  take_objects(d.custom_sounds, [&](const Json& s) { p.custom_sounds.push_back(read_lenient<SoundDoc>(s)); });
  take_objects(d.custom_classes, [&](const Json& c) { p.custom_classes.push_back(read_lenient<CustomClassDoc>(c)); });
  p.override_dir = override_dir;
  index_own_items(p);
  return p;
}

}  // namespace quor::kilngen
