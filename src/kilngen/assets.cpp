// Client resources of a generated mod: blockstates, block and item models, textures
// (decoded from the document or the placeholder), spawn-egg models and GUI images.
#include <algorithm>
#include <map>
#include <set>
#include <tuple>

#include "base/error.h"

#include "kilngen/naming.h"
#include "kilngen/png.h"
#include "kilngen/steps.h"
#include "kilngen/text.h"
#include "util/text.h"

namespace quor::kilngen {

namespace {

// The bytes of an image data URL into `bytes` (a buffer reused from file to file); false when
// it does not decode or holds no bytes (a 0-byte file is no image: the game would show its
// missing-texture pattern or fail to load).
bool decode_image(const DocText& url, std::string& bytes) {
  return util::decode_data_url_into(url.text(), bytes) && !bytes.empty();
}

bool decode_member(const std::optional<DocText>& url, std::string& bytes) { return url && decode_image(*url, bytes); }

// The image of a data URL, or the placeholder when it does not decode.
std::string_view image_or_placeholder(const DocText& url, std::string& storage) {
  if (decode_image(url, storage)) return storage;
  return placeholder_png();
}

std::string_view image_or_placeholder(const std::optional<DocText>& url, std::string& storage) {
  return url ? image_or_placeholder(*url, storage) : placeholder_png();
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

namespace {

// Up to this many states the file names each one (the "variants" form). The game tests every
// key against every state of the block when it loads, and a key per state of a wide int range
// would make a file of millions of lines; beyond it the file takes the "multipart" form, whose
// length follows the variants the modder drew rather than the number of states.
constexpr uint64_t kMaxVariantKeys = 1024;

constexpr std::string_view kBooleanStates[] = {"true", "false"};
constexpr std::string_view kHorizontalStates[] = {"north", "east", "south", "west"};

// The listed values the property takes, in their order, then the ones the list lacks. A value
// counts by its game name: "North" lists north.
template <size_t N>
StateValues fixed_states(const BlockProperty& prop, const std::string_view (&all)[N]) {
  StateValues s;
  auto takes = [&](std::string_view v) { return std::find(std::begin(all), std::end(all), v) != std::end(all); };
  for (auto& v : listed_game_names(prop))
    if (takes(v)) s.values.push_back(std::move(v));
  for (auto v : all)
    if (std::find(s.values.begin(), s.values.end(), v) == s.values.end()) s.values.emplace_back(v);
  return s;
}

// States of all properties together, saturating instead of overflowing.
uint64_t state_count(const std::vector<StateValues>& states) {
  uint64_t n = 1;
  for (const auto& s : states) {
    if (s.size() == 0) return 0;
    if (n > UINT64_MAX / s.size()) return UINT64_MAX;
    n *= s.size();
  }
  return n;
}

// Each property's name as the block class declares it and the states it gives the property.
struct StateTable {
  std::vector<std::string> game;
  std::vector<StateValues> states;
  std::string key(const std::vector<uint64_t>& at) const {
    std::string k;
    for (size_t i = 0; i < at.size(); ++i) k += (i ? "," : "") + game[i] + "=" + states[i].at(at[i]);
    return k;
  }
};

StateTable state_table(const BlockDoc& block) {
  StateTable t;
  for (const auto& prop : block.properties) {
    t.game.push_back(property_name(prop.name));
    t.states.push_back(state_values(prop));
  }
  return t;
}

// A condition's value as the game names the state it means: an int's whole number as Java
// prints it ("+2" and "02" are "2", blanks around it dropped), every other value its game name
// ("North" is "north", "True" is "true"). The export reads a condition the same way.
std::string state_text(const StateValues& states, std::string_view value) {
  if (!states.ranged) return sanitize_identifier(value, "unnamed");
  value = trim_as_page(value);
  const bool negative = !value.empty() && value[0] == '-';
  if (!value.empty() && (value[0] == '-' || value[0] == '+')) value.remove_prefix(1);
  if (!util::all_ascii(value, [](char c) { return util::is_ascii_digit(c); })) return {};
  const auto digits = value.find_first_not_of('0');
  if (digits == std::string_view::npos) return "0";
  return (negative ? "-" : "") + std::string(value.substr(digits));
}

// A variant's condition as the state it names: one "name=value" pair per property, in the
// properties' order, each read as the game names it; nothing when it names no state of the block.
std::optional<std::vector<uint64_t>> condition_state(const StateTable& t, std::string_view cond) {
  std::vector<uint64_t> at;
  size_t pos = 0;
  for (size_t i = 0; i < t.game.size(); ++i) {
    if (pos > cond.size()) return std::nullopt;  // fewer pairs than properties
    const size_t end = std::min(cond.find(',', pos), cond.size());
    const auto pair = cond.substr(pos, end - pos);
    const auto eq = pair.find('=');
    if (eq == std::string_view::npos || property_name(pair.substr(0, eq)) != t.game[i]) return std::nullopt;
    auto v = t.states[i].index_of(state_text(t.states[i], pair.substr(eq + 1)));
    if (!v) return std::nullopt;
    at.push_back(*v);
    pos = end + 1;
  }
  if (pos <= cond.size()) return std::nullopt;  // more pairs than properties
  return at;
}

// The first variant drawn for each state; a later one of the same state changes nothing.
using Drawn = std::map<std::vector<uint64_t>, const BlockVariant*>;
Drawn drawn_states(const BlockDoc& block, const StateTable& t) {
  Drawn drawn;
  for (const auto& v : block.variants)
    if (auto at = v.condition ? condition_state(t, *v.condition) : std::nullopt) drawn.emplace(std::move(*at), &v);
  return drawn;
}

bool has_text(const std::optional<DocText>& t) { return t && !t->empty(); }

// A variant with a face image of its own is a cube of six faces; one with only a texture shows
// that texture on every face.
bool has_face_image(const BlockVariant& v) {
  if (!v.face_textures) return false;
  for (int f = 0; f < 6; ++f)
    if (has_text(v.face_textures->face(f))) return true;
  return false;
}

// A variant with an image of its own; one without keeps the block's model and texture.
bool has_image(const BlockVariant& v) { return has_text(v.texture_url) || has_face_image(v); }

// A state's entry: the variant's own model when it has an image (its files are named after the
// state as the game names it), its rotation when it turns the block.
std::string state_model(const Project& p, const std::string& id, const Drawn& drawn, const StateTable& t,
                        const std::vector<uint64_t>& at) {
  std::string model = p.mod_id + ":block/" + id;
  auto found = drawn.find(at);
  const BlockVariant* v = found == drawn.end() ? nullptr : found->second;
  if (v && has_image(*v)) model += "_" + variant_suffix(t.key(at));
  std::string s = "{ \"model\": " + json_string(model);
  // No rotation and a rotation of 0 are one: the game's default.
  if (v && v->rotation_y && *v->rotation_y != 0) s += ", \"y\": " + std::to_string(*v->rotation_y);
  return s + " }";
}

std::string variants_text(const Project& p, const std::string& id, const Drawn& drawn, const StateTable& t, uint64_t count) {
  std::string s = "{\n  \"variants\": {\n";
  std::vector<uint64_t> at(t.states.size(), 0);
  for (uint64_t n = 0; n < count; ++n) {
    s += "    " + json_string(t.key(at)) + ": " + state_model(p, id, drawn, t, at);
    s += n + 1 < count ? ",\n" : "\n";
    // The first property varies slowest.
    for (size_t i = at.size(); i-- > 0;) {
      if (++at[i] < t.states[i].size()) break;
      at[i] = 0;
    }
  }
  return s + "  }\n}";
}

using When = std::vector<std::pair<std::string, std::string>>;

void add_part(std::string& s, const When& when, const std::string& apply) {
  s += s.empty() ? "    { " : ",\n    { ";
  if (!when.empty()) {
    s += "\"when\": { ";
    for (size_t i = 0; i < when.size(); ++i)
      s += (i ? ", " : "") + json_string(when[i].first) + ": " + json_string(when[i].second);
    s += " }, ";
  }
  s += "\"apply\": " + apply + " }";
}

struct Cover {
  const Project& p;
  const std::string& id;
  const Drawn& drawn;
  const StateTable& t;
  std::string parts;
  When when;

  // The states below `when` (its first `depth` properties fixed): one part per drawn state,
  // one part with the base model for the rest of each level, so each state matches one part.
  void run(size_t depth, const std::vector<std::vector<uint64_t>>& pts, size_t from, size_t to) {
    if (depth == t.states.size()) {
      add_part(parts, when, state_model(p, id, drawn, t, pts[from]));
      return;
    }
    const auto& sv = t.states[depth];
    std::vector<std::pair<size_t, size_t>> groups;  // [begin, end) of each value, in order
    for (size_t i = from; i < to; ++i)
      if (groups.empty() || pts[i][depth] != pts[groups.back().first][depth])
        groups.emplace_back(i, i + 1);
      else
        groups.back().second = i + 1;
    if (groups.size() < sv.size()) {
      const std::string base = "{ \"model\": " + json_string(p.mod_id + ":block/" + id) + " }";
      When rest = when;
      if (!groups.empty()) {
        std::string others = "!";
        for (size_t g = 0; g < groups.size(); ++g) others += (g ? "|" : "") + sv.at(pts[groups[g].first][depth]);
        rest.emplace_back(t.game[depth], others);
      }
      add_part(parts, rest, base);
    }
    for (auto [b, e] : groups) {
      when.emplace_back(t.game[depth], sv.at(pts[b][depth]));
      run(depth + 1, pts, b, e);
      when.pop_back();
    }
  }
};

std::string multipart_text(const Project& p, const std::string& id, const Drawn& drawn, const StateTable& t) {
  // The map keeps the drawn states sorted, first property first: the order the parts take.
  std::vector<std::vector<uint64_t>> pts;
  for (const auto& [at, v] : drawn) pts.push_back(at);
  Cover c{p, id, drawn, t, {}, {}};
  c.run(0, pts, 0, pts.size());
  return "{\n  \"multipart\": [\n" + c.parts + "\n  ]\n}";
}

}  // namespace

std::optional<uint64_t> StateValues::index_of(std::string_view v) const {
  if (!ranged) {
    auto it = std::find(values.begin(), values.end(), v);
    return it == values.end() ? std::nullopt : std::optional<uint64_t>(it - values.begin());
  }
  // The game names an int state as Java prints it: "3", never "03" or "+3".
  if (v.empty() || v.size() > 10 || (v.size() > 1 && v[0] == '0') ||
      !util::all_ascii(v, [](char c) { return util::is_ascii_digit(c); }))
    return std::nullopt;
  const int64_t n = std::stoll(std::string(v));
  if (n < lo || n > hi) return std::nullopt;
  return static_cast<uint64_t>(n - lo);
}

StateValues state_values(const BlockProperty& prop) {
  StateValues s;
  switch (state_kind(prop)) {
    case StateKind::boolean: return fixed_states(prop, kBooleanStates);
    case StateKind::facing: return fixed_states(prop, kHorizontalStates);
    case StateKind::integer:
      s.ranged = true;
      std::tie(s.lo, s.hi) = int_range(prop);
      return s;
    case StateKind::text: s.values = enum_values(prop); return s;
  }
  return s;
}

std::string blockstate_text(const Project& p, const std::string& id, const BlockDoc& block) {
  if (block.properties.empty()) return "{\"variants\":{\"\": {\"model\":" + json_string(p.mod_id + ":block/" + id) + "} } }";
  // The file names the states the way the block class declares its properties; a variant's
  // condition is read in the same names, however it was typed.
  const StateTable t = state_table(block);
  const Drawn drawn = drawn_states(block, t);
  const uint64_t count = state_count(t.states);
  if (count <= kMaxVariantKeys) return variants_text(p, id, drawn, t, count);
  return multipart_text(p, id, drawn, t);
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

// The image a face of a variant drawn per face shows: its own, else the variant's texture, else
// what the block shows there (its face image, else its texture), else the placeholder. The
// export takes the same images in the same order, so a face the modder left out never shows
// the missing-texture pattern and no face image they drew is dropped.
std::string_view variant_face(const BlockVariant& v, const BlockDoc& block, int f, std::string& bytes) {
  if (decode_member(v.face_textures->face(f), bytes) || decode_member(v.texture_url, bytes)) return bytes;
  if (per_face(block) && decode_member(block.face_textures->face(f), bytes)) return bytes;
  if (decode_member(block.texture_url, bytes)) return bytes;
  return placeholder_png();
}

// The files of each state's own variant: only a variant that has an image and names a state of
// the block (the first one per state) is written; the blockstate refers to nothing else.
void write_variants(TreeWriter& w, const Project& p, const std::string& id, const BlockDoc& block, const std::string& owner,
                    RunState& run) {
  if (block.properties.empty()) return;
  const StateTable t = state_table(block);
  std::set<std::vector<uint64_t>> seen;
  std::string bytes;
  for (const auto& v : block.variants) {
    auto at = v.condition ? condition_state(t, *v.condition) : std::nullopt;
    if (!at) continue;
    const std::string condition = *v.condition;
    if (!seen.insert(*at).second) {
      // The blockstate takes its model and rotation from the first variant of a state.
      if (has_image(v))
        run.warnings.push_back(owner + ": variant '" + condition + "' is listed twice; the later copy was skipped");
      continue;
    }
    if (!has_image(v)) continue;
    const std::string name = id + "_" + variant_suffix(t.key(*at));
    const std::string vowner = owner + " variant '" + condition + "'";
    const std::string ref = p.mod_id + ":block/" + name;
    const std::string model = p.assets_dir() + "/models/block/" + name + ".json";
    const std::string tex = p.assets_dir() + "/textures/block/" + name;
    if (has_face_image(v)) {
      w.write(model, "{\"parent\":\"minecraft:block/cube\",\"textures\":" + cube_textures(ref) + "}",
              "Failed to write variant block model: ", vowner);
      for (int f = 0; f < 6; ++f)
        w.write(tex + "_" + kFaceNames[f] + ".png", variant_face(v, block, f, bytes),
                "Failed to write variant face texture: ", vowner);
    } else {
      w.write(model, "{\"parent\":\"minecraft:block/cube_all\",\"textures\":{\"all\":" + json_string(ref) + "}}",
              "Failed to write variant block model: ", vowner);
      // The model names the texture: an image that does not decode shows the placeholder.
      w.write(tex + ".png", image_or_placeholder(v.texture_url, bytes), "Failed to write variant texture: ", vowner);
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
    w.write(p.assets_dir() + "/blockstates/" + id + ".json", blockstate_text(p, id, b), "Failed to write blockstate: ", owner);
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
  std::string bytes;
  for (const auto& g : p.gui_screens) {
    const auto id = sanitize_identifier(g.name.value_or("gui"), "gui");
    // A screen with a background image draws it; one that does not read draws the placeholder,
    // as every other image of the mod does, rather than the game's missing-texture pattern.
    if (!g.background_texture.empty()) {
      w.make_dirs(p.assets_dir() + "/textures/gui", "Failed to create gui textures dir: ");
      w.write(p.assets_dir() + "/textures/gui/" + id + ".png", image_or_placeholder(g.background_texture, bytes),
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
