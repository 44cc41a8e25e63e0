// The Fabric exporter: a Fabric Loom source project for the project's game version, with the
// version values of the fixed catalogue row of that version.
import type { StudioProject } from '../project/types';
import { FALLBACK_VERSIONS } from '../versions';
import { projectCopy, writeCustomClasses, writeReadme, writeRunScripts } from './common';
import { writeAdvancements, writeLootTables, writeOres, writeRecipes } from './data';
import { eggColours, sizeOf } from './forge-entities';
import { fabricBlock, fabricEnchantment, fabricEntity, fabricItem, fabricModel, fabricRenderer } from './fabric-java';
import { cls, CONST, int, mainClass, mainRef, num, pkgOf } from './java';
import { javaString, who } from './names';
import { Out } from './output';
import { isProcedureClass } from '../code/classes';
import { writeResources } from './resources';
import { placements } from './tabs';
import { each, fill } from './template';

function versions(p: StudioProject) {
  const mc = p.minecraftVersion || '1.20.1';
  const row = FALLBACK_VERSIONS.find((v) => v.minecraft === mc && v.supportedLoaders.includes('fabric'));
  return {
    mc,
    loader: row?.fabric ?? '0.15.11',
    api: row?.fabricApi ?? '0.92.2+1.20.1',
    yarn: row?.yarnMappings ?? `${mc}+build.1`,
    loom: row?.loomVersion ?? '1.4-SNAPSHOT',
    java: row?.javaVersion ?? 17,
  };
}

/** The Gradle version a Loom version is made for (the oldest it accepts, or a close one). */
export function loomGradle(loom: string): string {
  const [major, minor] = loom.split(/[.-]/).map(Number);
  if (major === 0) return minor >= 11 ? '7.6' : '7.3.3';
  if (major !== 1 || !(minor >= 4)) return '8.1.1';
  return ({ 4: '8.4', 5: '8.6', 6: '8.8', 7: '8.10.2' } as Record<number, string>)[minor] ?? '8.14.3';
}

const REG = String.raw`import net.minecraft.registry.Registries;
import net.minecraft.registry.Registry;
import net.minecraft.util.Identifier;
`;

const MOD_BLOCKS = String.raw`package {{pkg}};

import {{pkg}}.blocks.*;
import net.minecraft.block.Block;
{{reg}}
public class ModBlocks {
{{entries}}
    public static void register() {
    }
}
`;
const BLOCK_ENTRY = String.raw`    public static final Block {{field}} = Registry.register(Registries.BLOCK, {{id}}, new {{cls}}());
`;
const MOD_ITEMS = String.raw`package {{pkg}};

import {{pkg}}.items.*;
import net.fabricmc.fabric.api.item.v1.FabricItemSettings;
import net.minecraft.item.BlockItem;
import net.minecraft.item.Item;
import net.minecraft.item.SpawnEggItem;
{{reg}}
public class ModItems {
{{blockItems}}{{items}}{{eggs}}
    public static void register() {
    }
}
`;
const BLOCK_ITEM_ENTRY = String.raw`    public static final Item {{field}} = Registry.register(Registries.ITEM, {{id}}, new BlockItem(ModBlocks.{{field}}, new FabricItemSettings()));
`;
const ITEM_ENTRY = String.raw`    public static final Item {{field}} = Registry.register(Registries.ITEM, {{id}}, new {{pkg}}.items.{{cls}}());
`;
const EGG_ENTRY = String.raw`    public static final Item {{field}}_SPAWN_EGG = Registry.register(Registries.ITEM, {{id}}, new SpawnEggItem(ModEntities.{{field}}, {{primary}}, {{secondary}}, new FabricItemSettings()));
`;
const MOD_ENTITIES = String.raw`package {{pkg}};

import {{pkg}}.entities.*;
import net.fabricmc.fabric.api.object.builder.v1.entity.FabricDefaultAttributeRegistry;
import net.fabricmc.fabric.api.object.builder.v1.entity.FabricEntityTypeBuilder;
import net.minecraft.entity.EntityDimensions;
import net.minecraft.entity.EntityType;
import net.minecraft.entity.SpawnGroup;
{{reg}}
public class ModEntities {
{{entries}}
    public static void register() {
{{attributes}}    }
}
`;
const ENTITY_ENTRY = String.raw`    public static final EntityType<{{cls}}> {{field}} = Registry.register(Registries.ENTITY_TYPE, {{id}},
        FabricEntityTypeBuilder.create(SpawnGroup.{{group}}, {{cls}}::new).dimensions(EntityDimensions.fixed({{width}}F, {{height}}F)).build());
`;
const ATTRIBUTES = String.raw`        FabricDefaultAttributeRegistry.register({{field}}, {{cls}}.createAttributes());
`;
const MOD_ENCHANTMENTS = String.raw`package {{pkg}};

import {{pkg}}.enchantments.*;
import net.minecraft.enchantment.Enchantment;
{{reg}}
public class ModEnchantments {
{{entries}}
    public static void register() {
    }
}
`;
const ENCHANTMENT_ENTRY = String.raw`    public static final Enchantment {{field}} = Registry.register(Registries.ENCHANTMENT, {{id}}, new {{cls}}());
`;
const MOD_SOUNDS = String.raw`package {{pkg}};

import net.minecraft.sound.SoundEvent;
{{reg}}
public class ModSounds {
{{entries}}
    public static void register() {
    }
}
`;
const SOUND_ENTRY = String.raw`    public static final SoundEvent {{field}} = Registry.register(Registries.SOUND_EVENT, {{id}}, SoundEvent.of({{id}}));
`;

