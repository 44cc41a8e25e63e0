/// <reference types="node" />
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { unzipSync, strFromU8 } from 'fflate';
import { describe, expect, it } from 'vitest';
import { compileGoals, newGoal } from '../editors/entity';
import {
  defaultBlock,
  defaultEnchantment,
  defaultEntity,
  defaultGuiElement,
  defaultGuiScreen,
  defaultItem,
} from '../project/defaults';
import { exporterOf, exportFiles } from './index';
import { fixture } from '../../../test/fixture';
import { effectConstant, endsInReturn } from './java';
import { resolveTab } from './tabs';
import { normalise, safeName } from './names';
import { zipChunks } from './zip';
import type { ModLoader, StudioProject } from '../project/types';

const CHECKER = fileURLToPath(new URL('../../../../../tests/kilnworks/java/JavaParseCheck.java', import.meta.url));
const hasJava = (() => {
  try {
    execFileSync('java', ['-version'], { stdio: 'ignore' });
    return true;
  } catch {
    return false;
  }
})();

function unzip(loader: ModLoader, version?: string): Record<string, Uint8Array> {
  const chunks = zipChunks(exportFiles(fixture(loader, version)));
  const all = new Uint8Array(chunks.reduce((n, c) => n + c.length, 0));
  let at = 0;
  for (const c of chunks) {
    all.set(c, at);
    at += c.length;
  }
  return unzipSync(all);
}

/** Every "MODID:block/x" or "MODID:item/x" texture or parent a model or blockstate names. */
function references(files: Record<string, Uint8Array>, modId: string): [string, string][] {
  const out: [string, string][] = [];
  for (const [p, bytes] of Object.entries(files)) {
    if (!/\/(models|blockstates)\/.*\.json$/.test(p)) continue;
    const walk = (v: unknown) => {
      if (typeof v === 'string' && v.startsWith(`${modId}:`)) out.push([p, v]);
      else if (v && typeof v === 'object') Object.values(v).forEach(walk);
    };
    walk(JSON.parse(strFromU8(bytes)));
  }
  return out;
}

const CASES: [ModLoader, string | undefined][] = [
  ['forge', undefined],
  ['neoforge', '1.21.1'],
  ['neoforge', '1.20.1'],
  ['fabric', undefined],
];

