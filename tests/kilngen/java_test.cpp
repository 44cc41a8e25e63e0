// The generated Java: statements the classes must hold ("contains line" tables, lines
// compared with their indentation trimmed), files that appear only when needed, and the
// hand-written classes.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <sstream>

#include "../kit/scoped.h"
#include "base/error.h"
#include "base/json.h"
#include "gen_fixture.h"
#include "golden_docs.h"

using namespace kilntest;
using quor::testkit::slurp;

namespace {

// Splits the text at each newline and strips only leading spaces, so a wanted line matches however
// deeply the generator indents it. Tabs, trailing spaces and a carriage return stay, and must
// match too. For example "    builder.add(LIT, N);" becomes "builder.add(LIT, N);", and a line of
// spaces alone becomes an empty line.
std::vector<std::string> trimmed_lines(const std::string& text) {
  std::vector<std::string> out;
  std::istringstream in(text);
  for (std::string l; std::getline(in, l);) {
    // find_first_not_of gives npos for an empty or all-space line, and substr at npos would throw,
    // hence the empty line instead.
    auto b = l.find_first_not_of(' ');
    out.push_back(b == std::string::npos ? "" : l.substr(b));
  }
  return out;
}

// One case of a Java table, shared by the feature test and the return test: the document to
// generate, the file to read, and what that file must and must not hold.
struct Expect {
  const char* doc;
  // "Mo.java" is read through mod_java, so its lines may sit in the main class or in any register
  // file beside it; any other path is read alone.
  const char* file;                  // below src/main/java/net/kilnworks/mo/; Mo.java with its registers
  // Only the feature test honours the '~'; the return test compares every entry as a whole line. A
  // fragment is searched in the untrimmed text, so it may be any part of a longer line.
  std::vector<std::string> present;  // whole lines; "~" marks a fragment of a line
  // Searched in the untrimmed text, so an entry may span a line break and its indentation, as
  // "return;\n            if (this.level()" does in the return test.
  std::vector<std::string> absent;   // substrings that must not occur
};

}  // namespace

