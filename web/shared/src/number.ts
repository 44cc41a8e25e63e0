// The logic of the page-drawn number field (NumberInput.svelte): reading what was typed and
// stepping with the keys. Kept apart from the component so it is tested without a page.

/**
 * The number a field's text stands for, or null for an empty text or one that is no number.
 * A decimal comma counts as a point, as German players type it; whole-number fields cut the
 * fraction.
 */
export function parseNumber(text: string, integer = false): number | null {
  const t = String(text ?? '')
    .trim()
    .replace(/^([+-]?\d*),(\d+)$/, '$1.$2');
  if (t === '') return null;
  const n = Number(t);
  if (!Number.isFinite(n)) return null;
  return integer ? Math.trunc(n) : n;
}

const decimals = (n: number) => {
  const s = String(n);
  const e = s.indexOf('e-');
  if (e >= 0) return Number(s.slice(e + 2));
  const dot = s.indexOf('.');
  return dot < 0 ? 0 : s.length - dot - 1;
};

/**
 * The value `times` steps away from `value` (negative: down), kept within min and max and
 * rounded to the step's decimals, so 0.1 + 0.2 shows as 0.3.
 */
export function stepNumber(value: number, step: number, times: number, min?: number, max?: number): number {
  const start = Number.isFinite(value) ? value : (min ?? 0);
  const places = Math.min(12, Math.max(decimals(step), decimals(start)));
  let next = Number((start + step * times).toFixed(places));
  if (min !== undefined && next < min) next = min;
  if (max !== undefined && next > max) next = max;
  return next;
}
