// The block editor's rules: what a save writes, the number ranges it keeps, the blockstate
// properties and the variant list they span.
import { defaultBlock } from '../project/defaults';
import { technicalName } from '../project/names';
import type { BlockstateProperty, BlockstateVariant, Face, StudioBlock } from '../project/types';
import { clampNumbers, type NumberTable } from './numbers';
import { workingCopy } from './working-copy';

/** Save ranges: the wider of the field's spinner and the validator's range. */
export const BLOCK_NUMBERS: NumberTable = {
  hardness: { min: -1, max: 100, fallback: 0 },
  resistance: { min: 0, max: 3600000, fallback: 0 },
  lightLevel: { min: 0, max: 15, fallback: 0, integer: true },
  'oreProperties.minY': { min: -64, max: 320, fallback: -64, integer: true },
  'oreProperties.maxY': { min: -64, max: 320, fallback: 64, integer: true },
  'oreProperties.veinSize': { min: 1, max: 64, fallback: 8, integer: true },
  'oreProperties.veinsPerChunk': { min: 1, max: 100, fallback: 10, integer: true },
  'oreProperties.customDropCount.min': { min: 1, max: 64, fallback: 1, integer: true },
  'oreProperties.customDropCount.max': { min: 1, max: 64, fallback: 1, integer: true },
  'oreProperties.experience.min': { min: 0, max: 100, fallback: 0, integer: true },
  'oreProperties.experience.max': { min: 0, max: 100, fallback: 0, integer: true },
  'blockEntity.inventorySize': { min: 0, max: 54, fallback: 0, integer: true },
};

export const FACES: readonly [Face, string][] = [
  ['up', 'Oben'],
  ['down', 'Unten'],
  ['north', 'Vorne'],
  ['south', 'Hinten'],
  ['east', 'Rechts'],
  ['west', 'Links'],
];

export const BLOCK_SOUNDS = [
  'stone',
  'wood',
  'gravel',
  'grass',
  'metal',
  'glass',
  'wool',
  'sand',
  'snow',
  'ladder',
  'anvil',
];

export function blockWorkingCopy(stored: StudioBlock | null): StudioBlock {
  const b = workingCopy(stored, defaultBlock);
  // An older block may lack parts the form edits in place.
  b.oreProperties = { ...defaultBlock().oreProperties!, ...(stored?.oreProperties ?? {}) };
  return b;
}

/** The block as Save writes it, after the validator passed. */
export function finishBlock(b: StudioBlock, modelOn: boolean): StudioBlock {
  const out = clampNumbers({ ...b, name: technicalName(b.name) }, BLOCK_NUMBERS);
  if (out.textureMode !== 'per_face') delete out.faceTextures;
  if (!modelOn) delete out.customModelJson;
  return out;
}

/** Copies the first face texture found (in the object's key order) to all six faces. */
export function copyToAllFaces(faces: Partial<Record<string, string>> | undefined): Partial<Record<string, string>> {
  const first = Object.values(faces ?? {}).find((v) => !!v);
  if (!first) return { ...(faces ?? {}) };
  return Object.fromEntries(FACES.map(([f]) => [f, first]));
}

// --- Blockstate properties ---------------------------------------------------------------------

export const propertyName = (text: string) => text.toLowerCase().replace(/[^a-z0-9_]/g, '');

export const QUICK_PROPERTIES: readonly [string, BlockstateProperty][] = [
  ['LIT', { name: 'lit', type: 'boolean', values: ['true', 'false'], defaultValue: 'false' }],
  ['FACING', { name: 'facing', type: 'enum', values: ['north', 'south', 'east', 'west'], defaultValue: 'north' }],
  ['POWERED', { name: 'powered', type: 'boolean', values: ['true', 'false'], defaultValue: 'false' }],
  ['OPEN', { name: 'open', type: 'boolean', values: ['true', 'false'], defaultValue: 'false' }],
];

export const newProperty = (): BlockstateProperty => ({
  name: '',
  type: 'boolean',
  values: ['true', 'false'],
  defaultValue: 'false',
});

/** A property after its type changed: boolean takes "true","false"; the default is the first value. */
export function withType(p: BlockstateProperty, type: BlockstateProperty['type']): BlockstateProperty {
  const values = type === 'boolean' ? ['true', 'false'] : p.values;
  return { ...p, type, values, defaultValue: values[0] ?? '' };
}

/** A comma-separated values text: items trimmed, empty items dropped. */
export const parseValues = (text: string) =>
  text
    .split(',')
    .map((v) => v.trim())
    .filter(Boolean);

/** A property with new values; its default stays when it is still one of them. */
export function withValues(p: BlockstateProperty, values: string[]): BlockstateProperty {
  return { ...p, values, defaultValue: values.includes(p.defaultValue) ? p.defaultValue : (values[0] ?? '') };
}

/** Every combination of the properties' values, the first property varying slowest. */
export function variantConditions(props: readonly BlockstateProperty[]): string[] {
  if (props.length === 0) return [];
  let out: string[][] = [[]];
  for (const p of props) out = out.flatMap((pairs) => p.values.map((v) => [...pairs, `${p.name}=${v}`]));
  return out.map((pairs) => pairs.join(','));
}

/** The variants with the one for `condition` changed (added when missing). */
export function setVariant(
  list: readonly BlockstateVariant[],
  condition: string,
  patch: Partial<BlockstateVariant>,
): BlockstateVariant[] {
  const has = list.some((v) => v.condition === condition);
  if (!has) return [...list, { condition, ...patch }];
  return list.map((v) => (v.condition === condition ? { ...v, ...patch } : v));
}
