// The item editor's rules: the number ranges a save keeps and what it forces.
import { defaultItem } from '../project/defaults';
import { technicalName } from '../project/names';
import type { FoodEffect, StudioItem } from '../project/types';
import { clampList, clampNumbers, type NumberTable } from './numbers';
import { workingCopy } from './working-copy';

export const ITEM_NUMBERS: NumberTable = {
  enchantability: { min: 0, max: 50, fallback: 0, integer: true },
  burnTime: { min: 0, max: 32000, fallback: 0, integer: true },
  useDuration: { min: 0, max: 7200, fallback: 0, integer: true },
  stackSize: { min: 1, max: 64, fallback: 1, integer: true },
  durability: { min: 0, max: 10000, fallback: 0, integer: true },
  attackDamage: { min: 0, max: 100, fallback: 0 },
  attackSpeed: { min: -4, max: 4, fallback: 0 },
  armorDefense: { min: 0, max: 30, fallback: 0, integer: true },
  armorToughness: { min: 0, max: 20, fallback: 0 },
  knockbackResistance: { min: 0, max: 1, fallback: 0 },
  foodHunger: { min: 0, max: 20, fallback: 0, integer: true },
  foodSaturation: { min: 0, max: 20, fallback: 0 },
};

/**
 * The attack a tool of the game has for its type and tier (the values its own swords, axes and
 * hoes are made with), kept within the editor's ranges: what a new tool starts with.
 */
export function toolDefaults(type: string, tier: string): { attackDamage: number; attackSpeed: number } {
  const tiers = ['wood', 'stone', 'iron', 'gold', 'diamond', 'netherite'];
  const t = Math.max(0, tiers.indexOf(tier));
  const table: Record<string, [number, number][]> = {
    sword: [[3, -2.4]],
    pickaxe: [[1, -2.8]],
    shovel: [[1.5, -3]],
    axe: [
      [6, -3.2],
      [7, -3.2],
      [6, -3.1],
      [6, -3],
      [5, -3],
      [5, -3],
    ],
    hoe: [
      [0, -3],
      [0, -2],
      [0, -1],
      [0, -3],
      [0, 0],
      [0, 0],
    ],
  };
  const rows = table[type] ?? table.sword;
  const [attackDamage, attackSpeed] = rows[Math.min(t, rows.length - 1)];
  return { attackDamage, attackSpeed };
}

type ToolChoice = Partial<Pick<StudioItem, 'isTool' | 'toolType' | 'toolTier'>>;

/**
 * What a tool choice changes: the choice itself, and the attack when it is still unset (0 and
 * 0, as a new item has it) or still the earlier choice's default; an attack the modder typed stays.
 */
export function chooseTool(it: StudioItem, change: ToolChoice): Partial<StudioItem> {
  const before = toolDefaults(it.toolType, it.toolTier);
  const next = { ...it, ...change };
  const unset = !it.attackDamage && !it.attackSpeed;
  const untouched = it.attackDamage === before.attackDamage && it.attackSpeed === before.attackSpeed;
  return next.isTool && (unset || untouched) ? { ...change, ...toolDefaults(next.toolType, next.toolTier) } : change;
}

export const FOOD_EFFECT_NUMBERS: NumberTable = {
  duration: { min: 1, max: 99999, fallback: 1, integer: true },
  amplifier: { min: 0, max: 255, fallback: 0, integer: true },
  probability: { min: 0, max: 1, fallback: 0 },
};

export const FOOD_EFFECTS: readonly [string, string][] = [
  ['speed', 'Schnelligkeit'],
  ['slowness', 'Langsamkeit'],
  ['haste', 'Eile'],
  ['mining_fatigue', 'Abbaulähmung'],
  ['strength', 'Stärke'],
  ['instant_health', 'Direktheilung'],
  ['instant_damage', 'Direktschaden'],
  ['jump_boost', 'Sprungkraft'],
  ['nausea', 'Übelkeit'],
  ['regeneration', 'Regeneration'],
  ['resistance', 'Resistenz'],
  ['fire_resistance', 'Feuerresistenz'],
  ['water_breathing', 'Unterwasseratmung'],
  ['invisibility', 'Unsichtbarkeit'],
  ['blindness', 'Blindheit'],
  ['night_vision', 'Nachtsicht'],
  ['hunger', 'Hunger'],
  ['weakness', 'Schwäche'],
  ['poison', 'Vergiftung'],
  ['wither', 'Verdorrung'],
  ['health_boost', 'Extraenergie'],
  ['absorption', 'Absorption'],
  ['saturation', 'Sättigung'],
  ['glowing', 'Leuchten'],
  ['levitation', 'Schwebekraft'],
  ['luck', 'Glück'],
  ['unluck', 'Pech'],
  ['slow_falling', 'Sanfter Fall'],
];

export const newFoodEffect = (): FoodEffect => ({ effectId: 'speed', duration: 200, amplifier: 0, probability: 1 });

export const itemWorkingCopy = (stored: StudioItem | null) => workingCopy(stored, defaultItem);

/** The item as Save writes it, after the validator passed. */
export function finishItem(i: StudioItem): StudioItem {
  const out = clampNumbers({ ...i, name: technicalName(i.name) }, ITEM_NUMBERS);
  out.foodEffects = clampList(out.foodEffects, FOOD_EFFECT_NUMBERS);
  if (!out.isTool) out.toolType = 'none';
  if (!out.isFood) {
    out.foodHunger = 0;
    out.foodSaturation = 0;
  }
  return out;
}
