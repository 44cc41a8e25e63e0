// References between a document's elements: one that names an element the document does not
// hold stops the run before any file is written, naming the element, where it refers and the
// reference; every way the studio writes a reference to an element that is there is accepted.
#include <gtest/gtest.h>

#include "base/error.h"
#include "gen_fixture.h"

using namespace kilntest;
using quor::AppError;
using quor::testkit::slurp;

namespace {

// The project's own elements every case refers to; the cases add what refers, an ore case
// its own block beside the shared one.
std::string doc(const std::string& extra, const std::string& ore = "") {
  return R"({"modId":"Ruby-Mod","blocks":[{"name":"Ruby Ore"})" + ore + R"(],"items":[{"name":"gem"}])" + extra + "}";
}

constexpr const char* kOre = R"(,{"name":"ore","isOre":true,"oreProperties":{"dropsSelf":DROPS,"customDropItem":"ruby_mod:gone"}})";

std::string ore(const char* drops_self) {
  std::string o = kOre;
  return o.replace(o.find("DROPS"), 5, drops_self);
}

std::string failure_of(const fs::path& dir, const std::string& document) {
  try {
    generate(dir, document);
  } catch (const AppError& e) {
    return e.display();
  }
  return "";
}

}  // namespace

TEST(References, AMissingElementStopsTheRunNamingIt) {
  struct Case {
    const char* extra;
    const char* message;
  } cases[] = {
      {R"(,"recipes":[{"name":"r","result":"ruby_mod:juwel"}])", "recipe 'r': its result 'ruby_mod:juwel'"},
      {R"(,"recipes":[{"name":"r","result":"ruby_mod:gem","key":{"A":"Ruby-Mod:gone"}}])",
       "recipe 'r': its ingredient 'Ruby-Mod:gone'"},
      {R"(,"recipes":[{"name":"r","type":"smelting","result":"minecraft:stone","ingredients":["ruby_mod:gone"]}])",
       "recipe 'r': its ingredient 'ruby_mod:gone'"},
      {R"(,"recipes":[{"name":"r","type":"smithing_transform","result":"ruby_mod:gem","smithingBase":"ruby_mod:gone"}])",
       "recipe 'r': its smithing part 'ruby_mod:gone'"},
      {R"(,"entities":[{"name":"golem","drops":["minecraft:bone","Ruby-Mod:gone"]}])",
       "entity 'golem': its drop 'Ruby-Mod:gone'"},
      {R"(,"entities":[{"name":"golem","aiGoals":[{"kind":"tempt","params":{"item":"ruby_mod:gone"}}]}])",
       "entity 'golem': its tempt goal item 'ruby_mod:gone'"},
      {R"(,"creativeTabs":[{"name":"t","iconItem":"gone"}])", "creative tab 't': its icon 'gone'"},
      {R"(,"guiScreens":[{"name":"g","linkedBlock":"gem"}])", "GUI screen 'g': its linked block 'gem'"},
      // The mod's namespace in another spelling is still the mod's.
      {R"(,"recipes":[{"name":"r","result":"RUBY_MOD:juwel"}])", "recipe 'r': its result 'RUBY_MOD:juwel'"},
      // An entity without a spawn egg registers none.
      {R"(,"entities":[{"name":"golem","spawnEgg":false}],"recipes":[{"name":"r","result":"ruby_mod:golem_spawn_egg"}])",
       "recipe 'r': its result 'ruby_mod:golem_spawn_egg'"},
      {R"(,"entities":[{"name":"golem","spawnEggTab":"gone"}])", "entity 'golem': its spawn egg tab 'gone'"},
      {R"(,"creativeTabs":[{"name":"gems"}],"entities":[{"name":"golem","spawnEggTab":"Gemz"}])",
       "entity 'golem': its spawn egg tab 'Gemz'"},
  };
  for (const auto& c : cases) {
    quor::testkit::TempDir tmp;
    const auto failure = failure_of(tmp.path() / "p", doc(c.extra));
    EXPECT_NE(failure.find(c.message), std::string::npos) << c.extra << "\n" << failure;
    EXPECT_NE(failure.find("names no element of the project"), std::string::npos) << failure;
    EXPECT_FALSE(fs::exists(tmp.path() / "p")) << c.extra;
  }
  quor::testkit::TempDir tmp;
  EXPECT_NE(failure_of(tmp.path() / "p", doc("", ore("false"))).find("block 'ore': its ore drop 'ruby_mod:gone'"),
            std::string::npos);
}