// Each case generates one document with mod id "mo" into a fresh folder and checks one file. A
// document that makes the generator throw fails the test at that case, since nothing here catches
// the exception.
TEST(GeneratedJava, StatementsPerFeature) {
  // The cases fix the defaults and limits the generator keeps. A block without hardness gets
  // strength(2f, 6f); a lightLevel of 7.5 adds no lightLevel call, while 99 is cut to 15. A
  // pickaxe's damage 3.7 is written as the int 3, but an axe keeps 3.7f. Counts beyond an int,
  // such as stackSize 3000000000, become 2147483647, while health 3000000000 stays a double. An
  // inventory of 3000000000 holds 54 slots, and the menu of a five-slot screen linked to a block
  // of 3 makes a container of 5. Inventories of -2, "9" or 0.5 leave no block entity named.
  const Expect cases[] = {
      {R"({"modId":"mo","blocks":[{"name":"Ruby Ore"}]})",
       "Mo.java",
       {"public static final RegistryObject<Block> RUBY_ORE = blocks.register(\"ruby_ore\", () -> new "
        "Block(Block.Properties.of().strength(2f, 6f)));",
        "public static final RegistryObject<Item> RUBY_ORE = items.register(\"ruby_ore\", () -> new "
        "net.minecraft.world.item.BlockItem(ModBlocks.RUBY_ORE.get(), new Item.Properties()));",
        "package net.kilnworks.mo;", "@net.minecraftforge.fml.common.Mod(Mo.MODID)", "public class Mo {",
        "public static final String MODID = \"mo\";",
        "LOGGER.info(\"Kilnworks Mod loaded! Blocks: 1, Items: 0, Entities: 0\");"},
       {"class RubyOreBlock", "FurnaceFuelBurnTimeEvent", "ModMenuTypes", "ModEntities"}},
      {R"({"modId":"mo","blocks":[{"name":"l","lightLevel":15,"transparent":true,"isOre":true,"hardness":1.5},
                                {"name":"h","lightLevel":7.5}]})",
       "Mo.java",
       {"public static final RegistryObject<Block> L = blocks.register(\"l\", () -> new "
        "Block(Block.Properties.of().strength(1.5f, 6f).lightLevel(s -> 15).noOcclusion().requiresCorrectToolForDrops()));",
        "public static final RegistryObject<Block> H = blocks.register(\"h\", () -> new "
        "Block(Block.Properties.of().strength(2f, 6f)));"},
       {}},
      {R"({"modId":"mo","blocks":[{"name":"b","blockstateProperties":[{"name":"lit","type":"boolean","defaultValue":"true"},
          {"name":"n","type":"int","values":[1,"x"]}],"onRightClick":"return InteractionResult.CONSUME;"}]})",
       "Mo.java",
       {"public static final net.minecraft.world.level.block.state.properties.BooleanProperty LIT = "
        "net.minecraft.world.level.block.state.properties.BlockStateProperties.LIT;",
        "public static final net.minecraft.world.level.block.state.properties.IntegerProperty N = "
        "net.minecraft.world.level.block.state.properties.IntegerProperty.create(\"n\", 0, 1);",
        "this.registerDefaultState(this.stateDefinition.any().setValue(LIT, true).setValue(N, 0));", "builder.add(LIT, N);",
        "return InteractionResult.CONSUME;"},
       {"return InteractionResult.sidedSuccess"}},
      {R"({"modId":"mo","items":[{"name":"p","isTool":true,"toolType":"pickaxe","attackDamage":3.7,"attackSpeed":-2.8},
          {"name":"a","isTool":true,"toolType":"axe","attackDamage":3.7,"attackSpeed":-2.8},
          {"name":"t","isTool":true,"toolType":"none","burnTime":100},
          {"name":"w","isArmor":true,"isTool":true,"toolType":"sword","armorSlot":"feet","toolTier":"gold"},
          {"name":"f","isFood":true,"foodEffects":[{}],"customTooltips":["a\"b\\c"]}]})",
       "Mo.java",
       {"public static final RegistryObject<Item> P = items.register(\"p\", () -> new "
        "net.minecraft.world.item.PickaxeItem(Tiers.IRON, 3, -2.8f, "
        "new Item.Properties().stacksTo(64).rarity(Rarity.COMMON)));",
        "public static final RegistryObject<Item> A = items.register(\"a\", () -> new "
        "net.minecraft.world.item.AxeItem(Tiers.IRON, 3.7f, -2.8f, new "
        "Item.Properties().stacksTo(64).rarity(Rarity.COMMON)));",
        "public static final RegistryObject<Item> T = items.register(\"t\", () -> new Item(new "
        "Item.Properties().stacksTo(64).rarity(Rarity.COMMON)));",
        "public static final RegistryObject<Item> W = items.register(\"w\", () -> new "
        "net.minecraft.world.item.ArmorItem(ArmorMaterials.GOLD, "
        "net.minecraft.world.item.ArmorItem.Type.BOOTS, new Item.Properties().stacksTo(64).rarity(Rarity.COMMON)));",
        "public static final RegistryObject<Item> F = items.register(\"f\", () -> new FItem(new "
        "Item.Properties().stacksTo(64).rarity(Rarity.COMMON).food(new "
        "FoodProperties.Builder().nutrition(4).saturationMod(0.3f).effect(() -> new "
        "MobEffectInstance(MobEffects.MOVEMENT_SPEED, 200, 0), 1f).build())));",
        "tips.add(Component.literal(\"a\\\"b\\\\c\"));", "import net.minecraftforge.event.furnace.FurnaceFuelBurnTimeEvent;",
        "if (event.getItemStack().is(ModItems.T.get())) event.setBurnTime(100);"},
       {}},
      {R"({"modId":"mo","items":[{"name":"g","creativeTab":"custom:gems"},{"name":"x","creativeTab":"Combat"}],
          "creativeTabs":[{"name":"gems"}],"customSounds":[{"name":"Boom"}]})",
       "Mo.java",
       {"public static final RegistryObject<CreativeModeTab> TAB_GEMS = creativeTabs.register(\"gems\", () -> "
        "CreativeModeTab.builder().title(Component.translatable(\"itemGroup.mo.gems\")).icon(() -> new "
        "ItemStack(ModItems.G.get())).displayItems((params, output) -> {",
        "output.accept(ModItems.G.get());", "ModCreativeTabs.creativeTabs.register(modEventBus);",
        "ModSounds.sounds.register(modEventBus);",
        "public static final RegistryObject<net.minecraft.sounds.SoundEvent> BOOM = sounds.register(\"boom\", () -> "
        "net.minecraft.sounds.SoundEvent.createVariableRangeEvent(new net.minecraft.resources.ResourceLocation(\"mo\", "
        "\"boom\")));"},
       {"output.accept(ModItems.X.get());"}},
      {R"({"modId":"mo","entities":[{"name":"Fire Golem"}]})",
       "Mo.java",
       {"public static final RegistryObject<EntityType<FireGolemEntity>> FIRE_GOLEM = entities.register(\"fire_golem\", () "
        "-> EntityType.Builder.of(FireGolemEntity::new, MobCategory.CREATURE).sized(0.8f, 0.8f).build(\"fire_golem\"));",
        "event.put(ModEntities.FIRE_GOLEM.get(), FireGolemEntity.createAttributes().build());",
        "event.registerEntityRenderer(ModEntities.FIRE_GOLEM.get(), ctx -> new FlatEntityRenderer<>(ctx, \"fire_golem\"));",
        ".add(Attributes.MAX_HEALTH, 20)", ".add(Attributes.MOVEMENT_SPEED, 0.25)", ".add(Attributes.ATTACK_DAMAGE, 2)",
        ".add(Attributes.ARMOR, 0);",
        "public static final RegistryObject<Item> FIRE_GOLEM_SPAWN_EGG = items.register(\"fire_golem_spawn_egg\", () -> new "
        "net.minecraftforge.common.ForgeSpawnEggItem(() -> ModEntities.FIRE_GOLEM.get(), 10494192, 3978097, new "
        "Item.Properties()));",
        "ModEntities.entities.register(modEventBus);"},
       {"registerGoals", "registerLayers"}},
      {R"({"modId":"mo","entities":[{"name":"c","modelType":"custom","hostile":true,"spawnEggPrimaryColor":"#FF0000",
          "customModelJson":"{\"elements\":[{\"from\":[0,0,0],\"to\":[4,2,6],\"rotation\":[45,0,0]},{\"name\":\"left_leg\"},{\"name\":\"right_leg\"},{\"name\":\"Head\"}]}",
          "drops":["minecraft:bone","","diamond"],"sounds":{"hurt":"custom:boom","ambient":"entity.zombie.ambient"}}],
          "customSounds":[{"name":"boom"}]})",
       "Mo.java",
       {"~.sized(0.375f, 0.300f)", "~MobCategory.MONSTER", "~16711680, 3978097",
        "PartDefinition cube0_0 = partdefinition.addOrReplaceChild(\"cube0_0\", CubeListBuilder.create().texOffs(0, "
        "0).addBox(-4f, -2f, 0f, 4f, 2f, 6f), PartPose.offsetAndRotation(0f, 24f, 0f, -0.7854f, 0.0000f, 0.0000f));",
        "this.left_leg_1.xRot = net.minecraft.util.Mth.cos(limbSwing * 0.6662f) * 1.4f * limbSwingAmount * 1f;",
        "this.right_leg_2.xRot = net.minecraft.util.Mth.cos(limbSwing * 0.6662f) * 1.4f * limbSwingAmount * -1f;",
        "this.head_3.yRot = netHeadYaw * 0.017453292f;",
        "ItemStack drop0 = new ItemStack(ForgeRegistries.ITEMS.getValue(new ResourceLocation(\"minecraft\", \"bone\")));",
        "ItemStack drop1 = new ItemStack(ForgeRegistries.ITEMS.getValue(new ResourceLocation(\"minecraft\", \"diamond\")));",
        "protected net.minecraft.sounds.SoundEvent getHurtSound(DamageSource src) { return ModSounds.BOOM.get(); }",
        "protected net.minecraft.sounds.SoundEvent getAmbientSound() { return "
        "ForgeRegistries.SOUND_EVENTS.getValue(new ResourceLocation(\"minecraft\", \"entity.zombie.ambient\")); }",
        "this.goalSelector.addGoal(0, new net.minecraft.world.entity.ai.goal.FloatGoal(this));",
        "event.registerLayerDefinition(CEntityModel.LAYER_LOCATION, CEntityModel::createBodyLayer);"},
       {}},
      {R"({"modId":"mo","entities":[{"name":"a","modelType":"custom",
          "customModelJson":"{\"bones\":[{\"name\":\"body\",\"cubes\":[{\"origin\":[1,2,3],\"size\":[4,5,6]}]}]}",
          "animationsJson":"{\"animations\":{\"animation.a.idle\":{\"loop\":true,\"bones\":{\"body\":{\"rotation\":{\"0.0\":[0,0,0],\"1.0\":[0,90,0]}}}},\"Walk Cycle\":{\"bones\":{}}}}"}]})",
       "Mo.java",
       {"public final net.minecraft.world.entity.AnimationState animation_a_idleState = new "
        "net.minecraft.world.entity.AnimationState();",
        "this.animate(entity.animation_a_idleState, ANIMATION_A_IDLE, ageInTicks);",
        "this.animateWalk(WALK_CYCLE, limbSwing, limbSwingAmount, 2.0f, 2.5f);",
        "if (this.level().isClientSide()) this.animation_a_idleState.startIfStopped(this.tickCount);",
        "PartDefinition p0 = partdefinition.addOrReplaceChild(\"body\", CubeListBuilder.create().texOffs(0, "
        "0).addBox(1f, 2f, 3f, 4f, 5f, 6f), PartPose.offset(0f, 0f, 0f));",
        "return LayerDefinition.create(meshdefinition, 64, 64);"},
       {}},
      // Following a parent takes an animal, which must make young of its own kind; other goals
      // keep the plain mob.
      {R"({"modId":"mo","entities":[{"name":"calf","aiGoals":[{"kind":"panic"},{"kind":"followParent"}],
          "customGoals":"this.goalSelector.addGoal(5, new net.minecraft.world.entity.ai.goal.FollowParentGoal(this, 1.1));"}]})",
       "Mo.java",
       {"public static class CalfEntity extends net.minecraft.world.entity.animal.Animal {",
        "public CalfEntity(EntityType<? extends net.minecraft.world.entity.animal.Animal> type, Level level) {",
        "public net.minecraft.world.entity.AgeableMob getBreedOffspring(net.minecraft.server.level.ServerLevel level, "
        "net.minecraft.world.entity.AgeableMob partner) {",
        "return (net.minecraft.world.entity.AgeableMob) this.getType().create(level);",
        "this.goalSelector.addGoal(5, new net.minecraft.world.entity.ai.goal.FollowParentGoal(this, 1.1));"},
       {"extends PathfinderMob {"}},
      {R"({"modId":"mo","entities":[{"name":"fox","aiGoals":[{"kind":"tempt"},"followParent",{"kind":"FollowParent"}]}]})",
       "Mo.java",
       {"public static class FoxEntity extends PathfinderMob {",
        "public FoxEntity(EntityType<? extends PathfinderMob> type, Level level) {"},
       {"Animal", "getBreedOffspring"}},
      {R"({"modId":"mo","entities":[{"name":"x","modelType":"custom","customModelJson":"not json"}]})",
       "Mo.java",
       {"event.registerEntityRenderer(ModEntities.X.get(), ctx -> new FlatEntityRenderer<>(ctx, \"x\"));"},
       {"registerLayers"}},
      {R"({"modId":"mo","blocks":[{"name":"furnace","blockEntity":{"hasTicker":true,"tickCode":"count++;"}}]})",
       "blockentities/FurnaceBlockEntity.java",
       {"public class FurnaceBlockEntity extends BlockEntity {",
        "super(net.kilnworks.mo.ModBlockEntities.FURNACE.get(), pos, state);",
        "public static void tick(net.minecraft.world.level.Level level, net.minecraft.core.BlockPos pos, "
        "net.minecraft.world.level.block.state.BlockState state, FurnaceBlockEntity blockEntity) {",
        "count++;"},
       {"getInventory"}},
      {R"({"modId":"mo","blocks":[{"name":"box","blockEntity":{"inventorySize":9}}]})",
       "ModBlockEntities.java",
       {"public static final RegistryObject<BlockEntityType<net.kilnworks.mo.blockentities.BoxBlockEntity>> BOX = "
        "blockEntities.register(\"box\", () -> "
        "BlockEntityType.Builder.of(net.kilnworks.mo.blockentities.BoxBlockEntity::new, "
        "net.kilnworks.mo.ModBlocks.BOX.get()).build(null));",
        "blockEntities.register(eventBus);"},
       {}},
      {R"({"modId":"mo","guiScreens":[{"name":"furnace_gui","elements":[{"type":"slot"},
          {"type":"slot","x":20,"y":5,"slotIndex":1,"slotType":"output"},{"type":"label","labelColor":"#00ff00"}]}]})",
       "gui/FurnaceGuiMenu.java",
       {"this(containerId, playerInv, new SimpleContainer(2));",
        "super(net.kilnworks.mo.ModMenuTypes.FURNACE_GUI.get(), containerId);",
        "this.addSlot(new net.minecraft.world.inventory.Slot(container, 0, 1, 1));",
        "this.addSlot(new net.minecraft.world.inventory.FurnaceResultSlot(playerInv.player, container, 1, 21, 6));",
        "this.addSlot(new net.minecraft.world.inventory.Slot(playerInv, col + row * 9 + 9, 8 + 1 + col * 18, 84 + 1 + row * "
        "18));",
        "this.addSlot(new net.minecraft.world.inventory.Slot(playerInv, col, 8 + 1 + col * 18, 143));"},
       {}},
      {R"({"modId":"mo","guiScreens":[{"name":"furnace_gui","elements":[{"type":"label","labelText":"Say \"hi\"","labelColor":"#00ff00","x":3},
          {"type":"label","labelColor":"red"}]}]})",
       "client/gui/FurnaceGuiScreen.java",
       {"graphics.drawString(this.font, \"Say \\\"hi\\\"\", this.leftPos + 3, this.topPos + 0, 0xFF00, false);",
        "graphics.drawString(this.font, \"Label\", this.leftPos + 0, this.topPos + 0, 0x404040, false);",
        "this.imageWidth = 176;", "this.imageHeight = 166;"},
       {"PROGRESS_ARROW"}},
      {R"({"modId":"mo","guiScreens":[{"name":"Menu"}]})",
       "ModMenuTypes.java",
       {"public static final RegistryObject<MenuType<net.kilnworks.mo.gui.MenuMenu>> MENU = menuTypes.register(\"menu\", "
        "() -> IForgeMenuType.create(net.kilnworks.mo.gui.MenuMenu::new));",
        "public static final DeferredRegister<MenuType<?>> menuTypes = DeferredRegister.create(ForgeRegistries.MENU_TYPES, "
        "\"mo\");"},
       {}},
      {R"({"modId":"mo","guiScreens":[{"name":"Menu"}]})",
       "Mo.java",
       {"net.minecraft.client.gui.screens.MenuScreens.register(ModMenuTypes.MENU.get(), "
        "net.kilnworks.mo.client.gui.ScreenScreen::new);",
        "ModMenuTypes.register(modEventBus);", "event.enqueueWork(() -> {"},
       {}},
      // Values as typed in the studio that the Java must still hold: defaults a property can
      // take, numbers cut to what an int field holds, names the game accepts.
      {R"({"modId":"mo","blocks":[{"name":"b","lightLevel":99,"blockstateProperties":[
          {"name":"Lit","defaultValue":"maybe"},{"name":"My Prop","defaultValue":"TRUE"},
          {"name":"n","type":"int","values":[-5,9223372036854775807],"defaultValue":"99"},
          {"name":"facing","type":"enum","defaultValue":"up"}]}]})",
       "Mo.java",
       {"~.lightLevel(s -> 15)",
        "this.registerDefaultState(this.stateDefinition.any().setValue(LIT, false).setValue(MY_PROP, true).setValue(N, "
        "99).setValue(FACING, net.minecraft.core.Direction.NORTH));",
        "public static final net.minecraft.world.level.block.state.properties.BooleanProperty MY_PROP = "
        "net.minecraft.world.level.block.state.properties.BooleanProperty.create(\"my_prop\");",
        "public static final net.minecraft.world.level.block.state.properties.IntegerProperty N = "
        "net.minecraft.world.level.block.state.properties.IntegerProperty.create(\"n\", 0, 2147483647);"},
       {}},
      // A whole number beyond a long (as a page's JSON writes 2^63 - 1) still only widens the range.
      {R"({"modId":"mo","blocks":[{"name":"b","blockstateProperties":[
          {"name":"n","type":"int","values":[3,9223372036854776000]},{"name":"m","type":"int","values":["-99999999999999999999",2.0]}]}]})",
       "Mo.java",
       {"~IntegerProperty.create(\"n\", 3, 2147483647);", "~IntegerProperty.create(\"m\", 0, 2);"},
       {}},
      {R"({"modId":"mo","items":[{"name":"r","stackSize":3000000000,"burnTime":99999999999,"durability":4294967296,
          "isFood":true,"foodHunger":3000000000,"foodEffects":[{"effectId":"poison","duration":3000000000,"amplifier":3000000000}]}],
          "entities":[{"name":"e","health":3000000000}]})",
       "Mo.java",
       {"~new Item.Properties().stacksTo(2147483647).rarity(Rarity.COMMON).durability(2147483647).food(new "
        "FoodProperties.Builder().nutrition(2147483647).saturationMod(0.3f).effect(() -> new "
        "MobEffectInstance(MobEffects.POISON, 2147483647, 2147483647), 1f).build())",
        "if (event.getItemStack().is(ModItems.R.get())) event.setBurnTime(2147483647);",
        ".add(Attributes.MAX_HEALTH, 3000000000.0)"},
       {}},
      {R"({"modId":"mo","guiScreens":[{"name":"g","width":9223372036854775807,"elements":[
          {"type":"slot","x":9223372036854775807,"y":-9223372036854775808,"slotIndex":3000000000},
          {"type":"player_inventory","y":9223372036854775807}]}]})",
       "gui/GMenu.java",
       {"this.addSlot(new net.minecraft.world.inventory.Slot(container, 2147483647, 2147483647, -2147483647));",
        "this.addSlot(new net.minecraft.world.inventory.Slot(playerInv, col, 8 + 1 + col * 18, 2147483647));"},
       {}},
      // Renderers are client code: a class the dedicated server loads must not name them.
      {R"({"modId":"mo","entities":[{"name":"e","modelType":"zombie"},{"name":"s","modelType":"skeleton"}]})",
       "Mo.java",
       {"@Mod.EventBusSubscriber(modid = \"mo\", bus = Mod.EventBusSubscriber.Bus.MOD, value = "
        "net.minecraftforge.api.distmarker.Dist.CLIENT)",
        "public static class ClientModEvents {",
        "event.registerEntityRenderer(ModEntities.E.get(), ctx -> new ModelEntityRenderer<>(ctx, new "
        "HumanoidModel<>(ctx.bakeLayer(ModelLayers.ZOMBIE)), 0.5f, \"e\"));",
        "event.registerEntityRenderer(ModEntities.S.get(), ctx -> new ModelEntityRenderer<>(ctx, new "
        "HumanoidModel<>(ctx.bakeLayer(ModelLayers.SKELETON)), 0.5f, \"s\"));"},
       {"ZombieModel<>", "SkeletonModel<>"}},
      // An inventory as the block editor keeps the number typed: its whole part, at most a
      // double chest's 54 slots, and never fewer than the slots of the screen it opens.
      {R"({"modId":"mo","blocks":[{"name":"a","blockEntity":{"inventorySize":1.5}},
          {"name":"b","blockEntity":{"inventorySize":3000000000}},{"name":"c","blockEntity":{"inventorySize":3}}],
          "guiScreens":[{"name":"cg","linkedBlock":"c","elements":[{"type":"slot"},{"type":"slot"},{"type":"slot"},
          {"type":"slot"},{"type":"slot"}]}]})",
       "ModBlockEntities.java",
       {"~<BlockEntityType<net.kilnworks.mo.blockentities.ABlockEntity>> A =",
        "~<BlockEntityType<net.kilnworks.mo.blockentities.BBlockEntity>> B =",
        "~<BlockEntityType<net.kilnworks.mo.blockentities.CBlockEntity>> C ="},
       {}},
      {R"({"modId":"mo","blocks":[{"name":"b","blockEntity":{"inventorySize":3000000000}}]})",
       "blockentities/BBlockEntity.java",
       {"~new net.minecraft.world.SimpleContainer(54) {"},
       {}},
      {R"({"modId":"mo","blocks":[{"name":"c","blockEntity":{"inventorySize":3}}],
          "guiScreens":[{"name":"cg","linkedBlock":"c","elements":[{"type":"slot"},{"type":"slot"},{"type":"slot"},
          {"type":"slot"},{"type":"slot"}]}]})",
       "gui/CgMenu.java",
       {"this(containerId, playerInv, new SimpleContainer(5));"},
       {}},
      {R"({"modId":"mo","blocks":[{"name":"n","blockEntity":{"inventorySize":-2}},{"name":"t","blockEntity":{"inventorySize":"9"}},
          {"name":"f","blockEntity":{"inventorySize":0.5}}]})",
       "Mo.java",
       {},
       {"ModBlockEntities", "BlockEntity"}},
      // The first screen linked to a block opens on it, one without a name too (as "gui"), and
      // the block's inventory has a place for each of its slots whatever the screen is called.
      {R"({"modId":"mo","blocks":[{"name":"a"},{"name":"b"},{"name":"Ruby Ore"}],
          "guiScreens":[{"linkedBlock":"a","elements":[{"type":"slot"}]},
          {"name":"first","linkedBlock":"b","elements":[{"type":"slot"},{"type":"slot"}]},
          {"name":"second","linkedBlock":"b","elements":[]},
          {"name":"My Gui","linkedBlock":"Ruby Ore","elements":[{"type":"slot"},{"type":"slot"},{"type":"slot"}]}]})",
       "Mo.java",
       {"~Component.translatable(\"container.mo.gui\")", "~Component.translatable(\"container.mo.first\")",
        "~Component.translatable(\"container.mo.my_gui\")"},
       {"container.mo.second"}},
      {R"({"modId":"mo","blocks":[{"name":"Ruby Ore"}],
          "guiScreens":[{"name":"My Gui","linkedBlock":"Ruby Ore","elements":[{"type":"slot"},{"type":"slot"},{"type":"slot"}]}]})",
       "blockentities/RubyOreBlockEntity.java",
       {"~new net.minecraft.world.SimpleContainer(3) {"},
       {}},
      // A block linked to a screen without slots has a block entity without an inventory.
      {R"({"modId":"mo","blocks":[{"name":"t"}],"guiScreens":[{"name":"tg","linkedBlock":"t","elements":[]}]})",
       "Mo.java",
       {"net.minecraft.world.Container container = new net.minecraft.world.SimpleContainer(0);"},
       {"getInventory", "dropContents"}},
      {R"({"modId":"mo","items":[{"name":"g","creativeTab":"custom:My Tab"}],
          "creativeTabs":[{"name":"My Tab","iconItem":"minecraft:not_an_item"},{"name":"b","iconItem":"mo:g"}]})",
       "Mo.java",
       {"public static final RegistryObject<CreativeModeTab> TAB_MY_TAB = creativeTabs.register(\"my_tab\", () -> "
        "CreativeModeTab.builder().title(Component.translatable(\"itemGroup.mo.my_tab\")).icon(() -> new "
        "ItemStack(ForgeRegistries.ITEMS.getValue(new net.minecraft.resources.ResourceLocation(\"minecraft\", "
        "\"not_an_item\")))).displayItems((params, output) -> {",
        "~.icon(() -> new ItemStack(ModItems.G.get()))"},
       {}},
      // A layout's own caption stands where the game draws the title.
      {R"({"modId":"mo","guiScreens":[{"name":"g","elements":[{"type":"label","labelText":"G","x":8,"y":6}]}]})",
       "client/gui/GScreen.java",
       {"protected void renderLabels(GuiGraphics graphics, int mouseX, int mouseY) {",
        "graphics.drawString(this.font, this.playerInventoryTitle, this.inventoryLabelX, this.inventoryLabelY, 0x404040, "
        "false);"},
       {"this.title"}},
      {R"({"modId":"mo","guiScreens":[{"name":"g","showPlayerInventory":false}]})",
       "client/gui/GScreen.java",
       {"graphics.drawString(this.font, this.title, this.titleLabelX, this.titleLabelY, 0x404040, false);"},
       {"playerInventoryTitle"}},
  };
  // A new temporary folder per case keeps files written for one document from being read for
  // another.
  for (const auto& c : cases) {
    quor::testkit::TempDir tmp;
    // The summary is discarded: only the files written matter here.
    generate(tmp.path(), c.doc);
    // Every case's document uses mod id "mo", which is why the package folder can be fixed.
    const auto dir = tmp.path() / "src/main/java/net/kilnworks/mo";
    const auto text = std::string(c.file) == "Mo.java" ? mod_java(dir, c.file) : slurp(dir / c.file);
    auto lines = trimmed_lines(text);
    for (const auto& want : c.present) {
      if (want[0] == '~') {  // a fragment of a line
        // A fragment is searched in the raw text, so "~.lightLevel(s -> 15)" passes wherever that
        // call falls on the block's registration line.
        EXPECT_NE(text.find(want.substr(1)), std::string::npos) << c.file << " of " << c.doc << "\nlacks: " << want;
        continue;
      }
      // Exact equality with a trimmed line: a wanted line that is only the start of the generated
      // one fails.
      EXPECT_NE(std::find(lines.begin(), lines.end(), want), lines.end()) << c.file << " of " << c.doc << "\nlacks: " << want;
    }
    // Absent entries are searched in the raw text. In the first case, "ModMenuTypes" and
    // "ModEntities" must not appear, so a block-only mod names no menu or entity register.
    for (const auto& no : c.absent)
      EXPECT_EQ(text.find(no), std::string::npos) << c.file << " of " << c.doc << "\nholds: " << no;
  }
}

