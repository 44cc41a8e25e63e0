// The pickers write the project's own items under the mod id as typed; every place the export
// reads an item from takes that for the mod's own item.
import { describe, expect, it } from 'vitest';
import { compileGoals, newGoal } from '../editors/entity';
import { defaultBlock, defaultEntity, defaultItem, defaultLootTable, defaultRecipe, newProject } from '../project/defaults';
import type { ModLoader, StudioProject } from '../project/types';
import { exportFiles } from './index';
import { ownItemRef } from './item-refs';

it.each<[string, string]>([
  ['Ruby-Mod:ruby', 'ruby_mod:ruby'],
  ['Ruby-Mod:ruby:x', 'ruby_mod:ruby:x'],
  ['ruby-mod:ruby', 'ruby-mod:ruby'], // not the id as typed: left for the item check to judge
  ['minecraft:wheat', 'minecraft:wheat'],
  ['Ruby-Mod', 'Ruby-Mod'],
])('%s reads as %s', (ref, read) => {
  expect(ownItemRef('Ruby-Mod', 'ruby_mod')(ref)).toBe(read);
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
      oreProperties: { ...defaultBlock().oreProperties!, dropsSelf: false, customDropItem: 'Ruby-Mod:ruby' },
    },
  ];
  p.recipes = [
    { ...defaultRecipe(), name: 'shaped', result: 'Ruby-Mod:ore', pattern: ['R'], key: { R: 'Ruby-Mod:ruby' } },
    { ...defaultRecipe(), name: 'cooked', type: 'smelting', result: 'Ruby-Mod:ruby', ingredients: ['Ruby-Mod:ore'] },
  ];
  const loot = defaultLootTable();
  loot.pools[0].entries[0] = { ...loot.pools[0].entries[0], type: 'item', name: 'Ruby-Mod:ruby' };
  p.lootTables = [{ ...loot, name: 'chest', type: 'chest' }];
  const goals = [{ ...newGoal('tempt'), params: { speed: 1.1, item: 'Ruby-Mod:ruby' } }];
  p.entities = [
    { ...defaultEntity(), name: 'golem', drops: ['Ruby-Mod:ruby'], aiGoals: goals, customGoals: compileGoals(goals, '') },
  ];
  return p;
}

describe.each<ModLoader>(['forge', 'neoforge', 'fabric'])("the mod's own items as typed (%s)", (loader) => {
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
    expect(entity).not.toContain('Ruby-Mod');
  });
});