TEST(References, EveryFormOfAReferenceToAnElementThatIsThereIsAccepted) {
  // The mod id as typed or as the loader's, a name as typed or as the mod uses it, the game's
  // and other mods' items, bare item names (the game's).
  const char* cases[] = {
      R"(,"recipes":[{"name":"r","result":"Ruby-Mod:gem","key":{"A":"ruby_mod:ruby_ore","B":"minecraft:stick"}}])",
      R"(,"recipes":[{"name":"r","result":"ruby_mod:Ruby Ore","ingredients":["other_mod:thing",null]}])",
      R"(,"entities":[{"name":"e","drops":["bone","ruby_mod:gem",""],"aiGoals":[{"kind":"tempt","params":{"item":"carrot"}}]}])",
      R"(,"entities":[{"name":"e","aiGoals":[{"kind":"tempt","params":{"item":" Ruby-Mod:gem "}}]}])",
      R"(,"creativeTabs":[{"name":"t","iconItem":"gem"},{"name":"u","iconItem":"ruby_ore"},{"name":"v","iconItem":""}])",
      R"(,"guiScreens":[{"name":"g","linkedBlock":"ruby_ore"},{"name":"h","linkedBlock":""}])",
      // The spawn egg of an entity, in any spelling; tabs named in any spelling of their names.
      R"(,"entities":[{"name":"Fire Golem","spawnEggTab":"custom:Zoo"}],"creativeTabs":[{"name":"zoo","iconItem":"fire_golem_spawn_egg"}],
          "recipes":[{"name":"r","result":"Ruby-Mod:Fire Golem Spawn Egg","key":{"A":"RUBY_MOD:GEM"}}])",
      R"(,"entities":[{"name":"e","drops":["ruby_mod:e_spawn_egg"],"spawnEggTab":"Spawn Eggs"}])",
  };
  for (const char* extra : cases) {
    quor::testkit::TempDir tmp;
    EXPECT_EQ(failure_of(tmp.path() / "p", doc(extra)), "") << extra;
  }
  // An ore that drops itself does not use its drop item.
  quor::testkit::TempDir tmp;
  EXPECT_EQ(failure_of(tmp.path() / "p", doc("", ore("true"))), "");
}

TEST(References, TheRefusalCountsTheOthers) {
  quor::testkit::TempDir tmp;
  const auto failure = failure_of(tmp.path() / "p",
                                  doc(R"(,"entities":[{"name":"e","drops":["ruby_mod:a","ruby_mod:b","ruby_mod:c"]}])"));
  EXPECT_NE(failure.find("'ruby_mod:a'"), std::string::npos) << failure;
  EXPECT_NE(failure.find("(and 2 more)"), std::string::npos) << failure;
}

// "custom:" and a tab that is gone is no reference to nothing: the element is listed in no
// tab (GeneratedJava.EveryBlockItemItemAndSpawnEggIsInOneTabUnlessItsTabIsGone).
TEST(References, TabReferencesNamingNoTabStopTheRun) {
  const std::pair<const char*, const char*> cases[] = {
      {R"({"items":[{"name":"gem","creativeTab":"gone"}]})", "item 'gem': its creative tab 'gone'"},
      {R"({"blocks":[{"name":"ore","creativeTab":"Kampf"}]})", "block 'ore': its creative tab 'Kampf'"},
      {R"({"creativeTabs":[{"id":"t1","name":"gems"}],"items":[{"name":"gem","creativeTab":"t2"}]})",
       "item 'gem': its creative tab 't2'"},
  };
  for (const auto& [document, message] : cases) {
    quor::testkit::TempDir tmp;
    const auto failure = failure_of(tmp.path() / "p", document);
    EXPECT_NE(failure.find(message), std::string::npos) << document << "\n" << failure;
  }
}

// A reference is written as the element it names is registered, however it spells the mod id
// and the name: the game reads ids in lower case only, and would drop "ruby_mod:GEM" unseen.
TEST(References, EveryReferenceIsWrittenAsTheElementIsRegistered) {
  quor::testkit::TempDir tmp;
  generate(tmp.path(), doc(R"(,"entities":[{"name":"Fire Golem","drops":["RUBY_MOD:GEM"]}],
      "creativeTabs":[{"name":"zoo","iconItem":"Fire Golem Spawn Egg"}],
      "recipes":[{"name":"r","result":"Ruby-Mod:Fire Golem Spawn Egg","key":{"A":"ruby_mod:Ruby Ore","B":"RUBY-MOD:gem"}},
                 {"name":"s","type":"smelting","result":"ruby_mod:GEM","ingredients":["Ruby-Mod:RUBY_ORE"]}])"));
  const auto data = tmp.path() / "src/main/resources/data/ruby_mod/recipes";
  EXPECT_EQ(slurp(data / "r.json"),
            R"({"type":"minecraft:crafting_shaped","pattern":[],"key":{"A":{"item":"ruby_mod:ruby_ore"},"B":{"item":"ruby_mod:gem"}},)"
            R"("result":{"item":"ruby_mod:fire_golem_spawn_egg","count":1}})");
  EXPECT_EQ(slurp(data / "s.json"),
            R"({"type":"minecraft:smelting","ingredient":{"item":"ruby_mod:ruby_ore"},"result":"ruby_mod:gem",)"
            R"("experience":0.1,"cookingtime":200})");
  const auto main = mod_java(tmp.path() / "src/main/java/net/kilnworks/ruby_mod", "RubyMod.java");
  EXPECT_NE(main.find(".icon(() -> new ItemStack(ModItems.FIRE_GOLEM_SPAWN_EGG.get()))"), std::string::npos);
  EXPECT_NE(main.find(R"(new ResourceLocation("ruby_mod", "gem"))"), std::string::npos);
  EXPECT_EQ(main.find("GEM\""), std::string::npos);
}
