// The Forge exporter: a Forge 1.20.1 (47.2.0) source project; NeoForge projects on 1.20.1 get
// the legacy NeoForge build file and dependency.
import type { StudioProject } from '../project/types';
import { projectCopy, toml, tomlLiteral, writeCustomClasses, writeReadme, writeRunScripts } from './common';
import { writeAdvancements, writeLootTables, writeOres, writeRecipes } from './data';
import { forgeBlock, forgeBlockEntity, forgeItem } from './forge-blocks';
import { forgeEntity, forgeModel, forgeRenderer } from './forge-entities';
import { forgeEnchantment, forgeMenu, forgeModEvents, forgeScreen } from './forge-extra';
import { forgeMain, modBlocks, modEntities, modItems, modSimple, soundEntries, tabEntries } from './forge-registry';
import { cls, CONST, mainClass, pkgOf } from './java';
import { safeName } from './names';
import { Out } from './output';
import { textureBytes, writeResources } from './resources';
import { PROGRESS_ARROW_PNG } from './png';

function buildGradle(p: StudioProject, neo: boolean): string {
  if (neo)
    return (
      `plugins {\n    id 'idea'\n    id 'java-library'\n    id 'maven-publish'\n    id 'net.neoforged.moddev.legacyforge' version '2.0.91'\n}\n\n` +
      `version = '${p.version}'\ngroup = 'net.kilnworks.${p.modId}'\nbase { archivesName = '${p.modId}' }\n\njava.toolchain.languageVersion = JavaLanguageVersion.of(17)\n\n` +
      `legacyForge {\n    version = '1.20.1-47.1.106'\n    runs {\n        client { client() }\n        server { server() }\n    }\n` +
      `    mods {\n        '${p.modId}' { sourceSet sourceSets.main }\n    }\n}\n`
    );
  return (
    `buildscript {\n    repositories {\n        maven { url = 'https://maven.minecraftforge.net' }\n        mavenCentral()\n    }\n` +
    `    dependencies {\n        classpath group: 'net.minecraftforge.gradle', name: 'ForgeGradle', version: '5.1.+', changing: true\n    }\n}\n\n` +
    `plugins {\n    id 'eclipse'\n    id 'maven-publish'\n    id 'net.minecraftforge.gradle' version '5.1.+'\n}\n\n` +
    `version = '${p.version}'\ngroup = 'net.kilnworks.${p.modId}'\narchivesBaseName = '${p.modId}'\n\njava.toolchain.languageVersion = JavaLanguageVersion.of(17)\n\n` +
    `minecraft {\n    mappings channel: 'official', version: '1.20.1'\n    runs {\n` +
    ['client', 'server']
      .map(
        (r) =>
          `        ${r} {\n            workingDirectory project.file('run')\n            property 'forge.logging.markers', 'REGISTRIES'\n` +
          `            property 'forge.logging.console.level', 'debug'\n            mods {\n                ${p.modId} {\n                    source sourceSets.main\n                }\n            }\n        }\n`,
      )
      .join('') +
    `    }\n}\n\ndependencies {\n    minecraft 'net.minecraftforge:forge:1.20.1-47.2.0'\n}\n\n` +
    `jar {\n    manifest {\n        attributes([\n            "Specification-Title": "${p.name.replace(/["\\$]/g, '')}",\n` +
    `            "Specification-Vendor": "${String(p.author).replace(/["\\$]/g, '')}",\n            "Specification-Version": "1",\n` +
    `            "Implementation-Title": project.name,\n            "Implementation-Version": project.jar.archiveVersion,\n` +
    `            "Implementation-Vendor": "${String(p.author).replace(/["\\$]/g, '')}",\n            "Implementation-Timestamp": new Date().format("yyyy-MM-dd'T'HH:mm:ssZ")\n        ])\n    }\n}\n`
  );
}

