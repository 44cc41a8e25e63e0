// How a reference from one element to another is read, once for the check and for every
// writer: which element of the project it names, by the key the game reads names by ("GEM",
// "Ruby Gem" and "ruby_gem" are one key), and under which name that element is registered.
// A reference that names an element is written as that element is registered; one under the
// mod's own namespace that names nothing is refused (references.ts). The native generator
// reads references by the same rules (src/kilngen/references.cpp).
import { gameName } from '../export/names';
import { VANILLA_TABS } from './defaults';
import { lootPath } from './loot-path';
import { loaderModId } from './names';
import type { StudioProject } from './types';

/** The kinds of element a reference can name; "item" is anything registered as an item. */
export type Target = 'item' | 'block' | 'entity' | 'recipe' | 'lootTable' | 'advancement' | 'tab';

/** A name as the game reads it; "" for a text that holds no name at all. */
export const refKey = (name: unknown) => gameName(name, '');

/** Whether an id's namespace is the mod's own: the id as typed, or any text the loader folds to the same mod id. */
export function ownNamespace(ns: string, typed: unknown): boolean {
  return ns === String(typed ?? '') || (refKey(ns) !== '' && loaderModId(ns) === loaderModId(typed));
}

const VANILLA = new Set(VANILLA_TABS.map(([id]) => id));
type TabLike = { id?: unknown; name?: unknown };

/**
 * What a creative-tab reference names: one of the project's tabs (by its key), a game tab, no
 * tab at all (`noTab`: "custom:" and a name no tab of the project has, as a tab deleted by the
 * assistant leaves behind; the element is then listed nowhere), or nothing (`missing`). Null
 * for no reference at all (the kind's own tab). Read in this order: "custom:" and a tab's name;
 * a game tab's id; a tab's id; a tab's name; a game tab's id in another spelling ("Combat").
 */
export function tabRef(
  ref: unknown,
  tabs: readonly TabLike[],
): { own: string } | { vanilla: string } | { noTab: true } | { missing: true } | null {
  if (typeof ref !== 'string' || ref === '') return null;
  const byKey = (k: string) => (k !== '' && tabs.some((t) => refKey(t.name) === k) ? { own: k } : null);
  if (ref.startsWith('custom:')) return byKey(refKey(ref.slice(7))) ?? { noTab: true };
  if (VANILLA.has(ref)) return { vanilla: ref };
  const byId = tabs.find((t) => typeof t.id === 'string' && t.id !== '' && t.id === ref);
  if (byId) return byKey(refKey(byId.name)) ?? { missing: true };
  const key = refKey(ref);
  return byKey(key) ?? (VANILLA.has(key) ? { vanilla: key } : { missing: true });
}

/** How one side names what it registers from an element's name: the exports their safe names, Run the game's. */
export type Registered = (name: unknown, fallback: string) => string;

const objects = (v: unknown) =>
  (Array.isArray(v) ? v : []).filter((x): x is Record<string, unknown> => !!x && typeof x === 'object');

/**
 * Every element a reference can name, per target: its key and the name it is registered under.
 * Items are the blocks' items, the items and (with `eggs`) the spawn eggs of the entities that
 * have one; a loot table is named by its path, the folder of its type before its name
 * ("chests/ruins"). The first element of a key wins (two of one key are refused as a clash anyway).
 */
export function heldElements(p: StudioProject, registered: Registered, eggs = true): Map<Target, Map<string, string>> {
  const held = new Map<Target, Map<string, string>>();
  const add = (
    target: Target,
    list: unknown,
    fallback: string,
    suffix = '',
    only = (_: Record<string, unknown>) => true,
    path = (_: Record<string, unknown>, name: string) => name,
  ) => {
    const map = held.get(target) ?? new Map<string, string>();
    held.set(target, map);
    for (const e of objects(list).filter(only)) {
      const key = refKey(e.name);
      if (key !== '' && !map.has(key + suffix)) map.set(key + suffix, path(e, registered(e.name, fallback) + suffix));
    }
  };
  add('item', p.blocks, 'block');
  add('item', p.items, 'item');
  if (eggs) add('item', p.entities, 'entity', '_spawn_egg', (e) => e.spawnEgg !== false);
  add('block', p.blocks, 'block');
  add('entity', p.entities, 'entity');
  add('recipe', p.recipes, 'recipe');
  add('lootTable', p.lootTables, 'loot_table', '', undefined, (t, name) => lootPath(t.type, name));
  add('advancement', p.advancements, 'advancement');
  add('tab', p.creativeTabs, 'tab');
  return held;
}
