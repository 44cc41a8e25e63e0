// Advancements: choices, presets, the parent chain and the stored advancement.
import type { StudioAdvancement } from '../project/types';
import { technicalName } from '../project/names';
import { keepInRange, type NumberRange } from '../editors/numbers';

export const XP_RULE: NumberRange = { min: 0, max: 10000, fallback: 0, integer: true };

export const FRAMES: readonly [string, string][] = [
  ['task', 'Aufgabe'],
  ['goal', 'Ziel'],
  ['challenge', 'Herausforderung'],
];

export const CRITERIA: readonly [string, string][] = [
  ['inventory_changed', 'Item erhalten'],
  ['consume_item', 'Item konsumieren'],
  ['killed_entity', 'Entity toeten'],
  ['placed_block', 'Block platzieren'],
  ['enter_biome', 'Biom betreten'],
  ['impossible', 'Manuell'],
];

const mc = (ids: string[]) => ids.map((id) => `minecraft:${id}`);
export const VANILLA_ICONS = mc([
  'diamond',
  'iron_ingot',
  'gold_ingot',
  'emerald',
  'netherite_ingot',
  'nether_star',
  'ender_pearl',
  'blaze_rod',
  'totem_of_undying',
  'enchanted_golden_apple',
  'elytra',
  'trident',
]);
export const VANILLA_ENTITIES = mc(['zombie', 'skeleton', 'creeper', 'ender_dragon', 'wither', 'warden']);
export const BIOMES = mc([
  'plains',
  'forest',
  'desert',
  'windswept_hills',
  'swamp',
  'jungle',
  'taiga',
  'savanna',
  'ocean',
  'nether_wastes',
  'the_end',
  'deep_dark',
  'cherry_grove',
  'mangrove_swamp',
  'badlands',
]);
export const BACKGROUNDS: readonly [string, string][] = [
  ['Stein', 'stone'],
  ['Nether', 'nether'],
  ['End', 'end'],
  ['Abenteuer', 'adventure'],
  ['Husbandry', 'husbandry'],
].map(([label, file]) => [label, `minecraft:textures/gui/advancements/backgrounds/${file}.png`]);

export function toastTitle(frame: string): string {
  if (frame === 'challenge') return 'Herausforderung abgeschlossen!';
  if (frame === 'goal') return 'Ziel erreicht!';
  return 'Advancement erreicht!';
}

/**
 * The chain from the root down to the edited advancement, found by following `parent` names
 * upwards; a name already seen or not in the project ends the walk, so a loop shows each once.
 */
export function parentChain(edited: StudioAdvancement, all: readonly StudioAdvancement[]): StudioAdvancement[] {
  const chain = [edited];
  const seen = new Set([edited.name]);
  let parent = edited.parent;
  while (parent && !seen.has(parent)) {
    const next = all.find((a) => a.name === parent && a.id !== edited.id);
    if (!next) break;
    seen.add(next.name);
    chain.unshift(next);
    parent = next.parent;
  }
  return chain;
}

export const canSaveAdvancement = (a: StudioAdvancement) => a.name.trim() !== '' && a.displayName.trim() !== '';

export function finishAdvancement(a: StudioAdvancement): StudioAdvancement {
  const out: StudioAdvancement = {
    ...a,
    name: technicalName(a.name),
    rewardExperience: keepInRange(a.rewardExperience, XP_RULE),
    rewardRecipes: [...new Set(a.rewardRecipes ?? [])],
    rewardLoot: [...new Set(a.rewardLoot ?? [])],
  };
  if (!out.background) delete out.background;
  if (!out.parent) delete out.parent;
  return out;
}