function registries(out: Out, p: StudioProject, pkg: string): void {
  const m = mainRef(p.modId);
  const id = (n: string) => `new Identifier(${m}.MODID, "${n}")`;
  const common = { pkg, reg: REG };
  out.java(
    pkg,
    'ModBlocks',
    fill(MOD_BLOCKS, {
      ...common,
      entries: each(p.blocks, (b) => fill(BLOCK_ENTRY, { field: CONST(b.name), id: id(b.name), cls: cls(b.name, 'Block') })),
    }),
  );
  const eggs = each(
    p.entities.filter((e) => e.spawnEgg !== false),
    (e) => {
      const [primary, secondary] = eggColours(e);
      return fill(EGG_ENTRY, { field: CONST(e.name), id: id(`${e.name}_spawn_egg`), primary, secondary });
    },
  );
  out.java(
    pkg,
    'ModItems',
    fill(MOD_ITEMS, {
      ...common,
      blockItems: each(p.blocks, (b) => fill(BLOCK_ITEM_ENTRY, { field: CONST(b.name), id: id(b.name) })),
      items: each(p.items, (i) => fill(ITEM_ENTRY, { field: CONST(i.name), id: id(i.name), pkg, cls: cls(i.name, 'Item') })),
      eggs,
    }),
  );
  if (p.entities.length)
    out.java(
      pkg,
      'ModEntities',
      fill(MOD_ENTITIES, {
        ...common,
        entries: each(p.entities, (e) => {
          const [width, height] = sizeOf(e);
          return fill(ENTITY_ENTRY, {
            cls: cls(e.name, 'Entity'),
            field: CONST(e.name),
            id: id(e.name),
            group: e.hostile ? 'MONSTER' : 'CREATURE',
            width,
            height,
          });
        }),
        attributes: each(p.entities, (e) => fill(ATTRIBUTES, { field: CONST(e.name), cls: cls(e.name, 'Entity') })),
      }),
    );
  if (p.enchantments.length)
    out.java(
      pkg,
      'ModEnchantments',
      fill(MOD_ENCHANTMENTS, {
        ...common,
        entries: each(p.enchantments, (e) =>
          fill(ENCHANTMENT_ENTRY, { field: CONST(e.name), id: id(e.name), cls: cls(e.name, 'Enchantment') }),
        ),
      }),
    );
  if (p.customSounds?.length || p.entities.length)
    out.java(
      pkg,
      'ModSounds',
      fill(MOD_SOUNDS, {
        ...common,
        entries: each(p.customSounds ?? [], (s) => fill(SOUND_ENTRY, { field: CONST(s.name), id: id(s.name) })),
      }),
    );
}

