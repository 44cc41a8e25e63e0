// The NeoForge exporter: a NeoForge 21.1.241 source project for Minecraft 1.21.1. Entities,
// enchantments, loot tables (other than the blocks' self drops), advancements, GUI screens, block entities and ore generation are
// not part of it.
import type { StudioProject } from '../project/types';
import { toml, tomlLiteral, writeCustomClasses, writeReadme, writeRunScripts } from './common';
import { writeRecipes, writeSelfDrops } from './data';
import { forgeBlock, forgeItem } from './forge-blocks';
import { modSimple, soundEntries, tabEntries, vanillaTabListener } from './forge-registry';
import { cls, CONST, mainClass, pkgOf } from './java';
import { Out } from './output';
import { writeResources } from './resources';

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

function main(p: StudioProject, pkg: string): string {
  const m = mainClass(p.modId);
  const tabs = (p.creativeTabs?.length ?? 0) > 0;
  const regs = [
    'ModBlocks.BLOCKS.register(bus);',
    'ModItems.ITEMS.register(bus);',
    p.customSounds?.length && 'ModSounds.SOUNDS.register(bus);',
    tabs && 'ModCreativeTabs.CREATIVE_TABS.register(bus);',
  ].filter(Boolean);
  const vanilla = vanillaTabListener(p, '.get()');
  return (
    `package ${pkg};\n\nimport com.mojang.logging.LogUtils;\nimport net.minecraft.world.item.CreativeModeTabs;\nimport net.neoforged.bus.api.IEventBus;\n` +
    `import net.neoforged.fml.ModContainer;\nimport net.neoforged.fml.common.Mod;\nimport net.neoforged.neoforge.event.BuildCreativeModeTabContentsEvent;\nimport org.slf4j.Logger;\n\n` +
    `@Mod(${m}.MODID)\npublic class ${m} {\n    public static final String MODID = "${p.modId}";\n    private static final Logger LOGGER = LogUtils.getLogger();\n\n` +
    `    public ${m}(IEventBus bus, ModContainer container) {\n${regs.map((r) => `        ${r}\n`).join('')}        bus.addListener(this::addCreative);\n        LOGGER.info("${p.modId} initialized!");\n    }\n${vanilla}}\n`
  );
}

