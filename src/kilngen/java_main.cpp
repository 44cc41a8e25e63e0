// The main class of a generated mod and its registers beside it (ModBlocks, ModItems, ...),
// assembled in their fixed order from the parts the block, item, entity, tab, sound and GUI
// steps collected; and the hand-written classes.
#include <algorithm>
#include <iterator>
#include <set>

#include "base/error.h"
#include "kilngen/java.h"
#include "kilngen/naming.h"
#include "kilngen/steps.h"
#include "kilngen/template.h"
#include "kilngen/text.h"
#include "util/text.h"

namespace quor::kilngen {

namespace {

// The game's classes the registers name by their simple names. None ends in "Block", "Item",
// "Entity" or "Model" after a name of its own, as the classes of the mod's elements nested in
// the registers do (an item "sword" is SwordItem): the game's BlockItem, SwordItem and the
// like are written in full (java_items.cpp), so no element's class can hide one of these.
const char* const kMainImports[] = {"net.minecraft.world.food.FoodProperties",
                                    "net.minecraft.world.item.CreativeModeTabs",
                                    "net.minecraft.world.item.CreativeModeTab",
                                    "net.minecraft.world.item.Item",
                                    "net.minecraft.world.item.Rarity",
                                    "net.minecraft.world.item.ArmorMaterials",
                                    "net.minecraft.world.item.Tiers",
                                    "net.minecraft.world.item.ItemStack",
                                    "net.minecraft.world.item.TooltipFlag",
                                    "net.minecraft.world.item.UseAnim",
                                    "net.minecraft.world.InteractionResultHolder",
                                    "net.minecraft.world.InteractionHand",
                                    "net.minecraft.world.entity.player.Player",
                                    "net.minecraft.world.effect.MobEffects",
                                    "net.minecraft.world.effect.MobEffectInstance",
                                    "net.minecraft.network.chat.Component",
                                    "net.minecraft.world.level.Level",
                                    "net.minecraft.world.level.block.Block",
                                    "net.minecraft.world.level.block.state.BlockState",
                                    "net.minecraft.core.BlockPos",
                                    "net.minecraft.world.InteractionResult"};
const char* const kForgeImports[] = {"net.minecraftforge.common.MinecraftForge",
                                     "net.minecraftforge.event.BuildCreativeModeTabContentsEvent",
                                     "net.minecraftforge.event.server.ServerStartingEvent",
                                     "net.minecraftforge.eventbus.api.IEventBus",
                                     "net.minecraftforge.eventbus.api.SubscribeEvent",
                                     "net.minecraftforge.fml.common.Mod",
                                     "net.minecraftforge.fml.event.lifecycle.FMLClientSetupEvent",
                                     "net.minecraftforge.fml.event.lifecycle.FMLCommonSetupEvent",
                                     "net.minecraftforge.fml.javafmlmod.FMLJavaModLoadingContext",
                                     "net.minecraftforge.registries.DeferredRegister",
                                     "net.minecraftforge.registries.ForgeRegistries",
                                     "net.minecraftforge.registries.RegistryObject",
                                     "org.slf4j.Logger",
                                     "org.slf4j.LoggerFactory"};

constexpr std::string_view kImport = R"T(import {{name}};
)T";

template <class Names>
std::string imports(const Names& names) {
  std::string s;
  for (const char* n : names) s += java_import(n);
  return s;
}

constexpr std::string_view kSoundRegistration =
    R"T(    public static final RegistryObject<net.minecraft.sounds.SoundEvent> {{field}} = sounds.register("{{id}}", () -> net.minecraft.sounds.SoundEvent.createVariableRangeEvent(new net.minecraft.resources.ResourceLocation("{{mod_id}}", "{{id}}")));
)T";

}  // namespace

std::string java_import(std::string_view name) { return fill(kImport, {{"name", name}}); }

void java_sounds(const Project& p, MainParts& m, const std::optional<std::filesystem::path>& override_dir) {
  auto sounds = collect_sounds(p, override_dir, nullptr);
  for (const auto& s : sounds) {
    const auto field = java_class_name(to_upper(s.id));
    m.names.field("class ModSounds", field, s.owner);
    m.sound_fields += fill(kSoundRegistration, {{"field", field}, {"id", s.id}, {"mod_id", p.mod_id}});
  }
}