const MAIN_CLASS = String.raw`package {{pkg}};

import net.fabricmc.api.ModInitializer;
import net.fabricmc.fabric.api.biome.v1.BiomeModifications;
import net.fabricmc.fabric.api.biome.v1.BiomeSelectors;
import net.fabricmc.fabric.api.itemgroup.v1.ItemGroupEvents;
import net.fabricmc.fabric.api.registry.FuelRegistry;
import net.minecraft.item.ItemGroups;
import net.minecraft.entity.SpawnGroup;
import net.minecraft.registry.RegistryKey;
import net.minecraft.registry.RegistryKeys;
import net.minecraft.world.gen.GenerationStep;
import org.slf4j.LoggerFactory;

public class {{main}} implements ModInitializer {
    public static final String MODID = "{{modId}}";
    public static final org.slf4j.Logger LOGGER = LoggerFactory.getLogger(MODID);

    @Override
    public void onInitialize() {
{{calls}}{{tabs}}{{fuels}}{{ores}}{{spawns}}{{procedures}}        LOGGER.info("{{name}} initialized!");
    }
}
`;
const STATEMENT = String.raw`        {{code}}
`;
const TAB = String.raw`        ItemGroupEvents.modifyEntriesEvent(ItemGroups.{{group}}).register(entries -> {
{{adds}}        });
`;
const TAB_ADD = String.raw`            entries.add(ModItems.{{field}});
`;
/** The game's tabs by the studio's ids, in yarn's names. */
const ITEM_GROUPS: Record<string, string> = {
  building_blocks: 'BUILDING_BLOCKS',
  colored_blocks: 'COLORED_BLOCKS',
  natural_blocks: 'NATURAL',
  functional_blocks: 'FUNCTIONAL',
  redstone_blocks: 'REDSTONE',
  tools_and_utilities: 'TOOLS',
  combat: 'COMBAT',
  food_and_drinks: 'FOOD_AND_DRINK',
  ingredients: 'INGREDIENTS',
  spawn_eggs: 'SPAWN_EGGS',
};
const FUEL = String.raw`        FuelRegistry.INSTANCE.add(ModItems.{{field}}, {{ticks}});
`;
const ORE = String.raw`        BiomeModifications.addFeature(BiomeSelectors.foundInOverworld(), GenerationStep.Feature.UNDERGROUND_ORES, RegistryKey.of(RegistryKeys.PLACED_FEATURE, new net.minecraft.util.Identifier(MODID, "{{name}}_ore")));
`;
const SPAWN = String.raw`        BiomeModifications.addSpawn(BiomeSelectors.foundInOverworld(), SpawnGroup.{{group}}, ModEntities.{{field}}, 10, 1, 3);
`;
const PROCEDURE = String.raw`        {{pkg}}.{{cls}}.register();
`;

function mainInit(p: StudioProject, pkg: string): string {
  const calls = [
    'ModBlocks.register();',
    'ModItems.register();',
    p.entities.length && 'ModEntities.register();',
    p.enchantments.length && 'ModEnchantments.register();',
    (p.customSounds?.length || p.entities.length) && 'ModSounds.register();',
  ].filter((c): c is string => !!c);
  return fill(MAIN_CLASS, {
    pkg,
    main: mainClass(p.modId),
    modId: p.modId,
    calls: each(calls, (code) => fill(STATEMENT, { code })),
    // The project's own tabs are not part of a Fabric export: their members go to the defaults.
    tabs: each([...placements(p, false, true).vanilla], ([tab, fields]) =>
      fill(TAB, { group: ITEM_GROUPS[tab], adds: each(fields, (field) => fill(TAB_ADD, { field })) }),
    ),
    fuels: each(
      p.items.filter((i) => num(i.burnTime, 0) > 0),
      (i) => fill(FUEL, { field: CONST(i.name), ticks: int(i.burnTime, 0) }),
    ),
    ores: each(
      p.blocks.filter((b) => b.isOre),
      (b) => fill(ORE, { name: b.name }),
    ),
    spawns: each(
      p.entities.filter((e) => e.spawnBiomes?.length),
      (e) => fill(SPAWN, { group: e.hostile ? 'MONSTER' : 'CREATURE', field: CONST(e.name) }),
    ),
    // Fabric finds no annotated handlers: each procedure's class hooks its callback here.
    procedures: each((p.customClasses ?? []).filter(isProcedureClass), (c) =>
      fill(PROCEDURE, { pkg: pkg + (c.packageSuffix ? `.${c.packageSuffix}` : ''), cls: c.name }),
    ),
    name: javaString(p.name),
  });
}