function modsToml(p: StudioProject, neo: boolean): string {
  const dep = (id: string, range: string) =>
    `[[dependencies.${p.modId}]]\n    modId="${id}"\n    mandatory=true\n    versionRange="${range}"\n    ordering="NONE"\n    side="BOTH"\n`;
  return (
    `modLoader="javafml"\nloaderVersion="[47,)"\nlicense="All rights reserved"\nissueTrackerURL="https://github.com/${toml(safeName(p.author, 'author'))}/${p.modId}/issues"\n\n` +
    `[[mods]]\nmodId="${p.modId}"\nversion="${toml(p.version)}"\ndisplayName="${toml(p.name)}"\nauthors="${toml(p.author)}"\n` +
    `description='''\n${tomlLiteral(p.description || 'A fantastic new mod created with Kilnworks!')}\n'''\nlogoFile="${p.modId}.png"\n\n` +
    dep(neo ? 'neoforge' : 'forge', neo ? '[47.1.0,)' : '[47.2.0,)') +
    dep('minecraft', '[1.20.1,1.21)')
  );
}

function biomeModifiers(out: Out, p: StudioProject): void {
  for (const e of p.entities.filter((e) => e.spawnBiomes?.length)) {
    const biomes = e.spawnBiomes.length === 1 ? String(e.spawnBiomes[0]) : '#minecraft:is_overworld';
    out.json(`${out.data}/forge/biome_modifier/${e.name}_spawn.json`, {
      type: 'forge:add_spawns',
      biomes,
      spawners: { type: `${p.modId}:${e.name}`, weight: 10, minCount: 1, maxCount: 3 },
    });
  }
  for (const b of p.blocks.filter((b) => b.isOre))
    out.json(`${out.data}/forge/biome_modifier/${b.name}_ore.json`, {
      type: 'forge:add_features',
      biomes: '#minecraft:is_overworld',
      features: `${p.modId}:${b.name}_ore`,
      step: 'underground_ores',
    });
}

function java(out: Out, p: StudioProject): void {
  const pkg = pkgOf(p.modId);
  out.java(pkg, mainClass(p.modId), forgeMain(p, pkg));
  out.java(pkg, 'ModBlocks', modBlocks(p, pkg));
  out.java(pkg, 'ModItems', modItems(p, pkg));
  for (const b of p.blocks) out.java(`${pkg}.blocks`, cls(b.name, 'Block'), forgeBlock(p, b, pkg));
  for (const i of p.items) out.java(`${pkg}.items`, cls(i.name, 'Item'), forgeItem(i, pkg));
  if (p.entities.length) {
    out.java(pkg, 'ModEntities', modEntities(p, pkg));
    out.java(pkg, 'ModEventBusEvents', forgeModEvents(p, pkg));
    for (const e of p.entities) {
      out.java(`${pkg}.entities`, cls(e.name, 'Entity'), forgeEntity(p, e, pkg));
      out.java(`${pkg}.entities`, cls(e.name, 'Renderer'), forgeRenderer(e, pkg, p.modId));
      if (e.modelType === 'custom') out.java(`${pkg}.entities`, cls(e.name, 'Model'), forgeModel(e, pkg, p.modId));
    }
  }
  if (p.enchantments.length) {
    const entries = p.enchantments.map(
      (e) =>
        `    public static final RegistryObject<Enchantment> ${CONST(e.name)} = ENCHANTMENTS.register("${e.name}", ${cls(e.name, 'Enchantment')}::new);\n`,
    );
    out.java(
      pkg,
      'ModEnchantments',
      modSimple(
        p,
        pkg,
        'ModEnchantments',
        'Enchantment',
        'ForgeRegistries.ENCHANTMENTS',
        `import ${pkg}.enchantments.*;\nimport net.minecraft.world.item.enchantment.Enchantment;\n`,
        entries,
      ),
    );
    for (const e of p.enchantments) out.java(`${pkg}.enchantments`, cls(e.name, 'Enchantment'), forgeEnchantment(p, e, pkg));
  }
  if (p.customSounds?.length)
    out.java(
      pkg,
      'ModSounds',
      modSimple(
        p,
        pkg,
        'ModSounds',
        'SoundEvent',
        'ForgeRegistries.SOUND_EVENTS',
        'import net.minecraft.resources.ResourceLocation;\nimport net.minecraft.sounds.SoundEvent;\n',
        soundEntries(p),
      ),
    );
  else if (p.entities.length)
    out.java(
      pkg,
      'ModSounds',
      modSimple(
        p,
        pkg,
        'ModSounds',
        'SoundEvent',
        'ForgeRegistries.SOUND_EVENTS',
        'import net.minecraft.sounds.SoundEvent;\n',
        [],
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
        'net.minecraft.core.registries.Registries.CREATIVE_MODE_TAB',
        'import net.minecraft.network.chat.Component;\nimport net.minecraft.world.item.CreativeModeTab;\nimport net.minecraft.world.item.ItemStack;\nimport net.minecraft.world.item.Items;\n',
        tabEntries(p),
      ),
    );
  const withBe = p.blocks.filter((b) => b.blockEntity);
  if (withBe.length) {
    const entries = withBe.map(
      (b) =>
        `    public static final RegistryObject<BlockEntityType<${cls(b.name, 'BlockEntity')}>> ${CONST(b.name)} = BLOCK_ENTITIES.register("${b.name}", () -> BlockEntityType.Builder.of(${cls(b.name, 'BlockEntity')}::new, ModBlocks.${CONST(b.name)}.get()).build(null));\n`,
    );
    out.java(
      pkg,
      'ModBlockEntities',
      modSimple(
        p,
        pkg,
        'ModBlockEntities',
        'BlockEntityType<?>',
        'ForgeRegistries.BLOCK_ENTITY_TYPES',
        `import ${pkg}.blockentities.*;\nimport net.minecraft.world.level.block.entity.BlockEntityType;\n`,
        entries,
      ),
    );
    for (const b of withBe) out.java(`${pkg}.blockentities`, cls(b.name, 'BlockEntity'), forgeBlockEntity(p, b, pkg));
  }
  const guis = p.guiScreens ?? [];
  if (guis.length) {
    const entries = guis.map(
      (g) =>
        `    public static final RegistryObject<MenuType<${cls(g.name, 'Menu')}>> ${CONST(g.name)} = MENU_TYPES.register("${g.name}", () -> IForgeMenuType.create(${cls(g.name, 'Menu')}::new));\n`,
    );
    out.java(
      pkg,
      'ModMenuTypes',
      modSimple(
        p,
        pkg,
        'ModMenuTypes',
        'MenuType<?>',
        'ForgeRegistries.MENU_TYPES',
        `import ${pkg}.gui.*;\nimport net.minecraft.world.inventory.MenuType;\nimport net.minecraftforge.common.extensions.IForgeMenuType;\n`,
        entries,
      ),
    );
    for (const g of guis) {
      out.java(`${pkg}.gui`, cls(g.name, 'Menu'), forgeMenu(p, g, pkg));
      out.java(`${pkg}.client.gui`, cls(g.name, 'Screen'), forgeScreen(p, g, pkg));
    }
  }
  writeCustomClasses(out, p);
}