namespace {

// What each creative tab of a main class lists: the game's tabs by their constant
// ("INGREDIENTS"), the mod's own by their field ("TAB_GEMS"); each a list of fields.
std::map<std::string, std::vector<std::string>> tab_contents(const std::string& text) {
  // Maps each tab to the fields it lists, in text order. A tab found with nothing in it still gets
  // an empty list, which the gone-tab case relies on ("TAB_GEMS" with none).
  std::map<std::string, std::vector<std::string>> out;
  // Collects every call between from and to: the text after the call up to the next ".get()", less
  // a leading "ModItems.". So "output.accept(ModItems.G.get());" gives "G", and
  // "event.accept(ModItems.COW_SPAWN_EGG.get());" gives "COW_SPAWN_EGG".
  auto collect = [&](const std::string& tab, size_t from, size_t to, const std::string& call) {
    auto& list = out[tab];
    // A find that fails gives npos, which is never below to, so the scan stops; when to is itself
    // npos, the scan runs to the text's end.
    for (size_t at = text.find(call, from); at < to; at = text.find(call, at + 1)) {
      // b points just past the call's '('; for mod items it is moved past "ModItems.", so the list
      // holds bare field names.
      size_t b = at + call.size(), e = text.find(".get()", b);
      const std::string holder = "ModItems.";
      if (text.compare(b, holder.size(), holder) == 0) b += holder.size();
      list.push_back(text.substr(b, e - b));
    }
  };
  // A game tab is recognised by the generated tab-key test. The name after "CreativeModeTabs." up
  // to the ')' is the tab, e.g. "COMBAT". Its calls end at the first eight-space closing brace
  // after it, which depends on the indentation the generator writes.
  const std::string game = "if (event.getTabKey() == net.minecraft.world.item.CreativeModeTabs.";
  // Each search restarts one past the last hit, so every tab test in the file is visited in text
  // order.
  for (size_t at = text.find(game); at != std::string::npos; at = text.find(game, at + 1)) {
    size_t b = at + game.size(), e = text.find(')', b);
    // Each game tab's calls are collected from its ')' up to that brace, so calls under one tab
    // test are never put in another.
    collect(text.substr(b, e - b), e, text.find("        }", e), "event.accept(");
  }
  // A mod tab is its RegistryObject field: the name up to the next space, e.g. "TAB_GEMS". Its
  // calls end at the "}).build());" that closes its builder.
  const std::string own = "public static final RegistryObject<CreativeModeTab> ";
  for (size_t at = text.find(own); at != std::string::npos; at = text.find(own, at + 1)) {
    // e is the space before "=", so the name is the field alone.
    size_t b = at + own.size(), e = text.find(' ', b);
    collect(text.substr(b, e - b), e, text.find("}).build());", e), "output.accept(");
  }
  return out;
}

}  // namespace

