// Forge Java: the main class and the registries.
import type { StudioProject } from '../project/types';
import { javaString } from './names';
import { cls, CONST, int, mainClass, num } from './java';
import { eggColours, sizeOf } from './forge-entities';
import { VANILLA_TABS } from '../project/defaults';

const REG_IMPORTS = `import net.minecraftforge.eventbus.api.IEventBus;\nimport net.minecraftforge.registries.DeferredRegister;\nimport net.minecraftforge.registries.ForgeRegistries;\nimport net.minecraftforge.registries.RegistryObject;\n`;

export const modBlocks = (p: StudioProject, pkg: string) =>
  modSimple(
    p,
    pkg,
    'ModBlocks',
    'Block',
    'ForgeRegistries.BLOCKS',
    `import ${pkg}.blocks.*;\nimport net.minecraft.world.level.block.Block;\n`,
    p.blocks.map(
      (b) =>
        `    public static final RegistryObject<Block> ${CONST(b.name)} = BLOCKS.register("${b.name}", ${cls(b.name, 'Block')}::new);\n`,
    ),
  );

export function modItems(p: StudioProject, pkg: string): string {
  const blockItems = p.blocks.map(
    (b) =>
      `    public static final RegistryObject<Item> ${CONST(b.name)} = ITEMS.register("${b.name}", () -> new BlockItem(ModBlocks.${CONST(b.name)}.get(), new Item.Properties()));\n`,
  );
  // In full: an item named "block" is the class BlockItem, which the import of the game's BlockItem would hide.
  const items = p.items.map(
    (i) =>
      `    public static final RegistryObject<Item> ${CONST(i.name)} = ITEMS.register("${i.name}", ${pkg}.items.${cls(i.name, 'Item')}::new);\n`,
  );
  const eggs = p.entities
    .filter((e) => e.spawnEgg !== false)
    .map((e) => {
      const [a, b] = eggColours(e);
      return `    public static final RegistryObject<Item> ${CONST(e.name)}_SPAWN_EGG = ITEMS.register("${e.name}_spawn_egg", () -> new ForgeSpawnEggItem(ModEntities.${CONST(e.name)}, ${a}, ${b}, new Item.Properties()));\n`;
    });
  const imports = `import ${pkg}.items.*;\nimport net.minecraft.world.item.BlockItem;\nimport net.minecraft.world.item.Item;\nimport net.minecraftforge.common.ForgeSpawnEggItem;\n`;
  return modSimple(p, pkg, 'ModItems', 'Item', 'ForgeRegistries.ITEMS', imports, [...blockItems, ...items, ...eggs]);
}

export const modEntities = (p: StudioProject, pkg: string) =>
  modSimple(
    p,
    pkg,
    'ModEntities',
    'EntityType<?>',
    'ForgeRegistries.ENTITY_TYPES',
    `import ${pkg}.entities.*;\nimport net.minecraft.world.entity.EntityType;\nimport net.minecraft.world.entity.MobCategory;\n`,
    p.entities.map((e) => {
      const [w, h] = sizeOf(e);
      return (
        `    public static final RegistryObject<EntityType<${cls(e.name, 'Entity')}>> ${CONST(e.name)} = ENTITIES.register("${e.name}",\n` +
        `        () -> EntityType.Builder.of(${cls(e.name, 'Entity')}::new, MobCategory.${e.hostile ? 'MONSTER' : 'CREATURE'}).sized(${w}F, ${h}F).build("${e.name}"));\n`
      );
    }),
  );

/** A registry class: one deferred register named after the class ("ModCreativeTabs" holds CREATIVE_TABS), its entries and the call that hooks it to the mod bus. */
export function modSimple(
  p: StudioProject,
  pkg: string,
  name: string,
  type: string,
  reg: string,
  imports: string,
  entries: string[],
): string {
  const field = CONST(name.replace(/^Mod/, '').replace(/([a-z])([A-Z])/g, '$1_$2'));
  return (
    `package ${pkg};\n\n${imports}${REG_IMPORTS}\n` +
    `public class ${name} {\n    public static final DeferredRegister<${type}> ${field} = DeferredRegister.create(${reg}, ${mainClass(p.modId)}.MODID);\n` +
    entries.join('') +
    `\n    public static void register(IEventBus bus) {\n        ${field}.register(bus);\n    }\n}\n`
  );
}

export const soundEntries = (p: StudioProject) =>
  (p.customSounds ?? []).map(
    (s) =>
      `    public static final RegistryObject<SoundEvent> ${CONST(s.name)} = SOUNDS.register("${s.name}", () -> SoundEvent.createVariableRangeEvent(new ResourceLocation(${mainClass(p.modId)}.MODID, "${s.name}")));\n`,
  );

/** Blocks and items whose creative-tab reference names the tab. */
export function tabMembers(p: StudioProject, tab: { id: string; name: string }): string[] {
  const inTab = (ref: unknown) => [`custom:${tab.name}`, tab.id, tab.name].includes(String(ref ?? ''));
  return [...p.blocks.filter((b) => inTab(b.creativeTab)), ...p.items.filter((i) => inTab(i.creativeTab))].map((e) =>
    CONST(e.name),
  );
}

/**
 * The listener that places blocks and items into the game's own tabs: each goes to the vanilla
 * tab it names (blocks default to building blocks, items to ingredients); what sits in one of
 * the project's own tabs is left to that tab. `get` is the flavour's call on a registry entry.
 */
