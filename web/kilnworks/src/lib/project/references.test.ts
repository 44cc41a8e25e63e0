import { describe, expect, it } from 'vitest';
import { exportFiles } from '../export/index';
import { ExportRefused } from '../export/names';
import { generatorDocument } from '../run';
import { FakeStorage } from '../../../test/fake-storage';
import { StudioStore } from '../store/store.svelte';
import { compileGoals, newGoal } from '../editors/entity';
import {
  defaultAdvancement,
  defaultBlock,
  defaultEntity,
  defaultGuiScreen,
  defaultItem,
  defaultLootTable,
  defaultRecipe,
  newProject,
} from './defaults';
import { missingReferences, referrersOf, renameReferences, type TargetList } from './references';
import { releaseTab, tabMembers } from './tab-references';
import type { StudioProject } from './types';

/** A project under the mod id as typed ("Ruby-Mod"), with a block "ore", an item "gem", an entity, a recipe, a loot table and an advancement. */
function base(): StudioProject {
  const p = newProject({ name: 'Rubin', modId: 'ruby', author: 'A', modLoader: 'forge', minecraftVersion: '1.20.1' });
  p.modId = 'Ruby-Mod';
  p.blocks = [{ ...defaultBlock(), id: 'b', name: 'ore', displayName: 'Erz' }];
  p.items = [{ ...defaultItem(), id: 'i', name: 'gem', displayName: 'Juwel' }];
  p.entities = [{ ...defaultEntity(), id: 'e', name: 'golem', displayName: 'Golem' }];
  p.recipes = [{ ...defaultRecipe(), id: 'r0', name: 'base', result: 'minecraft:stone', key: { A: 'minecraft:dirt' } }];
  p.lootTables = [{ ...defaultLootTable(), id: 'l0', name: 'chest_loot' }];
  p.advancements = [{ ...defaultAdvancement(), id: 'a0', name: 'root', displayName: 'Start', icon: 'minecraft:stone' }];
  return p;
}

interface Kind {
  /** What refers. */
  place: string;
  target: TargetList;
  name: string;
  /** The referring element added to the base project, under its list. */
  add: (p: StudioProject) => void;
  /** The reference as the project now holds it. */
  read: (p: StudioProject) => unknown;
  /** The referrer as the delete question names it. */
  referrer: string;
}

const tempt = (item: string) => [newGoal('followParent'), { ...newGoal('tempt'), params: { speed: 1.1, item } }];