namespace {

// The main class only starts the mod: it nests no class and imports none, naming every class
// with its package, so the mod id may give it the name of any class the game or the registers
// have ("ruby_block" is RubyBlock, as a block "ruby" is). The mod's registers are classes of
// their own beside it, one per registry as the exports keep them (ModBlocks, ModItems, ...),
// each with its elements' classes nested in it.
constexpr std::string_view kMainClass = R"T(package {{package}};

@net.minecraftforge.fml.common.Mod({{main_class}}.MODID)
public class {{main_class}} {
    public static final String MODID = "{{mod_id}}";
    private static final org.slf4j.Logger LOGGER = org.slf4j.LoggerFactory.getLogger({{main_class}}.class);

    public {{main_class}}() {
        net.minecraftforge.eventbus.api.IEventBus modEventBus = net.minecraftforge.fml.javafmlmod.FMLJavaModLoadingContext.get().getModEventBus();
        ModBlocks.blocks.register(modEventBus);
        ModItems.items.register(modEventBus);
{{register_calls}}        modEventBus.addListener(this::commonSetup);
        modEventBus.addListener(this::clientSetup);
        modEventBus.addListener(this::addCreative);
        net.minecraftforge.common.MinecraftForge.EVENT_BUS.register(this);
        LOGGER.info("{{name}} loaded! Blocks: {{blocks}}, Items: {{items}}, Entities: {{entities}}");
    }

    private void commonSetup(final net.minecraftforge.fml.event.lifecycle.FMLCommonSetupEvent event) {
        LOGGER.info("{{name}} common setup complete!");
    }

    private void clientSetup(final net.minecraftforge.fml.event.lifecycle.FMLClientSetupEvent event) {
{{client_setup}}        LOGGER.info("{{name}} client setup complete!");
    }

    private void addCreative(net.minecraftforge.event.BuildCreativeModeTabContentsEvent event) {
{{creative}}    }

    @net.minecraftforge.eventbus.api.SubscribeEvent
    public void onServerStarting(net.minecraftforge.event.server.ServerStartingEvent event) {
        LOGGER.info("{{name}} server starting!");
    }
{{fuel}}}
)T";

constexpr std::string_view kFuelHandler = R"T(
    @net.minecraftforge.eventbus.api.SubscribeEvent
    public void onFuelBurnTime(net.minecraftforge.event.furnace.FurnaceFuelBurnTimeEvent event) {
{{checks}}    }
)T";

// A register of the mod in a file of its own: its register, its entries and the classes of
// its elements. Registers name the mod id as text: inside ModItems, MODID would be an item
// named "modid", and the main class's simple name may be one of the nested classes' names.
constexpr std::string_view kRegisterFile = R"T(package {{package}};

{{imports}}
public class {{cls}} {
    public static final DeferredRegister<{{type}}> {{register}} = DeferredRegister.create({{registry}}, "{{mod_id}}");
{{entries}}}
)T";

struct Register {
  const char *cls, *type, *reg, *registry;
};

constexpr Register kBlocks = {"ModBlocks", "Block", "blocks", "ForgeRegistries.BLOCKS"};
constexpr Register kItems = {"ModItems", "Item", "items", "ForgeRegistries.ITEMS"};
constexpr Register kSounds = {"ModSounds", "net.minecraft.sounds.SoundEvent", "sounds", "ForgeRegistries.SOUND_EVENTS"};
constexpr Register kEntities = {"ModEntities", "EntityType<?>", "entities", "ForgeRegistries.ENTITY_TYPES"};
constexpr Register kTabs = {"ModCreativeTabs", "CreativeModeTab", "creativeTabs",
                            "net.minecraft.core.registries.Registries.CREATIVE_MODE_TAB"};

constexpr std::string_view kRegisterCall = R"T(        {{register}}.register(modEventBus);
)T";

std::string main_register_calls(const MainParts& m) {
  const std::pair<bool, const char*> registers[] = {{!m.sound_fields.empty(), "ModSounds.sounds"},
                                                    {m.has_tabs, "ModCreativeTabs.creativeTabs"},
                                                    {m.has_menus, "ModMenuTypes"},
                                                    {m.has_block_entities, "ModBlockEntities"},
                                                    {m.has_entities, "ModEntities.entities"}};
  std::string s;
  for (const auto& [used, name] : registers)
    if (used) s += fill(kRegisterCall, {{"register", name}});
  return s;
}

