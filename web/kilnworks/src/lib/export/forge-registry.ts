// Forge Java: the main class and the registries.
import type { StudioProject } from '../project/types';
import { javaString } from './names';
import { ITEM_ID } from '../editors/entity';
import { cls, CONST, int, mainClass, mainRef, num, ownImports } from './java';
import { eggColours, sizeOf } from './forge-entities';
import { hasBlockEntity } from './forge-blocks';
import { placements, type Placement } from './tabs';
import { each, fill } from './template';

const REG_IMPORTS = String.raw`import net.minecraftforge.eventbus.api.IEventBus;
import net.minecraftforge.registries.DeferredRegister;
import net.minecraftforge.registries.ForgeRegistries;
import net.minecraftforge.registries.RegistryObject;
`;

const BLOCK_ENTRY = String.raw`    public static final RegistryObject<Block> {{field}} = blocks.register("{{name}}", {{cls}}::new);
`;

export const modBlocks = (p: StudioProject, pkg: string) =>
  modSimple(
    p,
    pkg,
    'ModBlocks',
    'Block',
    'ForgeRegistries.BLOCKS',
    fill(
      String.raw`import {{pkg}}.blocks.*;
import net.minecraft.world.level.block.Block;
`,
      { pkg },
    ) +
      ownImports(
        pkg,
        'blocks',
        p.blocks.map((b) => cls(b.name, 'Block')),
      ),
    p.blocks.map((b) => fill(BLOCK_ENTRY, { field: CONST(b.name), name: b.name, cls: cls(b.name, 'Block') })),
  );

const BLOCK_ITEM_ENTRY = String.raw`    public static final RegistryObject<Item> {{field}} = items.register("{{name}}", () -> new BlockItem(ModBlocks.{{field}}.get(), new Item.Properties()));
`;
// In full: an item named "block" is the class BlockItem, which the import of the game's BlockItem would hide.
const ITEM_ENTRY = String.raw`    public static final RegistryObject<Item> {{field}} = items.register("{{name}}", {{pkg}}.items.{{cls}}::new);
`;
const EGG_ENTRY = String.raw`    public static final RegistryObject<Item> {{field}}_SPAWN_EGG = items.register("{{name}}_spawn_egg", () -> new ForgeSpawnEggItem(ModEntities.{{field}}, {{primary}}, {{secondary}}, new Item.Properties()));
`;
const ITEM_IMPORTS = String.raw`import {{pkg}}.items.*;
import net.minecraft.world.item.BlockItem;
import net.minecraft.world.item.Item;
import net.minecraftforge.common.ForgeSpawnEggItem;
`;

export function modItems(p: StudioProject, pkg: string): string {
  const blockItems = p.blocks.map((b) => fill(BLOCK_ITEM_ENTRY, { field: CONST(b.name), name: b.name }));
  const items = p.items.map((i) => fill(ITEM_ENTRY, { field: CONST(i.name), name: i.name, pkg, cls: cls(i.name, 'Item') }));
  const eggs = p.entities
    .filter((e) => e.spawnEgg !== false)
    .map((e) => {
      const [primary, secondary] = eggColours(e);
      return fill(EGG_ENTRY, { field: CONST(e.name), name: e.name, primary, secondary });
    });
  const imports = fill(ITEM_IMPORTS, { pkg });
  return modSimple(p, pkg, 'ModItems', 'Item', 'ForgeRegistries.ITEMS', imports, [...blockItems, ...items, ...eggs]);
}

const ENTITY_IMPORTS = String.raw`import {{pkg}}.entities.*;
import net.minecraft.world.entity.EntityType;
import net.minecraft.world.entity.MobCategory;
`;
const ENTITY_ENTRY = String.raw`    public static final RegistryObject<EntityType<{{cls}}>> {{field}} = entities.register("{{name}}",
        () -> EntityType.Builder.of({{cls}}::new, MobCategory.{{category}}).sized({{width}}F, {{height}}F).build("{{name}}"));
`;

export const modEntities = (p: StudioProject, pkg: string) =>
  modSimple(
    p,
    pkg,
    'ModEntities',
    'EntityType<?>',
    'ForgeRegistries.ENTITY_TYPES',
    fill(ENTITY_IMPORTS, { pkg }) +
      ownImports(
        pkg,
        'entities',
        p.entities.map((e) => cls(e.name, 'Entity')),
      ),
    p.entities.map((e) => {
      const [width, height] = sizeOf(e);
      return fill(ENTITY_ENTRY, {
        cls: cls(e.name, 'Entity'),
        field: CONST(e.name),
        name: e.name,
        category: e.hostile ? 'MONSTER' : 'CREATURE',
        width,
        height,
      });
    }),
  );

