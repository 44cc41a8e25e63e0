// Helpers the gameplay editors add to the editors' number rules.
import { keepInRange, type NumberRange } from '../editors/numbers';

/** A {min, max} pair with both ends kept in range by the same rule, each with its own fallback. */
export function clampRange(
  value: unknown,
  range: NumberRange,
  fallback = { min: range.fallback, max: range.fallback },
): { min: number; max: number } {
  const r = value && typeof value === 'object' ? (value as { min?: unknown; max?: unknown }) : {};
  return {
    min: keepInRange(r.min ?? fallback.min, { ...range, fallback: fallback.min }),
    max: keepInRange(r.max ?? fallback.max, { ...range, fallback: fallback.max }),
  };
}

/** Adds the trimmed text to a list unless it is empty or already listed. */
export function addUnique(list: readonly string[], text: string): string[] {
  const t = text.trim();
  return t === '' || list.includes(t) ? [...list] : [...list, t];
}
