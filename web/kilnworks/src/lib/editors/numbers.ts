// Numbers as the editors read them from their fields and keep them on save: a field's text
// becomes a number (or the field's fallback). A field's range bounds its spinner; what the
// element editors save is what was typed, only kept within what the generated Java field holds.

export interface NumberRange {
  /** Whole numbers only (the text's fraction is cut). */
  integer?: boolean;
  /** What an empty entry or one that is no number becomes. */
  fallback: number;
  /** The spinner's range (the gameplay editors also keep their saved values in it). */
  min: number;
  max: number;
}

/** The number a field's text stands for; never NaN. */
export function readNumber(text: string, range: Pick<NumberRange, 'integer' | 'fallback'>): number {
  const t = String(text ?? '').trim();
  const n = t === '' ? NaN : Number(t);
  if (!Number.isFinite(n)) return range.fallback;
  return range.integer ? Math.trunc(n) : n;
}

/** A stored value brought into its range: text or NaN becomes the fallback first. */
export function keepInRange(value: unknown, range: NumberRange): number {
  const n = typeof value === 'number' ? value : readNumber(typeof value === 'string' ? value : '', range);
  const v = Number.isFinite(n) ? (range.integer ? Math.trunc(n) : n) : range.fallback;
  return Math.min(range.max, Math.max(range.min, v));
}

export type NumberTable = Record<string, NumberRange>;

const JAVA_INT = { min: -2147483648, max: 2147483647 };
/** The largest finite Java float; decimals are written as float (or double) literals. */
const JAVA_FLOAT = { min: -3.4028234663852886e38, max: 3.4028234663852886e38 };

/**
 * A decimal as a Java float literal can hold it: within a float's range, and 0 for a value so
 * small that it would round to zero as a float (javac refuses such a literal as too small).
 */
export function javaFloat(n: number): number {
  const v = Math.min(JAVA_FLOAT.max, Math.max(JAVA_FLOAT.min, Number.isFinite(n) ? n : 0));
  return Math.fround(v) === 0 ? 0 : v;
}

/** What the generated Java field of a number can hold: int for whole numbers, float otherwise. */
export const javaRange = (range: NumberRange): NumberRange => ({ ...range, ...(range.integer ? JAVA_INT : JAVA_FLOAT) });

/**
 * A copy of `el` with every number the table names (key paths such as "oreProperties.minY")
 * made a number (text and NaN become the fallback, whole-number fields are cut to whole) and
 * kept within what its Java field holds; the validators, not the save, judge the range.
 * Paths whose parent object is absent are left out, never created.
 */
export function clampNumbers<T extends object>(el: T, table: NumberTable): T {
  const out = structuredClone(el) as Record<string, unknown>;
  for (const [path, range] of Object.entries(table)) {
    const keys = path.split('.');
    let parent: Record<string, unknown> | undefined = out;
    for (const k of keys.slice(0, -1)) {
      const next: unknown = parent?.[k];
      parent = typeof next === 'object' && next !== null ? (next as Record<string, unknown>) : undefined;
    }
    const last = keys[keys.length - 1];
    if (parent && last in parent) parent[last] = keepInRange(parent[last], javaRange(range));
  }
  return out as T;
}

/** Every entry of a list brought into range by the same table. */
export function clampList<T extends object>(list: readonly T[] | undefined, table: NumberTable): T[] {
  return (list ?? []).map((e) => clampNumbers(e, table));
}