function registries(out: Out, p: StudioProject, pkg: string): void {
  const m = mainClass(p.modId);
  out.java(
    pkg,
    'ModBlocks',
    `package ${pkg};\n\nimport ${pkg}.blocks.*;\nimport net.neoforged.neoforge.registries.DeferredBlock;\nimport net.neoforged.neoforge.registries.DeferredRegister;\n\n` +
      `public class ModBlocks {\n    public static final DeferredRegister.Blocks BLOCKS = DeferredRegister.createBlocks(${m}.MODID);\n` +
      p.blocks
        .map(
          (b) =>
            `    public static final DeferredBlock<${cls(b.name, 'Block')}> ${CONST(b.name)} = BLOCKS.register("${b.name}", ${cls(b.name, 'Block')}::new);\n`,
        )
        .join('') +
      '}\n',
  );
  out.java(
    pkg,
    'ModItems',
    `package ${pkg};\n\nimport ${pkg}.items.*;\nimport net.minecraft.world.item.Item;\nimport net.minecraft.world.item.BlockItem;\nimport net.neoforged.neoforge.registries.DeferredItem;\nimport net.neoforged.neoforge.registries.DeferredRegister;\n\n` +
      `public class ModItems {\n    public static final DeferredRegister.Items ITEMS = DeferredRegister.createItems(${m}.MODID);\n` +
      p.blocks
        .map(
          (b) =>
            `    public static final DeferredItem<BlockItem> ${CONST(b.name)} = ITEMS.registerSimpleBlockItem("${b.name}", ModBlocks.${CONST(b.name)});\n`,
        )
        .join('') +
      // In full: an item named "block" is the class BlockItem, which the import of the game's BlockItem would hide.
      p.items
        .map(
          (i) =>
            `    public static final DeferredItem<Item> ${CONST(i.name)} = ITEMS.register("${i.name}", ${pkg}.items.${cls(i.name, 'Item')}::new);\n`,
        )
        .join('') +
      '}\n',
  );
  const neoReg = (code: string) =>
    newer(code)
      .replace(
        /import net\.minecraftforge\.eventbus\.api\.IEventBus;\nimport net\.minecraftforge\.registries\.DeferredRegister;\nimport net\.minecraftforge\.registries\.ForgeRegistries;\nimport net\.minecraftforge\.registries\.RegistryObject;\n/,
        'import net.minecraft.core.registries.Registries;\nimport net.neoforged.bus.api.IEventBus;\nimport net.neoforged.neoforge.registries.DeferredHolder;\nimport net.neoforged.neoforge.registries.DeferredRegister;\n',
      )
      .replace(/RegistryObject<(\w+)>/g, 'DeferredHolder<$1, $1>');
  if (p.customSounds?.length)
    out.java(
      pkg,
      'ModSounds',
      neoReg(
        modSimple(
          p,
          pkg,
          'ModSounds',
          'SoundEvent',
          'Registries.SOUND_EVENT',
          'import net.minecraft.resources.ResourceLocation;\nimport net.minecraft.sounds.SoundEvent;\n',
          soundEntries(p),
        ),
      ),
    );
  if (p.creativeTabs?.length)
    out.java(
      pkg,
      'ModCreativeTabs',
      neoReg(
        modSimple(
          p,
          pkg,
          'ModCreativeTabs',
          'CreativeModeTab',
          'Registries.CREATIVE_MODE_TAB',
          'import net.minecraft.network.chat.Component;\nimport net.minecraft.world.item.CreativeModeTab;\nimport net.minecraft.world.item.ItemStack;\nimport net.minecraft.world.item.Items;\n',
          tabEntries(p),
        ),
      ),
    );
}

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
  out.text(
    'build.gradle',
    `plugins {\n    id 'java-library'\n    id 'net.neoforged.moddev' version '2.0.142'\n}\n\nversion = '${version}'\ngroup = 'net.kilnworks.${p.modId}'\nbase { archivesName = '${p.modId}' }\n\n` +
      `java.toolchain.languageVersion = JavaLanguageVersion.of(21)\n\nneoForge {\n    version = '21.1.241'\n    parchment {\n        mappingsVersion = '2024.11.17'\n        minecraftVersion = '1.21.1'\n    }\n` +
      `    runs {\n        client { client() }\n        server {\n            server()\n            programArgument '--nogui'\n        }\n    }\n    mods {\n        '${p.modId}' { sourceSet(sourceSets.main) }\n    }\n}\n\n` +
      `tasks.withType(JavaCompile).configureEach { options.encoding = 'UTF-8' }\n`,
  );
  out.text(
    'settings.gradle',
    `pluginManagement {\n    repositories {\n        gradlePluginPortal()\n    }\n}\n\nplugins {\n    id 'org.gradle.toolchains.foojay-resolver-convention' version '1.0.0'\n}\n\nrootProject.name = '${p.modId}'\n`,
  );
  out.text('gradle.properties', 'org.gradle.jvmargs=-Xmx2G\norg.gradle.daemon=false\norg.gradle.parallel=true\n');
  out.text(
    'gradle/wrapper/gradle-wrapper.properties',
    'distributionBase=GRADLE_USER_HOME\ndistributionPath=wrapper/dists\ndistributionUrl=https\\://services.gradle.org/distributions/gradle-9.2.1-bin.zip\nnetworkTimeout=10000\nvalidateDistributionUrl=true\nzipStoreBase=GRADLE_USER_HOME\nzipStorePath=wrapper/dists\n',
  );
  out.text(
    'src/main/resources/META-INF/neoforge.mods.toml',
    `modLoader="javafml"\nloaderVersion="[1,)"\nlicense="All Rights Reserved"\n\n[[mods]]\nmodId="${p.modId}"\nversion="${toml(version)}"\ndisplayName="${toml(p.name)}"\nauthors="${toml(p.author)}"\n` +
      `description='''\n${tomlLiteral(p.description || 'Generated by Kilnworks')}\n'''\n\n` +
      `[[dependencies.${p.modId}]]\n    modId="neoforge"\n    type="required"\n    versionRange="[21.1.0,)"\n    ordering="NONE"\n    side="BOTH"\n\n` +
      `[[dependencies.${p.modId}]]\n    modId="minecraft"\n    type="required"\n    versionRange="[1.21.1,1.22)"\n    ordering="NONE"\n    side="BOTH"\n`,
  );
  out.json('src/main/resources/pack.mcmeta', { pack: { description: 'Generated by Kilnworks', pack_format: 34 } });
  out.java(pkg, mainClass(p.modId), main(p, pkg));
  registries(out, p, pkg);
  for (const b of p.blocks)
    out.java(
      `${pkg}.blocks`,
      cls(b.name, 'Block'),
      newer(forgeBlock(p, b, pkg)).replace(/import [\w.]+\.(blockentities|gui)\.\*;\n/g, ''),
    );
  for (const i of p.items) out.java(`${pkg}.items`, cls(i.name, 'Item'), newer(forgeItem(i, pkg, true)));
  writeCustomClasses(out, p);
  writeRecipes(out, p, 'neoforge');
  // The project's own loot tables are not part of this export; its blocks still drop themselves.
  writeSelfDrops(out, p, 'loot_table');
  writeResources(out, { ...p, entities: [] }, 'neoforge');
  writeRunScripts(out, false);
  writeReadme(out, p, 'Install NeoForge 21.1.241 for Minecraft 1.21.1');
  return out;
}
