// Test driver of the compile check: writes the project trees whose Java the check compiles
// against the game's stand-in, with each tree's document beside it.
//   kiln_java_trees OUT_FOLDER FIXTURES_FOLDER SEED COUNT
// Trees: the golden documents and the few compiled beside them (among them one pair per class
// the GUI classes import, which may be refused for a name clash), every fixture document
// (*.json, with NAME.overrides as its override folder) and COUNT random documents drawn from
// SEED. OUT/trees.txt lists the Java folder of each tree, which the check compiles one tree
// at a time. A random document the generator refuses with a clear name or file clash, or for
// a link to an element it does not hold, is counted and skipped (KILN_SHOW_REFUSED=1 prints why); any other failure prints the document
// and ends with 1.
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "../golden_docs.h"
#include "base/error.h"
#include "base/json.h"
#include "kilngen/generator.h"
#include "kilngen/naming.h"

namespace fs = std::filesystem;
using quor::Json;

namespace {

// Random documents: the names, numbers and links a studio document can hold, including
// the awkward ones (odd characters, clashing words, numbers beyond Java's int, links to
// nothing). Hand-written code only comes from snippets known to compile; every goal of the
// entity editor's list is chosen now and then.
class Docs {
 public:
  explicit Docs(uint64_t seed) : rng_(seed) {}

  Json document(int index) {
    Json d;
    // Each tree compiles on its own, so mod ids may repeat; some are words Java or java.lang has.
    d["modId"] = pick({"rnd", "3d", "x", "Mod Name!", "", "ruby tools", "a-b", "new", "string", "Override"}) +
                 (chance(50) ? "_r" + std::to_string(index) : "");
    d["name"] = pick({"Random \"Mod\"", "Rubin \\ Mod", "Plain"});
    names_.clear();
    blocks_.clear();
    // A sound an older studio stored without a name (an upload of "ö.ogg") now and then.
    for (int i = 0, n = upto(4); i < n; ++i) d["customSounds"].push_back({{"name", chance(10) ? std::string() : name()}});
    for (int i = 0, n = upto(3); i < n; ++i) tabs_.push_back(name());
    for (const auto& t : tabs_) d["creativeTabs"].push_back(tab(t));
    for (int i = 0, n = upto(5); i < n; ++i) d["blocks"].push_back(block());
    for (int i = 0, n = upto(5); i < n; ++i) d["items"].push_back(item(d));
    mod_id_ = d["modId"].get<std::string>();
    e_items_.clear();
    // The item picker gives an item's technical name, which the editors keep in [a-z0-9_].
    for (const auto& it : d["items"])
      e_items_.push_back(quor::kilngen::sanitize_identifier(it["name"].get<std::string>(), "item"));
    // A class the studio compiled from a procedure, with the mod id it derived.
    if (chance(30))
      d["customClasses"].push_back(
          {{"id", "proc_p"},
           {"name", "ProcHi"},
           {"packageSuffix", "procedures"},
           {"code",
            "import net.minecraftforge.fml.common.Mod;\n\n@Mod.EventBusSubscriber(modid = \"nomod\", "
            "bus = Mod.EventBusSubscriber.Bus.FORGE)\npublic class ProcHi {\n}\n"}});
    for (int i = 0, n = upto(3); i < n; ++i) d["entities"].push_back(entity(d));
    for (int i = 0, n = upto(3); i < n; ++i) d["guiScreens"].push_back(gui());
    references(d);
    tabs_.clear();
    return d;
  }

