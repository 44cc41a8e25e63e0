// Which creative tab each block item, item and spawn egg lands in (RULES.md, 1): every one in
// exactly one, so that nothing the mod adds is missing from the creative inventory.
import { refKey, tabRef } from '../project/reference-key';
import type { StudioProject } from '../project/types';
import { CONST } from './java';

export interface Placement {
  /** Custom tab name -> the ModItems fields it lists, in order: blocks, items, spawn eggs. */
  custom: Map<string, string[]>;
  /** Vanilla tab id -> the ModItems fields placed there, in the same order. */
  vanilla: Map<string, string[]>;
}

/**
 * The tab a reference names, in the export's own tabs or the game's; the kind's own for a
 * reference to nothing, and none for "custom:" and a tab the project does not have (it is
 * listed nowhere). `ownTabs` false for a target that leaves the project's tabs out: what names
 * one of them goes to the kind's own tab.
 */
export function resolveTab(
  ref: unknown,
  tabs: readonly { id: string; name: string }[],
  fallback: string,
  ownTabs = true,
): { custom: string } | { vanilla: string } | null {
  const t = tabRef(ref, tabs);
  if (t && 'noTab' in t) return null;
  const own = t && 'own' in t ? tabs.find((x) => refKey(x.name) === t.own) : undefined;
  if (own && ownTabs) return { custom: own.name };
  return t && 'vanilla' in t ? { vanilla: t.vanilla } : { vanilla: fallback };
}

/**
 * Where the project's block items, items and (with `eggs`) spawn eggs go. `customTabs` is
 * false for a target that leaves the project's tabs out: their members go to the defaults.
 */
export function placements(p: StudioProject, customTabs: boolean, eggs: boolean): Placement {
  const tabs = p.creativeTabs ?? [];
  const out: Placement = { custom: new Map(customTabs ? tabs.map((t) => [t.name, []]) : []), vanilla: new Map() };
  const place = (field: string, ref: unknown, fallback: string) => {
    const tab = resolveTab(ref, tabs, fallback, customTabs);
    if (!tab) return;
    const [map, key] = 'custom' in tab ? [out.custom, tab.custom] : [out.vanilla, tab.vanilla];
    map.set(key, [...(map.get(key) ?? []), field]);
  };
  for (const b of p.blocks) place(CONST(b.name), b.creativeTab, 'building_blocks');
  for (const i of p.items) place(CONST(i.name), i.creativeTab, 'ingredients');
  if (eggs)
    for (const e of p.entities) if (e.spawnEgg !== false) place(`${CONST(e.name)}_SPAWN_EGG`, e.spawnEggTab, 'spawn_eggs');
  return out;
}
