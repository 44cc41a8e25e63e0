// The Forge exporter: a Forge 1.20.1 (47.2.0) source project; NeoForge projects on 1.20.1 get
// the legacy NeoForge build file and dependency.
import type { StudioProject } from '../project/types';
import { projectCopy, toml, tomlLiteral, writeCustomClasses, writeReadme, writeRunScripts } from './common';
import { gameBiome } from './biomes';
import { writeAdvancements, writeLootTables, writeOres, writeRecipes } from './data';
import { forgeBlock, forgeBlockEntity, forgeItem, hasBlockEntity } from './forge-blocks';
import { forgeEntity, forgeModel, forgeRenderer } from './forge-entities';
import { forgeEnchantment, forgeMenu, forgeModEvents, forgeScreen } from './forge-extra';
import {
  forgeMain,
  modBlockEntities,
  modBlocks,
  modCreativeTabs,
  modEnchantments,
  modEntities,
  modItems,
  modMenuTypes,
  modSounds,
} from './forge-registry';
import { cls, mainClass, pkgOf } from './java';
import { safeName, who } from './names';
import { Out } from './output';
import { textureBytes, writeResources } from './resources';
import { PROGRESS_ARROW_PNG } from './png';
import { each, fill } from './template';

const FORGE_BUILD = String.raw`buildscript {
    repositories {
        maven { url = 'https://maven.minecraftforge.net' }
        mavenCentral()
    }
    dependencies {
        classpath group: 'net.minecraftforge.gradle', name: 'ForgeGradle', version: '5.1.+', changing: true
    }
}

plugins {
    id 'eclipse'
    id 'maven-publish'
    id 'net.minecraftforge.gradle' version '5.1.+'
}

version = '{{version}}'
group = 'net.kilnworks.{{modId}}'
archivesBaseName = '{{modId}}'

java.toolchain.languageVersion = JavaLanguageVersion.of(17)

minecraft {
    mappings channel: 'official', version: '1.20.1'
    runs {
{{runs}}    }
}

dependencies {
    minecraft 'net.minecraftforge:forge:1.20.1-47.2.0'
}

jar {
    manifest {
        attributes([
            "Specification-Title": "{{title}}",
            "Specification-Vendor": "{{vendor}}",
            "Specification-Version": "1",
            "Implementation-Title": project.name,
            "Implementation-Version": project.jar.archiveVersion,
            "Implementation-Vendor": "{{vendor}}",
            "Implementation-Timestamp": new Date().format("yyyy-MM-dd'T'HH:mm:ssZ")
        ])
    }
}
`;
const FORGE_RUN = String.raw`        {{run}} {
            workingDirectory project.file('run')
            property 'forge.logging.markers', 'REGISTRIES'
            property 'forge.logging.console.level', 'debug'
            mods {
                {{modId}} {
                    source sourceSets.main
                }
            }
        }
`;
const LEGACY_NEOFORGE_BUILD = String.raw`plugins {
    id 'idea'
    id 'java-library'
    id 'maven-publish'
    id 'net.neoforged.moddev.legacyforge' version '2.0.91'
}

version = '{{version}}'
group = 'net.kilnworks.{{modId}}'
base { archivesName = '{{modId}}' }

java.toolchain.languageVersion = JavaLanguageVersion.of(17)

legacyForge {
    version = '1.20.1-47.1.106'
    runs {
        client { client() }
        server { server() }
    }
    mods {
        '{{modId}}' { sourceSet sourceSets.main }
    }
}
`;

