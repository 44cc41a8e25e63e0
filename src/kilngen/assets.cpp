// Client resources of a generated mod: blockstates, block and item models, textures
// (decoded from the document or the placeholder), spawn-egg models and GUI images.
#include <set>

#include "base/error.h"

#include "kilngen/naming.h"
#include "kilngen/png.h"
#include "kilngen/steps.h"
#include "kilngen/text.h"
#include "util/text.h"

namespace quor::kilngen {

namespace {

// A blockstate lists every combination of its property values; beyond this many the
// document is broken and the file would only exhaust memory.
constexpr size_t kMaxStateCombinations = 65536;

// The bytes of an image data URL; nothing when it does not decode or holds no bytes (a
// 0-byte file is no image: the game would show its missing-texture pattern or fail to load).
std::optional<std::string> decode_image(const std::string& url) {
  auto bytes = util::decode_data_url(url);
  if (bytes && bytes->empty()) return std::nullopt;
  return bytes;
}

// The image of a data URL, or the placeholder when it does not decode.
std::string_view image_or_placeholder(const std::optional<std::string>& url, std::string& storage) {
  if (url) {
    if (auto bytes = decode_image(*url)) {
      storage = std::move(*bytes);
      return storage;
    }
  }
  return placeholder_png();
}

std::optional<std::string> decode_member(const std::optional<std::string>& url) {
  if (!url) return std::nullopt;
  return decode_image(*url);
}

}  // namespace

// The condition with "," and "=" turned into "_"; any other character that cannot stand in
// a file name or a resource location is turned into "_" as well, so a variant can never
// name a file outside its folder.
std::string variant_suffix(std::string_view condition) {
  std::string out;
  out.reserve(condition.size());
  for (unsigned char c : condition) {
    bool keep = util::is_ascii_alnum(c) || c == '_' || c == '-' || c == '.';
    out += keep ? static_cast<char>(c) : '_';
  }
  return out;
}

bool variant_has_texture(const std::vector<BlockVariant>& variants, std::string_view key) {
  for (const auto& v : variants) {
    if (v.condition != key) continue;
    if (v.texture_url || v.face_textures) return true;
  }
  return false;
}

std::optional<uint64_t> variant_rotation(const std::vector<BlockVariant>& variants, std::string_view key) {
  for (const auto& v : variants) {
    if (v.condition != key) continue;
    return v.rotation_y;
  }
  return std::nullopt;
}

std::vector<std::string> blockstate_keys(const std::vector<BlockProperty>& props, const std::string& owner, bool game_names) {
  std::vector<std::string> combos{""};
  for (const auto& prop : props) {
    std::string name = prop.name;
    if (game_names) name = property_name(name);
    std::vector<std::string> values;
    if (prop.values.is_array())
      for (const auto& v : prop.values)
        if (v.is_string()) values.push_back(v.get<std::string>());
    if (combos.size() * values.size() > kMaxStateCombinations)
      throw AppError::other("Failed to write blockstate: " + owner + " has more than " +
                            std::to_string(kMaxStateCombinations) + " state combinations");
    std::vector<std::string> next;
    next.reserve(combos.size() * values.size());
    for (const auto& c : combos)
      for (const auto& v : values) next.push_back(c.empty() ? name + "=" + v : c + "," + name + "=" + v);
    combos = std::move(next);
  }
  return combos;
}

std::string blockstate_text(const Project& p, const std::string& id, const BlockDoc& block, const std::string& owner) {
  const auto& props = block.properties;
  if (props.empty()) return "{\"variants\":{\"\": {\"model\":" + json_string(p.mod_id + ":block/" + id) + "} } }";
  const auto& variants = block.variants;
  std::string s = "{\n  \"variants\": {\n";
  // Variants are written against the names as typed; the file names the states the way the
  // block class declares its properties.
  auto keys = blockstate_keys(props, owner, false);
  auto game_keys = blockstate_keys(props, owner, true);
  for (size_t i = 0; i < keys.size(); ++i) {
    const auto& key = keys[i];
    std::string model = p.mod_id + ":block/" + id;
    if (variant_has_texture(variants, key)) model += "_" + variant_suffix(key);
    s += "    " + json_string(game_keys[i]) + ": { \"model\": " + json_string(model);
    if (auto y = variant_rotation(variants, key)) s += ", \"y\": " + std::to_string(*y);
    s += " }";
    s += i + 1 < keys.size() ? ",\n" : "\n";
  }
  s += "  }\n}";
  return s;
}

std::string cube_textures(const std::string& ref) {
  std::string s = "{";
  for (const char* f : kFaceNames) s += "\"" + std::string(f) + "\":" + json_string(ref + "_" + f) + ",";
  s += "\"particle\":" + json_string(ref + "_north") + "}";
  return s;
}

namespace {

constexpr const char* kRenderType = ",\"render_type\":\"minecraft:cutout\"";

bool per_face(const BlockDoc& block) { return block.texture_mode == "per_face" && block.face_textures; }

void write_block_model(TreeWriter& w, const Project& p, const std::string& id, const BlockDoc& block,
                       const std::string& owner) {
  const std::string path = p.assets_dir() + "/models/block/" + id + ".json";
  if (block.custom_model_json && !block.custom_model_json->empty()) {
    w.write(path, *block.custom_model_json, "Failed to write custom block model: ", owner);
    return;
  }
  const std::string ref = p.mod_id + ":block/" + id;
  const bool cutout = block.transparent;
  std::string s;
  if (per_face(block)) {
    s = "{\"parent\":\"minecraft:block/cube\",\"textures\":" + cube_textures(ref);
    if (cutout) s += kRenderType;
    s += "}";
  } else {
    s = "{\"parent\":\"minecraft:block/cube_all\",\"textures\":{\"all\":" + json_string(ref) + "}";
    if (cutout) s += kRenderType;
    s += " }";
  }
  w.write(path, s, "Failed to write block model: ", owner);
}

void write_block_textures(TreeWriter& w, const Project& p, const std::string& id, const BlockDoc& block,
                          const std::string& owner) {
  const std::string dir = p.assets_dir() + "/textures/block/";
  std::string storage;
  if (per_face(block)) {
    for (int f = 0; f < 6; ++f)
      w.write(dir + id + "_" + kFaceNames[f] + ".png", image_or_placeholder(block.face_textures->face(f), storage),
              "Failed to write face texture: ", owner);
  } else {
    w.write(dir + id + ".png", image_or_placeholder(block.texture_url, storage), "Failed to write texture: ", owner);
  }
}

void write_variants(TreeWriter& w, const Project& p, const std::string& id, const BlockDoc& block, const std::string& owner,
                    RunState& run) {
  std::set<std::string> seen;
  for (const auto& v : block.variants) {
    const std::string condition = v.condition.value_or("");
    const std::string name = id + "_" + variant_suffix(condition);
    const bool faces = v.face_textures.has_value();
    if (!faces && !v.texture_url) continue;
    if (!seen.insert(condition).second) {
      // The blockstate takes its rotation from the first variant of a condition; a later
      // copy would only replace the first one's model and textures.
      run.warnings.push_back(owner + ": variant '" + condition + "' is listed twice; the later copy was skipped");
      continue;
    }
    const std::string vowner = owner + " variant '" + condition + "'";
    const std::string ref = p.mod_id + ":block/" + name;
    const std::string model = p.assets_dir() + "/models/block/" + name + ".json";
    const std::string tex = p.assets_dir() + "/textures/block/" + name;
    if (faces) {
      w.write(model, "{\"parent\":\"minecraft:block/cube\",\"textures\":" + cube_textures(ref) + "}",
              "Failed to write variant block model: ", vowner);
      for (int f = 0; f < 6; ++f)
        if (auto bytes = decode_member(v.face_textures->face(f)))
          w.write(tex + "_" + kFaceNames[f] + ".png", *bytes, "Failed to write variant face texture: ", vowner);
    } else {
      w.write(model, "{\"parent\":\"minecraft:block/cube_all\",\"textures\":{\"all\":" + json_string(ref) + "}}",
              "Failed to write variant block model: ", vowner);
      if (auto bytes = decode_member(v.texture_url))
        w.write(tex + ".png", *bytes, "Failed to write variant texture: ", vowner);
    }
  }
}

}  // namespace

void make_asset_dirs(TreeWriter& w, const Project& p) {
  for (const char* sub : {"blockstates", "models/block", "models/item", "textures/block", "textures/item", "lang"})
    w.make_dirs(p.assets_dir() + "/" + sub, "Failed to create dir: ");
  w.make_dirs(p.data_dir() + "/recipes", "Failed to create dir: ");
}

void write_block_assets(TreeWriter& w, const Project& p, RunState& run) {
  for (const auto& b : p.blocks) {
    const auto id = sanitize_identifier(b.name.value_or("block"), "block");
    const auto owner = element_owner("block", b.name, id);
    w.write(p.assets_dir() + "/blockstates/" + id + ".json", blockstate_text(p, id, b, owner),
            "Failed to write blockstate: ", owner);
    write_block_model(w, p, id, b, owner);
    w.write(p.assets_dir() + "/models/item/" + id + ".json", "{\"parent\":" + json_string(p.mod_id + ":block/" + id) + "} ",
            "Failed to write item model: ", owner);
    write_block_textures(w, p, id, b, owner);
    write_variants(w, p, id, b, owner, run);
    run.lang.emplace_back("block." + p.mod_id + "." + id, b.display_name.value_or(id));
  }
}

void write_item_assets(TreeWriter& w, const Project& p, RunState& run) {
  std::string storage;
  for (const auto& it : p.items) {
    const auto id = sanitize_identifier(it.name.value_or("item"), "item");
    const auto owner = element_owner("item", it.name, id);
    w.write(p.assets_dir() + "/models/item/" + id + ".json",
            "{\"parent\":\"minecraft:item/generated\",\"textures\":{\"layer0\":" + json_string(p.mod_id + ":item/" + id) +
                "} }",
            "Failed to write item model: ", owner);
    w.write(p.assets_dir() + "/textures/item/" + id + ".png", image_or_placeholder(it.texture_url, storage),
            "Failed to write item texture: ", owner);
    run.lang.emplace_back("item." + p.mod_id + "." + id, it.display_name.value_or(id));
  }
}

void write_entity_assets(TreeWriter& w, const Project& p, RunState& run) {
  if (p.entities.empty()) return;
  w.make_dirs(p.assets_dir() + "/textures/entity", "Failed to create entity textures dir: ");
  std::string storage;
  for (const auto& e : p.entities) {
    const auto id = sanitize_identifier(e.name.value_or("entity"), "entity");
    const auto owner = element_owner("entity", e.name, id);
    w.write(p.assets_dir() + "/textures/entity/" + id + ".png", image_or_placeholder(e.texture_url, storage),
            "Failed to write entity texture: ", owner);
    if (e.spawn_egg)
      w.write(p.assets_dir() + "/models/item/" + id + "_spawn_egg.json",
              "{\"parent\": \"minecraft:item/template_spawn_egg\"}", "Failed to write spawn egg model: ", owner);
    const auto shown = e.display_name.value_or(id);
    run.lang.emplace_back("entity." + p.mod_id + "." + id, shown);
    if (e.spawn_egg) run.lang.emplace_back("item." + p.mod_id + "." + id + "_spawn_egg", shown + " Spawn Egg");
  }
}

void write_gui_assets(TreeWriter& w, const Project& p, RunState& run) {
  bool arrow = false;
  for (const auto& g : p.gui_screens) {
    const auto id = sanitize_identifier(g.name.value_or("gui"), "gui");
    if (!g.background_texture.empty()) {
      w.make_dirs(p.assets_dir() + "/textures/gui", "Failed to create gui textures dir: ");
      if (auto bytes = decode_image(g.background_texture))
        w.write(p.assets_dir() + "/textures/gui/" + id + ".png", *bytes,
                "Failed to write GUI texture: ", element_owner("GUI screen", g.name, id));
    }
    for (const auto& el : g.element_list())
      if (el.type == "progress_bar") arrow = true;
    run.lang.emplace_back("container." + p.mod_id + "." + id, g.display_name.value_or(id));
  }
  if (arrow) {
    w.make_dirs(p.assets_dir() + "/textures/gui", "Failed to create gui textures dir: ");
    w.write(p.assets_dir() + "/textures/gui/progress_arrow.png", progress_arrow_png(),
            "Failed to write progress arrow texture: ", "the progress arrow");
  }
}

}  // namespace quor::kilngen