 private:
  int upto(int n) { return static_cast<int>(rng_() % static_cast<uint64_t>(n + 1)); }
  bool chance(int percent) { return static_cast<int>(rng_() % 100) < percent; }
  std::string pick(std::initializer_list<const char*> list) { return *(list.begin() + rng_() % list.size()); }
  Json number() {
    switch (upto(6)) {
      case 0: return 0;
      case 1: return static_cast<int64_t>(rng_() % 100);
      case 2: return 3000000000LL;
      case 3: return 9223372036854775807LL;
      case 4: return 1.5;
      case 5: return -static_cast<int64_t>(rng_() % 1000);
      default: return 99999999999.0;
    }
  }
  // Mostly fresh names; now and then one already given, so that clashes are met too.
  std::string name() {
    if (!names_.empty() && chance(1)) return names_[rng_() % names_.size()];
    std::string n = pick({"Ruby Ore", "lamp", "Été", "9lives", "class", "new", "a-b", "gem", "Lit", "block", "item", "sword",
                          "x y z", "idle", "boom", "MENU", "tab", "glow\xF0\x9F\x8C\x9Fstone"});
    n += chance(95) ? " " + std::to_string(counter_++) : "";
    names_.push_back(n);
    return n;
  }

  // A creative-tab reference as the editors store it or the assistant may write it: a tab by
  // its name in any spelling, a game tab in another spelling; now and then one to a tab that
  // is gone, which stops the run.
  std::string tab_ref(const char* own_kind) {
    if (chance(1)) return "custom:gone";
    std::vector<std::string> refs = {own_kind, "combat", "Food And Drinks", "ingredients"};
    for (const auto& t : tabs_) refs.push_back(pick({"custom:", "", "custom:"}) + (chance(30) ? spelled(t) : t));
    return refs[rng_() % refs.size()];
  }

  // A name as the assistant may type it: upper case, "_" as blanks.
  static std::string spelled(std::string text) {
    for (auto& c : text) c = c == '_' ? ' ' : static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
  }

  // References to the mod's own items (blocks' items, items, spawn eggs) wherever an item is
  // named: recipes, entity drops, tab icons; under the mod id as typed or in another spelling.
  void references(Json& d) {
    std::vector<std::string> own;
    for (const auto* list : {"blocks", "items"})
      for (const auto& e : d.value(list, Json::array())) own.push_back(quor::kilngen::ref_key(e["name"].get<std::string>()));
    for (const auto& e : d.value("entities", Json::array()))
      if (e.value("spawnEgg", true)) own.push_back(quor::kilngen::ref_key(e["name"].get<std::string>()) + "_spawn_egg");
    std::erase(own, std::string());
    if (own.empty()) return;
    const auto ref = [&] {
      const auto& name = own[rng_() % own.size()];
      return chance(30) ? spelled(mod_id_) + ":" + spelled(name) : mod_id_ + ":" + name;
    };
    for (int i = 0, n = upto(3); i < n; ++i)
      d["recipes"].push_back({{"name", "recipe " + std::to_string(i)},
                              {"type", pick({"crafting_shaped", "crafting_shapeless", "smelting"})},
                              {"result", chance(70) ? ref() : "minecraft:stone"},
                              {"pattern", Json::array({"A A", " A "})},
                              {"key", {{"A", ref()}}},
                              {"ingredients", Json::array({ref()})}});
    for (auto& t : d["creativeTabs"])
      if (chance(40)) t["iconItem"] = chance(50) ? spelled(own[rng_() % own.size()]) : ref();
    for (auto& e : d["entities"])
      if (chance(30)) e["drops"].push_back(ref());
  }

  Json tab(const std::string& n) {
    Json t = {{"name", n}, {"displayName", "Tab \"" + n + "\""}};
    if (chance(60)) t["iconItem"] = pick({"minecraft:diamond", "minecraft:no_such_item", "mod:ruby", ""});
    if (chance(2)) t["iconItem"] = "Bad Icon!";  // names nothing of the mod: stops the run
    return t;
  }

