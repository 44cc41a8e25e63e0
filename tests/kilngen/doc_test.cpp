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
  EXPECT_FALSE(b.properties[0].type);   // no type: its values decide what it is
  EXPECT_EQ(b.properties[1].name, "");  // a non-object entry reads as {}
  EXPECT_FALSE(b.properties[2].default_text);
  EXPECT_EQ(b.properties[2].default_value, Json(3));
  ASSERT_EQ(b.variants.size(), 1u);
  ASSERT_TRUE(b.variants[0].face_textures);
  EXPECT_EQ(b.variants[0].face_textures->face(0)->text(), "data:a");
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

// Model files give some values in either of two shapes; anything else is as if absent, so
// the next source or the default applies.
TEST(DocRecords, ModelValuesInEitherShape) {
  struct SizeCase {
    const char* json;
    bool given;
    Json width, height;
  };
  const SizeCase sizes[] = {
      {R"({"width": 32, "height": 16})", true, 32, 16},
      {R"([32, 16])", true, 32, 16},
      {R"({"height": "16"})", true, nullptr, "16"},
      {R"([32])", true, 32, nullptr},
      {R"([])", true, nullptr, nullptr},
      {R"("32x16")", false, nullptr, nullptr},
      {R"(32)", false, nullptr, nullptr},
  };
  for (const auto& c : sizes) {
    const auto s = read_lenient_value<TextureSize>(Json::parse(c.json));
    EXPECT_EQ(s.given, c.given) << c.json;
    EXPECT_EQ(s.width, c.width) << c.json;
    EXPECT_EQ(s.height, c.height) << c.json;
  }

  // A track is one held vector, or frames by time whose keys that are no finite number drop out.
  const auto held = read_lenient_value<Track>(Json::parse(R"([1, "x", 3])"));
  ASSERT_TRUE(held.given && held.held);
  EXPECT_EQ(held.held->at(1, 7), 7);
  EXPECT_EQ(held.held->at(2, 0), 3);
  const auto timed = read_lenient_value<Track>(
      Json::parse(R"({"0.5": {"vector": [1, 2, 3], "lerp_mode": "catmullrom"}, "x": [9], "1e999": [9], "2": [4], "3": 5})"));
  EXPECT_FALSE(timed.held);
  ASSERT_EQ(timed.frames.size(), 3u);
  EXPECT_EQ(timed.frames[0].first, 0.5);
  EXPECT_EQ(timed.frames[0].second.lerp_mode, "catmullrom");
  EXPECT_EQ(timed.frames[1].first, 2);
  EXPECT_EQ(timed.frames[1].second.vector.at(0, 0), 4);
  EXPECT_EQ(timed.frames[1].second.lerp_mode, "");
  EXPECT_FALSE(timed.frames[2].second.vector.list);  // a frame that is no vector stands at the defaults
  EXPECT_FALSE(read_lenient_value<Track>(Json::parse(R"("rotate")")).given);

  // Animations are a list that names itself or an object keyed by name.
  auto names = [](const char* json) {
    std::vector<std::string> out;
    for (const auto& [name, a] : read_lenient<AnimationFileDoc>(Json::parse(json)).animations.entries) out.push_back(name);
    return out;
  };
  EXPECT_EQ(names(R"({"animations": [{"name": "walk"}, 5, {}]})"), (std::vector<std::string>{"walk", "anim"}));
  EXPECT_EQ(names(R"({"animations": {"idle": {}, "k": {"name": "own"}, "z": 5}})"),
            (std::vector<std::string>{"idle", "own"}));
  EXPECT_TRUE(names(R"({"animations": "walk"})").empty());

  // A model is a bone model only with a list of bones.
  EXPECT_TRUE(read_lenient<BoneModelDoc>(Json::parse(R"({"bones": []})")).bones);
  EXPECT_FALSE(read_lenient<BoneModelDoc>(Json::parse(R"({"bones": {}})")).bones);
}

// A document read with its long texts kept in place (as the generator reads it) holds
// stand-ins wherever a kept name stands: a field that wants a plain text, a list of texts and a
// value kept as the document holds it all read the texts themselves.
TEST(DocRecords, KeptTextsReadAsTheirTexts) {
  const std::string big(1500, 'x');
  const std::string doc = R"({"name": ")" + big + R"(", "onBreak": ")" + big + R"(", "textureUrl": ")" + big +
                          R"(", "blockstateProperties": [{"name": "p", "values": [")" + big + R"("]}]})";
  const Json kept = quor::parse_lenient_keeping(doc, [](std::string_view) { return true; });
  const auto b = read_lenient<BlockDoc>(kept);
  EXPECT_EQ(b.name, big);
  EXPECT_EQ(b.on_break.code, big);
  ASSERT_TRUE(b.texture_url);
  EXPECT_EQ(b.texture_url->text(), big);
  EXPECT_EQ(b.texture_url->text().data(), doc.data() + doc.find(big + R"(", "blockstateProperties")"));
  ASSERT_EQ(b.properties.size(), 1u);
  EXPECT_EQ(b.properties[0].values, Json::array({big}));
}
