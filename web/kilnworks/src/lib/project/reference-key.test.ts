// One key function reads every reference: what it names, and the id that element is registered
// under in the mod built, which is what every writer writes.
import { describe, expect, it } from 'vitest';
import { compileGoals, newGoal } from '../editors/entity';
import { exportFiles } from '../export/index';
import { safeName } from '../export/names';
import { defaultBlock, defaultEntity, defaultItem, defaultLootTable, defaultRecipe, newProject } from './defaults';
import { tabRef } from './reference-key';
import { resolveReferences, runNames } from './references';
import type { ModLoader, StudioProject } from './types';
import { rubyMod } from '../../../test/fixture';

describe('a reference is written as the element it names is registered', () => {
  // [reference, as the export writes it, as Run writes it]
  it.each<[string, string, string]>([
    ['Ruby-Mod:gem', 'ruby_mod:gem', 'ruby_mod:gem'],
    ['ruby_mod:GEM', 'ruby_mod:gem', 'ruby_mod:gem'],
    ['RUBY-MOD:Gem', 'ruby_mod:gem', 'ruby_mod:gem'],
    ['Ruby-Mod:9Lives', 'ruby_mod:_9lives', 'ruby_mod:9lives'],
    ['ruby_mod:_9lives', 'ruby_mod:_9lives', 'ruby_mod:9lives'],
    ['Ruby-Mod:golem_spawn_egg', 'ruby_mod:golem_spawn_egg', 'ruby_mod:golem_spawn_egg'],
    ['Ruby-Mod:Golem Spawn Egg', 'ruby_mod:golem_spawn_egg', 'ruby_mod:golem_spawn_egg'],
    // Nothing of the project: the game's and other mods' items, and what the check refuses.
    ['minecraft:wheat', 'minecraft:wheat', 'minecraft:wheat'],
    ['other_mod:GEM', 'other_mod:GEM', 'other_mod:GEM'],
    ['Ruby-Mod:gone', 'Ruby-Mod:gone', 'Ruby-Mod:gone'],
  ])('%s: %s in the export, %s in Run', (ref, exported, run) => {
    const p = { ...rubyMod(), recipes: [{ ...defaultRecipe(), name: 'x', result: ref }] };
    expect(resolveReferences(p, safeName).recipes?.[0].result ?? ref).toBe(exported);
    expect(resolveReferences(p, runNames).recipes?.[0].result ?? ref).toBe(run);
  });

  it('bare names stay bare, tab references name the tab as registered', () => {
    const p = rubyMod();
    p.creativeTabs = [{ id: 't1', name: 'boom 12', displayName: 'Boom', iconItem: 'GEM' }];
    p.items[0].creativeTab = 'custom:BOOM_12';
    p.blocks[0].creativeTab = 'Natural Blocks';
    p.entities[0].spawnEggTab = 't1';
    const r = { ...p, ...resolveReferences(p, safeName) };
    expect([
      r.creativeTabs?.[0].iconItem,
      r.items[0].creativeTab,
      r.blocks[0].creativeTab,
      r.entities[0].spawnEggTab,
    ]).toEqual(['gem', 'custom:boom_12', 'natural_blocks', 'custom:boom_12']);
  });
});

describe('what a creative-tab reference names', () => {
  const tabs = [
    { id: 'u1', name: 'boom' },
    { id: 'u2', name: 'Boom 12' },
    { id: 'u3', name: 'combat' },
  ];
  it.each<[unknown, ReturnType<typeof tabRef>]>([
    ['custom:boom', { own: 'boom' }],
    ['custom:BOOM', { own: 'boom' }],
    ['custom:boom_12', { own: 'boom_12' }],
    ['custom:Boom 12', { own: 'boom_12' }],
    ['u2', { own: 'boom_12' }],
    ['boom 12', { own: 'boom_12' }],
    // A game tab's id is the game's even beside a tab of that name; "custom:" names the tab.
    ['combat', { vanilla: 'combat' }],
    ['custom:combat', { own: 'combat' }],
    ['Food And Drinks', { vanilla: 'food_and_drinks' }],
    ['custom:gone', { noTab: true }],
    ['custom:', { noTab: true }],
    ['whatever', { missing: true }],
    ['', null],
    [undefined, null],
    [42, null],
  ])('%j', (ref, named) => expect(tabRef(ref, tabs)).toEqual(named));
});

