// References between a document's elements: one that names an element the document does not
// hold stops the run before any file is written, naming the element, where it refers and the
// reference; every way the studio writes a reference to an element that is there is accepted.
#include <gtest/gtest.h>

#include "base/error.h"
#include "gen_fixture.h"

using namespace kilntest;
using quor::AppError;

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
