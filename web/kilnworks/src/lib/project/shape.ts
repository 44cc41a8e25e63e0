// The type of every field of a project's elements, and the repair of a field that has another
// type: a document from a file, an older studio or the assistant may hold a text where a list
// belongs. Each such field takes its default (as the document's reading rules say: a key of
// another type counts as missing), keeping what it holds where that can be read: a number
// written as text becomes the number, a number or flag where a text belongs becomes its text.
// Keys the studio does not know are kept as they are.
import {
  defaultAdvancement,
  defaultBlock,
  defaultEnchantment,
  defaultEntity,
  defaultGuiScreen,
  defaultItem,
  defaultOreProperties,
} from './defaults';
import type { ElementList } from './kinds';

type Scalar = { t: 'text' | 'number' | 'flag'; d?: string | number | boolean };
export type Shape =
  | Scalar
  | { t: 'texts' }
  | { t: 'list'; of: Fields }
  | { t: 'object'; of: Fields; d?: Record<string, unknown> }
  | { t: 'map'; of: Scalar | { t: 'scalar' } }
  | { t: 'scalar' };
export type Fields = Record<string, Shape>;

const text = (d?: string): Shape => ({ t: 'text', d });
const number = (d?: number): Shape => ({ t: 'number', d });
const flag = (d?: boolean): Shape => ({ t: 'flag', d });
const texts: Shape = { t: 'texts' };
const list = (of: Fields): Shape => ({ t: 'list', of });
const object = (of: Fields, d?: Record<string, unknown>): Shape => ({ t: 'object', of, d });
const range = (min: number, max: number): Shape => object({ min: number(min), max: number(max) });

/** The scalar fields of a default element, typed by their default values; `more` adds the rest. */
function fieldsOf(defaults: Record<string, unknown>, more: Fields): Fields {
  const out: Fields = {};
  for (const [k, v] of Object.entries(defaults)) {
    if (typeof v === 'string') out[k] = text(k === 'id' ? undefined : v);
    else if (typeof v === 'number') out[k] = number(v);
    else if (typeof v === 'boolean') out[k] = flag(v);
  }
  return { ...out, ...more };
}

const ORE = fieldsOf(defaultOreProperties() as unknown as Record<string, unknown>, {
  experience: range(0, 0),
  customDropItem: text(),
  customDropCount: range(1, 1),
});

const FACES = { t: 'map', of: { t: 'text' } } as const satisfies Shape;

const BLOCK = fieldsOf(defaultBlock() as unknown as Record<string, unknown>, {
  faceTextures: FACES,
  customModelJson: text(),
  oreProperties: object(ORE),
  blockEntity: object({ inventorySize: number(0), hasTicker: flag(false), tickCode: text() }),
  blockstateProperties: list({ name: text(''), type: text('boolean'), values: texts, defaultValue: text('') }),
  blockstateVariants: list({ condition: text(''), textureUrl: text(), rotationY: number(), faceTextures: FACES }),
});

const ITEM = fieldsOf(defaultItem() as unknown as Record<string, unknown>, {
  foodEffects: list({ effectId: text('speed'), duration: number(200), amplifier: number(0), probability: number(1) }),
  customTooltips: texts,
  armorDefense: number(0),
});

const ENTITY = fieldsOf(defaultEntity() as unknown as Record<string, unknown>, {
  drops: texts,
  sounds: { t: 'map', of: { t: 'text' } },
  spawnBiomes: texts,
  aiGoals: list({ kind: text(''), priority: number(), params: { t: 'map', of: { t: 'scalar' } } }),
  behaviorFlags: { t: 'map', of: { t: 'flag' } },
});

const RECIPE: Fields = {
  id: text(),
  name: text(''),
  type: text('crafting_shaped'),
  result: text(''),
  resultCount: number(1),
  pattern: texts,
  key: { t: 'map', of: { t: 'text' } },
  ingredients: texts,
  experience: number(0.1),
  cookingTime: number(200),
  smithingBase: text(),
  smithingAddition: text(),
  smithingTemplate: text(),
};

const ENCHANTMENT = fieldsOf(defaultEnchantment() as unknown as Record<string, unknown>, { incompatible: texts });

const LOOT_TABLE: Fields = {
  id: text(),
  name: text(''),
  type: text('block'),
  pools: list({
    rolls: number(1),
    bonusRolls: number(0),
    entries: list({
      type: text('item'),
      name: text(''),
      weight: number(1),
      quantity: range(1, 1),
      functions: list({ type: text('set_count'), count: range(1, 1), levels: range(1, 30) }),
    }),
    conditions: list({ type: text('random_chance'), chance: number(1) }),
  }),
};

const ADVANCEMENT = fieldsOf(defaultAdvancement() as unknown as Record<string, unknown>, {
  background: text(),
  parent: text(),
  criteriaItem: text(),
  criteriaEntity: text(),
  criteriaBiome: text(),
  rewardRecipes: texts,
  rewardLoot: texts,
});

const GUI = fieldsOf(defaultGuiScreen() as unknown as Record<string, unknown>, {
  linkedBlock: text(),
  elements: list({
    id: text(),
    type: text('slot'),
    x: number(0),
    y: number(0),
    width: number(18),
    height: number(18),
    slotType: text('input'),
    slotIndex: number(0),
    buttonText: text(),
    buttonAction: text(),
    labelText: text(),
    labelColor: text(),
    progressDirection: text(),
    imageTexture: text(),
  }),
});

