// The typed view of a document: a missing key and a key of the wrong type both keep the
// default, so a hand-edited or older document still generates.
#include <gtest/gtest.h>

#include "kilngen/doc.h"
#include "kilngen/doc_entity.h"

using namespace quor::kilngen;
using quor::Json;

TEST(DocRecords, WrongTypesKeepDefaults) {
  const auto b = read_lenient<BlockDoc>(Json::parse(R"({
    "name": 7, "hardness": "hard", "lightLevel": -3, "transparent": "yes", "isOre": 1,
    "onBreak": ["x"], "textureMode": null, "faceTextures": "all", "blockstateProperties": {"a": 1},
    "blockEntity": [], "oreProperties": {"minY": 1.5, "maxY": 18446744073709551615}})"));
  EXPECT_FALSE(b.name);
  EXPECT_EQ(b.hardness, 2.0);
  EXPECT_FALSE(b.light_level);
  EXPECT_FALSE(b.transparent);
  EXPECT_FALSE(b.is_ore);
  EXPECT_TRUE(b.on_break.empty());
  EXPECT_EQ(b.texture_mode, "all");
  EXPECT_FALSE(b.face_textures);
  EXPECT_TRUE(b.properties.empty());
  EXPECT_FALSE(b.block_entity);
  EXPECT_FALSE(b.ore.min_y);
  EXPECT_FALSE(b.ore.max_y);  // beyond int64
}

TEST(DocRecords, ListsAndNestedRecordsReadEntryByEntry) {
  const auto b = read_lenient<BlockDoc>(Json::parse(R"({
    "onRightClick": "  heal();\n ", "blockstateProperties": [{"name": "lit"}, 5, {"type": "int", "defaultValue": 3}],
    "blockstateVariants": [{"condition": "lit=true", "faceTextures": {"up": "data:a", "down": 4}, "rotationY": 90}]})"));
  EXPECT_EQ(b.on_right_click.code, "heal();");
  ASSERT_EQ(b.properties.size(), 3u);
  EXPECT_EQ(b.properties[0].type, "boolean");
  EXPECT_EQ(b.properties[1].name, "");  // a non-object entry reads as {}
  EXPECT_FALSE(b.properties[2].default_text);
  EXPECT_EQ(b.properties[2].default_value, Json(3));
  ASSERT_EQ(b.variants.size(), 1u);
  ASSERT_TRUE(b.variants[0].face_textures);
  EXPECT_EQ(b.variants[0].face_textures->face(0), "data:a");
  EXPECT_FALSE(b.variants[0].face_textures->face(1));
  EXPECT_EQ(b.variants[0].rotation_y, 90u);
}

TEST(DocRecords, ListsKeepWhatTheirUseNeeds) {
  // The cooking input is the first entry itself, so a non-text there is a gap, not skipped.
  const auto r = read_lenient<RecipeDoc>(Json::parse(
      R"({"ingredients": [3, "minecraft:egg"], "key": {"B": "minecraft:stick", "C": 5, "A": "x"}, "pattern": ["AA", 1]})"));
  ASSERT_EQ(r.ingredients.size(), 2u);
  EXPECT_FALSE(r.ingredients[0]);
  EXPECT_EQ(r.ingredients[1], "minecraft:egg");
  // The key's letters stay in the document's order.
  EXPECT_EQ(r.key, (std::vector<std::pair<std::string, std::string>>{{"B", "minecraft:stick"}, {"A", "x"}}));
  EXPECT_EQ(r.pattern, std::vector<std::string>{"AA"});

  // A screen without an element list differs from one with an empty list.
  EXPECT_FALSE(read_lenient<GuiDoc>(Json::parse(R"({"elements": "slot"})")).elements);
  EXPECT_TRUE(read_lenient<GuiDoc>(Json::parse(R"({"elements": []})")).elements);
  EXPECT_TRUE(read_lenient<GuiDoc>(Json::parse(R"({"showPlayerInventory": 0})")).show_player_inventory);

  const auto e = read_lenient<EntityDoc>(Json::parse(
      R"({"hitboxWidth": 0.6, "hitboxHeight": "2", "spawnEgg": 0, "aiGoals": ["followParent", {"kind": "panic"}]})"));
  EXPECT_EQ(e.hitbox_width, 0.6);
  EXPECT_FALSE(e.hitbox_height);
  EXPECT_TRUE(e.spawn_egg);  // only JSON false leaves the egg out
  ASSERT_EQ(e.ai_goals.size(), 2u);
  EXPECT_EQ(e.ai_goals[0].kind, "");
  EXPECT_EQ(e.ai_goals[1].kind, "panic");
}