// Every block item, item and spawn egg is listed in one tab: the mod's own tab its reference
// names (by "custom:" and name, by the tab's id or by its bare name, each in any spelling of
// the name), else the game's tab it names (in any spelling of its id), else the tab of its
// kind when it names none; "custom:" and a tab the mod does not have lists it in no tab.
TEST(GeneratedJava, EveryBlockItemItemAndSpawnEggIsInOneTabUnlessItsTabIsGone) {
  using Tabs = std::map<std::string, std::vector<std::string>>;
  // Each document goes with the exact tabs the main class must list. In the first, items that name
  // no tab fall back by kind: block item a to BUILDING_BLOCKS, item i to INGREDIENTS, egg e to
  // SPAWN_EGGS. "Ingredients" and "food_and_drinks" name game tabs, and entity f, with spawnEgg
  // false, has no egg. In the second, "t1", "gems", "custom:GEMS", "custom:zoo_tab" and "ZOO TAB"
  // each reach a mod tab, while block plain stays in BUILDING_BLOCKS.
  const std::pair<const char*, Tabs> cases[] = {
      {R"({"modId":"mo","blocks":[{"name":"a"},{"name":"b","creativeTab":"combat"}],
          "items":[{"name":"i"},{"name":"j","creativeTab":"Ingredients"},{"name":"k","creativeTab":"food_and_drinks"}],
          "entities":[{"name":"e"},{"name":"f","spawnEgg":false},{"name":"g","spawnEggTab":"combat"}]})",
       Tabs{{"BUILDING_BLOCKS", {"A"}},
            {"COMBAT", {"B", "G_SPAWN_EGG"}},
            {"INGREDIENTS", {"I", "J"}},
            {"FOOD_AND_DRINKS", {"K"}},
            {"SPAWN_EGGS", {"E_SPAWN_EGG"}}}},
      // With a tab of its own the mod's other things stay in the game's tabs.
      {R"({"modId":"mo","creativeTabs":[{"id":"t1","name":"gems"},{"name":"Zoo Tab"}],
          "blocks":[{"name":"ore","creativeTab":"custom:gems"},{"name":"plain"}],
          "items":[{"name":"ruby","creativeTab":"t1"},{"name":"pearl","creativeTab":"gems"},
                   {"name":"bone","creativeTab":"custom:Zoo Tab"},{"name":"jade","creativeTab":"custom:GEMS"},
                   {"name":"opal","creativeTab":"custom:zoo_tab"},{"name":"tusk","creativeTab":"ZOO TAB"}],
          "entities":[{"name":"cow"},{"name":"pig","spawnEggTab":"custom:Zoo Tab"}]})",
       Tabs{{"TAB_GEMS", {"ORE", "RUBY", "PEARL", "JADE"}},
            {"TAB_ZOO_TAB", {"BONE", "OPAL", "TUSK", "PIG_SPAWN_EGG"}},
            {"BUILDING_BLOCKS", {"PLAIN"}},
            {"SPAWN_EGGS", {"COW_SPAWN_EGG"}}}},
      // A tab named like one of the game's: "custom:" names it, the bare id the game's tab.
      {R"({"modId":"mo","creativeTabs":[{"name":"combat"}],
          "items":[{"name":"a","creativeTab":"custom:combat"},{"name":"b","creativeTab":"combat"}]})",
       Tabs{{"TAB_COMBAT", {"A"}}, {"COMBAT", {"B"}}}},
      // The tab is gone (as the assistant's removal leaves it): in no tab at all.
      {R"({"modId":"mo","creativeTabs":[{"name":"gems"}],"blocks":[{"name":"ore","creativeTab":"custom:gone"}],
          "items":[{"name":"a","creativeTab":"custom:gone"},{"name":"b","creativeTab":"custom:"},{"name":"c"}],
          "entities":[{"name":"cow","spawnEggTab":"custom:Gone"}]})",
       Tabs{{"TAB_GEMS", {}}, {"INGREDIENTS", {"C"}}}},
  };
  // The whole map is compared, so an extra tab, a missing one or another order of fields within a
  // tab fails the case.
  for (const auto& [doc, want] : cases) {
    quor::testkit::TempDir tmp;
    generate(tmp.path(), doc);
    EXPECT_EQ(tab_contents(mod_java(tmp.path() / "src/main/java/net/kilnworks/mo", "Mo.java")), want) << doc;
  }
}

