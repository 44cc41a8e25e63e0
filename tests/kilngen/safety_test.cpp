// Hostile and broken documents: nothing is written outside the project folder, elements
// that end up with the same file never replace each other silently, and every failure
// text names the step.
#include <gtest/gtest.h>

#include <sstream>

#include "base/error.h"
#include "base/json.h"
#include "gen_fixture.h"
#include "kilngen/name_limit.h"

using namespace kilntest;
using quor::AppError;
using quor::kilngen::longest_name;
using quor::testkit::slurp;
using quor::testkit::spit;

namespace {

std::string failure_of(const fs::path& dir, const std::string& doc) {
  try {
    generate(dir, doc);
  } catch (const AppError& e) {
    return e.display();
  }
  return "";
}

}  // namespace

TEST(Safety, HostileNamesStayInsideTheProject) {
  quor::testkit::TempDir tmp;
  const auto project = tmp.path() / "box" / "project";
  const std::string doc = R"({"modId":"../../../escape","name":"x",
    "blocks":[{"name":"../../../../etc/passwd","textureMode":"per_face","faceTextures":{"../up":"data:x;base64,QQ=="},
               "blockstateProperties":[{"name":"../..","type":"enum","values":["/x"]}],
               "blockstateVariants":[{"condition":"../..=/x","textureUrl":"data:x;base64,QQ=="},
                                     {"condition":"a=b/../../../../../../tmp/kiln_escape","textureUrl":"data:x;base64,QQ=="},
                                     {"condition":"C:\\evil=1","textureUrl":"data:x;base64,QQ=="}]}],
    "items":[{"name":"/abs/path"}],"entities":[{"name":"..\\..\\win"}],
    "guiScreens":[{"name":"../gui","backgroundTexture":"data:x;base64,QQ=="}],
    "customSounds":[{"name":"../../sound","oggDataUrl":"data:x;base64,QQ=="}],
    "recipes":[{"name":"../../r","result":"x"}],"creativeTabs":[{"name":"../../tab"}]})";
  auto sum = generate(project, doc);
  EXPECT_EQ(sum.mod_id, "escape");
  // The only thing beside the project is the project itself.
  std::set<std::string> outside;
  for (auto& e : fs::recursive_directory_iterator(tmp.path()))
    if (e.path().string().rfind(project.string(), 0) != 0) outside.insert(e.path().string());
  EXPECT_EQ(outside, (std::set<std::string>{(tmp.path() / "box").string()}));
  EXPECT_FALSE(fs::exists("/tmp/kiln_escape.png"));
  auto files = files_below(project);
  const std::string a = "src/main/resources/assets/escape/";
  for (const char* f : {// A variant's files are named after the state it names; the others name none and write nothing.
                        "blockstates/etc_passwd.json", "models/block/etc_passwd_unnamed_x.json",
                        "textures/item/abs_path.png", "textures/entity/win.png", "textures/gui/gui.png", "sounds/sound.ogg"})
    EXPECT_TRUE(files.count(a + f)) << f;
  EXPECT_TRUE(files.count("src/main/resources/data/escape/recipes/r.json"));
}

TEST(Safety, ElementsSharingAFileAreReported) {
  struct Case {
    const char* doc;
    const char* message;
  } cases[] = {
      {R"({"modId":"mo","blocks":[{"name":"stone","textureMode":"per_face","faceTextures":{}},{"name":"stone_up"}]})",
       "Failed to generate: block 'stone_up' and block 'stone' would both write "
       "src/main/resources/assets/mo/textures/block/stone_up.png; give one of them another name"},
      {R"({"modId":"mo","guiScreens":[{"name":"Progress Arrow","backgroundTexture":"data:x;base64,QQ==",
           "elements":[{"type":"progress_bar"}]}]})",
       "Failed to generate: the progress arrow and GUI screen 'Progress Arrow' would both write "
       "src/main/resources/assets/mo/textures/gui/progress_arrow.png; give one of them another name"},
      {R"({"modId":"mo","recipes":[{"name":"a b","result":"x"},{"name":"a_b","result":"y"}]})",
       "Failed to generate: recipe 'a_b' and recipe 'a b' would both write "
       "src/main/resources/data/mo/recipes/a_b.json; give one of them another name"},
      // A variant's files are named after its state: "v" in state p=a beside a block "v_p_a".
      {R"({"modId":"mo","blocks":[{"name":"v","blockstateProperties":[{"name":"p","type":"enum","values":["a"]}],
                                   "blockstateVariants":[{"condition":"p=a","textureUrl":"data:x;base64,QQ=="}]},
                                  {"name":"V_p_A"}]})",
       "Failed to generate: block 'V_p_A' and block 'v' variant 'p=a' would both write "
       "src/main/resources/assets/mo/models/block/v_p_a.json; give one of them another name"},
  };
  for (const auto& c : cases) {
    quor::testkit::TempDir tmp;
    EXPECT_EQ(failure_of(tmp.path(), c.doc), c.message) << c.doc;
  }
}