  // Properties as the editor keeps them and as the assistant writes them: values in the case they
  // were typed ("North"), and now and then no type at all, which the values then decide.
  Json block_property() {
    Json p = {{"name", pick({"lit", "Lit", "facing", "power", "open", "my prop", "", "colour"})}};
    if (chance(85)) p["type"] = pick({"boolean", "int", "enum", "other", ""});
    if (chance(70)) p["defaultValue"] = pick({"true", "false", "maybe", "7", "-3", "UP", "north", "east", "True", "Red"});
    if (chance(70)) switch (upto(3)) {
        case 0: p["values"] = Json::array({"North", "East", "South", "West"}); break;
        case 1: p["values"] = Json::array({"red", "Green", "blue"}); break;
        case 2: p["values"] = Json::array({"true", "false"}); break;
        default: p["values"] = Json::array({number(), "2", pick({"north", "3", "x", "+4"})});
      }
    return p;
  }

  // A value of a property as a person types it into a condition.
  std::string typed_value(const Json& prop) {
    const Json values = prop.value("values", Json::array());
    std::string v = values.empty() || !values[0].is_string() ? "0" : values[rng_() % values.size()].dump();
    if (v.size() >= 2 && v.front() == '"') v = v.substr(1, v.size() - 2);
    return pick({"", "+", "0", " "}) + v + pick({"", "", " "});
  }

  // Variants whose conditions name the block's states as a person types them ("Facing=North",
  // "lit=True", "level=+2"), drawn with one texture, with face images, or both.
  Json variants(const Json& props) {
    Json out = Json::array();
    for (int i = 0, n = 1 + upto(2); i < n; ++i) {
      std::string cond;
      for (const auto& prop : props) {
        std::string name = prop.value("name", "");
        if (chance(20) && !name.empty()) name[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(name[0])));
        cond += (cond.empty() ? "" : ",") + name + "=" + typed_value(prop);
      }
      Json v = {{"condition", cond}};
      const char* png = "data:image/png;base64,iVBORw0KGgo=";
      if (chance(60)) v["textureUrl"] = png;
      if (chance(40)) v["faceTextures"] = {{pick({"up", "north", "east"}), png}};
      if (chance(30)) v["rotationY"] = chance(50) ? 0 : 270;
      out.push_back(v);
    }
    return out;
  }

  Json block() {
    Json b = {{"name", name()},         {"hardness", number()},      {"resistance", number()},
              {"lightLevel", number()}, {"transparent", chance(30)}, {"isOre", chance(20)}};
    if (chance(30)) b["onRightClick"] = pick({"player.heal(1f);", "return InteractionResult.PASS;", "level.getGameTime();"});
    if (chance(20)) b["onBreak"] = "level.getGameTime();";
    if (chance(40)) {
      for (int i = 0, n = 1 + upto(2); i < n; ++i) b["blockstateProperties"].push_back(block_property());
      if (chance(60)) b["blockstateVariants"] = variants(b["blockstateProperties"]);
    }
    if (chance(15)) b["textureMode"] = "per_face", b["faceTextures"] = {{"up", "data:image/png;base64,iVBORw0KGgo="}};
    if (chance(40)) {
      Json be = {{"inventorySize", number()}};
      if (chance(50)) be["hasTicker"] = true, be["tickCode"] = "blockEntity.setChanged();";
      b["blockEntity"] = be;
    }
    if (chance(20)) b["textureUrl"] = pick({"data:image/png;base64,", "data:x,QQ==", "nocomma"});
    if (chance(60)) b["creativeTab"] = tab_ref("building_blocks");
    blocks_.push_back(b["name"]);
    return b;
  }