// The tempt goal's item is stored as an item id, which the compiled goal line holds as
// typed; the generated class holds Java for it, and an item that is none stops the run.
TEST(GeneratedJava, TemptGoalItemBecomesJava) {
  // The goal line as the studio compiles it, up to where the item id stands. The case appends the
  // id as typed and the line's closing "), false));", leaving the generator to replace the raw id.
  const std::string tempt =
      "this.goalSelector.addGoal(4, new net.minecraft.world.entity.ai.goal.TemptGoal(this, 1.1, "
      "net.minecraft.world.item.crafting.Ingredient.of(";
  // Start of the lookup a game item gets; the namespace and path follow as two Java strings.
  const std::string lookup =
      "net.minecraftforge.registries.ForgeRegistries.ITEMS.getValue(new "
      "net.minecraft.resources.ResourceLocation(";
  // Item id as typed, and the Java it must become. The mod id "Glow Mod" is matched in any
  // spelling ("Glow Mod", "glow_mod" or "GLOW_MOD"), and so is the item's name, "Glow Gem"
  // reaching GLOW_GEM. The block's item and entity e's spawn egg are the mod's items too. A bare
  // "carrot" takes the minecraft namespace, and the Items.WHEAT constant becomes the id "wheat".
  const std::pair<const char*, std::string> cases[] = {
      {"glow_mod:glow_gem", "ModItems.GLOW_GEM.get()"},
      {"Glow Mod:glow_gem", "ModItems.GLOW_GEM.get()"},  // the project's id as typed names its own items
      {"glow_mod:glow_block", "ModItems.GLOW_BLOCK.get()"},
      {"GLOW_MOD:Glow Gem", "ModItems.GLOW_GEM.get()"},  // any spelling of the mod's item
      {"glow_mod:e_spawn_egg", "ModItems.E_SPAWN_EGG.get()"},
      {"minecraft:carrot", lookup + "\"minecraft\", \"carrot\"))"},
      {"carrot", lookup + "\"minecraft\", \"carrot\"))"},
      {"net.minecraft.world.item.Items.WHEAT", lookup + "\"minecraft\", \"wheat\"))"},
  };
  // The document is parsed again each round, since the two lines below rewrite its entity.
  for (const auto& [item, java] : cases) {
    quor::Json doc = quor::parse_strict(R"({"modId":"Glow Mod","items":[{"name":"glow_gem"}],
        "blocks":[{"name":"glow_block"}],"entities":[{"name":"e"}]})");
    // The goal's params hold the item id, and customGoals holds the compiled line with that same
    // id in it, so both places carry the item.
    doc["entities"][0]["aiGoals"] = quor::Json::array({{{"kind", "tempt"}, {"params", {{"item", item}}}}});
    doc["entities"][0]["customGoals"] = tempt + item + "), false));";
    quor::testkit::TempDir tmp;
    generate(tmp.path(), doc.dump());
    // "Glow Mod" gives the package folder glow_mod and the main class GlowMod.
    const auto text = mod_java(tmp.path() / "src/main/java/net/kilnworks/glow_mod", "GlowMod.java");
    // For "carrot", the expected text is the goal line, then the lookup with "minecraft" and
    // "carrot", then "), false));".
    EXPECT_NE(text.find(tempt + java + "), false));"), std::string::npos) << item;
  }
  // Ids that name no item: one with '!', a game id with an upper-case letter (only the mod's own
  // items are matched in any spelling), and a constant without the Items class's full package.
  // Each must stop the run with the exact message naming the item.
  for (const char* bad : {"Glow Gem!", "minecraft:Carrot", "Items.CARROT"}) {
    // The bad ids are tried in a mod without items, so none of them could name one of its own.
    quor::Json doc = quor::parse_strict(R"({"modId":"mo","entities":[{"name":"Cat"}]})");
    doc["entities"][0]["aiGoals"] = quor::Json::array({{{"kind", "tempt"}, {"params", {{"item", bad}}}}});
    doc["entities"][0]["customGoals"] = tempt + bad + "), false));";
    quor::testkit::TempDir tmp;
    EXPECT_EQ(quor::testkit::error_of([&] { generate(tmp.path(), doc.dump()); }),
              std::string("Failed to generate: entity 'Cat': the tempt goal's item '") + bad +
                  "' is no item id; choose an item such as minecraft:wheat")
        << bad;
  }
}

