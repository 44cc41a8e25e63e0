// The blockstate file: every state the block class declares finds exactly one entry, else
// the game draws that state as the missing-model cube.
import type { BlockstateProperty, BlockstateVariant, StudioBlock } from '../project/types';
import { blockProps, enumValues, intRange, propertyKind } from './java';
import { gameName } from './names';

/**
 * Up to this many states the file names each one (the "variants" form). The game tests every
 * key against every state when it loads, and a key per state of a wide int range would make a
 * file of millions of lines; beyond it the file takes the "multipart" form, whose length
 * follows the variants the modder drew rather than the number of states.
 */
export const MAX_VARIANT_KEYS = 1024;

/** The values a property's states take, in the order the file lists them. */
export interface StateValues {
  size: number;
  at(i: number): string;
  indexOf(v: string): number;
}

const listStates = (values: string[]): StateValues => ({
  size: values.length,
  at: (i) => values[i],
  indexOf: (v) => values.indexOf(v),
});

/** An int's states; the game names each as Java prints it ("3", never "03"). */
const rangeStates = (lo: number, hi: number): StateValues => ({
  size: hi - lo + 1,
  at: (i) => String(lo + i),
  indexOf: (v) => (/^(0|[1-9]\d{0,9})$/.test(v) && +v >= lo && +v <= hi ? +v - lo : -1),
});

/** The listed values the property takes, in their order, then the ones the list lacks. */
function fixedStates(p: BlockstateProperty, all: readonly string[]): StateValues {
  const given = (Array.isArray(p.values) ? p.values : []).map((v) => gameName(v)).filter((v) => all.includes(v));
  return listStates([...new Set([...given, ...all])]);
}

/**
 * Every value the block class gives the property: a boolean's true and false, every number
 * of an int's range, the four horizontal directions of facing, an enum's constants.
 */
export function propertyStates(p: BlockstateProperty): StateValues {
  switch (propertyKind(p)) {
    case 'boolean':
      return fixedStates(p, ['true', 'false']);
    case 'int':
      return rangeStates(...intRange(p));
    case 'facing':
      return fixedStates(p, ['north', 'east', 'south', 'west']);
    case 'enum':
      return listStates([...new Set(enumValues(p))]);
  }
}

/**
 * A condition's value as the game names the state it means: an int's whole number as Java
 * prints it ("+2" and "02" are "2", blanks around it dropped), every other value its game name
 * ("North" is "north", "True" is "true"). Run's generator reads a condition the same way.
 */
function stateValue(p: BlockstateProperty | undefined, value: string): string {
  if (!p || propertyKind(p) !== 'int') return gameName(value);
  const whole = value.trim();
  return /^[+-]?\d+$/.test(whole) ? BigInt(whole).toString() : '';
}

/** A variant's condition in the game's names, pair by pair in the properties' order ("Lit=True" is "lit=true"). */
export const conditionKey = (props: BlockstateProperty[], condition: string) =>
  condition
    .split(',')
    .map((kv, i) => {
      const at = kv.indexOf('=');
      return at < 0 ? gameName(kv) : `${gameName(kv.slice(0, at))}=${stateValue(props[i], kv.slice(at + 1))}`;
    })
    .join(',');

/**
 * The first variant drawn for each state, by the state's key in the game's names (a broken
 * save's variant without a condition names none).
 */
export function drawnVariants(b: StudioBlock): Map<string, BlockstateVariant> {
  const props = blockProps(b);
  const drawn = new Map<string, BlockstateVariant>();
  for (const v of Array.isArray(b.blockstateVariants) ? b.blockstateVariants : []) {
    if (!v || typeof v.condition !== 'string') continue;
    const key = conditionKey(props, v.condition);
    if (!drawn.has(key)) drawn.set(key, v);
  }
  return drawn;
}

export interface StateEntry {
  model: string;
  y?: number;
}

interface Table {
  names: string[];
  states: StateValues[];
  key: (at: number[]) => string;
}

function variantsForm(t: Table, count: number, entry: (key: string) => StateEntry) {
  const variants: Record<string, StateEntry> = {};
  const at = t.names.map(() => 0);
  for (let n = 0; n < count; n++) {
    variants[t.key(at)] = entry(t.key(at));
    // The first property varies slowest.
    for (let i = at.length; i-- > 0;) {
      if (++at[i] < t.states[i].size) break;
      at[i] = 0;
    }
  }
  return { variants };
}

/** The states the modder drew a variant for, in the file's order. */
function drawnStates(b: StudioBlock, t: Table): number[][] {
  const seen = new Set<string>();
  const out: number[][] = [];
  for (const key of drawnVariants(b).keys()) {
    const parts = key.split(',');
    if (parts.length !== t.names.length) continue;
    const at = parts.map((kv, i) =>
      kv.startsWith(`${t.names[i]}=`) ? t.states[i].indexOf(kv.slice(t.names[i].length + 1)) : -1,
    );
    if (at.every((x) => x >= 0) && !seen.has(String(at))) {
      seen.add(String(at));
      out.push(at);
    }
  }
  return out.sort((x, y) => {
    const i = x.findIndex((v, k) => v !== y[k]);
    return i < 0 ? 0 : x[i] - y[i];
  });
}

/**
 * One part per drawn state, and on each level one part with the base model for the values no
 * drawn state takes there ("!a|b"), so that every state matches exactly one part.
 */
function multipartForm(b: StudioBlock, t: Table, base: StateEntry, entry: (key: string) => StateEntry) {
  const points = drawnStates(b, t);
  const multipart: unknown[] = [];
  const when: [string, string][] = [];
  const add = (w: [string, string][], apply: StateEntry) =>
    multipart.push(w.length ? { when: Object.fromEntries(w), apply } : { apply });
  const cover = (depth: number, from: number, to: number) => {
    if (depth === t.names.length) {
      add(when, entry(t.key(points[from])));
      return;
    }
    const groups: [number, number][] = [];
    for (let i = from; i < to; i++)
      if (groups.length && points[i][depth] === points[groups[groups.length - 1][0]][depth])
        groups[groups.length - 1][1] = i + 1;
      else groups.push([i, i + 1]);
    const sv = t.states[depth];
    const others = groups.map(([g]) => sv.at(points[g][depth])).join('|');
    if (groups.length < sv.size) add(groups.length ? [...when, [t.names[depth], `!${others}`]] : when, base);
    for (const [g, e] of groups) {
      when.push([t.names[depth], sv.at(points[g][depth])]);
      cover(depth + 1, g, e);
      when.pop();
    }
  };
  cover(0, 0, points.length);
  return { multipart };
}

/**
 * The blockstate file of a block: `entry` gives a state's entry from its key in the game's
 * names, `base` is the block's own model.
 */
export function blockstateJson(b: StudioBlock, base: StateEntry, entry: (key: string) => StateEntry): unknown {
  const props = blockProps(b);
  if (!props.length) return { variants: { '': base } };
  const names = props.map((p) => gameName(p.name));
  const states = props.map(propertyStates);
  const key = (at: number[]) => at.map((v, i) => `${names[i]}=${states[i].at(v)}`).join(',');
  const t = { names, states, key };
  const count = states.reduce((n, s) => n * s.size, 1);
  return count <= MAX_VARIANT_KEYS ? variantsForm(t, count, entry) : multipartForm(b, t, base, entry);
}
