/// <reference types="node" />
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { unzipSync, strFromU8 } from 'fflate';
import { describe, expect, it } from 'vitest';
import { compileGoals, newGoal } from '../editors/entity';
import { exporterOf, exportFiles } from './index';
import { fixture } from './fixture';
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
  ])('refuses %s that would get one name', (_, change, message) => {
    const p = fixture('forge');
    change(p);
    expect(() => exportFiles(p)).toThrow(message);
  });
});