// Hand-written statements that end their method: nothing generated follows them, which javac
// would refuse as unreachable.
TEST(GeneratedJava, NothingGeneratedFollowsAReturn) {
  // The first case ends the hurt hook with a return, the spawn hook with a return followed by a
  // line comment, and the death hook with a throw, so none of the generator's closing calls may
  // follow. With its twelve spaces and newline, "return result;" can only be a line the generator
  // adds, since the hand-written one ends in a comment. The second case, without a return, keeps
  // super.hurt.
  const Expect cases[] = {
      {R"({"modId":"mo","entities":[{"name":"e","onHurt":"heal(1f);\nreturn false;","onSpawn":"return result; // done",
          "onDeath":"throw new IllegalStateException();"}]})",
       "Mo.java",
       {"return false;", "return result; // done", "throw new IllegalStateException();"},
       {"return super.hurt(source, amount);", "super.die(source);", "            return result;\n"}},
      {R"({"modId":"mo","entities":[{"name":"e","onHurt":"heal(1f);"}]})", "Mo.java", {"return super.hurt(source, amount);"}, {}},
      // The animations still start when the tick's statements end the method.
      {R"({"modId":"mo","entities":[{"name":"e","modelType":"custom","customModelJson":"{\"bones\":[{\"name\":\"b\"}]}",
          "animationsJson":"{\"animations\":[{\"name\":\"idle\"}]}","onTick":"if (isAlive()) return;\nreturn;"}]})",
       "Mo.java",
       {"if (this.level().isClientSide()) this.idleState.startIfStopped(this.tickCount);"},
       {"return;\n            if (this.level()"}},
      {R"({"modId":"mo","items":[{"name":"i","onAttack":"return false;"}]})",
       "Mo.java",
       {"return false;"},
       {"return super.hurtEnemy(stack, target, attacker);"}},
      // A screen the statements never reach is not opened after them.
      {R"({"modId":"mo","blocks":[{"name":"t","onRightClick":"return InteractionResult.FAIL;\nthrow new RuntimeException();"}],
          "guiScreens":[{"name":"g","linkedBlock":"t"}]})",
       "Mo.java",
       {"throw new RuntimeException();"},
       {"openScreen", "return InteractionResult.FAIL;"}},
  };
  // The same reading as the feature test, except that every entry is a whole trimmed line here.
  for (const auto& c : cases) {
    quor::testkit::TempDir tmp;
    generate(tmp.path(), c.doc);
    const auto dir = tmp.path() / "src/main/java/net/kilnworks/mo";
    const auto text = std::string(c.file) == "Mo.java" ? mod_java(dir, c.file) : slurp(dir / c.file);
    auto lines = trimmed_lines(text);
    for (const auto& want : c.present)
      EXPECT_NE(std::find(lines.begin(), lines.end(), want), lines.end()) << c.doc << "\nlacks: " << want;
    for (const auto& no : c.absent) EXPECT_EQ(text.find(no), std::string::npos) << c.doc << "\nholds: " << no;
  }
}