const CLIENT_CLASS = String.raw`package {{pkg}};

import {{pkg}}.entities.*;
import net.fabricmc.api.ClientModInitializer;
import net.fabricmc.fabric.api.blockrenderlayer.v1.BlockRenderLayerMap;
import net.fabricmc.fabric.api.client.rendering.v1.EntityModelLayerRegistry;
import net.fabricmc.fabric.api.client.rendering.v1.EntityRendererRegistry;
import net.minecraft.client.render.RenderLayer;
import net.minecraft.client.render.entity.model.EntityModelLayer;
import net.minecraft.util.Identifier;

public class MainClient implements ClientModInitializer {
{{layers}}
    @Override
    public void onInitializeClient() {
{{cutouts}}{{renderers}}{{layerRegistrations}}    }
}
`;
const LAYER = String.raw`    public static final EntityModelLayer {{field}}_LAYER = new EntityModelLayer(new Identifier({{main}}.MODID, "{{name}}"), "main");
`;
const CUTOUT = String.raw`        BlockRenderLayerMap.INSTANCE.putBlock(ModBlocks.{{field}}, RenderLayer.getCutout());
`;
const RENDERER = String.raw`        EntityRendererRegistry.register(ModEntities.{{field}}, {{renderer}}::new);
`;
const LAYER_REGISTRATION = String.raw`        EntityModelLayerRegistry.registerModelLayer({{field}}_LAYER, {{model}}::getTexturedModelData);
`;

function clientInit(p: StudioProject, pkg: string): string {
  const custom = p.entities.filter((e) => e.modelType === 'custom');
  return fill(CLIENT_CLASS, {
    pkg,
    layers: each(custom, (e) => fill(LAYER, { field: CONST(e.name), main: mainRef(p.modId), name: e.name })),
    cutouts: each(
      p.blocks.filter((b) => b.transparent),
      (b) => fill(CUTOUT, { field: CONST(b.name) }),
    ),
    renderers: each(p.entities, (e) => fill(RENDERER, { field: CONST(e.name), renderer: cls(e.name, 'Renderer') })),
    layerRegistrations: each(custom, (e) => fill(LAYER_REGISTRATION, { field: CONST(e.name), model: cls(e.name, 'Model') })),
  });
}

const BUILD_GRADLE = String.raw`plugins {
    id 'fabric-loom' version '{{loom}}'
    id 'maven-publish'
}

version = '{{version}}'
group = 'net.kilnworks.{{modId}}'
base { archivesName = '{{modId}}' }

repositories {
    maven { url = 'https://maven.fabricmc.net/' }
    mavenCentral()
}

dependencies {
    minecraft 'com.mojang:minecraft:{{mc}}'
    mappings 'net.fabricmc:yarn:{{yarn}}:v2'
    modImplementation 'net.fabricmc:fabric-loader:{{loader}}'
    modImplementation 'net.fabricmc.fabric-api:fabric-api:{{api}}'
}

processResources {
    inputs.property 'version', project.version
    filesMatching('fabric.mod.json') {
        expand 'version': project.version
    }
}

tasks.withType(JavaCompile).configureEach {
    it.options.encoding = 'UTF-8'
    it.options.release = {{java}}
}

java {
    withSourcesJar()
    sourceCompatibility = JavaVersion.VERSION_{{java}}
    targetCompatibility = JavaVersion.VERSION_{{java}}
}
`;
const GRADLE_PROPERTIES = String.raw`org.gradle.jvmargs=-Xmx3G
org.gradle.daemon=false
`;
const SETTINGS_GRADLE = String.raw`pluginManagement {
    repositories {
        maven {
            name = 'Fabric'
            url = 'https://maven.fabricmc.net/'
        }
        gradlePluginPortal()
    }
}

rootProject.name = '{{modId}}'
`;