const REGISTRY_CLASS = String.raw`package {{pkg}};

{{imports}}{{regImports}}
public class {{name}} {
    public static final DeferredRegister<{{type}}> {{field}} = DeferredRegister.create({{reg}}, {{main}}.MODID);
{{entries}}
    public static void register(IEventBus bus) {
        {{field}}.register(bus);
    }
}
`;

/** The field of a register class's own register: "ModCreativeTabs" holds creativeTabs. */
const registerField = (cls: string) => cls.replace(/^Mod(.)/, (_, c: string) => c.toLowerCase());

/** The register's own imports: Forge's, or NeoForge's (which then names the entries' holders). */
export const NEOFORGE_REG_IMPORTS = String.raw`import net.minecraft.core.registries.Registries;
import net.neoforged.bus.api.IEventBus;
import net.neoforged.neoforge.registries.DeferredHolder;
import net.neoforged.neoforge.registries.DeferredRegister;
`;

/**
 * A registry class: one deferred register named after the class ("ModCreativeTabs" holds
 * creativeTabs), its entries and the call that hooks it to the mod bus. The register's field is
 * in lower camel case: an element's field is its name in upper case, so no element, whatever
 * its name ("creative_tabs", "items"), can take it.
 */
export function modSimple(
  p: StudioProject,
  pkg: string,
  name: string,
  type: string,
  reg: string,
  imports: string,
  entries: string[],
  regImports = REG_IMPORTS,
): string {
  const field = registerField(name);
  return fill(REGISTRY_CLASS, {
    pkg,
    imports,
    regImports,
    name,
    type,
    field,
    reg,
    main: mainRef(p.modId),
    entries: entries.join(''),
  });
}

/** How a loader's registers hold their entries, and how it makes a resource location. */
export interface Holders {
  holder: (type: string) => string;
  location: string;
  /** An item of the game or another mod, found by its id when the tab is drawn. */
  itemById: (ns: string, path: string) => string;
  /** Whether the mod registers its entities' spawn eggs. */
  eggs: boolean;
}
export const FORGE_HOLDERS: Holders = {
  holder: (t) => `RegistryObject<${t}>`,
  location: 'new ResourceLocation',
  itemById: (ns, path) =>
    `net.minecraftforge.registries.ForgeRegistries.ITEMS.getValue(new net.minecraft.resources.ResourceLocation("${ns}", "${path}"))`,
  eggs: true,
};

const SOUND_ENTRY = String.raw`    public static final {{holder}} {{field}} = sounds.register("{{name}}", () -> SoundEvent.createVariableRangeEvent({{location}}({{main}}.MODID, "{{name}}")));
`;

export const soundEntries = (p: StudioProject, h = FORGE_HOLDERS) =>
  (p.customSounds ?? []).map((s) =>
    fill(SOUND_ENTRY, {
      holder: h.holder('SoundEvent'),
      field: CONST(s.name),
      name: s.name,
      location: h.location,
      main: mainRef(p.modId),
    }),
  );

const ADD_CREATIVE = String.raw`    private void addCreative(BuildCreativeModeTabContentsEvent event) {
{{tabs}}    }
`;
const VANILLA_TAB = String.raw`        if (event.getTabKey() == CreativeModeTabs.{{tab}}) {
{{accepts}}        }
`;
const ACCEPT = String.raw`            event.accept(ModItems.{{field}}{{get}});
`;

/**
 * The listener that places block items, items and spawn eggs into the game's own tabs, as the
 * placement rule decides; what one of the project's own tabs lists is left to that tab. `get`
 * is the flavour's call on a registry entry.
 */
export function vanillaTabListener(placed: Placement, get = ''): string {
  const tabs = each([...placed.vanilla], ([tab, fields]) =>
    fill(VANILLA_TAB, { tab: CONST(tab), accepts: each(fields, (field) => fill(ACCEPT, { field, get })) }),
  );
  return fill(ADD_CREATIVE, { tabs });
}

const TAB_ENTRY = String.raw`    public static final {{holder}} {{field}} = creativeTabs.register("{{name}}", () -> CreativeModeTab.builder()
        .title(Component.translatable("itemGroup.{{modId}}.{{name}}")).icon(() -> {{icon}})
        .displayItems((params, output) -> {
{{members}}        }).build());
`;
const TAB_MEMBER = String.raw`            output.accept(ModItems.{{field}}.get());
`;

/**
 * A tab's icon: the mod's own item its reference names (written as registered), an item of the
 * game or another mod by its id, else the first item of the mod.
 */