// A Java keyword as mod id or package part still gives valid packages; an entity's sound
// names one of the mod's sounds, and one the project or the game does not have stops the run.
TEST(GeneratedJava, KeywordsStayValidAndMissingSoundsAreRefused) {
  // Mod id "new" must become package _new and main class New, while MODID keeps "new" as typed.
  // Each part of the package suffix "class.int" gets the same leading underscore.
  quor::testkit::TempDir tmp;
  // The document holds one keyword in each place: the mod id, and both parts of a custom class's
  // package suffix.
  generate(tmp.path(), R"({"modId":"new","entities":[{"name":"e","sounds":{"hurt":"custom:boom"}}],
      "customSounds":[{"name":"boom"}],
      "customClasses":[{"name":"Helper","packageSuffix":"class.int","code":"public class Helper {}"}]})");
  const auto java = tmp.path() / "src/main/java/net/kilnworks/_new";
  const auto main = mod_java(java, "New.java");
  // rfind from position 0 tests only index 0, so this checks that the text starts with the package
  // line.
  EXPECT_EQ(main.rfind("package net.kilnworks._new;", 0), 0u);
  EXPECT_NE(main.find("public static final String MODID = \"new\";"), std::string::npos);
  // The hurt sound "custom:boom" names the project's sound boom, which resolves to the ModSounds
  // field BOOM.
  EXPECT_NE(main.find("getHurtSound(DamageSource src) { return ModSounds.BOOM.get(); }"), std::string::npos);
  EXPECT_EQ(slurp(java / "_class/_int/Helper.java").rfind("package net.kilnworks._new._class._int;", 0), 0u);
  // A fresh folder for the failing run keeps the first run's files apart.
  quor::testkit::TempDir other;
  // A custom sound the project lacks must stop the run; this document has no customSounds at all.
  EXPECT_EQ(quor::testkit::error_of([&] {
              generate(other.path(), R"({"modId":"mo","entities":[{"name":"Cat","sounds":{"ambient":"custom:nothing"}}]})");
            }),
            "Failed to generate: entity 'Cat': its ambient sound 'custom:nothing' names a sound the project does not have; "
            "choose one of its sounds or one of the game's");
  // A creeper never makes an ambient sound: the game has none to play.
  quor::testkit::TempDir third;
  // Only the ambient sound is named in the message, so the death sound "entity.creeper.death",
  // given without a namespace, is not what is refused.
  EXPECT_EQ(quor::testkit::error_of([&] {
              generate(third.path(),
                       R"({"modId":"mo","entities":[{"name":"Cat","sounds":{"death":"entity.creeper.death",
                           "ambient":"minecraft:entity.creeper.ambient"}}]})");
            }),
            "Failed to generate: entity 'Cat': its ambient sound 'minecraft:entity.creeper.ambient' is no sound of the "
            "game; choose one the sound picker offers");
}

// A class compiled from a procedure subscribes for the mod it is part of, whatever mod id
// the studio compiled it with; a hand-written class keeps what it says.
TEST(GeneratedJava, ProcedureClassesSubscribeWithTheModsId) {
  // Both classes start with the same subscriber header naming "rubymod". ProcA, with id "proc_1"
  // in package procedures, must name the mod's own id instead, while Own keeps the header
  // untouched.
  quor::testkit::TempDir tmp;
  const std::string head =
      "import net.minecraftforge.fml.common.Mod;\n"
      "@Mod.EventBusSubscriber(modid = \"rubymod\", bus = Mod.EventBusSubscriber.Bus.FORGE)\n";
  // The mod id "Ruby-Mod" becomes ruby_mod, both as the package folder and as the modid the
  // procedure class must carry.
  quor::Json doc = quor::parse_strict(R"({"modId":"Ruby-Mod","customClasses":[
      {"id":"proc_1","name":"ProcA","packageSuffix":"procedures"},{"id":"x","name":"Own"}]})");
  // The header is prepended to both codes, so any difference in the result comes from what
  // distinguishes the two class entries.
  doc["customClasses"][0]["code"] = head + "public class ProcA {}";
  doc["customClasses"][1]["code"] = head + "public class Own {}";
  generate(tmp.path(), doc.dump());
  const auto java = tmp.path() / "src/main/java/net/kilnworks/ruby_mod";
  EXPECT_NE(slurp(java / "procedures/ProcA.java").find("@Mod.EventBusSubscriber(modid = \"ruby_mod\", bus ="),
            std::string::npos);
  // The hand-written class keeps "rubymod", even though that is not the mod's own id.
  EXPECT_NE(slurp(java / "Own.java").find("modid = \"rubymod\""), std::string::npos);
}

// The custom imports of two blocks meet in ModBlocks.java: blank lines and the spaces around a
// line are dropped, and java.util.List, given by both, appears once.
TEST(GeneratedJava, CustomClassesAndImports) {
  quor::testkit::TempDir tmp;
  generate(tmp.path(), R"({"modId":"mo",
    "blocks":[{"name":"a","customImports":"import java.util.List;\n\n  import java.util.Map;  "},
              {"name":"b","customImports":"import java.util.List;"}],
    "customClasses":[{"name":"MathUtils","packageSuffix":"util.math","code":"package old;\n\npublic class MathUtils {}"},
                     {"name":"123 tool","packageSuffix":"...","code":"class _123tool {}"}]})");
  const auto java = tmp.path() / "src/main/java/net/kilnworks/mo";
  // A class's own package line is replaced by the mod's package with its suffix. The blank line
  // after it stays, hence three newlines, and the file gains a closing newline.
  EXPECT_EQ(slurp(java / "util/math/MathUtils.java"),
            "package net.kilnworks.mo.util.math;\n\n\npublic class MathUtils {}\n");
  // A suffix of dots alone puts the class in the mod's root package, and the file is named
  // _123tool.java rather than after "123 tool".
  EXPECT_EQ(slurp(java / "_123tool.java"), "package net.kilnworks.mo;\n\nclass _123tool {}\n");
  const auto blocks = slurp(java / "ModBlocks.java");
  // The two imports of block a are joined with one newline: the blank line between them and the
  // spaces around them are gone.
  EXPECT_NE(blocks.find("import java.util.List;\nimport java.util.Map;\n"), std::string::npos);
  // First and last occurrence at one place: together with the check above, the import appears
  // exactly once.
  EXPECT_EQ(blocks.find("import java.util.List;"), blocks.rfind("import java.util.List;"));
}

// A mod with one plain block gets only the main class and the block and item registers.
TEST(GeneratedJava, NoGuiOrBlockEntityFilesWithoutThem) {
  quor::testkit::TempDir tmp;
  generate(tmp.path(), R"({"modId":"mo","blocks":[{"name":"a"}]})");
  // files_below gives paths relative to the folder with forward slashes, so the set compares the
  // same on every platform.
  auto files = files_below(tmp.path() / "src/main/java");
  // ModItems.java is expected although the document has no items, since the block's item is
  // registered there.
  EXPECT_EQ(files, (std::set<std::string>{"net/kilnworks/mo/Mo.java", "net/kilnworks/mo/ModBlocks.java",
                                          "net/kilnworks/mo/ModItems.java"}));
}

// A screen whose linked block is "" (the editor's "none") opens on no block: the block named
// "block", the fallback of a nameless block, keeps no block entity.
TEST(GeneratedJava, AScreenLinkedToNoBlockOpensOnNone) {
  // Only the empty link is tried. A block named "block" is present, so an empty link taken as that
  // block's name would show up as a BlockBlockEntity file.
  for (const char* linked : {""}) {
    quor::testkit::TempDir tmp;
    quor::Json doc = quor::parse_strict(R"({"modId":"mo","blocks":[{"name":"block"}],"guiScreens":[{"name":"g"}]})");
    // The link is set after parsing, so each value of the loop goes in as a JSON string.
    doc["guiScreens"][0]["linkedBlock"] = linked;
    generate(tmp.path(), doc.dump());
    const auto files = files_below(tmp.path() / "src/main/java/net/kilnworks/mo");
    EXPECT_EQ(files.count("blockentities/BlockBlockEntity.java"), 0U) << "linked block '" << linked << "'";
    EXPECT_EQ(files.count("ModBlockEntities.java"), 0U) << "linked block '" << linked << "'";
  }
}