  Json item(const Json& d) {
    Json it = {{"name", name()},         {"stackSize", number()},    {"rarity", pick({"common", "rare", "bogus"})},
               {"durability", number()}, {"attackDamage", number()}, {"attackSpeed", number()},
               {"burnTime", number()},   {"hasGlint", chance(30)},   {"fireResistant", chance(20)}};
    if (chance(30)) {
      it["isFood"] = true;
      it["foodHunger"] = number();
      it["foodEffects"] = Json::array(
          {{{"effectId", pick({"poison", "bogus", "night_vision"})}, {"duration", number()}, {"amplifier", number()}}});
    }
    if (chance(30)) it["isTool"] = true, it["toolType"] = pick({"pickaxe", "axe", "shovel", "hoe", "sword", "none"});
    if (chance(15)) it["isArmor"] = true, it["armorSlot"] = pick({"head", "legs", "feet", "chest"});
    if (chance(30)) it["useAnimation"] = pick({"eat", "bow", "none"}), it["useDuration"] = number();
    if (chance(30)) it["customTooltips"] = Json::array({"say \"hi\"", "back\\slash"});
    if (chance(20)) it["onRightClick"] = "player.heal(2f);";
    if (chance(20)) it["onAttack"] = pick({"target.heal(1f);", "return false;"});
    std::vector<std::string> tabs = {"combat", "ingredients", "Tools And Utilities"};
    for (const auto& t : d.value("creativeTabs", Json::array())) tabs.push_back("custom:" + t["name"].get<std::string>());
    it["creativeTab"] = tabs[rng_() % tabs.size()];
    return it;
  }

  Json model() {
    if (chance(50))
      return {{"bones", Json::array({{{"name", "body \"b\""},
                                      {"cubes", Json::array({{{"origin", {1, 2, 3}}, {"size", {4, 5, 6}}}})},
                                      {"children", Json::array({{{"name", "head"}}})}}})}};
    return {{"elements", Json::array({{{"name", "left_leg"}, {"from", {0, 0, 0}}, {"to", {4, 12, 4}}},
                                      {{"name", pick({"head", "class", "1 arm"})}, {"rotation", {45, 0, 0}}}})}};
  }

  // The goal list of the entity editor: each kind as saving compiles it into `customGoals`.
  void goals(Json& e) {
    static const std::pair<const char*, const char*> kKinds[] = {
        {"float", "this.goalSelector.addGoal(0, new net.minecraft.world.entity.ai.goal.FloatGoal(this));"},
        {"randomStroll",
         "this.goalSelector.addGoal(6, new net.minecraft.world.entity.ai.goal.WaterAvoidingRandomStrollGoal(this, 1));"},
        {"lookAtPlayer",
         "this.goalSelector.addGoal(7, new net.minecraft.world.entity.ai.goal.LookAtPlayerGoal(this, "
         "net.minecraft.world.entity.player.Player.class, 8f));"},
        {"randomLook", "this.goalSelector.addGoal(8, new net.minecraft.world.entity.ai.goal.RandomLookAroundGoal(this));"},
        {"meleeAttack",
         "this.goalSelector.addGoal(2, new net.minecraft.world.entity.ai.goal.MeleeAttackGoal(this, 1.2, false));"},
        {"panic", "this.goalSelector.addGoal(1, new net.minecraft.world.entity.ai.goal.PanicGoal(this, 1.5));"},
        {"avoidPlayer",
         "this.goalSelector.addGoal(3, new net.minecraft.world.entity.ai.goal.AvoidEntityGoal<>(this, "
         "net.minecraft.world.entity.player.Player.class, 8f, 1, 1.4));"},
        {"tempt",
         "this.goalSelector.addGoal(4, new net.minecraft.world.entity.ai.goal.TemptGoal(this, 1.1, "
         "net.minecraft.world.item.crafting.Ingredient.of(net.minecraft.world.item.Items.WHEAT), false));"},
        {"followParent",
         "this.goalSelector.addGoal(5, new net.minecraft.world.entity.ai.goal.FollowParentGoal(this, 1.1));"},
        {"leapAtTarget",
         "this.goalSelector.addGoal(4, new net.minecraft.world.entity.ai.goal.LeapAtTargetGoal(this, 0.4f));"},
        {"targetPlayer",
         "this.targetSelector.addGoal(1, new net.minecraft.world.entity.ai.goal.target.NearestAttackableTargetGoal<>(this, "
         "net.minecraft.world.entity.player.Player.class, true));"},
        {"hurtByTarget",
         "this.targetSelector.addGoal(2, new net.minecraft.world.entity.ai.goal.target.HurtByTargetGoal(this));"},
    };
    Json chosen = Json::array();
    std::string code;
    for (const auto& [kind, line] : kKinds) {
      if (!chance(40)) continue;
      Json goal = {{"kind", kind}};
      std::string text = line;
      if (std::string(kind) == "tempt" && chance(70)) {
        // The studio stores the item the modder picked and compiles it into the line as typed.
        std::vector<std::string> items = {"minecraft:carrot", "carrot", "net.minecraft.world.item.Items.WHEAT"};
        for (const auto& it : e_items_) items.push_back(mod_id_ + ":" + it);
        const auto item = items[rng_() % items.size()];
        goal["params"] = {{"speed", 1.1}, {"item", item}};
        const std::string wheat = "net.minecraft.world.item.Items.WHEAT";
        text.replace(text.find(wheat), wheat.size(), item);
      }
      chosen.push_back(goal);
      code += (code.empty() ? "" : "\n") + text;
    }
    e["aiGoals"] = chosen;
    e["customGoals"] = code;
  }

