import { describe, expect, it } from 'vitest';
import { defaultAdvancement, defaultEnchantment, defaultLootTable } from '../project/defaults';
import type { LootPool, StudioAdvancement } from '../project/types';
import { parentChain, finishAdvancement } from './advancement';
import { enchantmentPreview, finishEnchantment } from './enchantment';
import { chancePercent, finishLootTable, newEntry, retypeFunction, weightShares } from './loot';
import { addUnique } from './numbers';

describe('lists of texts', () => {
  it('take a trimmed text once', () => {
    expect(addUnique(['sharpness'], '  smite ')).toEqual(['sharpness', 'smite']);
    expect(addUnique(['sharpness'], 'sharpness ')).toEqual(['sharpness']);
    expect(addUnique([], '   ')).toEqual([]);
  });
});

describe('enchantments', () => {
  it.each<[unknown, number, string]>([
    [15, 10, 'Flamme X'],
    ['3', 3, 'Flamme III'],
    [1, 1, 'Flamme'],
    ['', 1, 'Flamme'],
    [0, 1, 'Flamme'],
  ])('a level typed as %j is stored as %d and previewed as %s', (typed, level, preview) => {
    const e = finishEnchantment({
      ...defaultEnchantment(),
      name: 'Fire Touch',
      displayName: 'Flamme',
      maxLevel: typed as number,
    });
    expect(e.maxLevel).toBe(level);
    expect(e.name).toBe('fire_touch');
    expect(enchantmentPreview(e)).toBe(preview);
  });
});

describe('loot tables', () => {
  const pool = (weights: unknown[]): LootPool => ({
    rolls: 1,
    bonusRolls: 0,
    conditions: [],
    entries: weights.map((w) => ({ ...newEntry(), weight: w as number })),
  });
  it.each<[unknown[], number[]]>([
    [
      [1, 3],
      [25, 75],
    ],
    [
      [1, 1, 1],
      [33, 33, 33],
    ],
    [[2], [100]],
    [
      ['abc', 3],
      [25, 75],
    ],
    [
      [5000, 1000],
      [50, 50],
    ],
  ])('weights %j share %j percent', (weights, shares) => {
    expect(weightShares(pool(weights))).toEqual(shares);
  });

  it.each<[unknown, number]>([
    [0.25, 25],
    [0.333, 33],
    [2, 100],
    ['x', 0],
  ])('chance %j reads %d %%', (chance, pct) => {
    expect(chancePercent(chance)).toBe(pct);
  });

  it('choosing a function type keeps or sets its own range and drops the other keys', () => {
    expect(retypeFunction({ type: 'set_count', count: { min: 2, max: 5 } }, 'enchant_with_levels')).toEqual({
      type: 'enchant_with_levels',
      levels: { min: 1, max: 30 },
    });
    expect(retypeFunction({ type: 'set_count', count: { min: 2, max: 5 } }, 'set_count')).toEqual({
      type: 'set_count',
      count: { min: 2, max: 5 },
    });
    expect(retypeFunction({ type: 'enchant_with_levels', levels: { min: 5, max: 9 } }, 'furnace_smelt')).toEqual({
      type: 'furnace_smelt',
    });
  });

  it("saving clamps every number into its field's range", () => {
    const t = defaultLootTable();
    t.name = 'Diamond Ore Drops';
    t.pools[0] = {
      rolls: 'x' as unknown as number,
      bonusRolls: 99,
      entries: [
        {
          type: 'item',
          name: ' minecraft:diamond ',
          weight: 0,
          quantity: { min: -1, max: 'viel' as unknown as number },
          functions: [
            { type: 'set_count', count: { min: 70, max: Number.NaN } },
            { type: 'enchant_with_levels', levels: { min: 0, max: 500 } },
          ],
        },
      ],
      conditions: [
        { type: 'random_chance', chance: 1.5 },
        { type: 'random_chance', chance: '' as unknown as number },
      ],
    };
    expect(finishLootTable(t)).toMatchObject({
      name: 'diamond_ore_drops',
      pools: [
        {
          rolls: 1,
          bonusRolls: 64,
          entries: [
            {
              name: 'minecraft:diamond',
              weight: 1,
              quantity: { min: 0, max: 0 },
              functions: [{ count: { min: 64, max: 1 } }, { levels: { min: 1, max: 100 } }],
            },
          ],
          conditions: [{ chance: 1 }, { chance: 0 }],
        },
      ],
    });
  });
});

describe('advancements', () => {
  const adv = (name: string, parent?: string): StudioAdvancement => ({
    ...defaultAdvancement(),
    name,
    displayName: name,
    parent,
  });
  it.each<[string, StudioAdvancement[], string, string[]]>([
    ['a plain chain, root first', [adv('root'), adv('mid', 'root'), adv('leaf', 'mid')], 'leaf', ['root', 'mid', 'leaf']],
    ['a loop shows each once', [adv('a', 'c'), adv('b', 'a'), adv('c', 'b')], 'c', ['a', 'b', 'c']],
    ['a parent naming itself', [adv('self', 'self')], 'self', ['self']],
    ['a missing parent ends the walk', [adv('leaf', 'gone')], 'leaf', ['leaf']],
  ])('%s', (_name, all, edited, chain) => {
    const e = all.find((a) => a.name === edited)!;
    expect(parentChain(e, all).map((a) => a.name)).toEqual(chain);
  });

  it('saving drops an empty parent and background and clamps the reward', () => {
    const a = finishAdvancement({
      ...adv('Get Ruby'),
      parent: '',
      background: '',
      rewardExperience: 'lots' as unknown as number,
    });
    expect(a).not.toHaveProperty('parent');
    expect(a).not.toHaveProperty('background');
    expect(a).toMatchObject({ name: 'get_ruby', rewardExperience: 0 });
    expect(finishAdvancement({ ...adv('x'), rewardExperience: 20000 }).rewardExperience).toBe(10000);
  });
});