/** The Fabric files of a normalised project. */
export function exportFabric(p: StudioProject): Out {
  const v = versions(p);
  const pkg = pkgOf(p.modId);
  const out = new Out(p.modId);
  out.text('build.gradle', fill(BUILD_GRADLE, { ...v, version: p.version, modId: p.modId }));
  out.text('gradle.properties', GRADLE_PROPERTIES);
  out.text('settings.gradle', fill(SETTINGS_GRADLE, { modId: p.modId }));
  const [major, minor] = v.mc.split('.');
  out.json('src/main/resources/fabric.mod.json', {
    schemaVersion: 1,
    id: p.modId,
    version: '${version}',
    name: p.name,
    description: p.description || 'A Minecraft mod created with Kilnworks!',
    authors: [p.author],
    contact: {},
    license: 'All-Rights-Reserved',
    icon: `assets/${p.modId}/icon.png`,
    environment: '*',
    entrypoints: { main: [`${pkg}.${mainClass(p.modId)}`], client: [`${pkg}.MainClient`] },
    mixins: [`${p.modId}.mixins.json`],
    depends: { fabricloader: '>=0.15.0', 'fabric-api': '*', minecraft: `~${major}.${minor ?? '0'}`, java: `>=${v.java}` },
  });
  out.json(`src/main/resources/${p.modId}.mixins.json`, {
    required: true,
    package: `${pkg}.mixin`,
    compatibilityLevel: `JAVA_${v.java}`,
    mixins: [],
    client: [],
    injectors: { defaultRequire: 1 },
  });
  out.json('src/main/resources/pack.mcmeta', { pack: { description: 'Generated by Kilnworks (Fabric)', pack_format: 15 } });
  out.as(who.modId(p.modId), () => out.java(pkg, mainClass(p.modId), mainInit(p, pkg)));
  out.java(pkg, 'MainClient', clientInit(p, pkg));
  registries(out, p, pkg);
  for (const b of p.blocks)
    out.as(who.block(b.name), () => out.java(`${pkg}.blocks`, cls(b.name, 'Block'), fabricBlock(b, pkg)));
  for (const i of p.items) out.as(who.item(i.name), () => out.java(`${pkg}.items`, cls(i.name, 'Item'), fabricItem(i, pkg)));
  for (const e of p.entities)
    out.as(who.entity(e.name), () => {
      out.java(`${pkg}.entities`, cls(e.name, 'Entity'), fabricEntity(e, pkg));
      out.java(`${pkg}.entities`, cls(e.name, 'Renderer'), fabricRenderer(e, pkg, p.modId));
      if (e.modelType === 'custom') out.java(`${pkg}.entities`, cls(e.name, 'Model'), fabricModel(e, pkg));
    });
  for (const e of p.enchantments)
    out.as(who.enchantment(e.name), () =>
      out.java(`${pkg}.enchantments`, cls(e.name, 'Enchantment'), fabricEnchantment(e, pkg)),
    );
  writeCustomClasses(out, p);
  writeResources(out, p, 'fabric');
  writeRecipes(out, p, 'fabric');
  writeLootTables(out, p, 'fabric');
  writeAdvancements(out, p, 'fabric');
  writeOres(out, p);
  writeRunScripts(out);
  writeReadme(out, p, `Install Fabric Loader ${v.loader} for Minecraft ${v.mc}`, loomGradle(v.loom));
  projectCopy(out, p);
  return out;
}