// Each class the menu, screen and block-entity classes import, as the main class's name and as
// a GUI's or block's class name: every one is built, as the main class imports nothing and the
// GUI's and block entity's classes have packages of their own.
TEST(GeneratedJava, ClassesTheGuiFilesImportLeaveTheModsNamesFree) {
  // gui_import_documents gives two documents for each distinct class name the generator's GUI
  // files import.
  const auto docs = gui_import_documents();
  // An empty list would let the loop pass without checking anything.
  ASSERT_FALSE(docs.empty());
  for (const auto& [name, doc] : docs) {
    quor::testkit::TempDir tmp;
    // The binding by name: clang before 16 lets no lambda capture a structured binding.
    EXPECT_EQ(quor::testkit::error_of([&tmp, &d = doc] { generate(tmp.path(), d); }), "") << name;
  }
}

// Renderer and layer registration must sit only in ClientModEvents; the custom model makes the
// generator write both kinds of event.
TEST(GeneratedJava, ClientClassesOnlyInTheClientSubscriber) {
  quor::testkit::TempDir tmp;
  // The custom model with one bone is what makes the generator write a layer definition to
  // register.
  generate(tmp.path(), R"({"modId":"mo","entities":[{"name":"e","modelType":"custom",
      "customModelJson":"{\"bones\":[{\"name\":\"b\"}]}"}]})");
  const auto text = mod_java(tmp.path() / "src/main/java/net/kilnworks/mo", "Mo.java");
  const auto common = text.find("public static class ModEvents {");
  const auto client = text.find("public static class ClientModEvents {");
  ASSERT_NE(common, std::string::npos);
  ASSERT_NE(client, std::string::npos);
  // The common subscriber's text is taken from its own start to ClientModEvents, which relies on
  // ModEvents coming first in the file.
  const auto common_body = text.substr(common, client - common);
  // The entity's attributes are registered in the common subscriber.
  EXPECT_NE(common_body.find("registerAttributes"), std::string::npos);
  // None of the client-only registrations may appear in the common body, including the event type
  // itself.
  for (const char* c : {"registerRenderers", "registerLayers", "EntityRenderersEvent"})
    EXPECT_EQ(common_body.find(c), std::string::npos) << c;
  // Searching from the client subscriber's start shows that the layer registration is written
  // after it.
  EXPECT_NE(text.find("registerLayers", client), std::string::npos);
}

// Each translation key the Java builds must be in en_us.json. The GUI "Terminal GUI" gives
// container.mo.terminal_gui, with its displayName "Terminal" as text; the GUI "other", without a
// displayName, still gets a key; and the tab "My Tab" gives itemGroup.mo.my_tab.
TEST(GeneratedJava, EveryTranslationKeyTheJavaNamesIsInTheLanguageFile) {
  quor::testkit::TempDir tmp;
  generate(tmp.path(), R"({"modId":"mo","blocks":[{"name":"Terminal"}],
      "guiScreens":[{"name":"Terminal GUI","linkedBlock":"Terminal","displayName":"Terminal"},{"name":"other"}],
      "creativeTabs":[{"name":"My Tab"}]})");
  const auto java = tmp.path() / "src/main/java/net/kilnworks/mo";
  const auto lang = quor::parse_strict(slurp(tmp.path() / "src/main/resources/assets/mo/lang/en_us.json"));
  // value with "" gives the empty text for a missing key, which fails the comparison rather than
  // throwing.
  EXPECT_EQ(lang.value("container.mo.terminal_gui", ""), "Terminal");
  EXPECT_TRUE(lang.contains("container.mo.other"));
  EXPECT_TRUE(lang.contains("itemGroup.mo.my_tab"));
  const auto main = mod_java(java, "Mo.java");
  // The main class must name the same keys, so a key present only in the language file would not
  // pass.
  EXPECT_NE(main.find("Component.translatable(\"container.mo.terminal_gui\")"), std::string::npos);
  EXPECT_NE(main.find("Component.translatable(\"itemGroup.mo.my_tab\")"), std::string::npos);
}

// A property of text kind gets an enum of its own whose constants serialise as the states
// the blockstate file names (its document is also one the compile check compiles).
TEST(GeneratedJava, TextPropertiesDeclareTheirOwnEnum) {
  // kTextStates spells values as a modder might. Red and red become one constant, RED("red"); 3
  // becomes _3("3") and 2nd becomes _2ND("2nd"); and the default "B" selects B. The property
  // without values gets the single constant NONE. The one of type other gets X, and starts at X
  // although its default reads "gone". lit starts false.
  quor::testkit::TempDir tmp;
  generate(tmp.path(), kTextStates);
  // Lines are compared trimmed and whole, against the main class with its registers.
  const auto lines = trimmed_lines(mod_java(tmp.path() / "src/main/java/net/kilnworks/mo", "Mo.java"));
  const std::string p = "net.minecraft.world.level.block.state.properties.";
  for (const std::string& want :
       {std::string("public enum MyModeValue implements net.minecraft.util.StringRepresentable {"),
        std::string("RED(\"red\"), B(\"b\"), _3(\"3\"), _2ND(\"2nd\");"),
        std::string("MyModeValue(String id) { this.id = id; }"),
        std::string("public String getSerializedName() { return id; }"),
        "public static final " + p + "EnumProperty<MyModeValue> MY_MODE = " + p +
            "EnumProperty.create(\"my_mode\", MyModeValue.class);",
        std::string("NONE(\"none\");"),
        "public static final " + p + "EnumProperty<ShapeValue> SHAPE = " + p +
            "EnumProperty.create(\"shape\", ShapeValue.class);",
        std::string("X(\"x\");"),
        "public static final " + p + "EnumProperty<KindValue> KIND = " + p + "EnumProperty.create(\"kind\", KindValue.class);",
        std::string("this.registerDefaultState(this.stateDefinition.any().setValue(MY_MODE, MyModeValue.B).setValue(SHAPE, "
                    "ShapeValue.NONE).setValue(KIND, KindValue.X).setValue(LIT, false));"),
        std::string("builder.add(MY_MODE, SHAPE, KIND, LIT);")})
    EXPECT_NE(std::find(lines.begin(), lines.end(), want), lines.end()) << "lacks: " << want;
}

// "Is Lit", with values false and true, becomes the boolean property is_lit. The blockstate file
// names the same property, keeps the plain model for false and gives true the variant's model
// b_is_lit_true. The file must match byte for byte, with no newline at its end.
TEST(GeneratedJava, PropertyNamesMatchTheBlockstateFile) {
  quor::testkit::TempDir tmp;
  // No type is given for the property, yet the expected Java still declares a BooleanProperty.
  generate(tmp.path(), R"({"modId":"mo","blocks":[{"name":"b","blockstateProperties":[
      {"name":"Is Lit","values":["false","true"]}],
      "blockstateVariants":[{"condition":"Is Lit=true","textureUrl":"data:x;base64,QQ=="}]}]})");
  const auto main = mod_java(tmp.path() / "src/main/java/net/kilnworks/mo", "Mo.java");
  // The Java declares is_lit, the same name the blockstate file's keys use below.
  EXPECT_NE(main.find("BooleanProperty.create(\"is_lit\")"), std::string::npos);
  EXPECT_EQ(slurp(tmp.path() / "src/main/resources/assets/mo/blockstates/b.json"),
            "{\n  \"variants\": {\n    \"is_lit=false\": { \"model\": \"mo:block/b\" },\n"
            "    \"is_lit=true\": { \"model\": \"mo:block/b_is_lit_true\" }\n  }\n}");
}