std::string main_imports(const MainParts& m) {
  std::string s = imports(kMainImports);
  if (m.fuel_import) s += java_import("net.minecraftforge.event.furnace.FurnaceFuelBurnTimeEvent");
  return s + imports(kForgeImports) + m.imports_extra + m.custom_imports;
}

constexpr std::string_view kClientWork = R"T(        event.enqueueWork(() -> {
{{lines}}        });
)T";

constexpr std::string_view kClientLine = R"T(            {{line}}
)T";

std::string client_setup(const MainParts& m) {
  if (m.client_setup_lines.empty()) return {};
  std::string lines;
  for (const auto& l : m.client_setup_lines) lines += fill(kClientLine, {{"line", l}});
  return fill(kClientWork, {{"lines", lines}});
}

}  // namespace

std::string java_main_class(const Project& p, const MainParts& m) {
  return fill(kMainClass, {{"package", p.package},
                           {"main_class", p.main_class},
                           {"mod_id", p.mod_id},
                           {"register_calls", main_register_calls(m)},
                           {"name", java_string_content(p.display_name)},
                           {"blocks", std::to_string(p.blocks.size())},
                           {"items", std::to_string(p.items.size())},
                           {"entities", std::to_string(p.entities.size())},
                           {"client_setup", client_setup(m)},
                           {"creative", m.creative},
                           {"fuel", m.fuel.empty() ? "" : fill(kFuelHandler, {{"checks", m.fuel}})}});
}

namespace {

// The register files, each with the imports the elements' classes nested in it use.
std::vector<JavaFile> java_registers(const Project& p, const MainParts& m) {
  const std::pair<Register, std::string> files[] = {
      {kBlocks, m.block_fields + m.block_classes},
      {kItems, m.item_fields + m.item_classes},
      {kSounds, m.sound_fields},
      {kEntities, m.entity_fields + m.entity_events + m.entity_classes},
      {kTabs, m.tab_fields},
  };
  std::vector<JavaFile> out;
  for (const auto& [r, body] : files) {
    const bool always = r.cls == kBlocks.cls || r.cls == kItems.cls;
    if (body.empty() && !always) continue;
    const std::string cls = r.cls;
    out.push_back({p.java_dir() + "/" + cls + ".java",
                   fill(kRegisterFile, {{"package", p.package},
                                        {"imports", main_imports(m)},
                                        {"cls", cls},
                                        {"type", r.type},
                                        {"register", r.reg},
                                        {"registry", r.registry},
                                        {"mod_id", p.mod_id},
                                        {"entries", body}}),
                   "Failed to write " + cls + ": "});
  }
  return out;
}

}  // namespace

namespace {

std::string simple_name(std::string_view qualified) {
  auto dot = qualified.rfind('.');
  return std::string(dot == std::string_view::npos ? qualified : qualified.substr(dot + 1));
}

// The names the generator itself gives out, claimed before any element's so that a clash
// names the element as the one to rename. The registers' own fields are the exports' (blocks,
// items, sounds, entities, creativeTabs): in lower camel case, where every element's field is
// its name in upper case, so no element ("items", "creative_tabs") can take one.
void reserve_generated_names(const Project& p, const std::vector<BlockInfo>& infos, bool sounds, JavaNames& n) {
  const char* gen = JavaNames::kGenerated;
  const bool guis = !p.gui_screens.empty();
  const bool block_entities = std::any_of(infos.begin(), infos.end(), [](const BlockInfo& bi) { return bi.has_entity; });
  // The longest register an element's class is nested in.
  n.nest_in(kEntities.cls);
  for (const char* f : {"MODID", "LOGGER"}) n.field("the main class", f, gen);
  n.field("class ModBlocks", "blocks", gen);
  n.field("class ModItems", "items", gen);
  if (sounds) n.field("class ModSounds", "sounds", gen);
  if (!p.entities.empty()) n.field("class ModEntities", "entities", gen);
  if (!p.creative_tabs.empty()) n.field("class ModCreativeTabs", "creativeTabs", gen);
  // The main class and the registers are files of the mod's package, as in the exports.
  n.type("", p.main_class, "the mod id '" + p.chosen_mod_id + "'");
  const std::pair<const char*, bool> files[] = {{kBlocks.cls, true},
                                                {kItems.cls, true},
                                                {kSounds.cls, sounds},
                                                {kEntities.cls, !p.entities.empty()},
                                                {kTabs.cls, !p.creative_tabs.empty()},
                                                {"ModMenuTypes", guis},
                                                {"ModBlockEntities", block_entities}};
  for (const auto& [cls, written] : files)
    if (written) n.type("", cls, gen);
  // What the registers' bodies see by its simple name: the registers and their imports.
  for (const char* c : {kBlocks.cls, kItems.cls, kSounds.cls, kEntities.cls, kTabs.cls}) n.nested(c, gen);
  for (const char* i : kMainImports) n.nested(simple_name(i), gen);
  for (const char* i : kForgeImports) n.nested(simple_name(i), gen);
  n.nested("FurnaceFuelBurnTimeEvent", gen);
  if (!p.entities.empty()) {
    for (const char* i : entity_imports()) n.nested(simple_name(i), gen);
    for (const char* c : {"ModEvents", "ClientModEvents", "ModelEntityRenderer", "FlatEntityRenderer"}) n.nested(c, gen);
  }
  if (guis)
    for (const char* c : {"ModMenuTypes", "MenuType", "IForgeMenuType", "MenuScreens"}) n.nested(c, gen);
  if (block_entities)
    for (const char* c : {"ModBlockEntities", "BlockEntityType"}) n.nested(c, gen);
  // Hand-written classes share the package folders of the generated ones.
  const std::set<std::string> generated = {"", guis ? "gui" : "", guis ? "client.gui" : "",
                                           block_entities ? "blockentities" : ""};
  for (const auto& c : p.custom_classes) {
    const auto cls = custom_class_name(c.name.value_or("CustomClass"));
    std::string package;
    for (const auto& sgm : sanitized_segments(c.package_suffix, '.'))
      package += (package.empty() ? "" : ".") + java_package_segment(sgm);
    n.type(package, cls, "custom class '" + c.name.value_or(cls) + "'", generated.count(package) > 0);
  }
}

}  // namespace