  Json entity(const Json& d) {
    Json e = {{"name", name()},
              {"modelType",
               pick({"pig", "cow", "chicken", "spider", "skeleton", "zombie", "slime", "custom", "flat", "dragon"})},
              {"health", number()},
              {"speed", number()},
              {"hostile", chance(40)}};
    if (e["modelType"] == "custom") {
      e["customModelJson"] = chance(10) ? std::string("not json") : model().dump();
      if (chance(60))
        e["animationsJson"] = Json{{"animations",
                                    Json::array({{{"name", pick({"idle", "walk", "Attack!", "1st"})}, {"loop", true}},
                                                 {{"name", pick({"run", "Idle 2", "layer location"})}}})}}
                                  .dump();
    }
    Json sounds;
    std::vector<std::string> refs = {"entity.zombie.ambient", "Bad Sound!", "entity.creeper.hurt"};
    for (const auto& s : d.value("customSounds", Json::array())) refs.push_back("custom:" + s["name"].get<std::string>());
    // References as typed or written by the assistant, now and then with blanks around them.
    for (const char* k : {"ambient", "hurt", "death"})
      if (chance(40)) sounds[k] = pick({"", "", "  ", "\t"}) + refs[rng_() % refs.size()] + pick({"", "", " ", "\xC2\xA0"});
    if (!sounds.is_null()) e["sounds"] = sounds;
    if (chance(30)) e["drops"] = Json::array({"minecraft:bone", "diamond", ""});
    if (chance(20)) e["onTick"] = pick({"this.heal(0.1f);", "if (isAlive()) return;\nreturn;"});
    if (chance(20)) e["onHurt"] = pick({"this.heal(1f);", "return false;"});
    if (chance(20)) e["onDeath"] = "return;";
    if (chance(50)) e["spawnEggTab"] = tab_ref("spawn_eggs");
    if (chance(60)) goals(e);
    if (chance(20)) e["spawnEgg"] = false;
    if (chance(20)) e["spawnEggPrimaryColor"] = pick({"#FFFFFFFF", "#zz", "#00ff00"});
    return e;
  }

  Json gui() {
    Json g = {{"name", name()}, {"width", number()}, {"height", number()}, {"showPlayerInventory", !chance(20)}};
    if (!blocks_.empty() && chance(70)) g["linkedBlock"] = blocks_[rng_() % blocks_.size()];
    if (chance(5)) g.erase("name");  // as a hand-edited or assistant-written document may leave it
    if (chance(20)) g["backgroundTexture"] = pick({"data:x,QQ==", "data:image/png;base64,"});
    for (int i = 0, n = upto(4); i < n; ++i) {
      Json el = {{"type", pick({"slot", "label", "player_inventory", "fluid_tank", "progress_bar", "button"})},
                 {"x", number()},
                 {"y", number()}};
      if (el["type"] == "slot") el["slotType"] = pick({"input", "output"}), el["slotIndex"] = number();
      if (el["type"] == "label") el["labelText"] = "Say \"hi\"", el["labelColor"] = pick({"#ff0000", "red", "#FFFFFFFFFF"});
      g["elements"].push_back(el);
    }
    return g;
  }