function typedIds(loader: ModLoader): StudioProject {
  const version = loader === 'neoforge' ? '1.21.1' : '1.20.1';
  const p = newProject({ name: 'R', modId: 'r', author: 'A', modLoader: loader, minecraftVersion: version });
  p.modId = 'Ruby-Mod';
  p.items = [{ ...defaultItem(), name: 'ruby' }];
  p.blocks = [
    {
      ...defaultBlock(),
      name: 'ore',
      isOre: true,
      oreProperties: { ...defaultBlock().oreProperties!, dropsSelf: false, customDropItem: 'Ruby-Mod:Ruby' },
    },
  ];
  p.recipes = [
    { ...defaultRecipe(), name: 'shaped', result: 'Ruby-Mod:ORE', pattern: ['R'], key: { R: 'Ruby-Mod:ruby' } },
    { ...defaultRecipe(), name: 'cooked', type: 'smelting', result: 'ruby_mod:Ruby', ingredients: ['Ruby-Mod:ore'] },
  ];
  const loot = defaultLootTable();
  loot.pools[0].entries[0] = { ...loot.pools[0].entries[0], type: 'item', name: 'RUBY_MOD:ruby' };
  p.lootTables = [{ ...loot, name: 'chest', type: 'chest' }];
  const goals = [{ ...newGoal('tempt'), params: { speed: 1.1, item: 'Ruby-Mod:ruby' } }];
  p.entities = [
    { ...defaultEntity(), name: 'golem', drops: ['Ruby-Mod:RUBY'], aiGoals: goals, customGoals: compileGoals(goals, '') },
  ];
  return p;
}

describe.each<ModLoader>(['forge', 'neoforge', 'fabric'])("the mod's own items typed another way (%s)", (loader) => {
  const files = exportFiles(typedIds(loader)).files;
  const data = (n: string) =>
    JSON.parse(
      files[`src/main/resources/data/ruby_mod/${n}`] ??
        files[`src/main/resources/data/ruby_mod/${n.replace('recipes/', 'recipe/')}`],
    );

  it("are the mod's items in recipes, ore drops and loot tables", () => {
    const shaped = data('recipes/shaped.json');
    expect([shaped.key.R.item ?? shaped.key.R, shaped.result.item ?? shaped.result.id]).toEqual([
      'ruby_mod:ruby',
      'ruby_mod:ore',
    ]);
    const cooked = data('recipes/cooked.json');
    expect([cooked.ingredient.item ?? cooked.ingredient, cooked.result.id ?? cooked.result]).toEqual([
      'ruby_mod:ore',
      'ruby_mod:ruby',
    ]);
    if (loader === 'neoforge') return; // its export writes no loot tables of the project
    expect(data('loot_tables/chests/chest.json').pools[0].entries[0].name).toBe('ruby_mod:ruby');
    expect(data('loot_tables/blocks/ore.json').pools[0].entries[0].name).toBe('ruby_mod:ruby');
  });

  it.skipIf(loader === 'neoforge')('are found by id in the tempt goal and the drops of an entity', () => {
    const entity = Object.entries(files).find(([n]) => n.endsWith('/GolemEntity.java'))![1];
    const type = loader === 'fabric' ? 'Identifier' : 'ResourceLocation';
    expect(entity).toContain(`Ingredient.${loader === 'fabric' ? 'ofItems' : 'of'}(`);
    expect(entity).toContain(`${type}("ruby_mod", "ruby")))`);
    expect(entity).toContain(`new ${type}("ruby_mod:ruby")`);
    expect(entity).not.toMatch(/Ruby-Mod|RUBY/);
  });
});
