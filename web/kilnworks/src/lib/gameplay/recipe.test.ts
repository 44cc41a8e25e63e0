import { describe, expect, it } from 'vitest';
import { defaultRecipe } from '../project/defaults';
import { draftFromRecipe, gridFromPattern, patternFromGrid, recipeFromDraft, setShapelessCell, type Grid } from './recipe';

const D = 'minecraft:diamond';
const S = 'minecraft:stick';
const R = 'ruby:ruby';
const _ = null;

describe('shaped pattern and grid', () => {
  it.each<[string, Grid, string[], Record<string, string>]>([
    ['the same item in the four corners', [D, _, D, _, _, _, D, _, D], ['A A', '   ', 'A A'], { A: D }],
    ['three different items in the first row', [D, S, R, _, _, _, _, _, _], ['ABC', '   ', '   '], { A: D, B: S, C: R }],
    ['letters follow the first meeting, row by row', [_, S, _, D, S, D, _, S, _], [' A ', 'BAB', ' A '], { A: S, B: D }],
    ['an empty grid', Array(9).fill(null), ['   ', '   ', '   '], {}],
  ])('%s', (_name, grid, pattern, key) => {
    expect(patternFromGrid(grid)).toEqual({ pattern, key });
    expect(gridFromPattern(pattern, key)).toEqual(grid);
  });

  it.each<[string, unknown, unknown, Grid]>([
    ['a missing row counts as three blanks', ['AA'], { A: D }, [D, D, _, _, _, _, _, _, _]],
    ['a letter without key entry is an empty cell', ['AB ', ' B', 'A'], { A: D }, [D, _, _, _, _, _, D, _, _]],
    ['no pattern at all', undefined, undefined, Array(9).fill(null)],
    ['a key that is no object, rows that are no texts', [7, 'A'], 'A', Array(9).fill(null)],
    ['inherited names are no keys', ['t  '], {}, Array(9).fill(null)],
  ])('opening: %s', (_name, pattern, key, grid) => {
    expect(gridFromPattern(pattern, key)).toEqual(grid);
  });
});

describe("the stored recipe holds only its type's keys", () => {
  const shaped = {
    ...defaultRecipe(),
    name: 'Ruby Block',
    result: R,
    resultCount: 4,
    pattern: ['AAA', 'AAA', 'AAA'],
    key: { A: D },
    comment: 'kept',
  };

  it('reopening a shaped recipe shows the same grid and saves the same pattern', () => {
    const back = recipeFromDraft(draftFromRecipe(shaped));
    expect(back).toEqual({ ...shaped, name: 'ruby_block' });
  });

  it('switching shaped to smelting stores no pattern and no key, but the cooking keys', () => {
    const d = { ...draftFromRecipe(shaped), type: 'smelting', input: D };
    const r = recipeFromDraft(d);
    expect(r).not.toHaveProperty('pattern');
    expect(r).not.toHaveProperty('key');
    expect(r).toMatchObject({ type: 'smelting', ingredients: [D], experience: 0.1, cookingTime: 200, comment: 'kept' });
  });

  it.each<[string, Record<string, unknown>, Record<string, unknown>]>([
    ['count 65 is lowered to 64', { resultCount: 65 }, { resultCount: 64 }],
    ['count typed as text falls back to 1', { resultCount: 'viele' }, { resultCount: 1 }],
    ['count NaN falls back to 1', { resultCount: Number.NaN }, { resultCount: 1 }],
    ['xp above 10 and time 0', { type: 'blasting', experience: 12.5, cookingTime: 0 }, { experience: 10, cookingTime: 1 }],
    [
      'xp and time empty take their fallbacks',
      { type: 'campfire_cooking', experience: '', cookingTime: '' },
      { experience: 0, cookingTime: 200 },
    ],
    ['stonecutting without input', { type: 'stonecutting', input: '' }, { ingredients: [] }],
    [
      'smithing leaves out empty inputs',
      { type: 'smithing_transform', smithingBase: D, smithingTemplate: '' },
      { smithingBase: D },
    ],
  ])('%s', (_name, patch, expected) => {
    const r = recipeFromDraft({ ...draftFromRecipe(shaped), ...patch });
    expect(r).toMatchObject(expected);
    for (const v of Object.values(r)) expect(Number.isNaN(v)).toBe(false);
    if (patch.type === 'smithing_transform') expect(r).not.toHaveProperty('smithingTemplate');
  });
});

describe('shapeless cells', () => {
  it.each<[string, string[], number, string | null, string[]]>([
    ['the first empty cell adds', [D], 1, S, [D, S]],
    ['a later empty cell is inert', [D], 3, S, [D]],
    ['a filled cell changes', [D, S], 0, R, [R, S]],
    ['choosing nothing removes', [D, S, R], 1, null, [D, R]],
    ['at most nine', Array(9).fill(D), 9, S, Array(9).fill(D)],
  ])('%s', (_name, list, cell, id, expected) => {
    expect(setShapelessCell(list, cell, id)).toEqual(expected);
  });
});