/** A text inside a Groovy double-quoted string: no quote, backslash or interpolation. */
const groovy = (s: unknown) => String(s).replace(/["\\$]/g, '');

function buildGradle(p: StudioProject, neo: boolean): string {
  if (neo) return fill(LEGACY_NEOFORGE_BUILD, { version: p.version, modId: p.modId });
  return fill(FORGE_BUILD, {
    version: p.version,
    modId: p.modId,
    runs: each(['client', 'server'], (run) => fill(FORGE_RUN, { run, modId: p.modId })),
    title: groovy(p.name),
    vendor: groovy(p.author),
  });
}

const GRADLE_PROPERTIES = String.raw`# Gradle settings of the generated project
# Sets the memory and keeps builds reproducible
org.gradle.jvmargs=-Xmx3G
org.gradle.daemon=false
`;
const SETTINGS_GRADLE = String.raw`rootProject.name = '{{modId}}'
`;

const MODS_TOML = String.raw`modLoader="javafml"
loaderVersion="[47,)"
license="All rights reserved"
issueTrackerURL="https://github.com/{{authorPath}}/{{modId}}/issues"

[[mods]]
modId="{{modId}}"
version="{{version}}"
displayName="{{name}}"
authors="{{author}}"
description='''
{{description}}
'''
logoFile="{{modId}}.png"

{{dependencies}}`;
const MODS_TOML_DEPENDENCY = String.raw`[[dependencies.{{modId}}]]
    modId="{{id}}"
    mandatory=true
    versionRange="{{range}}"
    ordering="NONE"
    side="BOTH"
`;

function modsToml(p: StudioProject, neo: boolean): string {
  const dep = (id: string, range: string) => fill(MODS_TOML_DEPENDENCY, { modId: p.modId, id, range });
  return fill(MODS_TOML, {
    authorPath: toml(safeName(p.author, 'author')),
    modId: p.modId,
    version: toml(p.version),
    name: toml(p.name),
    author: toml(p.author),
    description: tomlLiteral(p.description || 'A fantastic new mod created with Kilnworks!'),
    dependencies: dep(neo ? 'neoforge' : 'forge', neo ? '[47.1.0,)' : '[47.2.0,)') + dep('minecraft', '[1.20.1,1.21)'),
  });
}

function biomeModifiers(out: Out, p: StudioProject): void {
  for (const e of p.entities.filter((e) => e.spawnBiomes?.length))
    out.as(who.entity(e.name), () =>
      out.json(`${out.data}/forge/biome_modifier/${e.name}_spawn.json`, {
        type: 'forge:add_spawns',
        biomes: e.spawnBiomes.length === 1 ? gameBiome(e.spawnBiomes[0]) : '#minecraft:is_overworld',
        spawners: { type: `${p.modId}:${e.name}`, weight: 10, minCount: 1, maxCount: 3 },
      }),
    );
  for (const b of p.blocks.filter((b) => b.isOre))
    out.as(who.block(b.name), () =>
      out.json(`${out.data}/forge/biome_modifier/${b.name}_ore.json`, {
        type: 'forge:add_features',
        biomes: '#minecraft:is_overworld',
        features: `${p.modId}:${b.name}_ore`,
        step: 'underground_ores',
      }),
    );
}

function java(out: Out, p: StudioProject): void {
  const pkg = pkgOf(p.modId);
  out.as(who.modId(p.modId), () => out.java(pkg, mainClass(p.modId), forgeMain(p, pkg)));
  out.java(pkg, 'ModBlocks', modBlocks(p, pkg));
  out.java(pkg, 'ModItems', modItems(p, pkg));
  for (const b of p.blocks)
    out.as(who.block(b.name), () => out.java(`${pkg}.blocks`, cls(b.name, 'Block'), forgeBlock(p, b, pkg)));
  for (const i of p.items) out.as(who.item(i.name), () => out.java(`${pkg}.items`, cls(i.name, 'Item'), forgeItem(i, pkg)));
  if (p.entities.length) {
    out.java(pkg, 'ModEntities', modEntities(p, pkg));
    out.java(pkg, 'ModEventBusEvents', forgeModEvents(p, pkg));
    for (const e of p.entities)
      out.as(who.entity(e.name), () => {
        out.java(`${pkg}.entities`, cls(e.name, 'Entity'), forgeEntity(p, e, pkg));
        out.java(`${pkg}.entities`, cls(e.name, 'Renderer'), forgeRenderer(e, pkg, p.modId));
        if (e.modelType === 'custom') out.java(`${pkg}.entities`, cls(e.name, 'Model'), forgeModel(e, pkg, p.modId));
      });
  }
  if (p.enchantments.length) {
    out.java(pkg, 'ModEnchantments', modEnchantments(p, pkg));
    for (const e of p.enchantments)
      out.as(who.enchantment(e.name), () =>
        out.java(`${pkg}.enchantments`, cls(e.name, 'Enchantment'), forgeEnchantment(p, e, pkg)),
      );
  }
  if (p.customSounds?.length || p.entities.length) out.java(pkg, 'ModSounds', modSounds(p, pkg));
  if (p.creativeTabs?.length) out.java(pkg, 'ModCreativeTabs', modCreativeTabs(p, pkg));
  const withBe = p.blocks.filter((b) => hasBlockEntity(p, b));
  if (withBe.length) {
    out.java(pkg, 'ModBlockEntities', modBlockEntities(p, pkg));
    for (const b of withBe)
      out.as(who.block(b.name), () =>
        out.java(`${pkg}.blockentities`, cls(b.name, 'BlockEntity'), forgeBlockEntity(p, b, pkg)),
      );
  }
  const guis = p.guiScreens ?? [];
  if (guis.length) {
    out.java(pkg, 'ModMenuTypes', modMenuTypes(p, pkg));
    for (const g of guis)
      out.as(who.gui(g.name), () => {
        out.java(`${pkg}.gui`, cls(g.name, 'Menu'), forgeMenu(p, g, pkg));
        out.java(`${pkg}.client.gui`, cls(g.name, 'Screen'), forgeScreen(p, g, pkg));
      });
  }
  writeCustomClasses(out, p);
}

/** The Forge files of a normalised project. */
export function exportForge(p: StudioProject): Out {
  const neo = p.modLoader === 'neoforge';
  const out = new Out(p.modId);
  out.text('build.gradle', buildGradle(p, neo));
  out.text('gradle.properties', GRADLE_PROPERTIES);
  out.text('settings.gradle', fill(SETTINGS_GRADLE, { modId: p.modId }));
  out.text('src/main/resources/META-INF/mods.toml', modsToml(p, neo));
  out.json('src/main/resources/pack.mcmeta', { pack: { description: 'Generated by Kilnworks', pack_format: 15 } });
  java(out, p);
  writeResources(out, p, 'forge');
  for (const g of p.guiScreens ?? [])
    if (g.backgroundTexture)
      out.as(who.gui(g.name), () =>
        out.bytes(`${out.assets}/textures/gui/${g.name}.png`, textureBytes(g.backgroundTexture)),
      );
  if ((p.guiScreens ?? []).some((g) => (g.elements ?? []).some((e) => e.type === 'progress_bar')))
    out.bytes(`${out.assets}/textures/gui/progress_arrow.png`, () => PROGRESS_ARROW_PNG);
  writeRecipes(out, p, 'forge');
  writeLootTables(out, p, 'forge');
  writeAdvancements(out, p, 'forge');
  writeOres(out, p);
  biomeModifiers(out, p);
  writeRunScripts(out);
  // ForgeGradle 5.1 runs on Gradle 7; the legacy NeoForge plugin needs Gradle 8.
  writeReadme(out, p, 'Install Minecraft Forge 1.20.1', neo ? '8.14.3' : '7.6');
  projectCopy(out, p);
  return out;
}
