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
import { procedurePatch } from '../code/procedures';
import { missingReferences, ownPartsOf, referrersOf, renameReferences, type TargetList } from './references';
import { releaseTab, tabMembers } from './tab-references';
import { projectIds } from '../gameplay/ids';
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
  {
    place: 'recipe result: a spawn egg',
    target: 'entities',
    name: 'golem',
    add: (p) =>
      p.recipes.push({
        ...defaultRecipe(),
        id: 'r',
        name: 'egg',
        result: 'Ruby-Mod:golem_spawn_egg',
        key: { A: 'minecraft:egg' },
      }),
    read: (p) => p.recipes[1].result,
    referrer: 'Rezept „egg“ (Ergebnis)',
  },
  {
    place: 'tab icon: a spawn egg',
    target: 'entities',
    name: 'golem',
    add: (p) => (p.creativeTabs = [{ id: 't', name: 'mobs', displayName: 'Mobs', iconItem: 'golem_spawn_egg' }]),
    read: (p) => p.creativeTabs?.[0].iconItem,
    referrer: 'Creative Tab „mobs“ (Icon)',
  },
  {
    place: 'give action',
    target: 'items',
    name: 'gem',
    add: (p) => {
      const give = { kind: 'give', params: { item: 'Ruby-Mod:gem', count: 2 } };
      Object.assign(p, procedurePatch(p, [{ id: 'p1', name: 'Belohnung', trigger: 'playerJoin', actions: [give] }]));
    },
    read: (p) => p.procedures?.[0].actions[0].params.item,
    referrer: 'Prozedur „Belohnung“ (Item geben)',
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
    // An entity's spawn egg follows its entity; a loot table's id keeps its type's folder.
    expect([renamed(k), `${renamed(k)}_spawn_egg`]).toContain(ref.slice(ref.indexOf(':') + 1).replace(/^blocks\//, ''));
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

  it('the renamed item of a give action is compiled into the procedure’s class too', () => {
    const p = withKind(KINDS.find((x) => x.place === 'give action')!);
    const after = { ...p, ...renameReferences(p, 'items', 'gem', 'juwel') };
    const code = after.customClasses.find((c) => c.id === 'proc_p1')!.code;
    expect(code).toContain('ResourceLocation("ruby_mod", "juwel")');
    expect(code).not.toContain('"gem"');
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

describe("a block's or an entity's own loot table", () => {
  it.each<[TargetList, string, string, string]>([
    ['blocks', 'ore', 'block', 'Drops des Blocks'],
    ['entities', 'golem', 'entity', 'Drops der Entity'],
  ])('of the %s: follows its rename and is named when it goes', (list, name, type, field) => {
    const p = base();
    p.lootTables.push({ ...defaultLootTable(), id: 'own', name, type });
    const gift = {
      ...defaultAdvancement(),
      id: 'a',
      name: 'gift',
      icon: 'minecraft:stone',
      rewardLoot: [`Ruby-Mod:${name}`],
    };
    p.advancements.push(gift);
    expect(ownPartsOf(p, list, name)).toEqual([`Loot Table „${name}“ (${field})`]);
    expect(referrersOf(p, list, name)).toEqual([]);

    const after = { ...p, ...renameReferences(p, list, name, 'neu') };
    expect(after.lootTables[1].name).toBe('neu');
    // What names the table follows it in turn.
    expect(after.advancements[1].rewardLoot).toEqual([`Ruby-Mod:${type === 'block' ? 'blocks' : 'entities'}/neu`]);
    // The table stays when its element goes: it is no reference that dangles.
    const gone = { ...p, [list]: (p[list] as { name: string }[]).filter((e) => e.name !== name) };
    expect(missingReferences(gone)).toEqual([]);
  });

  it('a table of another type of the same name is not the element’s', () => {
    const p = base();
    p.lootTables.push({ ...defaultLootTable(), id: 'own', name: 'ore', type: 'chest' });
    expect(ownPartsOf(p, 'blocks', 'ore')).toEqual([]);
    expect(renameReferences(p, 'blocks', 'ore', 'neu').lootTables).toBeUndefined();
  });
});

describe('loot-table ids', () => {
  const D = 'src/main/resources/data/ruby_mod';
  const FOLDERS = [
    ['block', 'blocks'],
    ['entity', 'entities'],
    ['chest', 'chests'],
    ['fishing', 'gameplay/fishing'],
  ] as const;
  /** The base project with a table "ruins" of the type, named as `stored` by a chest's entry and an advancement's reward. */
  const project = (type: string, stored: string) => {
    const p = base();
    const vault = defaultLootTable();
    vault.pools[0].entries[0] = { ...vault.pools[0].entries[0], type: 'loot_table', name: stored };
    p.lootTables.push(
      { ...defaultLootTable(), id: 'ruins', name: 'ruins', type },
      { ...vault, id: 'v', name: 'vault', type: 'chest' },
    );
    p.advancements.push({ ...defaultAdvancement(), id: 'a', name: 'gift', icon: 'minecraft:stone', rewardLoot: [stored] });
    return p;
  };
  const entryOf = (p: StudioProject) => p.lootTables.find((t) => t.name === 'vault')!.pools[0].entries[0].name;

  it.each(
    FOLDERS.flatMap(([type, folder]) =>
      ['Ruby-Mod:ruins', `ruby_mod:${folder}/ruins`, `Ruby-Mod:${folder.toUpperCase()}/Ruins`].map((stored) => [
        type,
        stored,
        folder,
      ]),
    ),
  )('a table of type %s named as "%s" is written as the id the game reads', (type, stored, folder) => {
    const p = project(type, stored);
    const id = `ruby_mod:${folder}/ruins`;
    const forge = exportFiles(p).files;
    expect(Object.keys(forge)).toContain(`${D}/loot_tables/${folder}/ruins.json`);
    expect(JSON.parse(forge[`${D}/advancements/gift.json`]).rewards.loot).toEqual([id]);
    expect(JSON.parse(forge[`${D}/loot_tables/chests/vault.json`]).pools[0].entries[0].name).toBe(id);
    const fabric = exportFiles({ ...p, modLoader: 'fabric' }).files;
    expect(Object.keys(fabric)).toContain(`${D}/loot_tables/${folder}/ruins.json`);
    expect(JSON.parse(fabric[`${D}/loot_tables/chests/vault.json`]).pools[0].entries[0].name).toBe(id);
    // The document is not changed by being built: an older project keeps what it stored.
    expect(p.advancements[1].rewardLoot).toEqual([stored]);
  });

  it('the quick buttons offer each table under its folder', () => {
    const p = project('fishing', '');
    expect(projectIds(p, 'lootTables')).toEqual([
      'Ruby-Mod:blocks/chest_loot',
      'Ruby-Mod:gameplay/fishing/ruins',
      'Ruby-Mod:chests/vault',
    ]);
  });

  it('renaming or retyping a table rewrites every id naming it, in the older form too', () => {
    const s = new StudioStore({ storage: new FakeStorage(), keys: null, persist: { schedule: (run) => run() } });
    s.createProject({ name: 'Rubin', modId: 'ruby', author: 'A' });
    const p = project('chest', 'Ruby-Mod:ruins');
    p.advancements[1].rewardLoot.push('ruby_mod:chests/ruins', 'minecraft:chests/simple_dungeon');
    s.updateProject({ ...p, id: s.currentProject!.id });
    const table = () => s.currentProject!.lootTables.find((t) => t.id === 'ruins')!;
    s.saveElement('LootTable', { ...table(), type: 'fishing' });
    expect(s.currentProject!.advancements[1].rewardLoot).toEqual([
      'Ruby-Mod:gameplay/fishing/ruins',
      'ruby_mod:gameplay/fishing/ruins',
      'minecraft:chests/simple_dungeon',
    ]);
    s.saveElement('LootTable', { ...table(), name: 'schatz' });
    expect(entryOf(s.currentProject!)).toBe('Ruby-Mod:gameplay/fishing/schatz');
    expect(missingReferences(s.currentProject!)).toEqual([]);
  });

  it('a table named by its id is named before it goes, and the id is refused once it is gone', () => {
    const p = project('chest', 'ruby_mod:chests/ruins');
    expect(referrersOf(p, 'lootTables', 'ruins')).toEqual([
      'Loot Table „vault“ (Eintrag)',
      'Advancement „gift“ (Belohnung)',
    ]);
    const gone = { ...p, lootTables: p.lootTables.filter((t) => t.name !== 'ruins') };
    expect(missingReferences(gone).map((m) => m.owner)).toEqual(['Loot Table „vault“', 'Advancement „gift“']);
    expect(refusal(() => exportFiles(gone))).toContain('„ruby_mod:chests/ruins“');
  });

  it('a table whose own name begins with a folder is still the one an older id names', () => {
    const p = project('block', 'Ruby-Mod:chests/ruins');
    p.lootTables = p.lootTables.map((t) => (t.name === 'ruins' ? { ...t, name: 'chests_ruins' } : t));
    expect(missingReferences(p)).toEqual([]);
    expect(JSON.parse(exportFiles(p).files[`${D}/advancements/gift.json`]).rewards.loot).toEqual([
      'ruby_mod:blocks/chests_ruins',
    ]);
  });
});

describe('creative-tab references', () => {
  it('in another spelling name the tab; one that names nothing is refused by Export and Run', () => {
    const p = base();
    p.creativeTabs = [{ id: 't1', name: 'boom 12', displayName: 'Boom', iconItem: 'Ruby Gem' }];
    p.items = [...p.items, { ...defaultItem(), id: 'i2', name: 'ruby_gem', creativeTab: 'custom:BOOM_12' }];
    p.blocks[0].creativeTab = 'Natural Blocks';
    p.entities[0].spawnEggTab = 't1';
    expect(missingReferences(p)).toEqual([]);
    p.items[0].creativeTab = 'gone';
    const said = 'Item „gem“ verweist bei „Creative Tab“ auf „gone“ – das gibt es im Projekt nicht (mehr)';
    expect(refusal(() => exportFiles(p))).toContain(said);
    expect(refusal(() => generatorDocument(p))).toContain(said);
    // An entity without a spawn egg lists nothing anywhere.
    p.items[0].creativeTab = 'ingredients';
    p.entities[0] = { ...p.entities[0], spawnEgg: false, spawnEggTab: 'gone' };
    expect(missingReferences(p)).toEqual([]);
  });

  it('"custom:" and a tab the project no longer has places the element in no tab, on every loader and in Run', () => {
    // What the assistant's "Creative Tab entfernen" leaves behind.
    const p = base();
    p.blocks[0].creativeTab = 'custom:gone';
    p.items[0].creativeTab = 'custom:gone';
    p.entities[0].spawnEggTab = 'custom:';
    expect(missingReferences(p)).toEqual([]);
    expect(() => generatorDocument(p)).not.toThrow();
    for (const [modLoader, minecraftVersion] of [
      ['forge', '1.20.1'],
      ['neoforge', '1.21.1'],
      ['fabric', '1.20.1'],
    ] as const) {
      const java = Object.entries(exportFiles({ ...p, modLoader, minecraftVersion }).files)
        .filter(([f]) => f.endsWith('.java'))
        .map(([, text]) => text)
        .join('\n');
      expect(java, modLoader).not.toMatch(/(accept|add)\(ModItems\.(ORE|GEM|GOLEM_SPAWN_EGG)\b/);
    }
  });
});

it('the NeoForge 1.21.1 export, which writes no entities, refuses a reference to a spawn egg', () => {
  const p = { ...base(), modLoader: 'neoforge' as const, minecraftVersion: '1.21.1' };
  p.recipes.push({
    ...defaultRecipe(),
    id: 'r',
    name: 'egg',
    result: 'Ruby-Mod:golem_spawn_egg',
    key: { A: 'minecraft:egg' },
  });
  expect(refusal(() => exportFiles(p))).toContain(
    'Rezept „egg“ verweist bei „Ergebnis“ auf das Spawn-Ei „Ruby-Mod:golem_spawn_egg“ – dieser Export enthält keine Entities',
  );
  // Run writes a Forge mod with its entities, whatever the project's loader.
  expect(() => generatorDocument(p)).not.toThrow();
  expect(() => exportFiles({ ...p, modLoader: 'forge', minecraftVersion: '1.20.1' })).not.toThrow();
});

// What a give action holds that no mod built can give is named before any build: an id no item
// can have, and older Java kept as written that names the items where an older mod kept them
// (it would fail in javac: "package ModItems does not exist"). Java of the game's items stays.
it.each<[string, string, string | null]>([
  ['an id no item can have', 'Minecraft:Diamond Block', 'Prozedur „Gabe“: „Minecraft:Diamond Block“ ist kein Item'],
  [
    "the mod's item in ModItems, next to a comment",
    'ModItems.GEM.get() // Edelstein: selten',
    'Prozedur „Gabe“: „Item geben“ nennt das Item als Java älterer Versionen über „ModItems“ („ModItems.GEM.get() // Edelstein: selten“)',
  ],
  [
    "a choice between the mod's items in Run's main class",
    'level.isClientSide ? RubyMod.GEM.get() : RubyMod.ORE_ITEM.get()',
    'Prozedur „Gabe“: „Item geben“ nennt das Item als Java älterer Versionen über „RubyMod“',
  ],
  [
    'a choice between two of the game’s items',
    'level.isClientSide ? net.minecraft.world.item.Items.APPLE : net.minecraft.world.item.Items.BREAD',
    null,
  ],
  ['ModItems only inside a comment', 'net.minecraft.world.item.Items.APPLE /* was ModItems.GEM */', null],
])('a give action holding %s: the check before Export and Run says %j', (_, item, said) => {
  const p = base();
  const give = { kind: 'give', params: { item, count: 1 } };
  Object.assign(p, procedurePatch(p, [{ id: 'p1', name: 'Gabe', trigger: 'playerJoin', actions: [give] }]));
  expect(refusal(() => exportFiles(p))).toContain(said ?? 'not refused');
  expect(refusal(() => generatorDocument(p))).toContain(said ?? 'not refused');
});
