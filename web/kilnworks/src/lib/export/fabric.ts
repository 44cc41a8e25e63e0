// The Fabric exporter: a Fabric Loom source project for the project's game version, with the
// version values of the fixed catalogue row of that version.
import type { StudioProject } from '../project/types';
import { FALLBACK_VERSIONS } from '../versions';
import { projectCopy, writeCustomClasses, writeReadme, writeRunScripts } from './common';
import { writeAdvancements, writeLootTables, writeOres, writeRecipes } from './data';
import { eggColours, sizeOf } from './forge-entities';
import { fabricBlock, fabricEnchantment, fabricEntity, fabricItem, fabricModel, fabricRenderer } from './fabric-java';
import { cls, CONST, int, mainClass, num, pkgOf } from './java';
import { javaString } from './names';
import { Out } from './output';
import { isProcedureClass } from '../code/classes';
import { writeResources } from './resources';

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

const REG =
  'import net.minecraft.registry.Registries;\nimport net.minecraft.registry.Registry;\nimport net.minecraft.util.Identifier;\n';

function registries(out: Out, p: StudioProject, pkg: string): void {
  const m = mainClass(p.modId);
  const id = (n: string) => `new Identifier(${m}.MODID, "${n}")`;
  out.java(
    pkg,
    'ModBlocks',
    `package ${pkg};\n\nimport ${pkg}.blocks.*;\nimport net.minecraft.block.Block;\n${REG}\npublic class ModBlocks {\n` +
      p.blocks
        .map(
          (b) =>
            `    public static final Block ${CONST(b.name)} = Registry.register(Registries.BLOCK, ${id(b.name)}, new ${cls(b.name, 'Block')}());\n`,
        )
        .join('') +
      `\n    public static void register() {\n    }\n}\n`,
  );
  const eggs = p.entities
    .filter((e) => e.spawnEgg !== false)
    .map((e) => {
      const [a, b] = eggColours(e);
      return `    public static final Item ${CONST(e.name)}_SPAWN_EGG = Registry.register(Registries.ITEM, ${id(`${e.name}_spawn_egg`)}, new SpawnEggItem(ModEntities.${CONST(e.name)}, ${a}, ${b}, new FabricItemSettings()));\n`;
    });
  out.java(
    pkg,
    'ModItems',
    `package ${pkg};\n\nimport ${pkg}.items.*;\nimport net.fabricmc.fabric.api.item.v1.FabricItemSettings;\nimport net.minecraft.item.BlockItem;\nimport net.minecraft.item.Item;\nimport net.minecraft.item.SpawnEggItem;\n${REG}\npublic class ModItems {\n` +
      p.blocks
        .map(
          (b) =>
            `    public static final Item ${CONST(b.name)} = Registry.register(Registries.ITEM, ${id(b.name)}, new BlockItem(ModBlocks.${CONST(b.name)}, new FabricItemSettings()));\n`,
        )
        .join('') +
      p.items
        .map(
          (i) =>
            `    public static final Item ${CONST(i.name)} = Registry.register(Registries.ITEM, ${id(i.name)}, new ${pkg}.items.${cls(i.name, 'Item')}());\n`,
        )
        .join('') +
      eggs.join('') +
      `\n    public static void register() {\n    }\n}\n`,
  );
  if (p.entities.length)
    out.java(
      pkg,
      'ModEntities',
      `package ${pkg};\n\nimport ${pkg}.entities.*;\nimport net.fabricmc.fabric.api.object.builder.v1.entity.FabricDefaultAttributeRegistry;\nimport net.fabricmc.fabric.api.object.builder.v1.entity.FabricEntityTypeBuilder;\n` +
        `import net.minecraft.entity.EntityDimensions;\nimport net.minecraft.entity.EntityType;\nimport net.minecraft.entity.SpawnGroup;\n${REG}\npublic class ModEntities {\n` +
        p.entities
          .map((e) => {
            const [w, h] = sizeOf(e);
            return `    public static final EntityType<${cls(e.name, 'Entity')}> ${CONST(e.name)} = Registry.register(Registries.ENTITY_TYPE, ${id(e.name)},\n        FabricEntityTypeBuilder.create(SpawnGroup.${e.hostile ? 'MONSTER' : 'CREATURE'}, ${cls(e.name, 'Entity')}::new).dimensions(EntityDimensions.fixed(${w}F, ${h}F)).build());\n`;
          })
          .join('') +
        `\n    public static void register() {\n${p.entities.map((e) => `        FabricDefaultAttributeRegistry.register(${CONST(e.name)}, ${cls(e.name, 'Entity')}.createAttributes());\n`).join('')}    }\n}\n`,
    );
  if (p.enchantments.length)
    out.java(
      pkg,
      'ModEnchantments',
      `package ${pkg};\n\nimport ${pkg}.enchantments.*;\nimport net.minecraft.enchantment.Enchantment;\n${REG}\npublic class ModEnchantments {\n` +
        p.enchantments
          .map(
            (e) =>
              `    public static final Enchantment ${CONST(e.name)} = Registry.register(Registries.ENCHANTMENT, ${id(e.name)}, new ${cls(e.name, 'Enchantment')}());\n`,
          )
          .join('') +
        `\n    public static void register() {\n    }\n}\n`,
    );
  if (p.customSounds?.length || p.entities.length)
    out.java(
      pkg,
      'ModSounds',
      `package ${pkg};\n\nimport net.minecraft.sound.SoundEvent;\n${REG}\npublic class ModSounds {\n` +
        (p.customSounds ?? [])
          .map(
            (s) =>
              `    public static final SoundEvent ${CONST(s.name)} = Registry.register(Registries.SOUND_EVENT, ${id(s.name)}, SoundEvent.of(${id(s.name)}));\n`,
          )
          .join('') +
        `\n    public static void register() {\n    }\n}\n`,
    );
}