TEST(Safety, ElementsSharingAJavaNameAreReported) {
  // Names that share no file but would share a field or class: the run stops before any
  // file is written, naming both elements. Each is refused by the exports too: one registry
  // name, one file on Windows.
  struct Case {
    const char* doc;
    const char* message;
  } cases[] = {
      {R"({"modId":"mo","blocks":[{"name":"Ruby Ore"},{"name":"ruby-ore"}]})",
       "block 'ruby-ore' and block 'Ruby Ore' would both be named RUBY_ORE in class ModBlocks; give one of them another "
       "name"},
      {R"({"modId":"mo","blocks":[{"name":"ruby"}],"items":[{"name":"Ruby"}]})",
       "item 'Ruby' and block 'ruby' (its block item) would both be named RUBY in class ModItems; give one of them "
       "another name"},
      {R"({"modId":"mo","entities":[{"name":"cow"}],"items":[{"name":"cow_spawn_egg"}]})",
       "entity 'cow' (its spawn egg) and item 'cow_spawn_egg' would both be named COW_SPAWN_EGG in class ModItems; give "
       "one of them another name"},
      {R"({"modId":"mo","creativeTabs":[{"name":"a-b"},{"name":"a b"}]})",
       "creative tab 'a b' and creative tab 'a-b' would both be named TAB_A_B in class ModCreativeTabs; give one of them "
       "another name"},
      {R"({"modId":"mo","blocks":[{"name":"lamp","blockstateProperties":[{"name":"Lit"},{"name":"lit"}]}]})",
       "block 'lamp' property 'lit' and block 'lamp' property 'Lit' would both be named LIT in class LampBlock; give one "
       "of them another name"},
      {R"({"modId":"mod_menu_types","guiScreens":[{"name":"g"}]})",
       "the generated code and the mod id 'mod_menu_types' would both be named ModMenuTypes in the mod's package; give "
       "the mod id 'mod_menu_types' another name"},
      // Class files of nested classes differ only in case: one file on Windows.
      {R"({"modId":"mo","blocks":[{"name":"ruby_ore","onBreak":"x();"},{"name":"rubyore","onBreak":"x();"}]})",
       "block 'rubyore' and block 'ruby_ore' would both be named RubyoreBlock in the mod's registers; give one of "
       "them another name"},
      // A hand-written class in the package of the menus, named like one: one file, as in the exports.
      {R"({"modId":"mo","guiScreens":[{"name":"g"}],"customClasses":[{"name":"GMenu","packageSuffix":"gui"}]})",
       "GUI screen 'g' and custom class 'GMenu' would both be named GMenu in the mod's package gui; give one of them "
       "another name"},
      // Every class sees java.lang's names; one of the mod's package would hide them.
      {R"({"modId":"mo","customClasses":[{"name":"String","code":"public class String {}"}]})",
       "custom class 'String' would be named String like Java's own java.lang.String, which the mod's code then could "
       "not reach; give it another name"},
  };
  for (const auto& c : cases) {
    quor::testkit::TempDir tmp;
    EXPECT_EQ(failure_of(tmp.path() / "p", c.doc), std::string("Failed to generate: ") + c.message) << c.doc;
    EXPECT_FALSE(fs::exists(tmp.path() / "p")) << c.doc;
  }
}

