#pragma once
// The documents of the golden trees: the golden test checks their files byte for byte, the
// compile check compiles their Java against the game's stand-in (with a few documents of
// their own whose statements the unit tests check).
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "base/json.h"
#include "kilngen/java.h"

namespace kilntest {

inline const char* const kGoldenEmpty = "{}";

inline const char* const kGoldenBlocks = R"({"modId":"gems","name":"Gems","blocks":[
    {"name":"Ruby Ore","displayName":"Ruby Ore","textureUrl":"data:image/png;base64,UlVCWQ==","isOre":true},
    {"name":"glass_pane","transparent":true},
    {"name":"dice","textureMode":"per_face","faceTextures":{"up":"data:x;base64,VVA=","north":"bad!"}},
    {"name":"lamp","displayName":"Lamp","textureUrl":"data:x;base64,TEFNUA==",
     "blockstateProperties":[{"name":"facing","type":"enum","values":["north","south"]},
                             {"name":"lit","type":"boolean","values":["false","true"]}],
     "blockstateVariants":[{"condition":"facing=south,lit=true","textureUrl":"data:x;base64,T04=","rotationY":90},
                           {"condition":"facing=north,lit=false","rotationY":-90},
                           {"condition":"lit=true,facing=north","faceTextures":{"up":"data:x;base64,VQ=="}}]},
    {"name":"statue","customModelJson":"{not json","textureUrl":""}]})";

inline const char* const kGoldenItemsEntitiesGuis = R"({"modId":"zoo",
    "items":[{"name":"Banana","displayName":"Banana \"Yellow\"","textureUrl":"data:x;base64,QkFO"},{"name":"stick"}],
    "entities":[{"name":"Fire Golem","displayName":"Fire Golem","textureUrl":"data:x;base64,R09M"},{"name":"ghost","spawnEgg":false}],
    "guiScreens":[{"name":"Furnace GUI","displayName":"Furnace","backgroundTexture":"data:x;base64,QkFD","elements":[{"type":"progress_bar"}]},
                  {"name":"plain","backgroundTexture":"nocomma"}],
    "creativeTabs":[{"name":"Zoo Tab","displayName":"Zoo"},{}]})";

// Recipes of another mod's items ("pantry"): one naming an item of this mod it does not hold
// would be refused (references_test.cpp).
inline const char* const kGoldenRecipesSounds = R"({"modId":"kit","recipes":[
    {"name":"Planks Box","pattern":["AA","AA"],"key":{"A":"minecraft:oak_planks","B":5},"result":"pantry:box"},
    {"name":"mix","type":"crafting_shapeless","ingredients":["minecraft:sugar",3,"minecraft:egg"],"result":"pantry:cake","resultCount":2},
    {"name":"melt","type":"smelting","result":"minecraft:iron_ingot"},
    {"name":"blast","type":"blasting","ingredients":["pantry:ore"],"result":"pantry:ingot","experience":0.35,"cookingTime":100},
    {"name":"smoke","type":"smoking","ingredients":["a\"b"],"result":"pantry:x","experience":1},
    {"name":"cut","type":"stonecutting","result":"x"}],
    "customSounds":[{"name":"Boom","oggDataUrl":"data:audio/ogg;base64,T2dnUw=="},{"name":"crash!","oggDataUrl":"data:x;base64,QQ=="},
                    {"name":"silent","oggDataUrl":""}]})";

// Block states of text kind, the way a modder may list them: mixed case, numbers, a leading
// digit, two texts of one game name, nothing at all, a type the editors do not offer. The
// compile check compiles its Java; the Java and blockstate tests check its statements.
inline const char* const kTextStates = R"({"modId":"mo","blocks":[{"name":"lamp",
    "blockstateProperties":[{"name":"My Mode","type":"enum","values":["Red","b","red",3,"2nd"],"defaultValue":"B"},
                            {"name":"shape","type":"enum"},
                            {"name":"kind","type":"other","values":["x"],"defaultValue":"gone"},
                            {"name":"lit","type":"boolean"}],
    "blockstateVariants":[{"condition":"My Mode=Red,shape=none,kind=x,lit=true","textureUrl":"data:x;base64,QQ=="},
                          {"condition":"My Mode=3,shape=none,kind=x,lit=false","rotationY":90},
                          {"condition":"My Mode=green,shape=none,kind=x,lit=true","textureUrl":"data:x;base64,QQ=="}]}]})";

// Documents the compile check compiles beside the golden ones.
inline const char* const kCompiledDocuments[][2] = {{"text_states", kTextStates}};

inline const char* const kGoldenDocuments[][2] = {{"golden_empty", kGoldenEmpty},
                                                  {"golden_blocks", kGoldenBlocks},
                                                  {"golden_items_entities_guis", kGoldenItemsEntitiesGuis},
                                                  {"golden_recipes_sounds", kGoldenRecipesSounds}};

// "GuiGraphics" -> "gui_graphics": the id whose class name is the given one.
inline std::string snake_case(const std::string& cls) {
  std::string out;
  for (char c : cls) {
    if (c >= 'A' && c <= 'Z') {
      if (!out.empty()) out += '_';
      c = static_cast<char>(c - 'A' + 'a');
    }
    out += c;
  }
  return out;
}

inline std::string without_suffix(const std::string& id, const std::string& suffix) {
  const bool has = id.size() > suffix.size() && id.compare(id.size() - suffix.size(), suffix.size(), suffix) == 0;
  return has ? id.substr(0, id.size() - suffix.size()) : id;
}

// For every class the generated menu, screen and block-entity classes import (the generator's
// own list, so it cannot drift): a document whose mod id gives the main class that name, and
// one whose GUI and block give their classes that name, each with a textured screen, a drawn
// screen with a progress bar and a block with a container and a ticker, so the name meets
// every file that imports it. Named "gui_import_<class>" and "gui_import_<class>_element".
inline std::vector<std::pair<std::string, std::string>> gui_import_documents() {
  using quor::Json;
  const auto doc = [](const std::string& mod_id, const std::string& gui, const std::string& block) {
    Json d = {{"modId", mod_id}};
    d["blocks"] = Json::array(
        {{{"name", block},
          {"blockEntity", {{"inventorySize", 3}, {"hasTicker", true}, {"tickCode", "blockEntity.setChanged();"}}}}});
    d["guiScreens"] = Json::array(
        {{{"name", gui},
          {"linkedBlock", block},
          {"backgroundTexture", "data:x;base64,QQ=="},
          {"elements", {{{"type", "slot"}}}}},
         {{"name", gui + "_drawn"}, {"elements", {{{"type", "progress_bar"}}, {{"type", "slot"}}, {{"type", "label"}}}}}});
    return d.dump();
  };
  std::set<std::string> seen;
  std::vector<std::pair<std::string, std::string>> out;
  for (const auto& qualified : quor::kilngen::gui_class_imports()) {
    const auto cls = qualified.substr(qualified.rfind('.') + 1);
    if (!seen.insert(cls).second) continue;
    const auto id = snake_case(cls);
    out.emplace_back("gui_import_" + cls, doc(id, "g", "b"));
    const auto gui = without_suffix(without_suffix(id, "_menu"), "_screen");
    out.emplace_back("gui_import_" + cls + "_element", doc("mo", gui, without_suffix(id, "_block_entity")));
  }
  return out;
}

}  // namespace kilntest