function tabIcon(p: StudioProject, ref: unknown, h: Holders): string {
  const icon = String(ref ?? '');
  const colon = icon.indexOf(':');
  const own = colon < 0 || icon.slice(0, colon) === p.modId ? icon.slice(colon + 1) : null;
  const stack = (field: string) => `new ItemStack(ModItems.${field}.get())`;
  if (own !== null) {
    if ([...p.items, ...p.blocks].some((e) => e.name === own)) return stack(CONST(own));
    const egg = h.eggs ? p.entities.find((e) => e.spawnEgg !== false && `${e.name}_spawn_egg` === own) : undefined;
    if (egg) return stack(`${CONST(egg.name)}_SPAWN_EGG`);
  } else if (ITEM_ID.test(icon)) return `new ItemStack(${h.itemById(icon.slice(0, colon), icon.slice(colon + 1))})`;
  const first = p.items[0] ?? p.blocks[0];
  return first ? stack(CONST(first.name)) : 'new ItemStack(Items.STONE)';
}

export function tabEntries(p: StudioProject, placed: Placement, h = FORGE_HOLDERS): string[] {
  return (p.creativeTabs ?? []).map((t) =>
    fill(TAB_ENTRY, {
      holder: h.holder('CreativeModeTab'),
      field: CONST(t.name),
      name: t.name,
      modId: p.modId,
      icon: tabIcon(p, t.iconItem, h),
      members: each(placed.custom.get(t.name) ?? [], (field) => fill(TAB_MEMBER, { field })),
    }),
  );
}

const FORGE_MAIN = String.raw`package {{pkg}};

import {{pkg}}.client.gui.*;
{{screenImports}}import com.mojang.logging.LogUtils;
import net.minecraft.client.gui.screens.MenuScreens;
import net.minecraft.world.item.CreativeModeTabs;
import net.minecraftforge.common.MinecraftForge;
import net.minecraftforge.event.BuildCreativeModeTabContentsEvent;
import net.minecraftforge.event.furnace.FurnaceFuelBurnTimeEvent;
import net.minecraftforge.eventbus.api.IEventBus;
import net.minecraftforge.fml.event.lifecycle.FMLClientSetupEvent;
import net.minecraftforge.fml.event.lifecycle.FMLCommonSetupEvent;
import net.minecraftforge.fml.javafmlmod.FMLJavaModLoadingContext;

@net.minecraftforge.fml.common.Mod({{main}}.MODID)
public class {{main}} {
    public static final String MODID = "{{modId}}";
    private static final org.slf4j.Logger LOGGER = LogUtils.getLogger();

    public {{main}}() {
        IEventBus bus = FMLJavaModLoadingContext.get().getModEventBus();
{{registers}}        bus.addListener(this::commonSetup);
        bus.addListener(this::clientSetup);
{{listeners}}        LOGGER.info("{{name}} initialized!");
    }
    private void commonSetup(final FMLCommonSetupEvent event) {
        LOGGER.info("{{name}} common setup complete!");
    }
    private void clientSetup(final FMLClientSetupEvent event) {
{{screens}}        LOGGER.info("{{name}} client setup complete!");
    }
{{vanillaTabs}}{{fuel}}}
`;
const FUEL = String.raw`    private void burnTime(FurnaceFuelBurnTimeEvent event) {
{{lines}}    }
`;
const FUEL_LINE = String.raw`        if (event.getItemStack().is(ModItems.{{field}}.get())) event.setBurnTime({{ticks}});
`;
const SCREEN_LINE = String.raw`        event.enqueueWork(() -> MenuScreens.register(ModMenuTypes.{{field}}.get(), {{screen}}::new));
`;
const STATEMENT = String.raw`        {{code}}
`;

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
    p.blocks.some((b) => hasBlockEntity(p, b)) && 'ModBlockEntities.register(bus);',
    has(guis) && 'ModMenuTypes.register(bus);',
  ].filter((r): r is string => !!r);
  const vanillaTabs = vanillaTabListener(placements(p, true, true));
  const fuels = p.items.filter((i) => num(i.burnTime, 0) > 0);
  const fuel = fuels.length
    ? fill(FUEL, {
        lines: each(fuels, (i) => fill(FUEL_LINE, { field: CONST(i.name), ticks: int(i.burnTime, 0) })),
      })
    : '';
  const listeners = [
    vanillaTabs && 'bus.addListener(this::addCreative);',
    fuel && 'MinecraftForge.EVENT_BUS.addListener(this::burnTime);',
  ].filter((r): r is string => !!r);
  return fill(FORGE_MAIN, {
    pkg,
    main,
    modId: p.modId,
    registers: each(registers, (code) => fill(STATEMENT, { code })),
    listeners: each(listeners, (code) => fill(STATEMENT, { code })),
    name: javaString(p.name),
    screens: each(guis, (g) => fill(SCREEN_LINE, { field: CONST(g.name), screen: cls(g.name, 'Screen') })),
    screenImports: ownImports(
      pkg,
      'client.gui',
      guis.map((g) => cls(g.name, 'Screen')),
    ),
    vanillaTabs,
    fuel,
  });
}