function mainInit(p: StudioProject, pkg: string): string {
  const m = mainClass(p.modId);
  const calls = [
    'ModBlocks.register();',
    'ModItems.register();',
    p.entities.length && 'ModEntities.register();',
    p.enchantments.length && 'ModEnchantments.register();',
    (p.customSounds?.length || p.entities.length) && 'ModSounds.register();',
  ].filter(Boolean);
  const fuels = p.items
    .filter((i) => num(i.burnTime, 0) > 0)
    .map((i) => `        FuelRegistry.INSTANCE.add(ModItems.${CONST(i.name)}, ${int(i.burnTime, 0)});\n`);
  const ores = p.blocks
    .filter((b) => b.isOre)
    .map(
      (b) =>
        `        BiomeModifications.addFeature(BiomeSelectors.foundInOverworld(), GenerationStep.Feature.UNDERGROUND_ORES, RegistryKey.of(RegistryKeys.PLACED_FEATURE, new Identifier(MODID, "${b.name}_ore")));\n`,
    );
  // Fabric finds no annotated handlers: each procedure's class hooks its callback here.
  const procedures = (p.customClasses ?? [])
    .filter(isProcedureClass)
    .map((c) => `        ${pkg}${c.packageSuffix ? `.${c.packageSuffix}` : ''}.${c.name}.register();\n`);
  const spawns = p.entities
    .filter((e) => e.spawnBiomes?.length)
    .map(
      (e) =>
        `        BiomeModifications.addSpawn(BiomeSelectors.foundInOverworld(), SpawnGroup.${e.hostile ? 'MONSTER' : 'CREATURE'}, ModEntities.${CONST(e.name)}, 10, 1, 3);\n`,
    );
  return (
    `package ${pkg};\n\nimport net.fabricmc.api.ModInitializer;\nimport net.fabricmc.fabric.api.biome.v1.BiomeModifications;\nimport net.fabricmc.fabric.api.biome.v1.BiomeSelectors;\n` +
    `import net.fabricmc.fabric.api.registry.FuelRegistry;\nimport net.minecraft.entity.SpawnGroup;\nimport net.minecraft.registry.RegistryKey;\nimport net.minecraft.registry.RegistryKeys;\n` +
    `import net.minecraft.util.Identifier;\nimport net.minecraft.world.gen.GenerationStep;\nimport org.slf4j.Logger;\nimport org.slf4j.LoggerFactory;\n\n` +
    `public class ${m} implements ModInitializer {\n    public static final String MODID = "${p.modId}";\n    public static final Logger LOGGER = LoggerFactory.getLogger(MODID);\n\n` +
    `    @Override\n    public void onInitialize() {\n${calls.map((c) => `        ${c}\n`).join('')}${fuels.join('')}${ores.join('')}${spawns.join('')}${procedures.join('')}        LOGGER.info("${javaString(p.name)} initialized!");\n    }\n}\n`
  );
}