// A mod id whose main class is named like a class the generator writes, and hand-written
// classes of the mod's package named like the menus, screens and block entities: the main
// class nests and imports nothing and those classes have packages of their own, as in the
// exports, so each is built.
TEST(Safety, ModIdsAndHandWrittenClassesNamedLikeGeneratedClassesAreBuilt) {
  const char* const docs[] = {
      R"({"modId":"ruby_block","blocks":[{"name":"ruby","blockEntity":{"inventorySize":1}}]})",
      R"({"modId":"golem_entity","entities":[{"name":"golem","modelType":"custom","customModelJson":"{\"bones\":[]}"}]})",
      R"({"modId":"golem_entity_model","entities":[{"name":"golem","modelType":"custom","customModelJson":"{\"bones\":[]}"}]})",
      R"({"modId":"mod_events","entities":[{"name":"e"}]})",
      R"({"modId":"flat_entity_renderer","entities":[{"name":"e"}]})",
      R"({"modId":"sword_item","items":[{"name":"sword","hasGlint":true}]})",
      R"({"modId":"logger","blocks":[{"name":"b"}]})",
      R"({"modId":"mod","blocks":[{"name":"b"}]})",
      R"({"modId":"mo","blocks":[{"name":"box","blockEntity":{"inventorySize":1}}],
          "guiScreens":[{"name":"g","linkedBlock":"box"}],
          "customClasses":[{"name":"GMenu","code":"public class GMenu {}"},{"name":"GScreen","code":"public class GScreen {}"},
                           {"name":"BoxBlockEntity","code":"public class BoxBlockEntity {}"}]})",
  };
  for (const char* doc : docs) {
    quor::testkit::TempDir tmp;
    EXPECT_EQ(failure_of(tmp.path() / "p", doc), "") << doc;
  }
}

