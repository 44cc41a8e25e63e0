/// <reference types="node" />
import fs from 'node:fs';
import path from 'node:path';
import { describe, expect, it } from 'vitest';
import { checkTreeIds } from './tree-ids';
import type { Tree } from './tree-diff';
import { readTree } from '../../../test/read-tree';

const R = 'src/main/resources';
const J = 'src/main/java/net/m';
const tree = (files: Record<string, unknown>): Tree =>
  new Map(
    Object.entries(files).map(([p, v]) => [p, new TextEncoder().encode(typeof v === 'string' ? v : JSON.stringify(v))]),
  );

/** A mod "m" that registers the item "gem" and the sound "boom", with a chest table "ruins". */
const BASE: Record<string, unknown> = {
  [`${J}/Mod.java`]: 'public class Mod { public static final String MODID = "m"; }',
  [`${J}/ModItems.java`]:
    'DeferredRegister<Item> items = DeferredRegister.create(ForgeRegistries.ITEMS, Mod.MODID);\n' +
    'RegistryObject<Item> GEM = items.register("gem", () -> new Item(new Item.Properties()));\n' +
    'DeferredRegister<SoundEvent> sounds = DeferredRegister.create(ForgeRegistries.SOUND_EVENTS, Mod.MODID);\n' +
    'RegistryObject<SoundEvent> BOOM = sounds.register("boom", () -> SoundEvent.createVariableRangeEvent(new ResourceLocation(Mod.MODID, "boom")));',
  [`${R}/data/m/loot_tables/chests/ruins.json`]: { pools: [{ entries: [{ type: 'minecraft:item', name: 'm:gem' }] }] },
  [`${R}/assets/m/sounds.json`]: { boom: { sounds: ['m:boom'] } },
  [`${R}/assets/m/sounds/boom.ogg`]: 'OggS',
  [`${R}/assets/m/models/item/gem.json`]: { parent: 'minecraft:item/generated', textures: { layer0: 'm:item/gem' } },
  [`${R}/assets/m/textures/item/gem.png`]: 'png',
};
const reward = (loot: string) => ({
  [`${R}/data/m/advancements/a.json`]: { display: { icon: { item: 'm:gem' } }, rewards: { loot: [loot] } },
});

