// Loot tables: pools of weighted entries, their shares, and the clamped table that is stored.
import type { LootCondition, LootEntry, LootFunction, LootPool, StudioLootTable } from '../project/types';
import { technicalName } from '../project/names';
import { keepInRange, type NumberRange } from '../editors/numbers';
import { clampRange } from './numbers';

export const LOOT_TYPES: readonly [string, string, string][] = [
  ['block', 'Block', 'Drops beim Abbauen'],
  ['entity', 'Entity', 'Drops beim Tod'],
  ['chest', 'Truhe', 'Truhen-Loot'],
  ['fishing', 'Fischen', 'Angel-Beute'],
];
export const ENTRY_TYPES: readonly [string, string][] = [
  ['item', 'Item'],
  ['empty', 'Leer'],
  ['loot_table', 'Loot Table'],
];
export const FUNCTION_TYPES = [
  'set_count',
  'enchant_randomly',
  'enchant_with_levels',
  'set_nbt',
  'looting_enchant',
  'furnace_smelt',
];
export const CONDITION_TYPES = [
  'random_chance',
  'killed_by_player',
  'match_tool',
  'survives_explosion',
  'block_state_property',
];
export const VANILLA_LOOT_ITEMS = [
  'iron_ingot',
  'gold_ingot',
  'diamond',
  'stick',
  'cobblestone',
  'oak_planks',
  'redstone',
  'coal',
  'string',
  'leather',
  'emerald',
  'bone',
  'rotten_flesh',
  'ender_pearl',
  'gunpowder',
  'arrow',
  'apple',
  'bread',
].map((id) => `minecraft:${id}`);

export const ROLLS: NumberRange = { min: 1, max: 64, fallback: 1, integer: true };
export const BONUS_ROLLS: NumberRange = { min: 0, max: 64, fallback: 0, integer: true };
export const WEIGHT: NumberRange = { min: 1, max: 1000, fallback: 1, integer: true };
export const QUANTITY: NumberRange = { min: 0, max: 64, fallback: 0, integer: true };
export const COUNT: NumberRange = { min: 0, max: 64, fallback: 0, integer: true };
export const LEVELS: NumberRange = { min: 1, max: 100, fallback: 1, integer: true };
export const CHANCE: NumberRange = { min: 0, max: 1, fallback: 0 };

export const newEntry = (): LootEntry => ({
  type: 'item',
  name: '',
  weight: 1,
  quantity: { min: 1, max: 1 },
  functions: [],
});
export const newPool = (): LootPool => ({ rolls: 1, bonusRolls: 0, entries: [newEntry()], conditions: [] });
export const newFunction = (): LootFunction => ({ type: 'set_count', count: { min: 1, max: 1 } });
export const newCondition = (): LootCondition => ({ type: 'random_chance', chance: 1 });

/** A function after its type is chosen: set_count keeps or sets its count, enchant_with_levels its levels, other keys go. */
export function retypeFunction(f: LootFunction, type: string): LootFunction {
  if (type === 'set_count') return { type, count: f.count ?? { min: 1, max: 1 } };
  if (type === 'enchant_with_levels') return { type, levels: f.levels ?? { min: 1, max: 30 } };
  return { type };
}

/** Each entry's share of the pool's total weight, in whole percent. */
export function weightShares(pool: LootPool): number[] {
  const weights = pool.entries.map((e) => keepInRange(e.weight, WEIGHT));
  const total = weights.reduce((a, b) => a + b, 0);
  return weights.map((w) => (total > 0 ? Math.round((w / total) * 100) : 0));
}

/** "25 %" style text of a chance between 0 and 1. */
export const chancePercent = (chance: unknown) => Math.round(keepInRange(chance, CHANCE) * 100);

export function lootTotals(t: StudioLootTable) {
  const pools = t.pools ?? [];
  return {
    pools: pools.length,
    entries: pools.reduce((n, p) => n + p.entries.length, 0),
    conditions: pools.reduce((n, p) => n + (p.conditions?.length ?? 0), 0),
    functions: pools.reduce((n, p) => n + p.entries.reduce((m, e) => m + (e.functions?.length ?? 0), 0), 0),
  };
}

function finishFunction(f: LootFunction): LootFunction {
  const out: LootFunction = { ...f };
  if (f.type === 'set_count') out.count = clampRange(f.count, COUNT, { min: 0, max: 1 });
  if (f.type === 'enchant_with_levels') out.levels = clampRange(f.levels, LEVELS, { min: 1, max: 30 });
  return out;
}

function finishEntry(e: LootEntry): LootEntry {
  return {
    ...e,
    name: String(e.name ?? '').trim(),
    weight: keepInRange(e.weight, WEIGHT),
    quantity: clampRange(e.quantity, QUANTITY, { min: 0, max: 0 }),
    functions: (e.functions ?? []).map(finishFunction),
  };
}

/** The stored table: normalised name and every number inside its field's range. */
export function finishLootTable(t: StudioLootTable): StudioLootTable {
  return {
    ...t,
    name: technicalName(t.name),
    pools: (t.pools ?? []).map((p) => ({
      ...p,
      rolls: keepInRange(p.rolls, ROLLS),
      bonusRolls: keepInRange(p.bonusRolls, BONUS_ROLLS),
      entries: (p.entries ?? []).map(finishEntry),
      conditions: (p.conditions ?? []).map((c) => ({ ...c, chance: keepInRange(c.chance, CHANCE) })),
    })),
  };
}