// Names the exports build, since each kind keeps its own register and its classes in a
// package of their own: Run builds them too. Each register is a class of its own beside the
// main class, the game's classes an element's class could be named like are written in full,
// and a block entity is named in full where an entity of its name is nested.
TEST(Safety, NamesOnlyTheGeneratorsOwnCodeWouldMeetAreBuilt) {
  struct Case {
    const char* doc;
    std::vector<std::string> lines;  // in Mo.java unless the line names another file first ("File.java:")
  } cases[] = {
      {R"({"modId":"mo","blocks":[{"name":"logger"}],"entities":[{"name":"Logger"}],"customSounds":[{"name":"logger"}],
          "items":[{"name":"modid"}]})",
       {"private static final org.slf4j.Logger LOGGER = org.slf4j.LoggerFactory.getLogger(Mo.class);",
        "public static final RegistryObject<Block> LOGGER = blocks.register(\"logger\", () -> new "
        "Block(Block.Properties.of().strength(2f, 6f)));",
        "public static final RegistryObject<Item> MODID = items.register(\"modid\", () -> new Item(new "
        "Item.Properties().stacksTo(64).rarity(Rarity.COMMON)));",
        "~public static final RegistryObject<EntityType<LoggerEntity>> LOGGER = entities.register(\"logger\"",
        "~public static final RegistryObject<net.minecraft.sounds.SoundEvent> LOGGER = sounds.register(\"logger\"",
        "public static final DeferredRegister<Item> items = DeferredRegister.create(ForgeRegistries.ITEMS, \"mo\");"}},
      {R"({"modId":"mo","blocks":[{"name":"ruby","blockEntity":{"inventorySize":1}},{"name":"gem"}],
          "entities":[{"name":"ruby_block"},{"name":"gem"}],"items":[{"name":"gem_item"}],"customSounds":[{"name":"gem"}]})",
       {"public static class RubyBlockEntity extends PathfinderMob {",
        "~return new net.kilnworks.mo.blockentities.RubyBlockEntity(pos, state);",
        "blockentities/RubyBlockEntity.java:public class RubyBlockEntity extends BlockEntity {",
        "~public static final RegistryObject<Item> GEM_ITEM = items.register(\"gem_item\""}},
      {R"({"modId":"mo","items":[{"name":"block","hasGlint":true},{"name":"sword","hasGlint":true},
          {"name":"forge_spawn_egg","hasGlint":true},{"name":"blade","isTool":true,"toolType":"sword"}],
          "blocks":[{"name":"b"}],"entities":[{"name":"e"}],
          "customClasses":[{"name":"Logger","code":"public class Logger {}"},{"name":"Component","code":"public class Component {}"},
                           {"name":"Level","code":"public class Level {}"},{"name":"Mod","code":"public class Mod {}"},
                           {"name":"Player","code":"public class Player {}"}]})",
       {"public static class BlockItem extends Item {", "public static class SwordItem extends Item {",
        "~() -> new net.minecraft.world.item.BlockItem(ModBlocks.B.get(), new Item.Properties()));",
        "~() -> new net.minecraft.world.item.SwordItem(Tiers.IRON, 0, 0f, ",
        "~() -> new net.minecraftforge.common.ForgeSpawnEggItem(() -> ModEntities.E.get(), ",
        "Logger.java:public class Logger {}"}},
      // Elements named like the registers' own fields: those are in lower camel case, which no
      // element's field (its name in upper case) can be.
      {R"({"modId":"mo","blocks":[{"name":"blocks"},{"name":"items"},{"name":"block_entities","blockEntity":{"inventorySize":1}}],
          "items":[{"name":"sounds"}],"entities":[{"name":"entities"}],"customSounds":[{"name":"sounds"}],
          "creativeTabs":[{"name":"creative_tabs"}],"guiScreens":[{"name":"menu_types"}]})",
       {"ModBlocks.java:~public static final RegistryObject<Block> BLOCKS = blocks.register(\"blocks\"",
        "ModItems.java:~public static final RegistryObject<Item> ITEMS = items.register(\"items\"",
        "ModItems.java:~public static final RegistryObject<Item> SOUNDS = items.register(\"sounds\"",
        "ModSounds.java:~public static final RegistryObject<net.minecraft.sounds.SoundEvent> SOUNDS = sounds.register(",
        "ModEntities.java:~public static final RegistryObject<EntityType<EntitiesEntity>> ENTITIES = entities.register(",
        "ModCreativeTabs.java:~public static final RegistryObject<CreativeModeTab> TAB_CREATIVE_TABS = "
        "creativeTabs.register(\"creative_tabs\"",
        "ModBlockEntities.java:~BLOCK_ENTITIES = blockEntities.register(\"block_entities\"",
        "ModMenuTypes.java:~MENU_TYPES = menuTypes.register(\"menu_types\""}},
      // Two properties whose value classes read alike: the second takes the next free name.
      {R"({"modId":"mo","blocks":[{"name":"lamp","blockstateProperties":[{"name":"a_b","type":"enum"},{"name":"ab","type":"enum"}]}]})",
       {"~EnumProperty.create(\"a_b\", ABValue.class);", "~EnumProperty.create(\"ab\", Ab2Value.class);"}},
      {R"({"modId":"mo","guiScreens":[{"name":"menus"}]})",
       {"ModMenuTypes.java:~public static final RegistryObject<MenuType<net.kilnworks.mo.gui.MenusMenu>> MENUS = "
        "menuTypes.register(\"menus\""}},
      // Two animations that read alike, one named like the model's own field: each keeps a field.
      {R"({"modId":"mo","entities":[{"name":"e","modelType":"custom","customModelJson":"{\"bones\":[]}",
           "animationsJson":"{\"animations\":[{\"name\":\"idle\"},{\"name\":\"Idle\"},{\"name\":\"layer location\"}]}"}]})",
       {"~AnimationDefinition IDLE = ", "~AnimationDefinition IDLE_2 = ", "~AnimationDefinition LAYER_LOCATION_2 = ",
        "this.animate(entity.idle_2State, IDLE_2, ageInTicks);",
        "public final net.minecraft.world.entity.AnimationState idle_2State = new "
        "net.minecraft.world.entity.AnimationState();"}},
  };
  for (const auto& c : cases) {
    quor::testkit::TempDir tmp;
    ASSERT_EQ(failure_of(tmp.path() / "p", c.doc), "") << c.doc;
    const auto java = tmp.path() / "p/src/main/java/net/kilnworks/mo";
    for (std::string want : c.lines) {
      std::string file = "Mo.java";
      if (auto colon = want.find(".java:"); colon != std::string::npos) {
        file = want.substr(0, colon + 5);
        want = want.substr(colon + 6);
      }
      const bool part = want.starts_with("~");
      if (part) want = want.substr(1);
      const auto text = file == "Mo.java" ? mod_java(java, file) : slurp(java / file);
      bool found = false;
      std::istringstream in(text);
      for (std::string line; std::getline(in, line);) {
        const auto b = line.find_first_not_of(' ');
        const auto trimmed = b == std::string::npos ? "" : line.substr(b);
        if (part ? trimmed.find(want) != std::string::npos : trimmed == want) found = true;
      }
      EXPECT_TRUE(found) << c.doc << "\nwaited for in " << file << ": " << want;
    }
  }
}