/** The Forge files of a normalised project. */
export function exportForge(p: StudioProject): Out {
  const neo = p.modLoader === 'neoforge';
  const out = new Out(p.modId);
  out.text('build.gradle', buildGradle(p, neo));
  out.text(
    'gradle.properties',
    '# Gradle settings of the generated project\n# Sets the memory and keeps builds reproducible\norg.gradle.jvmargs=-Xmx3G\norg.gradle.daemon=false\n',
  );
  out.text('settings.gradle', `rootProject.name = '${p.modId}'\n`);
  out.text('src/main/resources/META-INF/mods.toml', modsToml(p, neo));
  out.json('src/main/resources/pack.mcmeta', { pack: { description: 'Generated by Kilnworks', pack_format: 15 } });
  java(out, p);
  writeResources(out, p, 'forge');
  for (const g of p.guiScreens ?? [])
    if (g.backgroundTexture) out.bytes(`${out.assets}/textures/gui/${g.name}.png`, textureBytes(g.backgroundTexture));
  if ((p.guiScreens ?? []).some((g) => (g.elements ?? []).some((e) => e.type === 'progress_bar')))
    out.bytes(`${out.assets}/textures/gui/progress_arrow.png`, () => PROGRESS_ARROW_PNG);
  writeRecipes(out, p, 'forge');
  writeLootTables(out, p, 'forge');
  writeAdvancements(out, p, 'forge');
  writeOres(out, p);
  biomeModifiers(out, p);
  writeRunScripts(out);
  writeReadme(out, p, 'Install Minecraft Forge 1.20.1');
  projectCopy(out, p);
  return out;
}