const KINDS: Kind[] = [
  {
    place: 'recipe result',
    target: 'items',
    name: 'gem',
    add: (p) =>
      p.recipes.push({ ...defaultRecipe(), id: 'r', name: 'make', result: 'Ruby-Mod:gem', key: { A: 'minecraft:dirt' } }),
    read: (p) => p.recipes[1].result,
    referrer: 'Rezept „make“ (Ergebnis)',
  },
  {
    place: 'recipe key',
    target: 'blocks',
    name: 'ore',
    add: (p) =>
      p.recipes.push({ ...defaultRecipe(), id: 'r', name: 'make', result: 'minecraft:stone', key: { A: 'ruby_mod:ore' } }),
    read: (p) => p.recipes[1].key?.A,
    referrer: 'Rezept „make“ (Zutat)',
  },
  {
    place: 'smelting input',
    target: 'items',
    name: 'gem',
    add: (p) =>
      p.recipes.push({
        ...defaultRecipe(),
        id: 'r',
        name: 'melt',
        type: 'smelting',
        result: 'minecraft:stone',
        ingredients: ['ruby_mod:gem'],
      }),
    read: (p) => p.recipes[1].ingredients?.[0],
    referrer: 'Rezept „melt“ (Zutat)',
  },
  {
    place: 'smithing base',
    target: 'items',
    name: 'gem',
    add: (p) =>
      p.recipes.push({
        ...defaultRecipe(),
        id: 'r',
        name: 'smith',
        type: 'smithing_transform',
        result: 'minecraft:stone',
        smithingBase: 'ruby_mod:gem',
      }),
    read: (p) => p.recipes[1].smithingBase,
    referrer: 'Rezept „smith“ (Schmiede-Teil)',
  },
  {
    place: 'loot entry',
    target: 'items',
    name: 'gem',
    add: (p) => {
      const t = defaultLootTable();
      t.pools[0].entries[0] = { ...t.pools[0].entries[0], name: 'Ruby-Mod:gem' };
      p.lootTables.push({ ...t, id: 'l', name: 'drops' });
    },
    read: (p) => p.lootTables[1].pools[0].entries[0].name,
    referrer: 'Loot Table „drops“ (Eintrag)',
  },
  {
    place: 'ore drop',
    target: 'items',
    name: 'gem',
    add: (p) =>
      p.blocks.push({
        ...defaultBlock(),
        id: 'b2',
        name: 'deep_ore',
        isOre: true,
        oreProperties: { ...defaultBlock().oreProperties!, dropsSelf: false, customDropItem: 'ruby_mod:gem' },
      }),
    read: (p) => p.blocks[1].oreProperties?.customDropItem,
    referrer: 'Block „deep_ore“ (Erz-Drop)',
  },
  {
    place: 'entity drop',
    target: 'blocks',
    name: 'ore',
    add: (p) => p.entities.push({ ...defaultEntity(), id: 'e2', name: 'imp', drops: ['minecraft:bone', 'Ruby-Mod:ore'] }),
    read: (p) => p.entities[1].drops[1],
    referrer: 'Entity „imp“ (Drop)',
  },
  {
    place: 'tempt goal',
    target: 'items',
    name: 'gem',
    add: (p) =>
      p.entities.push({
        ...defaultEntity(),
        id: 'e2',
        name: 'imp',
        aiGoals: tempt('ruby_mod:gem'),
        customGoals: compileGoals(tempt('ruby_mod:gem'), ''),
      }),
    read: (p) => p.entities[1].aiGoals[1].params.item,
    referrer: 'Entity „imp“ (Anlocken-Item)',
  },
  {
    place: 'advancement icon',
    target: 'items',
    name: 'gem',
    add: (p) => p.advancements.push({ ...defaultAdvancement(), id: 'a', name: 'found', icon: 'Ruby-Mod:gem' }),
    read: (p) => p.advancements[1].icon,
    referrer: 'Advancement „found“ (Icon)',
  },
  {
    place: 'advancement criterion block',
    target: 'blocks',
    name: 'ore',
    add: (p) =>
      p.advancements.push({
        ...defaultAdvancement(),
        id: 'a',
        name: 'placed',
        icon: 'minecraft:stone',
        criteriaType: 'placed_block',
        criteriaItem: 'ruby_mod:ore',
      }),
    read: (p) => p.advancements[1].criteriaItem,
    referrer: 'Advancement „placed“ (Bedingung)',
  },
  {
    place: 'advancement criterion entity',
    target: 'entities',
    name: 'golem',
    add: (p) =>
      p.advancements.push({
        ...defaultAdvancement(),
        id: 'a',
        name: 'slain',
        icon: 'minecraft:stone',
        criteriaType: 'killed_entity',
        criteriaEntity: 'ruby_mod:golem',
      }),
    read: (p) => p.advancements[1].criteriaEntity,
    referrer: 'Advancement „slain“ (Bedingung)',
  },
  {
    place: 'advancement parent',
    target: 'advancements',
    name: 'root',
    add: (p) =>
      p.advancements.push({ ...defaultAdvancement(), id: 'a', name: 'next', icon: 'minecraft:stone', parent: 'root' }),
    read: (p) => p.advancements.find((a) => a.name === 'next')?.parent,
    referrer: 'Advancement „next“ (Eltern)',
  },
  {
    place: 'advancement reward recipe',
    target: 'recipes',
    name: 'base',
    add: (p) =>
      p.advancements.push({
        ...defaultAdvancement(),
        id: 'a',
        name: 'learn',
        icon: 'minecraft:stone',
        rewardRecipes: ['ruby_mod:base'],
      }),
    read: (p) => p.advancements[1].rewardRecipes[0],
    referrer: 'Advancement „learn“ (Belohnung)',
  },
  {
    place: 'advancement reward loot',
    target: 'lootTables',
    name: 'chest_loot',
    add: (p) =>
      p.advancements.push({
        ...defaultAdvancement(),
        id: 'a',
        name: 'gift',
        icon: 'minecraft:stone',
        rewardLoot: ['Ruby-Mod:chest_loot'],
      }),
    read: (p) => p.advancements[1].rewardLoot[0],
    referrer: 'Advancement „gift“ (Belohnung)',
  },
  {
    place: 'tab icon',
    target: 'items',
    name: 'gem',
    add: (p) => (p.creativeTabs = [{ id: 't', name: 'gems', displayName: 'Gems', iconItem: 'gem' }]),
    read: (p) => p.creativeTabs?.[0].iconItem,
    referrer: 'Creative Tab „gems“ (Icon)',
  },
  {
    place: "GUI's block",
    target: 'blocks',
    name: 'ore',
    add: (p) => (p.guiScreens = [{ ...defaultGuiScreen(), id: 'g', name: 'ore_gui', linkedBlock: 'ore' }]),
    read: (p) => p.guiScreens?.[0].linkedBlock,
    referrer: 'GUI „ore_gui“ (Verknüpfter Block)',
  },
];

const withKind = (k: Kind) => {
  const p = base();
  k.add(p);
  return p;
};
const renamed = (k: Kind) => `${k.name}_neu`;
const without = (p: StudioProject, k: Kind): StudioProject => ({
  ...p,
  [k.target]: (p[k.target] as { name: string }[]).filter((e) => e.name !== k.name),
});
const refusal = (run: () => unknown) => {
  try {
    run();
  } catch (e) {
    return e instanceof ExportRefused ? e.message : String(e);
  }
  return 'not refused';
};