TEST(Safety, RepeatedVariantConditionKeepsTheFirst) {
  quor::testkit::TempDir tmp;
  auto sum = generate(tmp.path(), R"({"modId":"mo","blocks":[{"name":"v",
      "blockstateProperties":[{"name":"lit","values":["true"]}],
      "blockstateVariants":[{"condition":"lit=true","textureUrl":"data:x;base64,QQ==","rotationY":90},
                            {"condition":"lit=true","textureUrl":"data:x;base64,Qg==","rotationY":180}]}]})");
  ASSERT_EQ(sum.warnings.size(), 1u);
  EXPECT_EQ(slurp(tmp.path() / "src/main/resources/assets/mo/textures/block/v_lit_true.png"), "A");
  EXPECT_NE(slurp(tmp.path() / "src/main/resources/assets/mo/blockstates/v.json").find("\"y\": 90 }"), std::string::npos);
}

TEST(Safety, FailuresNameTheStep) {
  {
    quor::testkit::TempDir tmp;
    auto msg = failure_of(tmp.path() / "p", "{\"blocks\": [");
    EXPECT_EQ(msg.rfind("Failed to parse project data: ", 0), 0u) << msg;
    EXPECT_FALSE(fs::exists(tmp.path() / "p"));  // nothing touched before the document reads
  }
  {
    quor::testkit::TempDir tmp;
    fs::create_directories(tmp.path() / "build.gradle");  // a folder where the file belongs
    auto msg = failure_of(tmp.path(), "{}");
    EXPECT_EQ(msg, "Failed to write build.gradle: Is a directory (os error 21)");
    EXPECT_TRUE(fs::is_directory(tmp.path() / "gradle/wrapper"));
  }
  {
    quor::testkit::TempDir tmp;
    spit(tmp.path() / "src", "a file where a folder belongs");
    auto msg = failure_of(tmp.path(), "{}");
    EXPECT_EQ(msg.rfind("Failed to create src dir: ", 0), 0u) << msg;
  }
  {
    quor::testkit::TempDir tmp;
    fs::create_directories(tmp.path() / "src/main/resources/assets/mo/lang/en_us.json");
    auto msg = failure_of(tmp.path(), R"({"modId":"mo"})");
    EXPECT_EQ(msg, "Failed to write lang file: Is a directory (os error 21)");
  }
}