JavaOutput build_java(const Project& p, const std::optional<std::filesystem::path>& override_dir) {
  MainParts m;
  JavaOutput out;
  auto infos = block_infos(p);
  reserve_generated_names(p, infos, !collect_sounds(p, override_dir, nullptr).empty(), m.names);
  java_blocks(p, infos, m);
  java_items(p, m);
  java_entities(p, m);
  java_tabs(p, m);
  java_sounds(p, m, override_dir);
  java_guis_and_block_entities(p, infos, m, out);
  out.main_class = java_main_class(p, m);
  auto registers = java_registers(p, m);
  out.before_main.insert(out.before_main.begin(), std::make_move_iterator(registers.begin()),
                         std::make_move_iterator(registers.end()));
  return out;
}

namespace {

constexpr std::string_view kCustomClass = R"T(package {{package}};

{{code}}
)T";

// The studio compiles a procedure into a class that subscribes to the game's events for a mod
// id it derived itself when it compiled the class ("Ruby-Mod" gave "rubymod"); the loader only
// hands events to subscribers of the mod it loads, so such a class gets this mod's id.
std::string with_own_mod_id(std::string code, const std::string& mod_id) {
  for (size_t at = code.find("EventBusSubscriber("); at != std::string::npos; at = code.find("EventBusSubscriber(", at + 1)) {
    const size_t end = code.find(')', at);
    const size_t key = code.find("modid", at);
    if (key == std::string::npos || key > end) continue;
    const size_t open = code.find('"', key), close = open == std::string::npos ? open : code.find('"', open + 1);
    if (close == std::string::npos || close > end || code.find_first_not_of(" =", key + 5) != open) continue;
    code.replace(open + 1, close - open - 1, mod_id);
  }
  return code;
}

}  // namespace

void write_custom_classes(TreeWriter& w, const Project& p) {
  for (const auto& c : p.custom_classes) {
    const auto cls = custom_class_name(c.name.value_or("CustomClass"));
    auto segs = sanitized_segments(c.package_suffix, '.');
    std::string package = p.package, dir = p.java_dir();
    for (const auto& sgm : segs) {
      package += "." + java_package_segment(sgm);
      dir += "/" + java_package_segment(sgm);
    }
    w.make_dirs(dir, "Failed to create custom class dir: ");
    auto code = strip_package_line(c.code);
    if (c.id.starts_with("proc_")) code = with_own_mod_id(std::move(code), p.mod_id);
    const auto text = fill(kCustomClass, {{"package", package}, {"code", code}});
    w.write(dir + "/" + cls + ".java", text, "Failed to write custom class " + cls + ": ", "custom class '" + cls + "'");
  }
}

}  // namespace quor::kilngen
