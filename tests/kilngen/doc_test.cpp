// The typed view of a document: a missing key and a key of the wrong type both keep the
// default, so a hand-edited or older document still generates.
#include <gtest/gtest.h>

#include "kilngen/doc.h"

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