function clientInit(p: StudioProject, pkg: string): string {
  const custom = p.entities.filter((e) => e.modelType === 'custom');
  return (
    `package ${pkg};\n\nimport ${pkg}.entities.*;\nimport net.fabricmc.api.ClientModInitializer;\nimport net.fabricmc.fabric.api.blockrenderlayer.v1.BlockRenderLayerMap;\n` +
    `import net.fabricmc.fabric.api.client.rendering.v1.EntityModelLayerRegistry;\nimport net.fabricmc.fabric.api.client.rendering.v1.EntityRendererRegistry;\n` +
    `import net.minecraft.client.render.RenderLayer;\nimport net.minecraft.client.render.entity.model.EntityModelLayer;\nimport net.minecraft.util.Identifier;\n\n` +
    `public class MainClient implements ClientModInitializer {\n` +
    custom
      .map(
        (e) =>
          `    public static final EntityModelLayer ${CONST(e.name)}_LAYER = new EntityModelLayer(new Identifier(${mainClass(p.modId)}.MODID, "${e.name}"), "main");\n`,
      )
      .join('') +
    `\n    @Override\n    public void onInitializeClient() {\n` +
    p.blocks
      .filter((b) => b.transparent)
      .map((b) => `        BlockRenderLayerMap.INSTANCE.putBlock(ModBlocks.${CONST(b.name)}, RenderLayer.getCutout());\n`)
      .join('') +
    p.entities
      .map(
        (e) => `        EntityRendererRegistry.register(ModEntities.${CONST(e.name)}, ${cls(e.name, 'Renderer')}::new);\n`,
      )
      .join('') +
    custom
      .map(
        (e) =>
          `        EntityModelLayerRegistry.registerModelLayer(${CONST(e.name)}_LAYER, ${cls(e.name, 'Model')}::getTexturedModelData);\n`,
      )
      .join('') +
    `    }\n}\n`
  );
}

/** The Fabric files of a normalised project. */
export function exportFabric(p: StudioProject): Out {
  const v = versions(p);
  const pkg = pkgOf(p.modId);
  const out = new Out(p.modId);
  out.text(
    'build.gradle',
    `plugins {\n    id 'fabric-loom' version '${v.loom}'\n    id 'maven-publish'\n}\n\nversion = '${p.version}'\ngroup = 'net.kilnworks.${p.modId}'\nbase { archivesName = '${p.modId}' }\n\n` +
      `repositories {\n    maven { url = 'https://maven.fabricmc.net/' }\n    mavenCentral()\n}\n\n` +
      `dependencies {\n    minecraft 'com.mojang:minecraft:${v.mc}'\n    mappings 'net.fabricmc:yarn:${v.yarn}:v2'\n    modImplementation 'net.fabricmc:fabric-loader:${v.loader}'\n    modImplementation 'net.fabricmc.fabric-api:fabric-api:${v.api}'\n}\n\n` +
      `processResources {\n    inputs.property 'version', project.version\n    filesMatching('fabric.mod.json') {\n        expand 'version': project.version\n    }\n}\n\n` +
      `tasks.withType(JavaCompile).configureEach {\n    it.options.encoding = 'UTF-8'\n    it.options.release = ${v.java}\n}\n\n` +
      `java {\n    withSourcesJar()\n    sourceCompatibility = JavaVersion.VERSION_${v.java}\n    targetCompatibility = JavaVersion.VERSION_${v.java}\n}\n`,
  );
  out.text('gradle.properties', 'org.gradle.jvmargs=-Xmx3G\norg.gradle.daemon=false\n');
  out.text(
    'settings.gradle',
    `pluginManagement {\n    repositories {\n        maven {\n            name = 'Fabric'\n            url = 'https://maven.fabricmc.net/'\n        }\n        gradlePluginPortal()\n    }\n}\n\nrootProject.name = '${p.modId}'\n`,
  );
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
  out.java(pkg, mainClass(p.modId), mainInit(p, pkg));
  out.java(pkg, 'MainClient', clientInit(p, pkg));
  registries(out, p, pkg);
  for (const b of p.blocks) out.java(`${pkg}.blocks`, cls(b.name, 'Block'), fabricBlock(b, pkg));
  for (const i of p.items) out.java(`${pkg}.items`, cls(i.name, 'Item'), fabricItem(i, pkg));
  for (const e of p.entities) {
    out.java(`${pkg}.entities`, cls(e.name, 'Entity'), fabricEntity(e, pkg));
    out.java(`${pkg}.entities`, cls(e.name, 'Renderer'), fabricRenderer(e, pkg, p.modId));
    if (e.modelType === 'custom') out.java(`${pkg}.entities`, cls(e.name, 'Model'), fabricModel(e, pkg));
  }
  for (const e of p.enchantments) out.java(`${pkg}.enchantments`, cls(e.name, 'Enchantment'), fabricEnchantment(e, pkg));
  writeCustomClasses(out, p);
  writeResources(out, p, 'fabric');
  writeRecipes(out, p, 'fabric');
  writeLootTables(out, p, 'fabric');
  writeAdvancements(out, p, 'fabric');
  writeOres(out, p);
  writeRunScripts(out);
  writeReadme(out, p, `Install Fabric Loader ${v.loader} for Minecraft ${v.mc}`);
  projectCopy(out, p);
  return out;
}