  std::mt19937_64 rng_;
  std::vector<std::string> names_, tabs_, e_items_;
  std::string mod_id_;
  std::vector<Json> blocks_;
  int counter_ = 0;
};

bool write_file(const fs::path& p, const std::string& text) {
  std::ofstream out(p, std::ios::binary);
  out << text;
  return static_cast<bool>(out);
}

std::string slurp(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

bool is_clash(const std::string& text) {
  return text.find("would both be named") != std::string::npos || text.find("would both write") != std::string::npos ||
         text.find("names no element of the project") != std::string::npos;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 5) {
    std::fprintf(stderr, "usage: kiln_java_trees OUT_FOLDER FIXTURES_FOLDER SEED COUNT\n");
    return 2;
  }
  const fs::path out = argv[1], fixtures = argv[2];
  const uint64_t seed = std::stoull(argv[3]);
  const int count = std::stoi(argv[4]);
  struct Tree {
    std::string name, doc;
    std::optional<fs::path> overrides;
    bool random = false;
    bool may_clash = false;  // may be refused for a name clash, as the generator's own imports need it
  };
  std::vector<Tree> trees;
  for (const auto& g : kilntest::kGoldenDocuments) trees.push_back({g[0], g[1], std::nullopt});
  for (const auto& g : kilntest::kCompiledDocuments) trees.push_back({g[0], g[1], std::nullopt});
  for (const auto& [name, doc] : kilntest::gui_import_documents()) trees.push_back({name, doc, std::nullopt, false, true});
  std::vector<fs::path> docs;
  for (const auto& e : fs::directory_iterator(fixtures))
    if (e.path().extension() == ".json") docs.push_back(e.path());
  std::sort(docs.begin(), docs.end());
  for (const auto& p : docs) {
    auto over = fixtures / (p.stem().string() + ".overrides");
    trees.push_back(
        {"fixture_" + p.stem().string(), slurp(p), fs::is_directory(over) ? std::optional<fs::path>(over) : std::nullopt});
  }
  Docs random(seed);
  for (int i = 0; i < count; ++i) trees.push_back({"random_" + std::to_string(i), random.document(i).dump(), {}, true});

  int refused = 0, failed = 0;
  std::string list;
  for (const auto& t : trees) {
    const fs::path dir = out / t.name;
    write_file(out / (t.name + ".json"), t.doc);
    quor::kilngen::GenerateRequest req;
    req.project_path = dir;
    req.project_data = t.doc;
    req.override_dir = t.overrides;
    try {
      quor::kilngen::generate_project(req);
    } catch (const quor::AppError& e) {
      if ((t.random || t.may_clash) && is_clash(e.display())) {
        ++refused;
        if (std::getenv("KILN_SHOW_REFUSED")) std::printf("refused: %s\n", e.display().c_str());
        continue;
      }
      ++failed;
      std::printf("%s (seed %llu) could not be generated: %s\ndocument: %s\n", t.name.c_str(),
                  static_cast<unsigned long long>(seed), e.display().c_str(), t.doc.c_str());
      continue;
    }
    list += (dir / "src/main/java").string() + "\n";
  }
  write_file(out / "trees.txt", list);
  std::printf("%zu trees (%d random, seed %llu); %d documents refused for a name clash or a missing reference\n",
              trees.size(), count, static_cast<unsigned long long>(seed), refused);
  return failed == 0 ? 0 : 1;
}
