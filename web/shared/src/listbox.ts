// The logic of the page-drawn choice box (Select.svelte): which option the keys move to, what
// typing picks, and where the open list goes. Kept apart from the component so it is tested
// without a page.

/** One entry of a choice box. */
export interface SelectOption<T = string> {
  value: T;
  label: string;
  /** Options that share a group are listed under its name, in the order given. */
  group?: string;
  disabled?: boolean;
  /** An entry that does something (such as asking for a file) instead of becoming the value. */
  action?: boolean;
}

/** Options from [value, label] pairs, the form most option tables are written in. */
export const optionsOf = <T>(pairs: readonly (readonly [T, string])[]): SelectOption<T>[] =>
  pairs.map(([value, label]) => ({ value, label }));

const enabled = <T>(o: SelectOption<T> | undefined) => !!o && !o.disabled;

/**
 * The option `by` steps from `from` (negative: up), skipping disabled ones and stopping at the
 * ends instead of wrapping; `from` itself when nothing enabled lies that way, -1 when nothing is.
 */
export function stepIndex<T>(options: readonly SelectOption<T>[], from: number, by: number): number {
  if (!options.some(enabled)) return -1;
  if (from < 0 || from >= options.length) return edgeIndex(options, by < 0 ? 'last' : 'first');
  const dir = Math.sign(by) || 1;
  let best = enabled(options[from]) ? from : -1;
  let left = Math.abs(by);
  for (let i = from + dir; i >= 0 && i < options.length && left > 0; i += dir) {
    if (!enabled(options[i])) continue;
    best = i;
    left--;
  }
  return best >= 0 ? best : edgeIndex(options, dir < 0 ? 'first' : 'last');
}

/** The first or last enabled option, -1 when none is. */
export function edgeIndex<T>(options: readonly SelectOption<T>[], edge: 'first' | 'last'): number {
  if (edge === 'first') return options.findIndex(enabled);
  for (let i = options.length - 1; i >= 0; i--) if (enabled(options[i])) return i;
  return -1;
}

/** Text compared without case and accents, so "a" finds "Ärger" as a player expects. */
const fold = (s: string) => s.normalize('NFD').replace(/\p{M}/gu, '').toLocaleLowerCase();

/**
 * The option typed text picks: the next enabled one after `from` whose label starts with the
 * text, wrapping round. A text of one letter typed again and again ("bbb") steps through the
 * options starting with that letter; a longer text stays on the current option while it still
 * matches. -1 when nothing matches.
 */
export function matchIndex<T>(options: readonly SelectOption<T>[], text: string, from: number): number {
  const want = fold(text);
  if (!want) return -1;
  const repeated = [...want].every((c) => c === want[0]);
  const needle = repeated ? want[0] : want;
  const start = repeated || from < 0 ? from + 1 : from;
  for (let n = 0; n < options.length; n++) {
    const i = (((start + n) % options.length) + options.length) % options.length;
    if (enabled(options[i]) && fold(options[i].label).startsWith(needle)) return i;
  }
  return -1;
}

/** Collects typed letters into one search text until the typing pauses. */
export class TypeAhead {
  private text = '';
  private last = -Infinity;
  constructor(private readonly pause = 600) {}

  /** The search text after `key` was typed at `now` (milliseconds). */
  push(key: string, now: number): string {
    if (now - this.last > this.pause) this.text = '';
    this.last = now;
    this.text += key;
    return this.text;
  }

  /** Whether a space now belongs to the text being typed rather than choosing. */
  typing(now: number): boolean {
    return this.text !== '' && now - this.last <= this.pause;
  }
}

export interface Box {
  left: number;
  top: number;
  width: number;
  height: number;
}

export interface Placement {
  left: number;
  top: number;
  width: number;
  maxHeight: number;
  above: boolean;
}

/**
 * Where an open list goes: below its box when it fits there or when below is the roomier side,
 * else above; at least the box's width, never wider than the window, kept inside it.
 */
export function placeList(
  anchor: Box,
  natural: { width: number; height: number },
  view: { width: number; height: number },
  margin = 8,
  gap = 4,
): Placement {
  const below = view.height - margin - (anchor.top + anchor.height + gap);
  const over = anchor.top - gap - margin;
  const above = natural.height > below && over > below;
  const maxHeight = Math.max(0, Math.floor(above ? over : below));
  const height = Math.min(natural.height, maxHeight);
  const width = Math.min(Math.max(anchor.width, natural.width), view.width - 2 * margin);
  const left = Math.max(margin, Math.min(anchor.left, view.width - margin - width));
  const top = above ? anchor.top - gap - height : anchor.top + anchor.height + gap;
  return { left, top, width, maxHeight, above };
}

/**
 * Whether a box now lies elsewhere than `before`. The engine reports a scroll or a resize at its
 * next frame, so the event of one that ended before the list opened (a click that first scrolls
 * its box into view, a focus that scrolls the dialog) arrives after it opened; that scroll moved
 * nothing the list was placed for. Differences below half a pixel are rounding.
 */
export function shifted(before: Box, now: Box): boolean {
  const keys = ['left', 'top', 'width', 'height'] as const;
  return keys.some((k) => Math.abs(before[k] - now[k]) >= 0.5);
}
