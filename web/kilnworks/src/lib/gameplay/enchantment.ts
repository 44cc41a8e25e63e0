// Enchantments: the choices the editor offers and the stored enchantment.
import type { StudioEnchantment } from '../project/types';
import { technicalName } from '../project/names';
import { keepInRange, type NumberRange } from '../editors/numbers';

export const LEVEL_RULE: NumberRange = { min: 1, max: 10, fallback: 1, integer: true };

export const RARITIES: readonly [string, string, string][] = [
  ['common', 'Gewoehnlich', 'Haeufig im Verzauberungstisch'],
  ['uncommon', 'Ungewoehnlich', 'Etwas seltener'],
  ['rare', 'Selten', 'Selten im Verzauberungstisch'],
  ['very_rare', 'Sehr selten', 'Kaum zu finden'],
];

export const TARGETS: readonly [string, string][] = [
  ['weapon', 'Waffe'],
  ['armor', 'Ruestung (alle)'],
  ['armor_head', 'Helm'],
  ['armor_chest', 'Brustpanzer'],
  ['armor_legs', 'Hose'],
  ['armor_feet', 'Stiefel'],
  ['digger', 'Werkzeug'],
  ['bow', 'Bogen'],
  ['crossbow', 'Armbrust'],
  ['trident', 'Dreizack'],
  ['fishing_rod', 'Angel'],
  ['breakable', 'Zerbrechlich'],
  ['wearable', 'Tragbar'],
];

const ROMAN = ['I', 'II', 'III', 'IV', 'V', 'VI', 'VII', 'VIII', 'IX', 'X'];
/** I..X for the levels the editor allows. */
export const roman = (level: unknown) => ROMAN[keepInRange(level, LEVEL_RULE) - 1];

/** Name and level as the game shows an enchanted item's line; level I is not written. */
export function enchantmentPreview(e: Pick<StudioEnchantment, 'displayName' | 'maxLevel'>): string {
  const level = keepInRange(e.maxLevel, LEVEL_RULE);
  return level > 1 ? `${e.displayName} ${roman(level)}` : e.displayName;
}

export const canSaveEnchantment = (e: StudioEnchantment) => e.name.trim() !== '' && e.displayName.trim() !== '';

export function finishEnchantment(e: StudioEnchantment): StudioEnchantment {
  return {
    ...e,
    name: technicalName(e.name),
    maxLevel: keepInRange(e.maxLevel, LEVEL_RULE),
    incompatible: [...new Set((e.incompatible ?? []).map((s) => String(s).trim()).filter(Boolean))],
  };
}
