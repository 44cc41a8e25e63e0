// What an item picker offers: the project's own blocks, items and spawn eggs, then the game's.
import type { StudioProject } from '../project/types';
import { VanillaCatalogue } from './vanilla';

export interface PickerOption {
  id: string;
  label: string;
  /** A picture the project holds; vanilla pictures are fetched separately. */
  texture?: string;
  group: 'Projekt' | 'Vanilla';
}

export const MAX_SHOWN = 50;

type Named = { name?: unknown; displayName?: unknown; textureUrl?: unknown };
const text = (v: unknown) => (typeof v === 'string' ? v : '');

export function projectOptions(p: StudioProject | null | undefined): PickerOption[] {
  if (!p) return [];
  const own = (e: Named): PickerOption => ({
    id: `${p.modId}:${text(e.name)}`,
    label: text(e.displayName) || text(e.name),
    texture: text(e.textureUrl) || undefined,
    group: 'Projekt',
  });
  // Every entity with a spawn egg registers it as an item of the mod.
  const eggs = (p.entities ?? [])
    .filter((e) => e && e.spawnEgg !== false && text(e.name))
    .map((e): PickerOption => ({
      id: `${p.modId}:${text(e.name)}_spawn_egg`,
      label: `${text(e.displayName) || text(e.name)} (Spawn-Ei)`,
      group: 'Projekt',
    }));
  return [...(p.blocks ?? []).map(own), ...(p.items ?? []).map(own), ...eggs];
}

const VANILLA: readonly PickerOption[] = VanillaCatalogue.map((e) => ({ id: e.id, label: e.label, group: 'Vanilla' }));

export interface PickerList {
  shown: PickerOption[];
  /** A typed id the lists do not hold, offered as it is; null when none is offered. */
  custom: string | null;
}

/** The options for a search text: label or id contains it (any case), at most 50. */
export function pickerList(p: StudioProject | null | undefined, search: string): PickerList {
  const q = search.trim().toLowerCase();
  const all = [...projectOptions(p), ...VANILLA];
  const hits = q ? all.filter((o) => o.label.toLowerCase().includes(q) || o.id.toLowerCase().includes(q)) : all;
  const custom = hits.length === 0 && search.includes(':') && search.trim() !== '' ? search.trim() : null;
  return { shown: hits.slice(0, MAX_SHOWN), custom };
}

/** The picture of a chosen id that the project itself holds (its block or item by name). */
export function projectTexture(p: StudioProject | null | undefined, id: string): string | undefined {
  if (!p || !id) return undefined;
  const name = id.slice(id.indexOf(':') + 1);
  const own = [...(p.blocks ?? []), ...(p.items ?? [])].find((e) => e.name === name);
  return own && own.textureUrl ? own.textureUrl : undefined;
}

// The pickers and editors show pictures through the page's one image guard.
export { safeImage } from '@quor/shared';