describe('every id of a tree resolves as the game reads it', () => {
  it.each<[string, Record<string, unknown>, string[]]>([
    ['a mod that names only what it holds', {}, []],
    ['a loot reward without its table folder', reward('m:ruins'), [`${R}/data/m/advancements/a.json: loot_table "m:ruins"`]],
    ['a loot reward below its table folder', reward('m:chests/ruins'), []],
    [
      'a loot entry naming a table and an item the mod lacks',
      {
        [`${R}/data/m/loot_tables/chests/vault.json`]: {
          pools: [
            {
              entries: [
                { type: 'minecraft:loot_table', name: 'm:ruins' },
                { type: 'minecraft:item', name: 'm:gone' },
              ],
            },
          ],
        },
      },
      [
        `${R}/data/m/loot_tables/chests/vault.json: loot_table "m:ruins"`,
        `${R}/data/m/loot_tables/chests/vault.json: item "m:gone"`,
      ],
    ],
    [
      "a recipe's result and a misspelt game item",
      { [`${R}/data/m/recipes/r.json`]: { key: { A: { item: 'minecraft:diamnod' } }, result: { item: 'm:gone' } } },
      [`${R}/data/m/recipes/r.json: item "minecraft:diamnod"`, `${R}/data/m/recipes/r.json: item "m:gone"`],
    ],
    [
      'a blockstate without its model, a model without its texture',
      {
        [`${R}/assets/m/blockstates/ore.json`]: { variants: { '': { model: 'm:block/ore' } } },
        [`${R}/assets/m/models/item/ore.json`]: { parent: 'minecraft:block/cube_all', textures: { all: 'm:block/ore' } },
      },
      [
        `${R}/assets/m/blockstates/ore.json: model "m:block/ore"`,
        `${R}/assets/m/models/item/ore.json: texture "m:block/ore"`,
      ],
    ],
    [
      'a sound without its file, a registered sound without its entry',
      {
        [`${R}/assets/m/sounds.json`]: { hum: { sounds: ['m:hum'] } },
        [`${J}/More.java`]:
          'DeferredRegister<SoundEvent> S = DeferredRegister.create(ForgeRegistries.SOUND_EVENTS, Mod.MODID);\nS.register("buzz", () -> null);',
      },
      [
        `${J}/ModItems.java: sound "m:boom"`,
        `${J}/More.java: sound "m:buzz"`,
        `${R}/assets/m/sounds.json: sound_file "m:hum"`,
        `${J}/ModItems.java: sound "m:boom"`,
      ],
    ],
    [
      "the Java's look-ups and the game's constants",
      {
        [`${J}/Tab.java`]:
          'ForgeRegistries.ITEMS.getValue(new ResourceLocation("m", "gone")); ForgeRegistries.ITEMS.getValue(new ResourceLocation("m:gem"));\n' +
          'new ItemStack(Items.DIAMOND); new ItemStack(Items.DIAMNOD); // Items.NOT_READ\n' +
          'return new ResourceLocation("m", "textures/entity/golem.png");',
      },
      [
        `${J}/Tab.java: item "m:gone"`,
        `${J}/Tab.java: file "m:textures/entity/golem.png"`,
        `${J}/Tab.java: item "minecraft:diamnod"`,
      ],
    ],
    [
      "a main class of its own named Items, beside the game's",
      {
        [`${J}/Items.java`]: 'public class Items { public static final String MODID = "m"; }',
        [`${J}/Reg.java`]: 'new ResourceLocation(Items.MODID, "gem"); new ResourceLocation(net.m.Items.MODID, "gem");',
        [`${J}/Tab.java`]: 'import net.minecraft.world.item.Items;\nnew ItemStack(Items.DIAMNOD);',
        [`${J}/sub/Give.java`]: 'new ItemStack(net.minecraft.world.item.Items.APPLEZ); Items.STICKZ;',
      },
      [
        `${J}/Tab.java: item "minecraft:diamnod"`,
        `${J}/sub/Give.java: item "minecraft:applez"`,
        `${J}/sub/Give.java: item "minecraft:stickz"`,
      ],
    ],
  ])('%s', (_, extra, unresolved) => {
    expect(checkTreeIds(tree({ ...BASE, ...extra })).unresolved).toEqual(unresolved);
  });

  it("counts another mod's ids and the game ids a document typed, without failing them", () => {
    const t = tree({
      ...BASE,
      [`${R}/data/m/recipes/r.json`]: { ingredients: [{ item: 'other:gem' }], result: { item: 'minecraft:diamnod' } },
    });
    expect(checkTreeIds(t, { recipes: [{ result: 'minecraft:diamnod' }] })).toEqual({
      unresolved: [],
      foreign: 1,
      typed: 1,
    });
  });
});

// The native generator's trees of its compile check (golden, fixture and random documents), when
// KILN_NATIVE_TREES names the folder its driver wrote them to, each beside its document.
const NATIVE = process.env.KILN_NATIVE_TREES;

describe.skipIf(!NATIVE)("every id of the native generator's trees resolves", () => {
  it('in every tree its driver wrote', () => {
    const roots = fs
      .readFileSync(path.join(NATIVE!, 'trees.txt'), 'utf8')
      .split('\n')
      .filter(Boolean)
      .map((java) => path.resolve(java, '../../..'));
    const unresolved: string[] = [];
    let foreign = 0;
    let typed = 0;
    for (const root of roots) {
      const doc = JSON.parse(fs.readFileSync(`${root}.json`, 'utf8')) as unknown;
      const r = checkTreeIds(readTree(root), doc);
      unresolved.push(...r.unresolved.map((u) => `${path.basename(root)}: ${u}`));
      foreign += r.foreign;
      typed += r.typed;
    }
    console.log(`${roots.length} trees; ids of other mods: ${foreign}; game ids as the documents typed them: ${typed}`);
    expect(unresolved).toEqual([]);
  }, 300_000);
});
