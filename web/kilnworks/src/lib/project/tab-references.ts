// The places that put an element into one of the project's own creative tabs: a block's or
// item's tab, an entity's spawn-egg tab. A reference to a tab that is gone lists the element in
// no tab (RULES.md, rule 1), so deleting a tab in the studio moves its members into their
// kind's own tab openly instead: the question names them, and the delete writes the default
// into each.
import { who } from '../export/names';
import { VANILLA_TABS } from './defaults';
import type { CreativeTab, StudioProject } from './types';

type Place = { list: 'blocks' | 'items' | 'entities'; key: string; fallback: string; who: (n: string) => string };
const PLACES: Place[] = [
  { list: 'blocks', key: 'creativeTab', fallback: 'building_blocks', who: who.block },
  { list: 'items', key: 'creativeTab', fallback: 'ingredients', who: who.item },
  { list: 'entities', key: 'spawnEggTab', fallback: 'spawn_eggs', who: (n) => who.egg(n) },
];
const VANILLA = new Set(VANILLA_TABS.map(([id]) => id));

/** Whether a tab reference names this tab: "custom:" and its name, or (not a game tab) its id or name. */
function names(ref: unknown, tab: CreativeTab): boolean {
  if (typeof ref !== 'string' || !ref) return false;
  if (ref === `custom:${tab.name}`) return true;
  return !VANILLA.has(ref) && !ref.startsWith('custom:') && (ref === tab.id || ref === tab.name);
}

const elementsOf = (p: StudioProject, list: Place['list']) =>
  (Array.isArray(p[list]) ? p[list] : []) as unknown as Record<string, unknown>[];

/** The elements listed in `tab`, as the delete question names them. */
export function tabMembers(p: StudioProject, tab: CreativeTab): string[] {
  return PLACES.flatMap((pl) =>
    elementsOf(p, pl.list)
      .filter((e) => names(e[pl.key], tab))
      .map((e) => pl.who(String(e.name ?? ''))),
  );
}

/** The lists that change when `tab` goes: each member moves to its kind's own tab. */
export function releaseTab(p: StudioProject, tab: CreativeTab): Partial<StudioProject> {
  const patch: Record<string, unknown[]> = {};
  for (const pl of PLACES) {
    const list = elementsOf(p, pl.list);
    if (list.some((e) => names(e[pl.key], tab)))
      patch[pl.list] = list.map((e) => (names(e[pl.key], tab) ? { ...e, [pl.key]: pl.fallback } : e));
  }
  return patch as Partial<StudioProject>;
}