describe.each(CASES)('the %s export (%s)', (loader, version) => {
  const files = unzip(loader, version);
  const names = Object.keys(files);
  const modId = 'ruby_mod';

  it("says what makes './gradlew runClient' work, since the archive holds no Gradle wrapper", () => {
    const readme = strFromU8(files['README.md']);
    expect(names.some((n) => /(^|\/)gradlew(\.bat)?$|gradle-wrapper\.jar$/.test(n))).toBe(false);
    expect(readme).toMatch(/`gradle wrapper --gradle-version \d+\.\d+(\.\d+)?` here once[\s\S]*\.\/gradlew runClient/);
    const wrapper = files['gradle/wrapper/gradle-wrapper.properties'];
    // Where the archive names a Gradle version, the read-me names the same.
    if (wrapper) expect(strFromU8(wrapper)).toContain(`gradle-${/--gradle-version ([\d.]+)/.exec(readme)![1]}-bin.zip`);
  });

  it('keeps every path inside the project folders, named from safe names', () => {
    for (const n of names) {
      expect(n.split('/')).not.toContain('..');
      expect(n.startsWith('/')).toBe(false);
    }
    expect(names.some((n) => n.includes('evil'))).toBe(true); // the name survives, made safe
    expect(
      names
        .filter((n) => n.includes('loot_tables'))
        .every((n) => /loot_tables\/(blocks|entities|chests|gameplay\/fishing)\//.test(n)),
    ).toBe(true);
  });

  it('writes JSON that parses and models whose references resolve inside the archive', () => {
    for (const n of names.filter((n) => n.endsWith('.json'))) expect(() => JSON.parse(strFromU8(files[n])), n).not.toThrow();
    const refs = references(files, modId);
    expect(refs.length).toBeGreaterThan(5);
    for (const [from, ref] of refs) {
      const [, rest] = ref.split(':');
      const asModel = `src/main/resources/assets/${modId}/models/${rest}.json`;
      const asTexture = `src/main/resources/assets/${modId}/textures/${rest}.png`;
      expect(names.includes(asModel) || names.includes(asTexture), `${from} -> ${ref}`).toBe(true);
    }
  });
  it('names every text the Java asks for in the language file', () => {
    const lang = JSON.parse(strFromU8(files[`src/main/resources/assets/${modId}/lang/en_us.json`])) as Record<
      string,
      string
    >;
    const asked = names
      .filter((n) => n.endsWith('.java'))
      .flatMap((n) => [...strFromU8(files[n]).matchAll(/(?:Component|Text)\.translatable\("([^"]+)"\)/g)])
      .map((m) => m[1]);
    if (loader !== 'fabric') expect(asked.some((k) => k.startsWith('itemGroup.'))).toBe(true);
    expect(asked.filter((k) => !(k in lang))).toEqual([]);
  });
});

// One JDK run for all exports: starting the compiler is the slow part.
it.skipIf(!hasJava)(
  'every export writes Java the JDK parses',
  () => {
    const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'kiln-export-'));
    try {
      CASES.forEach(([loader, version], i) => {
        const files = unzip(loader, version);
        for (const n of Object.keys(files).filter((n) => n.endsWith('.java'))) {
          fs.mkdirSync(path.join(dir, String(i), path.dirname(n)), { recursive: true });
          fs.writeFileSync(path.join(dir, String(i), n), files[n]);
        }
      });
      execFileSync('java', [CHECKER, dir], { stdio: 'pipe' });
    } catch (e) {
      throw new Error(String((e as { stderr?: Buffer }).stderr ?? e), { cause: e });
    } finally {
      fs.rmSync(dir, { recursive: true, force: true });
    }
  },
  180_000,
);

describe('loader specifics', () => {
  const text = (files: Record<string, Uint8Array>, n: string) => strFromU8(files[n]);

  it('dispatches by loader and version', () => {
    expect(exporterOf({ modLoader: 'forge', minecraftVersion: '1.19.4' })).toBe('forge');
    expect(exporterOf({ modLoader: 'neoforge', minecraftVersion: '1.21.1' })).toBe('neoforge');
    expect(exporterOf({ modLoader: 'neoforge', minecraftVersion: '1.20.1' })).toBe('forge');
    expect(exporterOf({ modLoader: 'fabric', minecraftVersion: '1.20.4' })).toBe('fabric');
    expect(exporterOf({ modLoader: undefined as unknown as ModLoader, minecraftVersion: '' })).toBe('forge');
  });

  it('Forge on 1.19.4 still builds 1.20.1; NeoForge on 1.20.1 uses the legacy build and dependency', () => {
    const forge = unzip('forge', '1.19.4');
    expect(text(forge, 'build.gradle')).toContain("minecraft 'net.minecraftforge:forge:1.20.1-47.2.0'");
    const legacy = unzip('neoforge', '1.20.1');
    expect(text(legacy, 'build.gradle')).toContain("net.neoforged.moddev.legacyforge' version '2.0.91'");
    expect(text(legacy, 'src/main/resources/META-INF/mods.toml')).toMatch(
      /modId="neoforge"[\s\S]*versionRange="\[47\.1\.0,\)"/,
    );
  });

  it('NeoForge 1.21.1 leaves out entities and uses the newer recipe form', () => {
    const neo = unzip('neoforge', '1.21.1');
    expect(Object.keys(neo).some((n) => /entities|loot_tables|advancements|worldgen/.test(n))).toBe(false);
    const r = JSON.parse(text(neo, 'src/main/resources/data/ruby_mod/recipe/ruby.json'));
    expect(r.result).toEqual({ id: 'ruby:ruby_block', count: 1 });
    expect(r.key).toEqual({ '#': 'minecraft:stone' });
  });

  it('an entity following its parent is an animal that breeds its own kind; others stay plain mobs', () => {
    const p = fixture('forge');
    const piggy = p.entities.find((e) => e.name === 'piggy')!;
    piggy.aiGoals = [newGoal('followParent'), newGoal('tempt')];
    piggy.customGoals = compileGoals(piggy.aiGoals, '');
    const forge = exportFiles(p).files;
    const fabric = exportFiles({ ...p, modLoader: 'fabric' }).files;
    const entity = (files: Record<string, string>, n: string) =>
      files[`src/main/java/net/kilnworks/ruby_mod/entities/${n}Entity.java`];
    expect(entity(forge, 'Piggy')).toContain('public class PiggyEntity extends net.minecraft.world.entity.animal.Animal {');
    expect(entity(forge, 'Piggy')).toContain(
      'public AgeableMob getBreedOffspring(net.minecraft.server.level.ServerLevel level, AgeableMob partner)',
    );
    expect(entity(forge, 'Piggy')).toContain(
      'this.goalSelector.addGoal(5, new net.minecraft.world.entity.ai.goal.FollowParentGoal(this, 1.1));',
    );
    expect(entity(fabric, 'Piggy')).toContain(
      'public class PiggyEntity extends net.minecraft.entity.passive.AnimalEntity {',
    );
    expect(entity(fabric, 'Piggy')).toContain(
      'public net.minecraft.entity.passive.PassiveEntity createChild(net.minecraft.server.world.ServerWorld world',
    );
    expect(entity(fabric, 'Piggy')).toContain(
      'this.goalSelector.add(5, new net.minecraft.entity.ai.goal.FollowParentGoal(this, 1.1));',
    );
    expect(entity(fabric, 'Piggy')).not.toContain('addGoal');
    expect(entity(forge, 'Golem')).toContain('public class GolemEntity extends PathfinderMob {');
    expect(entity(fabric, 'Golem')).toContain('public class GolemEntity extends PathAwareEntity {');
  });

  it.each<[ModLoader, string]>([
    ['forge', 'modid = "ruby_mod"'],
    ['neoforge', 'modid = "ruby_mod"'],
    ['fabric', 'procedures.ProcPP1.register();'],
  ])('procedures subscribe with the mod id the %s export has', (loader, subscription) => {
    const p = fixture(loader);
    p.procedures = [{ id: 'p1', name: 'P', trigger: 'playerJoin', actions: [] }];
    const files = exportFiles(p).files;
    const all = Object.values(files).join('\n');
    expect(all).toContain(subscription);
    expect(all).not.toContain('rubymod');
  });

  // A procedure's class compiled under an older mod id is rebuilt for this one; a class whose
  // procedure is gone goes with it, and a hand-written class keeps what it says.
  it.each<[ModLoader, string]>([
    ['forge', '@Mod.EventBusSubscriber(modid = "nomod", bus = Mod.EventBusSubscriber.Bus.FORGE)'],
    ['neoforge', '@EventBusSubscriber(modid="nomod", bus = EventBusSubscriber.Bus.GAME)'],
  ])("a procedure's class compiled for another mod id subscribes for this one (%s)", (loader, annotation) => {
    const p = fixture(loader);
    const own = {
      id: 'own',
      name: 'Own',
      packageSuffix: 'procedures',
      description: '',
      code: `${annotation}\npublic class Own {}\n`,
    };
    const compiled = (id: string, name: string) => ({ ...own, id, name, code: own.code.replace('Own', name) });
    p.procedures = [{ id: 'kept', name: 'Kept', trigger: 'playerJoin', actions: [] }];
    p.customClasses.push(compiled('proc_kept', 'ProcKept'), compiled('proc_gone', 'ProcGone'), own);
    const files = exportFiles(p).files;
    const procedures = Object.entries(files).filter(([n]) => /\/procedures\/\w+\.java$/.test(n));
    const rebuilt = procedures.filter(([n]) => !n.endsWith('/Own.java')).map(([, code]) => code);
    expect(rebuilt).toHaveLength(1);
    expect(rebuilt[0]).toContain('"ruby_mod"');
    expect(rebuilt[0]).not.toContain('"nomod"');
    expect(files[`src/main/java/net/kilnworks/ruby_mod/procedures/Own.java`]).toContain(annotation);
  });

  it.each<ModLoader>(['forge', 'neoforge', 'fabric'])(
    'a mod id or package part that is a Java keyword gets a "_" in the package (%s)',
    (loader) => {
      const p = fixture(loader);
      p.modId = 'class';
      p.customClasses[0].packageSuffix = 'new.Int';
      const files = exportFiles(p).files;
      const java = Object.keys(files).filter((n) => n.endsWith('.java'));
      expect(java.every((n) => n.startsWith('src/main/java/net/kilnworks/_class/'))).toBe(true);
      expect(files['src/main/java/net/kilnworks/_class/_new/_int/_9helper.java']).toMatch(
        /^package net\.kilnworks\._class\._new\._int;/,
      );
      const ids = loader === 'fabric' ? files['src/main/resources/fabric.mod.json'] : files['build.gradle'];
      expect(ids).toContain(loader === 'fabric' ? 'net.kilnworks._class.Class' : "group = 'net.kilnworks.class'");
    },
  );

  it('puts a set_count first for a 2..4 loot entry in Forge only', () => {
    const forge = JSON.parse(text(unzip('forge'), 'src/main/resources/data/ruby_mod/loot_tables/blocks/drops.json'));
    expect(forge.pools[0].entries[0].functions[0]).toEqual({
      function: 'minecraft:set_count',
      count: { type: 'minecraft:uniform', min: 2, max: 4 },
    });
    const fabric = JSON.parse(text(unzip('fabric'), 'src/main/resources/data/ruby_mod/loot_tables/blocks/drops.json'));
    expect(fabric.pools[0].entries[0].functions).toEqual([]);
  });

  it('blocks without a table of their own drop themselves, in the folder each version reads', () => {
    const self = (files: Record<string, Uint8Array>, n: string) => JSON.parse(text(files, n)).pools[0].entries[0].name;
    expect(self(unzip('forge'), 'src/main/resources/data/ruby_mod/loot_tables/blocks/ruby_block.json')).toBe(
      'ruby_mod:ruby_block',
    );
    expect(self(unzip('fabric'), 'src/main/resources/data/ruby_mod/loot_tables/blocks/evil.json')).toBe('ruby_mod:evil');
    expect(self(unzip('neoforge', '1.21.1'), 'src/main/resources/data/ruby_mod/loot_table/blocks/ruby_ore.json')).toBe(
      'ruby_mod:ruby_ore',
    );
    const p = fixture('forge');
    p.lootTables.push({ ...p.lootTables[1], id: 'own', name: 'ruby_block', type: 'block' });
    p.blocks[2].isOre = true;
    p.blocks[2].oreProperties = {
      ...p.blocks[2].oreProperties!,
      dropsSelf: false,
      customDropItem: 'minecraft:diamond',
      customDropCount: { min: 2, max: 3 },
    };
    const files = exportFiles(p).files;
    expect(
      JSON.parse(files['src/main/resources/data/ruby_mod/loot_tables/blocks/ruby_block.json']).pools[0].entries[0].name,
    ).toBe('');
    expect(
      JSON.parse(files['src/main/resources/data/ruby_mod/loot_tables/blocks/evil.json']).pools[0].entries[0],
    ).toMatchObject({ name: 'minecraft:diamond', functions: [{ count: { min: 2, max: 3 } }] });
  });

  it.each([
    ['forge', ''],
    ['neoforge', '.get()'],
  ] as const)('a custom tab keeps the vanilla-tab listener for the rest (%s)', (loader, get) => {
    const p = fixture(loader);
    p.items[1].creativeTab = 'custom:gems';
    p.items[2].creativeTab = 'food_and_drinks';
    const main = exportFiles(p).files['src/main/java/net/kilnworks/ruby_mod/Ruby_mod.java'];
    expect(main).toContain('bus.addListener(this::addCreative);');
    expect(main).toContain(`CreativeModeTabs.FOOD_AND_DRINKS) {\n            event.accept(ModItems.APPLE_PIE${get});`);
    expect(main).toContain(`event.accept(ModItems.RUBY_BLOCK${get});`);
    expect(main).not.toContain('RUBY_SWORD');
  });

  it('a per-face block without a north texture gets the placeholder there, and the mod texts stay strings', () => {
    const f = unzip('forge');
    const north = f['src/main/resources/assets/ruby_mod/textures/block/ruby_ore_north.png'];
    const up = f['src/main/resources/assets/ruby_mod/textures/block/ruby_ore_up.png'];
    expect(north.length).toBeGreaterThan(60);
    expect(up.length).toBeLessThan(north.length);
    expect(text(f, 'src/main/resources/META-INF/mods.toml')).toContain('displayName="Ruby \\"Mod\\""');
    expect(text(f, 'src/main/resources/META-INF/mods.toml')).not.toContain("'''great'''");
  });
});

describe('Forge GUIs keep their contents', () => {
  const java = (files: Record<string, string>, n: string) => files[`src/main/java/net/kilnworks/ruby_mod/${n}.java`];

  it("open on the block entity's container, which is saved and drops when the block breaks", () => {
    const files = exportFiles(fixture('forge')).files;
    const be = java(files, 'blockentities/EvilBlockEntity');
    expect(be).toContain('private final SimpleContainer inventory = new SimpleContainer(9) {');
    expect(be).toContain('return new Furnace_guiMenu(id, inv, this.inventory);');
    expect(be).not.toMatch(/new Furnace_guiMenu\(id, inv, new SimpleContainer/);
    expect(be).toContain('ContainerHelper.saveAllItems(tag, items);');
    expect(java(files, 'blocks/EvilBlock')).toContain(
      'if (level.getBlockEntity(pos) instanceof EvilBlockEntity be) Containers.dropContents(level, pos, be.getInventory());',
    );
  });

  it("a block a screen opens on gets a block entity with a slot for each of the screen's", () => {
    const p = fixture('forge');
    delete p.blocks[2].blockEntity;
    p.guiScreens![0].elements.push(defaultGuiElement('slot', 30, 10), defaultGuiElement('slot', 50, 10));
    const files = exportFiles(p).files;
    expect(java(files, 'blockentities/EvilBlockEntity')).toContain('new SimpleContainer(3) {');
    expect(java(files, 'blocks/EvilBlock')).toContain('public class EvilBlock extends BaseEntityBlock {');
    expect(java(files, 'blocks/EvilBlock')).toContain('NetworkHooks.openScreen((ServerPlayer) player, be, pos);');
    expect(java(files, 'ModBlockEntities')).toContain('blockEntities.register("evil"');
  });

  // As Run reads it: the editor keeps the whole part of a number typed, up to a double chest.
  it.each([
    [1.5, 'new SimpleContainer(1) {'],
    [2.9, 'new SimpleContainer(2) {'],
    [3000000000, 'new SimpleContainer(54) {'],
  ])('an inventory of %j slots holds what the block editor keeps', (size, container) => {
    const p = fixture('forge');
    p.guiScreens = [];
    p.blocks[2].blockEntity = { inventorySize: size, hasTicker: false };
    expect(java(exportFiles(p).files, 'blockentities/EvilBlockEntity')).toContain(container);
  });

  it('an inventory of less than one slot, and none, gives no block entity', () => {
    const p = fixture('forge');
    p.guiScreens = [];
    p.blocks[2].blockEntity = { inventorySize: 0.5, hasTicker: false };
    expect(exportFiles(p).files).not.toHaveProperty(['src/main/java/net/kilnworks/ruby_mod/ModBlockEntities.java']);
  });

  it('the drawn screen draws the player inventory where the menu places it', () => {
    const p = fixture('forge');
    p.guiScreens![0].elements.push(defaultGuiElement('player_inventory', 8, 84));
    const files = exportFiles(p).files;
    expect(java(files, 'gui/Furnace_guiMenu')).toContain(
      'new Slot(inv, col + row * 9 + 9, 8 + 1 + col * 18, 84 + 1 + row * 18)',
    );
    expect(java(files, 'client/gui/Furnace_guiScreen')).toContain(
      'g.fill(leftPos + 8 + col * 18, topPos + 84 + row * 18, leftPos + 8 + 18 + col * 18, topPos + 84 + 18 + row * 18, 0xFF8B8B8B);',
    );
    p.guiScreens![0].showPlayerInventory = false;
    const hidden = exportFiles(p).files;
    expect(java(hidden, 'gui/Furnace_guiMenu')).not.toContain('new Slot(inv,');
    expect(java(hidden, 'client/gui/Furnace_guiScreen')).not.toContain('col * 18');
  });
});

describe('creative tabs: every block item, item and spawn egg in one tab, unless its tab is gone', () => {
  const tabs = [{ id: 't1', name: 'gems' }];
  it.each<[unknown, string, object | null]>([
    ['custom:gems', 'ingredients', { custom: 'gems' }],
    ['custom:Gems', 'ingredients', { custom: 'gems' }],
    ['combat', 'ingredients', { vanilla: 'combat' }],
    ['t1', 'ingredients', { custom: 'gems' }],
    ['gems', 'ingredients', { custom: 'gems' }],
    ['Gems!', 'ingredients', { custom: 'gems' }], // a bare name as the game reads it
    ['!!', 'ingredients', { vanilla: 'ingredients' }],
    ['custom:gone', 'building_blocks', null],
    [undefined, 'spawn_eggs', { vanilla: 'spawn_eggs' }],
    ['Kampf', 'ingredients', { vanilla: 'ingredients' }],
  ])('%j lands in %j', (ref, fallback, tab) => expect(resolveTab(ref, tabs, fallback)).toEqual(tab));

  const project = (loader: ModLoader) => {
    const p = fixture(loader);
    p.blocks[0].creativeTab = 'custom:gems';
    p.items[0].creativeTab = 'custom:gems';
    p.entities[1].spawnEggTab = 'custom:gems';
    return exportFiles(p).files;
  };

  it("Forge: custom tabs list their blocks, items and eggs; the rest go to the game's tabs", () => {
    const files = project('forge');
    const tabsClass = files['src/main/java/net/kilnworks/ruby_mod/ModCreativeTabs.java'];
    const main = files['src/main/java/net/kilnworks/ruby_mod/Ruby_mod.java'];
    expect(tabsClass).toContain(
      [
        '            output.accept(ModItems.RUBY_BLOCK.get());',
        '            output.accept(ModItems.RUBY.get());',
        '            output.accept(ModItems.GOLEM_SPAWN_EGG.get());',
      ].join('\n'),
    );
    expect(main).toMatch(/CreativeModeTabs\.BUILDING_BLOCKS\) \{\n {12}event\.accept\(ModItems\.RUBY_ORE\);/);
    expect(main).toMatch(/CreativeModeTabs\.SPAWN_EGGS\) \{\n {12}event\.accept\(ModItems\.GOBLIN_SPAWN_EGG\);/);
    expect(main).not.toMatch(/event\.accept\(ModItems\.(RUBY|RUBY_BLOCK|GOLEM_SPAWN_EGG)\);/);
  });

  it("Fabric, which has no tabs of the project, places everything in the game's tabs", () => {
    const main = project('fabric')['src/main/java/net/kilnworks/ruby_mod/Ruby_mod.java'];
    const group = (g: string) => main.match(new RegExp(`ItemGroups\\.${g}\\).register\\(entries -> \\{\\n([^}]*)`))?.[1];
    expect(group('BUILDING_BLOCKS')).toContain('entries.add(ModItems.RUBY_BLOCK);');
    expect(group('BUILDING_BLOCKS')).toContain('entries.add(ModItems.RUBY_ORE);');
    expect(group('INGREDIENTS')).toContain('entries.add(ModItems.RUBY);');
    expect(group('SPAWN_EGGS')).toContain('entries.add(ModItems.GOLEM_SPAWN_EGG);');
    expect(group('COMBAT')).toBeUndefined();
  });
});

it.each<[unknown, string, string]>([
  ['speed', 'MOVEMENT_SPEED', 'SPEED'],
  ['minecraft:haste', 'DIG_SPEED', 'HASTE'],
  ['night_vision', 'NIGHT_VISION', 'NIGHT_VISION'],
  // No constant the game has: the effect's default, as in Run.
  ['bogus', 'MOVEMENT_SPEED', 'SPEED'],
  [undefined, 'MOVEMENT_SPEED', 'SPEED'],
])('the food effect %j is %s in Mojang’s names, %s in yarn’s', (effectId, mojang, yarn) => {
  const e = { effectId: effectId as string, duration: 200, amplifier: 0, probability: 1 };
  expect([effectConstant(e, 'mojang'), effectConstant(e, 'yarn')]).toEqual([mojang, yarn]);
});

describe('hand-written code that returns itself', () => {
  it.each<[string, boolean]>([
    ['x();', false],
    ['return;', true],
    ['return x;\n// done', true],
    ['return x;\n\n  ', true],
    ['return (x);', true],
    ['return x;\n/* end */', true],
    ['returnValue = 1;', false],
    ['if (a) {\n  return 1;\n}', false],
    ['', false],
  ])('%j ends in return: %s', (code, ends) => expect(endsInReturn(code)).toBe(ends));

  it('gets no generated return after it', () => {
    const p = fixture('forge');
    p.blocks[0].onRightClick = 'return InteractionResult.CONSUME;';
    p.items[0].onRightClick = 'return InteractionResultHolder.pass(player.getItemInHand(hand));';
    p.entities[0].onTick = 'return;';
    p.entities[0].onHurt = 'return false;';
    const files = exportFiles(p).files;
    const java = (n: string) => files[`src/main/java/net/kilnworks/ruby_mod/${n}.java`];
    expect(java('blocks/Ruby_blockBlock')).toContain('        return InteractionResult.CONSUME;\n    }\n');
    expect(java('items/RubyItem')).not.toContain('return super.use');
    expect(java('entities/GoblinEntity')).toContain(
      '    public void tick() {\n        super.tick();\n        return;\n    }\n',
    );
    expect(java('entities/GoblinEntity')).not.toContain('return super.hurt');
  });

  it('is refused where the block opens its screen after it', () => {
    const p = fixture('forge');
    p.blocks[2].onRightClick =
      'player.sendSystemMessage(Component.literal("x"));\nreturn net.minecraft.world.InteractionResult.PASS;';
    expect(() => exportFiles(p)).not.toThrow(); // the result return goes, the screen opens
    p.blocks[2].onRightClick = 'if (player.isCrouching()) return InteractionResult.PASS;\nreturn;';
    expect(() => exportFiles(p)).toThrow(
      'Block „evil“: „Bei Rechtsklick“ endet mit return, danach öffnet der Block sein GUI „furnace_gui“ – dieser Code würde nie erreicht',
    );
  });
});

describe('archive', () => {
  it.each(['../x', '/etc/x', 'a/../b', 'a//b', 'C:/x', 'a\\b', './a'])('refuses the path %j', (bad) => {
    expect(() => zipChunks({ files: { [bad]: 'x' }, binaryFiles: {} })).toThrow(/Ungültiger Pfad/);
  });

  it('decodes each byte file only while writing it', () => {
    let reads = 0;
    const read = () => (reads++, new Uint8Array([1, 2, 3]));
    zipChunks({ files: {}, binaryFiles: { 'a.png': read, 'b.png': read } });
    expect(reads).toBe(2);
  });
});

describe('names', () => {
  it.each([
    ['Ruby Block', 'ruby_block'],
    ['../../x', 'x'],
    ['9lives', '_9lives'],
    ['', 'unnamed'],
    ['__A-b__', 'a_b'],
  ])('safe name of %j is %j', (input, out) => expect(safeName(input)).toBe(out));

  it('makes every name safe', () => {
    const p = normalise(fixture('forge'));
    expect(p.blocks.map((b) => b.name)).toEqual(['ruby_block', 'ruby_ore', 'evil']);
    expect(p.items.map((i) => i.name)).toEqual(['ruby', 'ruby_sword', 'apple_pie', 'helm']);
    expect(p.recipes.map((r) => r.name)).toEqual(['ruby', 'ruby_smelt', 'cut']);
    expect(p.customClasses.map((c) => [c.packageSuffix, c.name])).toEqual([['util.tools', '_9helper']]);
    expect(p.modId).toBe('ruby_mod');
  });

  // Renaming one of two clashing elements would leave every reference on the other one.
  it.each([
    [
      'two blocks',
      (p: StudioProject) => p.blocks.push({ ...p.blocks[0], id: 'x', name: 'ruby-block' }),
      'Block „Ruby Block“ und Block „ruby-block“ würden beide „ruby_block“ heißen',
    ],
    [
      'a block and an item',
      (p: StudioProject) => p.items.push({ ...p.items[0], id: 'x', name: 'RUBY_ORE' }),
      'Block „ruby-ore“ und Item „RUBY_ORE“ würden beide „ruby_ore“ heißen',
    ],
    [
      'two recipes',
      (p: StudioProject) => p.recipes.push({ ...p.recipes[0], id: 'x', name: 'Ruby' }),
      'Rezept „ruby“ und Rezept „Ruby“ würden beide „ruby“ heißen',
    ],
    [
      'two classes in one package',
      (p: StudioProject) => p.customClasses.push({ ...p.customClasses[0], id: 'x', packageSuffix: 'util.tools' }),
      'würden beide „util.tools._9helper“ heißen',
    ],
    [
      'an item named like a spawn egg',
      (p: StudioProject) => p.items.push({ ...p.items[0], id: 'x', name: 'goblin_spawn_egg' }),
      'Item „goblin_spawn_egg“ und das Spawn-Ei der Entity „goblin“ würden beide „goblin_spawn_egg“ heißen',
    ],
    [
      'two block-state properties of one name',
      (p: StudioProject) => p.blocks[2].blockstateProperties.push({ ...p.blocks[2].blockstateProperties[0], name: 'LIT' }),
      'Block „evil“: zwei Blockstate-Eigenschaften würden beide „lit“ heißen',
    ],
    [
      "a block whose texture another block's face texture writes",
      (p: StudioProject) => p.blocks.push({ ...p.blocks[0], id: 'x', name: 'ruby_ore_up' }),
      'Block „ruby_ore“ und Block „ruby_ore_up“ würden beide „src/main/resources/assets/ruby_mod/textures/block/ruby_ore_up.png“ schreiben',
    ],
    [
      'a mod id whose main class is a generated class on Windows',
      (p: StudioProject) => (p.modId = 'modblocks'),
      'die Mod-ID „modblocks“ und der erzeugte Code würden beide „src/main/java/net/kilnworks/modblocks/ModBlocks.java“ schreiben',
    ],
    [
      "a class of the mod's package named like a generated one",
      (p: StudioProject) => p.customClasses.push({ ...p.customClasses[0], id: 'x', name: 'ModItems', packageSuffix: '' }),
      'der erzeugte Code und Klasse „ModItems“ würden beide „src/main/java/net/kilnworks/ruby_mod/ModItems.java“ schreiben',
    ],
    [
      "a class of the mod's package named like one of java.lang",
      (p: StudioProject) => p.customClasses.push({ ...p.customClasses[0], id: 'x', name: 'String', packageSuffix: '' }),
      'Klasse „String“ und Java selbst würden beide „String“ heißen',
    ],
    [
      'a class named like one of java.lang beside the block classes',
      (p: StudioProject) => p.customClasses.push({ ...p.customClasses[0], id: 'x', name: 'Math', packageSuffix: 'blocks' }),
      'Klasse „Math“ und Java selbst würden beide „Math“ heißen',
    ],
    [
      'a tempt item that is no item id',
      (p: StudioProject) =>
        (p.entities[2].aiGoals = [{ kind: 'tempt', priority: 4, params: { speed: 1.1, item: 'gluehmod:Glow Gem' } }]),
      'Entity „piggy“: „gluehmod:Glow Gem“ ist kein Item',
    ],
    [
      'an entity sound naming a sound the project does not have',
      (p: StudioProject) => (p.entities[0].sounds = { hurt: 'custom:gone' }),
      'Entity „goblin“: der Sound „custom:gone“ ist kein Sound des Projekts',
    ],
    [
      'an entity sound the game does not have',
      (p: StudioProject) => (p.entities[0].sounds = { ambient: 'entity.creeper.ambient' }),
      'Entity „goblin“: den Sound „entity.creeper.ambient“ gibt es im Spiel nicht',
    ],
    [
      'a name longer than the studio takes',
      (p: StudioProject) => (p.blocks[0].name = 'a'.repeat(101)),
      `Block „${'a'.repeat(24)}…${'a'.repeat(20)}“: Name darf höchstens 100 Zeichen lang sein`,
    ],
    [
      'a class name no file system takes',
      // The source file's name still fits; javac's class file of the class inside would not.
      (p: StudioProject) =>
        p.customClasses.push({
          ...p.customClasses[0],
          id: 'x',
          name: 'Helper',
          code: `public class Helper {\n    class ${'Q'.repeat(245)} {}\n}\n`,
        }),
      'QQQQQQQQQQQQQQ.class“ hätte 258 Bytes (höchstens 255)',
    ],
  ])('refuses %s that would get one name', (_, change, message) => {
    const p = fixture('forge');
    change(p);
    expect(() => exportFiles(p)).toThrow(message);
  });

  // A register's own field is in lower camel case and an element's field its name in upper
  // case, so no name an element may have takes it, on any loader.
  it("builds elements named like the registers' own fields on every loader", () => {
    for (const [loader, version] of [
      ['forge', '1.20.1'],
      ['neoforge', '1.21.1'],
      ['fabric', '1.20.1'],
    ] as const) {
      const p = fixture(loader, version);
      p.blocks.push(
        { ...defaultBlock(), id: 'b1', name: 'Blocks' },
        { ...defaultBlock(), id: 'b2', name: 'block_entities', blockEntity: { inventorySize: 1, hasTicker: false } },
      );
      p.items.push({ ...defaultItem(), id: 'i1', name: 'Items' });
      p.entities.push({ ...defaultEntity(), id: 'e1', name: 'entities' });
      p.enchantments.push({ ...defaultEnchantment(), id: 'n1', name: 'enchantments' });
      p.customSounds!.push({ id: 's1', name: 'sounds', displayName: 'sounds', oggDataUrl: '' });
      p.creativeTabs!.push({ id: 't1', name: 'creative_tabs', displayName: 'Tabs', iconItem: '' });
      p.guiScreens!.push({ ...defaultGuiScreen(), id: 'g1', name: 'menu_types' });
      const files = exportFiles(p).files;
      const java = (n: string) => files[`src/main/java/net/kilnworks/ruby_mod/${n}.java`];
      expect(java('ModItems'), loader).toMatch(/ ITEMS = (items\.register|Registry\.register)/);
      if (loader !== 'fabric') expect(java('ModCreativeTabs'), loader).toContain(' CREATIVE_TABS = creativeTabs.register(');
      if (loader === 'forge') expect(java('ModMenuTypes')).toContain(' MENU_TYPES = menuTypes.register(');
    }
  });

  // Run names the main class alike: the mod keeps the id the modder chose.
  it.each([
    ['string', 'StringMod'],
    ['Override', 'OverrideMod'],
  ])("names the main class of the mod id %j, one of java.lang's names, %s on every loader", (modId, main) => {
    for (const [loader, version] of [
      ['forge', '1.20.1'],
      ['neoforge', '1.21.1'],
      ['fabric', '1.20.1'],
    ] as const) {
      const p = fixture(loader, version);
      p.modId = modId;
      const id = modId.toLowerCase();
      expect(exportFiles(p).files, loader).toHaveProperty([`src/main/java/net/kilnworks/${id}/${main}.java`]);
    }
  });

  it('names only what the target writes: NeoForge 1.21.1 has no entities, and java.lang names stay free elsewhere', () => {
    const neo = fixture('neoforge', '1.21.1');
    neo.entities[0].name = 'entities';
    expect(() => exportFiles(neo)).not.toThrow();
    const own = fixture('forge');
    own.customClasses.push({ ...own.customClasses[0], id: 'x', name: 'Math', packageSuffix: 'util.math' });
    expect(() => exportFiles(own)).not.toThrow();
  });
});
