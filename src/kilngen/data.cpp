// Data and language resources of a generated mod: sounds, recipes, ore generation and the
// English language file.
#include <algorithm>
#include <cmath>
#include <limits>
#include <set>

#include "base/json.h"
#include "kilngen/naming.h"
#include "kilngen/steps.h"
#include "kilngen/template.h"
#include "kilngen/text.h"
#include "util/text.h"

namespace quor::kilngen {

namespace fs = std::filesystem;

std::vector<SoundSource> collect_sounds(const Project& p, const std::optional<fs::path>& override_dir,
                                        std::vector<std::string>* warnings) {
  std::vector<SoundSource> out;
  std::set<std::string> seen;
  // Two sounds of the document that fold to one id are both kept: the main class claims a field
  // for each and so refuses them, naming both, as the exports do. Keeping only the first would
  // silently play the other upload's sound wherever the second was chosen.
  for (const auto& s : p.custom_sounds) {
    auto id = sanitize_identifier(s.name, kSoundFallback);
    seen.insert(id);
    out.push_back({id, s.ogg_data_url.text(), {}, element_owner("sound", std::optional<std::string>(s.name), id)});
  }
  if (!override_dir) return out;
  // An unreadable folder counts as absent; the listing is sorted so every run declares the
  // sounds in the same order.
  std::vector<fs::path> files;
  std::error_code ec;
  for (fs::directory_iterator it(*override_dir / "sound_overrides", ec), end; !ec && it != end; it.increment(ec))
    if (it->path().extension() == ".ogg") files.push_back(it->path());
  std::sort(files.begin(), files.end());
  for (auto& f : files) {
    auto id = sanitize_identifier(f.stem().string(), kSoundFallback);
    // The document's own sound of that name stays; the folder only adds sounds.
    if (!seen.insert(id).second) {
      if (warnings)
        warnings->push_back("sound file '" + f.filename().string() + "' is skipped: the project has a sound '" + id + "'");
      continue;
    }
    out.push_back({id, {}, f, "sound file '" + f.filename().string() + "'"});
  }
  return out;
}

void write_sounds(TreeWriter& w, const Project& p, RunState& run) {
  auto sounds = collect_sounds(p, run.override_dir, &run.warnings);
  const std::string dir = p.assets_dir() + "/sounds";
  std::string json, bytes;
  for (const auto& s : sounds) {
    const std::string& owner = s.owner;
    bool file = true;
    if (!s.override_file.empty()) {
      w.make_dirs(dir, "Failed to create sounds dir: ");
      w.copy_in(s.override_file, dir + "/" + s.id + ".ogg", "Failed to copy sound file: ", owner);
    } else if (util::decode_data_url_into(s.data_url, bytes) && !bytes.empty()) {
      w.make_dirs(dir, "Failed to create sounds dir: ");
      w.write(dir + "/" + s.id + ".ogg", bytes, "Failed to write sound file: ", owner);
    } else {
      // A sound without bytes (none recorded, or data that does not read) gets no file, and
      // its event lists none: one naming a file that is not there would send the game
      // looking for it on every play. The event stays, so what plays it still builds.
      file = false;
    }
    if (!json.empty()) json += ",\n";
    json += "  " + json_string(s.id) + ": {\n";
    json += "    \"sounds\": [" + (file ? json_string(p.mod_id + ":" + s.id) : std::string()) + "],\n";
    json += "    \"subtitle\": " + json_string("subtitles." + p.mod_id + "." + s.id) + "\n";
    json += "  }";
  }
  if (!sounds.empty())
    w.write(p.assets_dir() + "/sounds.json", "{\n" + json + "\n}", "Failed to write sounds.json: ", "the sound list");
}

namespace {

// An ingredient; the mod's own items as they are registered, however the reference spells them.
std::string item_ref(const Project& p, const std::string& id) { return "{\"item\":" + json_string(p.item_ref(id)) + "}"; }

// Recipe files are written compact, in the key order the game's own files use.
constexpr std::string_view kShaped =
    R"T({"type":"minecraft:crafting_shaped","pattern":[{{pattern}}],"key":{{key}},"result":{"item":{{result}},"count":{{count}}}})T";
constexpr std::string_view kShapeless =
    R"T({"type":"minecraft:crafting_shapeless","ingredients":[{{ingredients}}],"result":{"item":{{result}},"count":{{count}}}})T";
constexpr std::string_view kCooking =
    R"T({"type":"minecraft:{{type}}","ingredient":{{ingredient}},"result":{{result}},"experience":{{experience}},"cookingtime":{{time}}})T";

std::string joined(const std::vector<std::string>& parts) {
  std::string s;
  for (const auto& part : parts) s += (s.empty() ? "" : ",") + part;
  return s;
}

std::optional<std::string> recipe_text(const Project& p, const RecipeDoc& r) {
  const auto result = json_string(p.item_ref(r.result));
  const auto count = std::to_string(r.result_count.value_or(1));
  if (r.type == "crafting_shaped") {
    std::vector<std::string> rows, keys;
    for (const auto& row : r.pattern) rows.push_back(json_string(row));
    for (const auto& [letter, item] : r.key) keys.push_back(json_string(letter) + ":" + item_ref(p, item));
    return fill(kShaped, {{"pattern", joined(rows)}, {"key", "{" + joined(keys) + "}"}, {"result", result}, {"count", count}});
  }
  if (r.type == "crafting_shapeless") {
    std::vector<std::string> items;
    for (const auto& i : r.ingredients)
      if (i) items.push_back(item_ref(p, *i));
    return fill(kShapeless, {{"ingredients", joined(items)}, {"result", result}, {"count", count}});
  }
  if (r.type == "smelting" || r.type == "blasting" || r.type == "smoking") {
    const std::string input = !r.ingredients.empty() && r.ingredients[0] ? *r.ingredients[0] : "";
    return fill(kCooking, {{"type", r.type},
                           {"ingredient", item_ref(p, input)},
                           {"result", result},
                           {"experience", shortest_decimal(r.experience)},
                           {"time", std::to_string(r.cooking_time.value_or(200))}});
  }
  return std::nullopt;
}

// A count that must also fit a signed 64-bit value (ore settings).
uint64_t ore_count(std::optional<uint64_t> v, uint64_t def) {
  return v && *v <= static_cast<uint64_t>(std::numeric_limits<int64_t>::max()) ? *v : def;
}

}  // namespace

void write_recipes(TreeWriter& w, const Project& p) {
  for (const auto& r : p.recipes) {
    auto text = recipe_text(p, r);
    if (!text) continue;
    const auto id = sanitize_identifier(r.name.value_or("recipe"), "recipe");
    w.write(p.data_dir() + "/recipes/" + id + ".json", *text,
            "Failed to write recipe: ", "recipe '" + r.name.value_or(id) + "'");
  }
}

namespace {

// An item id "namespace:path" the game accepts.
bool item_id(std::string_view s) {
  const auto colon = s.find(':');
  if (colon == std::string_view::npos) return false;
  const auto ns = s.substr(0, colon), path = s.substr(colon + 1);
  return is_resource_location_part(ns) && ns.find('/') == std::string_view::npos && is_resource_location_part(path);
}

// What a broken block drops: itself, or for an ore that does not drop itself its drop item
// in the chosen count; nothing when the explosion that broke it destroys the drop. Without a
// table the game drops nothing at all, and a block the modder mines in Run would vanish.
Json block_drops(const Project& p, const BlockDoc& b, const std::string& id) {
  const auto& o = b.ore;
  const std::string drop = p.item_ref(o.custom_drop_item);
  const bool other = b.is_ore && !o.drops_self && item_id(drop);
  Json entry = {{"type", "minecraft:item"}, {"name", other ? drop : p.mod_id + ":" + id}};
  if (other) {
    // Whole counts as integers, the way loot tables write them.
    auto number = [](double v) { return std::trunc(v) == v && std::fabs(v) < 1e15 ? Json(static_cast<int64_t>(v)) : Json(v); };
    Json count = {{"type", "minecraft:uniform"},
                  {"min", number(o.custom_drop_count.min)},
                  {"max", number(o.custom_drop_count.max)}};
    entry["functions"] = Json::array({Json{{"function", "minecraft:set_count"}, {"count", count}}});
  }
  Json pool = {{"rolls", 1},
               {"bonus_rolls", 0},
               {"entries", Json::array({entry})},
               {"conditions", Json::array({Json{{"condition", "minecraft:survives_explosion"}}})}};
  return {{"type", "minecraft:block"}, {"pools", Json::array({pool})}};
}

}  // namespace

void write_block_loot(TreeWriter& w, const Project& p) {
  if (p.blocks.empty()) return;
  const std::string dir = p.data_dir() + "/loot_tables/blocks";
  w.make_dirs(dir, "Failed to create loot table dir: ");
  for (const auto& b : p.blocks) {
    const auto id = sanitize_identifier(b.name.value_or("block"), "block");
    w.write(dir + "/" + id + ".json", to_pretty(block_drops(p, b, id)),
            "Failed to write loot table: ", "block '" + b.name.value_or(id) + "'");
  }
}

void write_ore_features(TreeWriter& w, const Project& p) {
  std::vector<const BlockDoc*> ores;
  for (const auto& b : p.blocks)
    if (b.is_ore) ores.push_back(&b);
  if (ores.empty()) return;
  const std::string cf = p.data_dir() + "/worldgen/configured_feature";
  const std::string pf = p.data_dir() + "/worldgen/placed_feature";
  const std::string bm = p.data_dir() + "/forge/biome_modifier";
  w.make_dirs(cf, "Failed to create worldgen dir: ");
  w.make_dirs(pf, "Failed to create worldgen dir: ");
  w.make_dirs(bm, "Failed to create biome_modifier dir: ");
  for (const auto* b : ores) {
    const auto id = sanitize_identifier(b->name.value_or("block"), "block");
    const auto owner = "ore block '" + b->name.value_or(id) + "'";
    const auto& props = b->ore;
    const auto block = p.mod_id + ":" + id;
    const auto feature = p.mod_id + ":" + id + "_ore";
    Json targets = Json::array();
    for (const char* tag : {"minecraft:stone_ore_replaceables", "minecraft:deepslate_ore_replaceables"})
      targets.push_back(
          Json{{"target", Json{{"predicate_type", "minecraft:tag_match"}, {"tag", tag}}}, {"state", Json{{"Name", block}}}});
    Json configured = {{"type", "minecraft:ore"},
                       {"config", Json{{"size", ore_count(props.vein_size, 8)},
                                       {"discard_chance_on_air_exposure", 0},
                                       {"targets", targets}}}};
    Json height = {{"type", "minecraft:uniform"},
                   {"min_inclusive", Json{{"absolute", props.min_y.value_or(-64)}}},
                   {"max_inclusive", Json{{"absolute", props.max_y.value_or(64)}}}};
    Json placed = {{"feature", feature},
                   {"placement",
                    Json::array({Json{{"type", "minecraft:count"}, {"count", ore_count(props.veins_per_chunk, 10)}},
                                 Json{{"type", "minecraft:in_square"}},
                                 Json{{"type", "minecraft:height_range"}, {"height", height}},
                                 Json{{"type", "minecraft:biome"}}})}};
    Json modifier = {{"type", "forge:add_features"},
                     {"biomes", "#minecraft:is_overworld"},
                     {"features", feature},
                     {"step", "underground_ores"}};
    const auto file = "/" + id + "_ore.json";
    w.write(cf + file, to_pretty(configured), "Failed to write configured_feature: ", owner);
    w.write(pf + file, to_pretty(placed), "Failed to write placed_feature: ", owner);
    w.write(bm + file, to_pretty(modifier), "Failed to write biome_modifier: ", owner);
  }
}

void write_lang(TreeWriter& w, const Project& p, RunState& run) {
  for (const auto& t : p.creative_tabs)
    run.lang.emplace_back("itemGroup." + p.mod_id + "." + tab_id(t.name), t.display_name);
  std::string s = "{\n";
  for (size_t i = 0; i < run.lang.size(); ++i) {
    if (i) s += ",\n";
    s += "  " + json_string(run.lang[i].first) + ": " + json_string(run.lang[i].second);
  }
  s += "\n}";
  w.write(p.assets_dir() + "/lang/en_us.json", s, "Failed to write lang file: ", "the language file");
}

}  // namespace quor::kilngen
