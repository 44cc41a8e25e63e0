// The NeoForge exporter: a NeoForge 21.1.241 source project for Minecraft 1.21.1. Entities,
// enchantments, loot tables (other than the blocks' self drops), advancements, GUI screens, block entities and ore generation are
// not part of it.
import type { StudioProject } from '../project/types';
import { toml, tomlLiteral, writeCustomClasses, writeReadme, writeRunScripts } from './common';
import { writeRecipes, writeSelfDrops } from './data';
import { forgeBlock, forgeItem } from './forge-blocks';
import {
  type Holders,
  modSimple,
  NEOFORGE_REG_IMPORTS,
  SOUND_IMPORTS,
  soundEntries,
  TAB_IMPORTS,
  tabEntries,
  vanillaTabListener,
} from './forge-registry';
import { cls, CONST, mainClass, mainRef, ownImports, pkgOf } from './java';
import { Out } from './output';
import { who } from './names';
import { writeResources } from './resources';
import { placements } from './tabs';
import { each, fill } from './template';

// The 1.21.1 names of what the block and item classes share with the 1.20.1 ones.
const NEWER: [RegExp, string][] = [
  [/import net\.minecraftforge\.network\.NetworkHooks;\n/g, ''],
  [/new ResourceLocation\(/g, 'ResourceLocation.fromNamespaceAndPath('],
  [
    /public InteractionResult use\(BlockState state, Level level, BlockPos pos, Player player, InteractionHand hand, BlockHitResult hit\)/g,
    'protected InteractionResult useWithoutItem(BlockState state, Level level, BlockPos pos, Player player, BlockHitResult hit)',
  ],
  [/\.saturationMod\(/g, '.saturationModifier('],
  [/\.alwaysEat\(\)/g, '.alwaysEdible()'],
  [
    /public void appendHoverText\(ItemStack stack, Level level,/g,
    'public void appendHoverText(ItemStack stack, Item.TooltipContext context,',
  ],
  [/public int getUseDuration\(ItemStack stack\)/g, 'public int getUseDuration(ItemStack stack, LivingEntity entity)'],
];
const newer = (code: string) => NEWER.reduce((c, [re, to]) => c.replace(re, to), code);

const NEOFORGE_HOLDERS: Holders = {
  holder: (t) => `DeferredHolder<${t}, ${t}>`,
  location: 'ResourceLocation.fromNamespaceAndPath',
  itemById: (ns, path) =>
    `net.minecraft.core.registries.BuiltInRegistries.ITEM.get(net.minecraft.resources.ResourceLocation.fromNamespaceAndPath("${ns}", "${path}"))`,
  eggs: false,
};

const MAIN_CLASS = String.raw`package {{pkg}};

import com.mojang.logging.LogUtils;
import net.minecraft.world.item.CreativeModeTabs;
import net.neoforged.bus.api.IEventBus;
import net.neoforged.fml.ModContainer;
import net.neoforged.neoforge.event.BuildCreativeModeTabContentsEvent;

@net.neoforged.fml.common.Mod({{main}}.MODID)
public class {{main}} {
    public static final String MODID = "{{modId}}";
    private static final org.slf4j.Logger LOGGER = LogUtils.getLogger();

    public {{main}}(IEventBus bus, ModContainer container) {
{{registers}}        bus.addListener(this::addCreative);
        LOGGER.info("{{modId}} initialized!");
    }
{{vanillaTabs}}}
`;
const STATEMENT = String.raw`        {{code}}
`;

function main(p: StudioProject, pkg: string): string {
  const tabs = (p.creativeTabs?.length ?? 0) > 0;
  const registers = [
    'ModBlocks.blocks.register(bus);',
    'ModItems.items.register(bus);',
    p.customSounds?.length && 'ModSounds.sounds.register(bus);',
    tabs && 'ModCreativeTabs.creativeTabs.register(bus);',
  ].filter((r): r is string => !!r);
  return fill(MAIN_CLASS, {
    pkg,
    main: mainClass(p.modId),
    modId: p.modId,
    registers: each(registers, (code) => fill(STATEMENT, { code })),
    vanillaTabs: vanillaTabListener(placements(p, true, false), '.get()'),
  });
}

const MOD_BLOCKS = String.raw`package {{pkg}};

import {{pkg}}.blocks.*;
{{blockImports}}import net.neoforged.neoforge.registries.DeferredBlock;
import net.neoforged.neoforge.registries.DeferredRegister;

public class ModBlocks {
    public static final DeferredRegister.Blocks blocks = DeferredRegister.createBlocks({{main}}.MODID);
{{entries}}}
`;
const BLOCK_ENTRY = String.raw`    public static final DeferredBlock<{{cls}}> {{field}} = blocks.register("{{name}}", {{cls}}::new);
`;
const MOD_ITEMS = String.raw`package {{pkg}};

import {{pkg}}.items.*;
import net.minecraft.world.item.Item;
import net.minecraft.world.item.BlockItem;
import net.neoforged.neoforge.registries.DeferredItem;
import net.neoforged.neoforge.registries.DeferredRegister;

public class ModItems {
    public static final DeferredRegister.Items items = DeferredRegister.createItems({{main}}.MODID);
{{blockItems}}{{items}}}
`;
const BLOCK_ITEM_ENTRY = String.raw`    public static final DeferredItem<BlockItem> {{field}} = items.registerSimpleBlockItem("{{name}}", ModBlocks.{{field}});
`;
// In full: an item named "block" is the class BlockItem, which the import of the game's BlockItem would hide.
const ITEM_ENTRY = String.raw`    public static final DeferredItem<Item> {{field}} = items.register("{{name}}", {{pkg}}.items.{{cls}}::new);
`;

function registries(out: Out, p: StudioProject, pkg: string): void {
  const main = mainRef(p.modId);
  out.java(
    pkg,
    'ModBlocks',
    fill(MOD_BLOCKS, {
      pkg,
      main,
      blockImports: ownImports(
        pkg,
        'blocks',
        p.blocks.map((b) => cls(b.name, 'Block')),
      ),
      entries: each(p.blocks, (b) => fill(BLOCK_ENTRY, { cls: cls(b.name, 'Block'), field: CONST(b.name), name: b.name })),
    }),
  );
  out.java(
    pkg,
    'ModItems',
    fill(MOD_ITEMS, {
      pkg,
      main,
      blockItems: each(p.blocks, (b) => fill(BLOCK_ITEM_ENTRY, { field: CONST(b.name), name: b.name })),
      items: each(p.items, (i) => fill(ITEM_ENTRY, { field: CONST(i.name), name: i.name, pkg, cls: cls(i.name, 'Item') })),
    }),
  );
  if (p.customSounds?.length)
    out.java(
      pkg,
      'ModSounds',
      modSimple(
        p,
        pkg,
        'ModSounds',
        'SoundEvent',
        'Registries.SOUND_EVENT',
        SOUND_IMPORTS,
        soundEntries(p, NEOFORGE_HOLDERS),
        NEOFORGE_REG_IMPORTS,
      ),
    );
  if (p.creativeTabs?.length)
    out.java(
      pkg,
      'ModCreativeTabs',
      modSimple(
        p,
        pkg,
        'ModCreativeTabs',
        'CreativeModeTab',
        'Registries.CREATIVE_MODE_TAB',
        TAB_IMPORTS,
        tabEntries(p, placements(p, true, false), NEOFORGE_HOLDERS),
        NEOFORGE_REG_IMPORTS,
      ),
    );
}

const BUILD_GRADLE = String.raw`plugins {
    id 'java-library'
    id 'net.neoforged.moddev' version '2.0.142'
}

version = '{{version}}'
group = 'net.kilnworks.{{modId}}'
base { archivesName = '{{modId}}' }

java.toolchain.languageVersion = JavaLanguageVersion.of(21)

neoForge {
    version = '21.1.241'
    parchment {
        mappingsVersion = '2024.11.17'
        minecraftVersion = '1.21.1'
    }
    runs {
        client { client() }
        server {
            server()
            programArgument '--nogui'
        }
    }
    mods {
        '{{modId}}' { sourceSet(sourceSets.main) }
    }
}

tasks.withType(JavaCompile).configureEach { options.encoding = 'UTF-8' }
`;
const SETTINGS_GRADLE = String.raw`pluginManagement {
    repositories {
        gradlePluginPortal()
    }
}

plugins {
    id 'org.gradle.toolchains.foojay-resolver-convention' version '1.0.0'
}

rootProject.name = '{{modId}}'
`;
const GRADLE_PROPERTIES = String.raw`org.gradle.jvmargs=-Xmx2G
org.gradle.daemon=false
org.gradle.parallel=true
`;
const WRAPPER_PROPERTIES = String.raw`distributionBase=GRADLE_USER_HOME
distributionPath=wrapper/dists
distributionUrl=https\://services.gradle.org/distributions/gradle-9.2.1-bin.zip
networkTimeout=10000
validateDistributionUrl=true
zipStoreBase=GRADLE_USER_HOME
zipStorePath=wrapper/dists
`;
const MODS_TOML = String.raw`modLoader="javafml"
loaderVersion="[1,)"
license="All Rights Reserved"

[[mods]]
modId="{{modId}}"
version="{{version}}"
displayName="{{name}}"
authors="{{author}}"
description='''
{{description}}
'''

[[dependencies.{{modId}}]]
    modId="neoforge"
    type="required"
    versionRange="[21.1.0,)"
    ordering="NONE"
    side="BOTH"

[[dependencies.{{modId}}]]
    modId="minecraft"
    type="required"
    versionRange="[1.21.1,1.22)"
    ordering="NONE"
    side="BOTH"
`;

/** The NeoForge 1.21.1 files of a (partly) normalised project. */
export function exportNeoForge(project: StudioProject): Out {
  // Without block entities and GUI screens in this export, blocks are plain blocks.
  const p: StudioProject = {
    ...project,
    guiScreens: [],
    blocks: project.blocks.map((b) => ({ ...b, blockEntity: undefined })),
  };
  const pkg = pkgOf(p.modId);
  const out = new Out(p.modId);
  const version = p.version || '1.0.0';
  out.text('build.gradle', fill(BUILD_GRADLE, { version, modId: p.modId }));
  out.text('settings.gradle', fill(SETTINGS_GRADLE, { modId: p.modId }));
  out.text('gradle.properties', GRADLE_PROPERTIES);
  out.text('gradle/wrapper/gradle-wrapper.properties', WRAPPER_PROPERTIES);
  out.text(
    'src/main/resources/META-INF/neoforge.mods.toml',
    fill(MODS_TOML, {
      modId: p.modId,
      version: toml(version),
      name: toml(p.name),
      author: toml(p.author),
      description: tomlLiteral(p.description || 'Generated by Kilnworks'),
    }),
  );
  out.json('src/main/resources/pack.mcmeta', { pack: { description: 'Generated by Kilnworks', pack_format: 34 } });
  out.as(who.modId(p.modId), () => out.java(pkg, mainClass(p.modId), main(p, pkg)));
  registries(out, p, pkg);
  for (const b of p.blocks)
    out.as(who.block(b.name), () =>
      out.java(
        `${pkg}.blocks`,
        cls(b.name, 'Block'),
        newer(forgeBlock(p, b, pkg)).replace(/import [\w.]+\.(blockentities|gui)\.\*;\n/g, ''),
      ),
    );
  for (const i of p.items)
    out.as(who.item(i.name), () => out.java(`${pkg}.items`, cls(i.name, 'Item'), newer(forgeItem(i, pkg, true))));
  writeCustomClasses(out, p);
  writeRecipes(out, p, 'neoforge');
  // The project's own loot tables are not part of this export; its blocks still drop themselves.
  writeSelfDrops(out, p, 'loot_table');
  writeResources(out, { ...p, entities: [] }, 'neoforge');
  writeRunScripts(out, false);
  writeReadme(out, p, 'Install NeoForge 21.1.241 for Minecraft 1.21.1', '9.2.1'); // as its wrapper properties
  return out;
}