describe('every kind of reference between elements', () => {
  it.each(KINDS.map((k) => [k.place, k] as const))('%s: delete asks, rename follows, a missing one is refused', (_, k) => {
    const p = withKind(k);
    expect(missingReferences(p)).toEqual([]);
    expect(referrersOf(p, k.target, k.name)).toEqual([k.referrer]);

    const after = { ...p, ...renameReferences(p, k.target, k.name, renamed(k)) };
    const ref = String(k.read(after));
    expect(ref === renamed(k) || ref.endsWith(`:${renamed(k)}`), ref).toBe(true);
    expect(
      missingReferences({
        ...after,
        [k.target]: (after[k.target] as { name: string }[]).map((e) => (e.name === k.name ? { ...e, name: renamed(k) } : e)),
      }),
    ).toEqual([]);

    const gone = without(p, k);
    const owner = k.referrer.replace(/ \(.*\)$/, '');
    expect(missingReferences(gone).map((m) => m.owner)).toEqual([owner]);
    expect(refusal(() => exportFiles(gone))).toContain(`${owner} verweist bei`);
    expect(refusal(() => exportFiles(gone))).toContain(`„${String(k.read(gone))}“`);
    expect(refusal(() => generatorDocument(gone))).toContain(`${owner} verweist bei`);
  });

  it('the renamed tempt item is compiled into the stored goal code too', () => {
    const k = KINDS.find((x) => x.place === 'tempt goal')!;
    const p = withKind(k);
    const after = { ...p, ...renameReferences(p, 'items', 'gem', 'juwel') };
    expect(after.entities[1].customGoals).toContain('"ruby_mod", "juwel"');
    expect(after.entities[1].customGoals).not.toContain('"gem"');
  });

  it('names compare as the mod uses them, and other namespaces are never the project’s', () => {
    const p = base();
    p.recipes.push({
      ...defaultRecipe(),
      id: 'r',
      name: 'x',
      result: 'ruby_mod:Gem',
      key: { A: 'other_mod:gone', B: 'minecraft:gone' },
    });
    expect(missingReferences(p)).toEqual([]);
    expect(referrersOf(p, 'items', 'gem')).toEqual(['Rezept „x“ (Ergebnis)']);
  });

  it('an ore that drops itself and a criterion its type does not read are not checked', () => {
    const p = base();
    p.blocks[0] = {
      ...p.blocks[0],
      isOre: true,
      oreProperties: { ...defaultBlock().oreProperties!, dropsSelf: true, customDropItem: 'ruby_mod:gone' },
    };
    p.advancements[0] = { ...p.advancements[0], criteriaType: 'enter_biome', criteriaItem: 'ruby_mod:gone' };
    expect(missingReferences(p)).toEqual([]);
  });
});

describe('the store follows a rename', () => {
  it('an editor saving a new name updates every reference in the same change', () => {
    const s = new StudioStore({ storage: new FakeStorage(), keys: null, persist: { schedule: (run) => run() } });
    s.createProject({ name: 'Rubin', modId: 'ruby', author: 'A' });
    const p = base();
    for (const k of KINDS.filter((x) => x.target === 'items')) k.add(p);
    s.updateProject({ ...p, id: s.currentProject!.id });
    s.saveElement('Item', { ...s.currentProject!.items[0], name: 'juwel' });
    const after = s.currentProject!;
    expect(after.recipes[1].result).toBe('Ruby-Mod:juwel');
    expect(after.creativeTabs?.[0].iconItem).toBe('juwel');
    expect(referrersOf(after, 'items', 'gem')).toEqual([]);
    expect(missingReferences(after)).toEqual([]);
  });
});

describe('deleting a creative tab', () => {
  it('names its members and moves each to its own kind’s tab', () => {
    const p = base();
    p.creativeTabs = [{ id: 't1', name: 'gems', displayName: 'Gems', iconItem: '' }];
    p.blocks[0].creativeTab = 'custom:gems';
    p.items[0].creativeTab = 't1';
    p.entities[0].spawnEggTab = 'custom:gems';
    p.items.push({ ...defaultItem(), id: 'i2', name: 'stick', creativeTab: 'combat' });
    const t = p.creativeTabs[0];
    expect(tabMembers(p, t)).toEqual(['Block „ore“', 'Item „gem“', 'das Spawn-Ei der Entity „golem“']);
    const after = { ...p, ...releaseTab(p, t) };
    expect([
      after.blocks[0].creativeTab,
      after.items[0].creativeTab,
      after.items[1].creativeTab,
      after.entities[0].spawnEggTab,
    ]).toEqual(['building_blocks', 'ingredients', 'combat', 'spawn_eggs']);
  });
});
