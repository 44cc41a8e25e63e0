// Numbers typed into editor fields. A field may hold anything while the user types; what is
// stored is always a finite number inside the field's range, never NaN, Infinity or text.

export interface NumberRule {
  min: number;
  max: number;
  fallback: number;
  /** Whole numbers only (rounded to the nearest). */
  int?: boolean;
}

const DECIMAL = /^[+-]?(\d+[.,]?\d*|[.,]\d+)(e[+-]?\d+)?$/i;

/** The number a typed value stands for, or null when it is empty or no finite decimal (hex, "Infinity" and the like are none). */
export function parseTyped(value: unknown): number | null {
  if (typeof value === 'number') return Number.isFinite(value) ? value : null;
  if (typeof value !== 'string' || !DECIMAL.test(value.trim())) return null;
  const n = Number(value.trim().replace(',', '.'));
  return Number.isFinite(n) ? n : null;
}

/** The value as stored: the fallback for no number, then rounded (int) and held inside min..max. */
export function clampNumber(value: unknown, rule: NumberRule): number {
  const n = parseTyped(value);
  if (n === null) return rule.fallback;
  const whole = rule.int ? Math.round(n) : n;
  return Math.min(rule.max, Math.max(rule.min, whole));
}

/** A {min, max} pair with both ends clamped by the same rule. */
export function clampRange(value: unknown, rule: NumberRule, fallback = { min: rule.fallback, max: rule.fallback }): { min: number; max: number } {
  const r = value && typeof value === 'object' ? (value as { min?: unknown; max?: unknown }) : {};
  return {
    min: clampNumber(r.min ?? fallback.min, { ...rule, fallback: fallback.min }),
    max: clampNumber(r.max ?? fallback.max, { ...rule, fallback: fallback.max }),
  };
}

/** Adds the trimmed text to a list unless it is empty or already listed. */
export function addUnique(list: readonly string[], text: string): string[] {
  const t = text.trim();
  return t === '' || list.includes(t) ? [...list] : [...list, t];
}