// A name longer than the studio takes (the page's limit, shared/name_limit.json) is refused
// naming the element before anything is written, as the editors, the exports and the page's
// Run refuse it; every name up to it is built, its longest files well within 255 bytes.
TEST(Safety, NamesLongerThanTheStudioTakesAreRefused) {
  const std::string max(longest_name(), 'a'), over(longest_name() + 1, 'a');
  const std::string shown = std::string(24, 'a') + "\u2026" + std::string(20, 'a');
  const auto too_long = [&](const std::string& owner) {
    return "Failed to generate: " + owner + " '" + shown +
           "' has a name of 101 characters, more than the 100 the studio takes; give it a shorter name";
  };
  struct Case {
    std::string doc, message;
  } cases[] = {
      {R"({"modId":"mo","blocks":[{"name":")" + over + R"("}]})", too_long("block")},
      {R"({"modId":"mo","blocks":[{"name":"lamp","blockstateProperties":[{"name":")" + over + R"("}]}]})",
       too_long("block 'lamp' property")},
      {R"({"modId":"mo","items":[{"name":")" + over + R"(","hasGlint":true}]})", too_long("item")},
      {R"({"modId":"mo","entities":[{"name":")" + over + R"("}]})", too_long("entity")},
      {R"({"modId":"mo","guiScreens":[{"name":")" + over + R"("}]})", too_long("GUI screen")},
      {R"({"modId":"mo","customSounds":[{"name":")" + over + R"("}]})", too_long("sound")},
      {R"({"modId":"mo","creativeTabs":[{"name":")" + over + R"("}]})", too_long("creative tab")},
      {R"({"modId":"mo","customClasses":[{"name":")" + over + R"("}]})", too_long("custom class")},
      // A state's files are named after the block and its values, which no limit holds: the
      // file name itself is checked.
      {R"({"modId":"mo","blocks":[{"name":"lamp","blockstateProperties":[{"name":"m","type":"enum","values":[")" +
           std::string(250, 'v') + R"(","w"]}],"blockstateVariants":[{"condition":"m=)" + std::string(250, 'v') +
           R"(","textureUrl":"data:x;base64,QQ=="}]}]})",
       "~variant 'm=vvvvvvvvvv"},
  };
  for (const auto& c : cases) {
    quor::testkit::TempDir tmp;
    const auto msg = failure_of(tmp.path() / "p", c.doc);
    if (c.message.starts_with("~")) {
      EXPECT_NE(msg.find(c.message.substr(1)), std::string::npos) << msg;
    } else {
      EXPECT_EQ(msg, c.message);
      EXPECT_FALSE(fs::exists(tmp.path() / "p")) << c.doc;
    }
  }
  // The longest names are written: a block with a class, a state enum and a block entity, an
  // item with a class, an entity with a model (Run's longest class files).
  quor::testkit::TempDir tmp;
  const std::string doc = R"({"modId":"mo","blocks":[{"name":")" + max +
                          R"(","onBreak":"x();","blockEntity":{"inventorySize":1},"blockstateProperties":[{"name":")" +
                          std::string(longest_name(), 'p') + R"(","type":"enum"}]}],"items":[{"name":")" +
                          std::string(longest_name(), 'i') + R"(","hasGlint":true}],"entities":[{"name":")" +
                          std::string(longest_name(), 'e') + R"(","modelType":"custom","customModelJson":"{\"bones\":[]}"}]})";
  EXPECT_EQ(failure_of(tmp.path() / "p", doc), "");
}

TEST(Safety, OverrideFolderSoundsAndEntities) {
  quor::testkit::TempDir tmp;
  auto over = tmp.path() / "overrides";
  fs::create_directories(over / "sound_overrides");
  fs::create_directories(over / "entity_overrides");
  spit(over / "sound_overrides/Zap Sound.ogg", "ZAP");
  spit(over / "sound_overrides/boom.ogg", "IGNORED");  // same id as a document sound
  spit(over / "sound_overrides/readme.txt", "not a sound");
  spit(over / "entity_overrides/golem.json", R"({"displayName":"Stone Golem","spawnEgg":false})");
  spit(over / "entity_overrides/imp.json", "not json");
  auto project = tmp.path() / "p";
  generate(project, R"({"modId":"mo","customSounds":[{"name":"boom","oggDataUrl":"data:x;base64,Qk9PTQ=="}],
                        "entities":[{"name":"golem"},{"name":"imp","displayName":"Imp"}]})",
           std::nullopt, over);
  const auto a = project / "src/main/resources/assets/mo";
  EXPECT_EQ(slurp(a / "sounds/boom.ogg"), "BOOM");
  EXPECT_EQ(slurp(a / "sounds/zap_sound.ogg"), "ZAP");
  auto sounds = quor::parse_strict(slurp(a / "sounds.json"));
  ASSERT_EQ(sounds.size(), 2u);
  EXPECT_EQ(sounds.begin().key(), "boom");
  EXPECT_EQ(std::next(sounds.begin()).key(), "zap_sound");
  auto lang = quor::parse_strict(slurp(a / "lang/en_us.json"));
  EXPECT_EQ(lang["entity.mo.golem"], "Stone Golem");
  EXPECT_FALSE(lang.contains("item.mo.golem_spawn_egg"));
  EXPECT_FALSE(fs::exists(a / "models/item/golem_spawn_egg.json"));
  EXPECT_EQ(lang["item.mo.imp_spawn_egg"], "Imp Spawn Egg");

  // Without an override folder the same document ignores those files.
  auto plain = tmp.path() / "plain";
  generate(plain, R"({"modId":"mo","entities":[{"name":"golem"}]})");
  EXPECT_TRUE(fs::exists(plain / "src/main/resources/assets/mo/models/item/golem_spawn_egg.json"));
}
