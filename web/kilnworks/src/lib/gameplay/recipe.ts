// Recipes: the types the editor offers, the 3 x 3 grid behind a shaped pattern, and the stored
// recipe built from the editor's working state, holding only the keys of its type.
import type { StudioRecipe } from '../project/types';
import { technicalName } from '../project/names';
import { keepInRange, type NumberRange } from '../editors/numbers';

export const RECIPE_TYPES: readonly [string, string, string][] = [
  ['crafting_shaped', 'Shaped Crafting', 'Festes Muster'],
  ['crafting_shapeless', 'Shapeless', 'Reihenfolge egal'],
  ['smelting', 'Schmelzen', 'Normaler Ofen'],
  ['blasting', 'Hochofen', 'Schneller'],
  ['smoking', 'Smoker', 'Nahrung'],
  ['stonecutting', 'Steinsäge', '1 Zutat'],
  ['smithing_transform', 'Schmiedetisch', 'Upgrade'],
  ['campfire_cooking', 'Lagerfeuer', 'Langsamst'],
];

export const COOKING_HEADINGS: Record<string, string> = {
  smelting: 'Ofen-Rezept',
  blasting: 'Hochofen-Rezept',
  smoking: 'Smoker-Rezept',
  campfire_cooking: 'Lagerfeuer-Rezept',
};

export const isCooking = (type: string) => type in COOKING_HEADINGS;
export const typeLabel = (type: string) => RECIPE_TYPES.find(([t]) => t === type)?.[1] ?? type;

export const COUNT_RULE: NumberRange = { min: 1, max: 64, fallback: 1, integer: true };
export const XP_RULE: NumberRange = { min: 0, max: 10, fallback: 0 };
export const TIME_RULE: NumberRange = { min: 1, max: 6000, fallback: 200, integer: true };

/** Nine cells, row by row; null is an empty cell. */
export type Grid = (string | null)[];

/** The grid a stored pattern shows: a missing row is three blanks, a blank or unknown letter an empty cell. */
export function gridFromPattern(pattern: unknown, key: unknown): Grid {
  const rows = Array.isArray(pattern) ? pattern : [];
  const map = key && typeof key === 'object' ? (key as Record<string, unknown>) : {};
  const grid: Grid = [];
  for (let r = 0; r < 3; r++) {
    const row = typeof rows[r] === 'string' ? (rows[r] as string) : '';
    for (let c = 0; c < 3; c++) {
      const letter = row[c] ?? ' ';
      const id = letter !== ' ' && Object.hasOwn(map, letter) ? map[letter] : null;
      grid.push(typeof id === 'string' && id !== '' ? id : null);
    }
  }
  return grid;
}

/** Pattern rows and key of a grid: each distinct item gets the next letter from "A" on, in reading order. */
export function patternFromGrid(grid: Grid): { pattern: string[]; key: Record<string, string> } {
  const letters = new Map<string, string>();
  const key: Record<string, string> = {};
  const pattern: string[] = [];
  for (let r = 0; r < 3; r++) {
    let row = '';
    for (let c = 0; c < 3; c++) {
      const id = grid[r * 3 + c];
      if (!id) {
        row += ' ';
        continue;
      }
      let letter = letters.get(id);
      if (!letter) {
        letter = String.fromCharCode(65 + letters.size);
        letters.set(id, letter);
        key[letter] = id;
      }
      row += letter;
    }
    pattern.push(row);
  }
  return { pattern, key };
}

/** Everything the editor lets the user change, whatever the type. */
export interface RecipeDraft {
  id: string;
  name: string;
  type: string;
  result: string;
  resultCount: number;
  grid: Grid;
  ingredients: string[];
  input: string;
  experience: number;
  cookingTime: number;
  smithingBase: string;
  smithingAddition: string;
  smithingTemplate: string;
  /** Keys the editor does not know, carried along. */
  extra: Record<string, unknown>;
}

const KNOWN = [
  'id',
  'name',
  'type',
  'result',
  'resultCount',
  'pattern',
  'key',
  'ingredients',
  'experience',
  'cookingTime',
  'smithingBase',
  'smithingAddition',
  'smithingTemplate',
];
const str = (v: unknown) => (typeof v === 'string' ? v : '');

export function draftFromRecipe(r: StudioRecipe): RecipeDraft {
  const ingredients = Array.isArray(r.ingredients)
    ? r.ingredients.filter((i): i is string => typeof i === 'string' && i !== '')
    : [];
  const extra = Object.fromEntries(Object.entries(r).filter(([k]) => !KNOWN.includes(k)));
  return {
    id: r.id,
    name: str(r.name),
    type: RECIPE_TYPES.some(([t]) => t === r.type) ? r.type : 'crafting_shaped',
    result: str(r.result),
    resultCount: typeof r.resultCount === 'number' ? r.resultCount : 1,
    grid: gridFromPattern(r.pattern, r.key),
    ingredients: ingredients.slice(0, 9),
    input: ingredients[0] ?? '',
    experience: typeof r.experience === 'number' ? r.experience : 0.1,
    cookingTime: typeof r.cookingTime === 'number' ? r.cookingTime : 200,
    smithingBase: str(r.smithingBase),
    smithingAddition: str(r.smithingAddition),
    smithingTemplate: str(r.smithingTemplate),
    extra,
  };
}

export const canSaveRecipe = (d: RecipeDraft) => d.name.trim() !== '' && d.result.trim() !== '';

/** The stored recipe: common keys, then only the keys of the chosen type. */
export function recipeFromDraft(d: RecipeDraft): StudioRecipe {
  const r: StudioRecipe = {
    ...d.extra,
    id: d.id,
    name: technicalName(d.name),
    type: d.type,
    result: d.result.trim(),
    resultCount: keepInRange(d.resultCount, COUNT_RULE),
  };
  const single = d.input ? [d.input] : [];
  if (d.type === 'crafting_shaped') Object.assign(r, patternFromGrid(d.grid));
  else if (d.type === 'crafting_shapeless') r.ingredients = d.ingredients.filter(Boolean).slice(0, 9);
  else if (d.type === 'stonecutting') r.ingredients = single;
  else if (isCooking(d.type)) {
    r.ingredients = single;
    r.experience = keepInRange(d.experience, XP_RULE);
    r.cookingTime = keepInRange(d.cookingTime, TIME_RULE);
  } else if (d.type === 'smithing_transform') {
    if (d.smithingBase) r.smithingBase = d.smithingBase;
    if (d.smithingAddition) r.smithingAddition = d.smithingAddition;
    if (d.smithingTemplate) r.smithingTemplate = d.smithingTemplate;
  }
  return r;
}

/** Shapeless cells: a cell holding an ingredient changes it (nothing removes it); the first empty cell adds one. */
export function setShapelessCell(list: readonly string[], cell: number, id: string | null): string[] {
  const next = [...list];
  if (cell < next.length) {
    if (id) next[cell] = id;
    else next.splice(cell, 1);
  } else if (cell === next.length && id && next.length < 9) next.push(id);
  return next;
}