const ENCHANTMENT_IMPORTS = String.raw`import {{pkg}}.enchantments.*;
import net.minecraft.world.item.enchantment.Enchantment;
`;
const ENCHANTMENT_ENTRY = String.raw`    public static final RegistryObject<Enchantment> {{field}} = enchantments.register("{{name}}", {{cls}}::new);
`;

export const modEnchantments = (p: StudioProject, pkg: string) =>
  modSimple(
    p,
    pkg,
    'ModEnchantments',
    'Enchantment',
    'ForgeRegistries.ENCHANTMENTS',
    fill(ENCHANTMENT_IMPORTS, { pkg }) +
      ownImports(
        pkg,
        'enchantments',
        p.enchantments.map((e) => cls(e.name, 'Enchantment')),
      ),
    p.enchantments.map((e) =>
      fill(ENCHANTMENT_ENTRY, { field: CONST(e.name), name: e.name, cls: cls(e.name, 'Enchantment') }),
    ),
  );

export const SOUND_IMPORTS = String.raw`import net.minecraft.resources.ResourceLocation;
import net.minecraft.sounds.SoundEvent;
`;
const SOUND_ONLY_IMPORT = String.raw`import net.minecraft.sounds.SoundEvent;
`;

/** The mod's sounds; entities refer to the class even when the project has none. */
export const modSounds = (p: StudioProject, pkg: string) =>
  p.customSounds?.length
    ? modSimple(p, pkg, 'ModSounds', 'SoundEvent', 'ForgeRegistries.SOUND_EVENTS', SOUND_IMPORTS, soundEntries(p))
    : modSimple(p, pkg, 'ModSounds', 'SoundEvent', 'ForgeRegistries.SOUND_EVENTS', SOUND_ONLY_IMPORT, []);

export const TAB_IMPORTS = String.raw`import net.minecraft.network.chat.Component;
import net.minecraft.world.item.CreativeModeTab;
import net.minecraft.world.item.ItemStack;
import net.minecraft.world.item.Items;
`;

export const modCreativeTabs = (p: StudioProject, pkg: string) =>
  modSimple(
    p,
    pkg,
    'ModCreativeTabs',
    'CreativeModeTab',
    'net.minecraft.core.registries.Registries.CREATIVE_MODE_TAB',
    TAB_IMPORTS,
    tabEntries(p, placements(p, true, true)),
  );

const BLOCK_ENTITY_IMPORTS = String.raw`import {{pkg}}.blockentities.*;
import net.minecraft.world.level.block.entity.BlockEntityType;
`;
const BLOCK_ENTITY_ENTRY = String.raw`    public static final RegistryObject<BlockEntityType<{{cls}}>> {{field}} = blockEntities.register("{{name}}", () -> BlockEntityType.Builder.of({{cls}}::new, ModBlocks.{{field}}.get()).build(null));
`;

export const modBlockEntities = (p: StudioProject, pkg: string) =>
  modSimple(
    p,
    pkg,
    'ModBlockEntities',
    'BlockEntityType<?>',
    'ForgeRegistries.BLOCK_ENTITY_TYPES',
    fill(BLOCK_ENTITY_IMPORTS, { pkg }) +
      ownImports(
        pkg,
        'blockentities',
        p.blocks.filter((b) => hasBlockEntity(p, b)).map((b) => cls(b.name, 'BlockEntity')),
      ),
    p.blocks
      .filter((b) => hasBlockEntity(p, b))
      .map((b) => fill(BLOCK_ENTITY_ENTRY, { cls: cls(b.name, 'BlockEntity'), field: CONST(b.name), name: b.name })),
  );

const MENU_IMPORTS = String.raw`import {{pkg}}.gui.*;
import net.minecraft.world.inventory.MenuType;
import net.minecraftforge.common.extensions.IForgeMenuType;
`;
const MENU_ENTRY = String.raw`    public static final RegistryObject<MenuType<{{cls}}>> {{field}} = menuTypes.register("{{name}}", () -> IForgeMenuType.create({{cls}}::new));
`;

export const modMenuTypes = (p: StudioProject, pkg: string) =>
  modSimple(
    p,
    pkg,
    'ModMenuTypes',
    'MenuType<?>',
    'ForgeRegistries.MENU_TYPES',
    fill(MENU_IMPORTS, { pkg }) +
      ownImports(
        pkg,
        'gui',
        (p.guiScreens ?? []).map((g) => cls(g.name, 'Menu')),
      ),
    (p.guiScreens ?? []).map((g) => fill(MENU_ENTRY, { cls: cls(g.name, 'Menu'), field: CONST(g.name), name: g.name })),
  );