/** The shape of each element list's entries. */
export const ELEMENT_SHAPES: Record<ElementList, Fields> = {
  blocks: BLOCK,
  items: ITEM,
  entities: ENTITY,
  recipes: RECIPE,
  enchantments: ENCHANTMENT,
  lootTables: LOOT_TABLE,
  advancements: ADVANCEMENT,
  guiScreens: GUI,
  customSounds: { id: text(), name: text(''), displayName: text(''), oggDataUrl: text('') },
  creativeTabs: { id: text(), name: text(''), displayName: text(''), iconItem: text('') },
  textures: {
    id: text(),
    name: text(''),
    dataUrl: text(''),
    createdAt: text(),
    sourceType: text(),
    sourceName: text(),
  },
  customClasses: { id: text(), name: text(''), packageSuffix: text(''), code: text(''), description: text('') },
  procedures: {
    id: text(),
    name: text(''),
    trigger: text('rightClickBlock'),
    actions: list({ kind: text(''), params: { t: 'map', of: { t: 'scalar' } } }),
  },
};

const isRecord = (v: unknown): v is Record<string, unknown> => typeof v === 'object' && v !== null && !Array.isArray(v);
const DECIMAL = /^\s*[+-]?(\d+\.?\d*|\.\d+)(e[+-]?\d+)?\s*$/i;

/** A value of the wrong type becomes this (undefined: the key is dropped, its reader's fallback applies). */
const MISSING = Symbol('missing');

function scalar(shape: Scalar | { t: 'scalar' }, v: unknown): unknown {
  switch (shape.t) {
    case 'text':
      if (typeof v === 'string') return v;
      if (typeof v === 'number' && Number.isFinite(v)) return String(v);
      if (typeof v === 'boolean') return String(v);
      return shape.d ?? MISSING;
    case 'number':
      if (typeof v === 'number' && Number.isFinite(v)) return v;
      if (typeof v === 'string' && DECIMAL.test(v) && Number.isFinite(Number(v))) return Number(v);
      return shape.d ?? MISSING;
    case 'flag':
      return typeof v === 'boolean' ? v : (shape.d ?? MISSING);
    case 'scalar':
      return typeof v === 'string' || (typeof v === 'number' && Number.isFinite(v)) || typeof v === 'boolean' ? v : MISSING;
  }
}

// A repaired field's path, made only when a repair is noted: a whole store is walked at every
// start, and nearly every field fits.
type Path = () => string;

// The entries of each shape's fields, listed once rather than for every element walked.
const entriesOf = new WeakMap<Fields, [string, Shape][]>();
function fieldEntries(fields: Fields): [string, Shape][] {
  let e = entriesOf.get(fields);
  if (!e) entriesOf.set(fields, (e = Object.entries(fields)));
  return e;
}

/** The value repaired to its shape; the same value when it already fits. */
function repair(shape: Shape, v: unknown, path: Path, repairs: string[]): unknown {
  let out: unknown;
  switch (shape.t) {
    case 'texts': {
      if (!Array.isArray(v)) out = [];
      else {
        const kept = v
          .map((x) => (typeof x === 'number' && Number.isFinite(x) ? String(x) : x))
          .filter((x) => typeof x === 'string');
        out = kept.length === v.length && kept.every((x, i) => x === v[i]) ? v : kept;
      }
      break;
    }
    case 'list': {
      if (!Array.isArray(v)) {
        out = [];
        break;
      }
      const kept = v.filter(isRecord).map((x, i) => repairFields(shape.of, x, () => `${path()}[${i}]`, repairs));
      out = kept.length === v.length && kept.every((x, i) => x === v[i]) ? v : kept;
      break;
    }
    case 'object':
      out = isRecord(v) ? repairFields(shape.of, v, path, repairs) : (shape.d ?? MISSING);
      break;
    case 'map': {
      if (!isRecord(v)) {
        out = {};
        break;
      }
      let changed = false;
      const m: Record<string, unknown> = {};
      for (const [k, x] of Object.entries(v)) {
        const y = scalar(shape.of, x);
        if (y !== x) changed = true;
        if (y !== MISSING) m[k] = y;
      }
      out = changed ? m : v;
      break;
    }
    case 'text':
    case 'number':
    case 'flag':
    case 'scalar':
      out = scalar(shape, v);
  }
  if (out !== v) repairs.push(path());
  return out;
}

// Whether a value already has its shape, told without walking into it where that is cheap: the
// common case at every start, where nearly every field fits.
function fits(shape: Shape, v: unknown): boolean {
  switch (shape.t) {
    case 'text':
      return typeof v === 'string';
    case 'number':
      return typeof v === 'number' && Number.isFinite(v);
    case 'flag':
      return typeof v === 'boolean';
    case 'texts':
      return Array.isArray(v) && v.every((x) => typeof x === 'string');
    case 'list':
      return Array.isArray(v) && v.length === 0;
    case 'object':
    case 'map':
    case 'scalar':
      return false;
  }
}

function repairFields(fields: Fields, v: Record<string, unknown>, path: Path, repairs: string[]) {
  let out: Record<string, unknown> | null = null;
  for (const [key, shape] of fieldEntries(fields)) {
    const value = v[key];
    if (value === undefined || fits(shape, value)) continue;
    const fixed = repair(shape, value, () => `${path()}.${key}`, repairs);
    if (fixed === v[key]) continue;
    out ??= { ...v };
    if (fixed === MISSING) delete out[key];
    else out[key] = fixed;
  }
  return out ?? v;
}

/**
 * The element repaired to the shape of its list's entries, with the path of every field that
 * was repaired (as "blocks[2].drops"). The element itself when nothing needed repair.
 */
export function repairElement(
  list: ElementList,
  element: Record<string, unknown>,
  index: number,
  repairs: string[],
): Record<string, unknown> {
  return repairFields(ELEMENT_SHAPES[list], element, () => `${list}[${index}]`, repairs);
}