export function vanillaTabListener(p: StudioProject, get = ''): string {
  const own = (ref: unknown) =>
    (p.creativeTabs ?? []).some((t) => [`custom:${t.name}`, t.id, t.name].includes(String(ref ?? '')));
  const byTab = new Map<string, string[]>();
  const place = (e: { name: string; creativeTab?: unknown }, fallback: string) => {
    if (own(e.creativeTab)) return;
    const ref = String(e.creativeTab ?? '');
    const tab = VANILLA_TABS.some(([id]) => id === ref) ? ref : fallback;
    byTab.set(tab, [...(byTab.get(tab) ?? []), CONST(e.name)]);
  };
  for (const b of p.blocks) place(b, 'building_blocks');
  for (const i of p.items) place(i, 'ingredients');
  const blocks = [...byTab].map(
    ([tab, names]) =>
      `        if (event.getTabKey() == CreativeModeTabs.${CONST(tab)}) {\n${names.map((n) => `            event.accept(ModItems.${n}${get});\n`).join('')}        }\n`,
  );
  return `    private void addCreative(BuildCreativeModeTabContentsEvent event) {\n${blocks.join('')}    }\n`;
}

export function tabEntries(p: StudioProject): string[] {
  const first = p.items[0] ?? p.blocks[0];
  return (p.creativeTabs ?? []).map((t) => {
    const icon = [...p.items, ...p.blocks].find((e) => e.name === String(t.iconItem ?? '').replace(/^.*:/, '')) ?? first;
    const iconExpr = icon ? `new ItemStack(ModItems.${CONST(icon.name)}.get())` : 'new ItemStack(Items.STONE)';
    return (
      `    public static final RegistryObject<CreativeModeTab> ${CONST(t.name)} = CREATIVE_TABS.register("${t.name}", () -> CreativeModeTab.builder()\n` +
      `        .title(Component.translatable("itemGroup.${p.modId}.${t.name}")).icon(() -> ${iconExpr})\n` +
      `        .displayItems((params, output) -> {\n${tabMembers(p, t)
        .map((n) => `            output.accept(ModItems.${n}.get());\n`)
        .join('')}        }).build());\n`
    );
  });
}

export function forgeMain(p: StudioProject, pkg: string): string {
  const main = mainClass(p.modId);
  const has = (l: unknown[] | undefined) => (l?.length ?? 0) > 0;
  const guis = p.guiScreens ?? [];
  const registers = [
    'ModBlocks.register(bus);',
    'ModItems.register(bus);',
    has(p.entities) && 'ModEntities.register(bus);',
    has(p.enchantments) && 'ModEnchantments.register(bus);',
    has(p.customSounds) && 'ModSounds.register(bus);',
    has(p.creativeTabs) && 'ModCreativeTabs.register(bus);',
    p.blocks.some((b) => b.blockEntity) && 'ModBlockEntities.register(bus);',
    has(guis) && 'ModMenuTypes.register(bus);',
  ].filter(Boolean);
  const vanillaTabs = vanillaTabListener(p);
  const fuels = p.items.filter((i) => num(i.burnTime, 0) > 0);
  const fuel = fuels.length
    ? `    private void burnTime(FurnaceFuelBurnTimeEvent event) {\n${fuels.map((i) => `        if (event.getItemStack().is(ModItems.${CONST(i.name)}.get())) event.setBurnTime(${int(i.burnTime, 0)});\n`).join('')}    }\n`
    : '';
  const screens = guis
    .map(
      (g) =>
        `        event.enqueueWork(() -> MenuScreens.register(ModMenuTypes.${CONST(g.name)}.get(), ${cls(g.name, 'Screen')}::new));\n`,
    )
    .join('');
  const name = javaString(p.name);
  return (
    `package ${pkg};\n\nimport ${pkg}.client.gui.*;\nimport com.mojang.logging.LogUtils;\nimport net.minecraft.client.gui.screens.MenuScreens;\nimport net.minecraft.world.item.CreativeModeTabs;\n` +
    `import net.minecraftforge.common.MinecraftForge;\nimport net.minecraftforge.event.BuildCreativeModeTabContentsEvent;\nimport net.minecraftforge.event.furnace.FurnaceFuelBurnTimeEvent;\n` +
    `import net.minecraftforge.eventbus.api.IEventBus;\nimport net.minecraftforge.fml.common.Mod;\nimport net.minecraftforge.fml.event.lifecycle.FMLClientSetupEvent;\n` +
    `import net.minecraftforge.fml.event.lifecycle.FMLCommonSetupEvent;\nimport net.minecraftforge.fml.javafmlmod.FMLJavaModLoadingContext;\nimport org.slf4j.Logger;\n\n` +
    `@Mod(${main}.MODID)\npublic class ${main} {\n    public static final String MODID = "${p.modId}";\n    private static final Logger LOGGER = LogUtils.getLogger();\n\n` +
    `    public ${main}() {\n        IEventBus bus = FMLJavaModLoadingContext.get().getModEventBus();\n${registers.map((r) => `        ${r}\n`).join('')}` +
    `        bus.addListener(this::commonSetup);\n        bus.addListener(this::clientSetup);\n` +
    (vanillaTabs ? '        bus.addListener(this::addCreative);\n' : '') +
    (fuel ? '        MinecraftForge.EVENT_BUS.addListener(this::burnTime);\n' : '') +
    `        LOGGER.info("${name} initialized!");\n    }\n` +
    `    private void commonSetup(final FMLCommonSetupEvent event) {\n        LOGGER.info("${name} common setup complete!");\n    }\n` +
    `    private void clientSetup(final FMLClientSetupEvent event) {\n${screens}        LOGGER.info("${name} client setup complete!");\n    }\n` +
    vanillaTabs +
    fuel +
    `}\n`
  );
}
