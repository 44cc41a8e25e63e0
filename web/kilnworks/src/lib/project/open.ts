// Documents reach the studio from its own storage, from files and from older versions of
// itself. Whatever their shape, opening one must not crash the page: ill-typed parts are
// repaired where their content can be kept, dropped where it cannot, and every repair is
// reported so the user can be told.
import { DEFAULT_LOADER, DEFAULT_MC_VERSION, newId, nowIso } from './defaults';
import { repairElement } from './shape';
import { syncTextureLibrary } from './textures';
import { entityGoalCode, temptItemId } from '../editors/entity';
import { giveItemId } from '../code/give-item';
import { procedurePatch } from '../code/procedures';
import { nameSounds } from './sound-names';
import { ELEMENT_LISTS, REQUIRED_LISTS } from './kinds';
import type { StudioEntity, StudioProject } from './types';

export type Repaired = { ok: true; project: StudioProject; repairs: string[] } | { ok: false; reason: string };

function isRecord(v: unknown): v is Record<string, unknown> {
  return typeof v === 'object' && v !== null && !Array.isArray(v);
}

const TEXT_KEYS = ['name', 'modId', 'version', 'author', 'description'] as const;

/**
 * Checks the shape the page relies on: an object with text identity fields and element lists
 * of objects whose fields have their types (project/shape.ts). One walk over the fields, and a
 * list that needs no repair is kept as the same array. With `elements` false the elements' own
 * fields are left for later: the project list shows only a project's identity and how many
 * elements it holds, and at the studio's start the walk over every element of every stored
 * project, in code not yet compiled, took several times as long as reading the store; a project
 * is checked whole when it is opened.
 */
export function repairProject(raw: unknown, elements = true): Repaired {
  if (!isRecord(raw)) return { ok: false, reason: raw === null ? 'null' : Array.isArray(raw) ? 'Liste' : typeof raw };
  const repairs: string[] = [];
  const p: Record<string, unknown> = { ...raw };
  if (typeof p.id !== 'string' || p.id === '') {
    if (p.id !== undefined) repairs.push('id');
    p.id = newId();
  }
  for (const key of TEXT_KEYS) {
    const v = p[key];
    if (v === undefined || typeof v === 'string') continue;
    repairs.push(key);
    p[key] = typeof v === 'number' || typeof v === 'boolean' ? String(v) : '';
  }
  for (const key of ['minecraftVersion', 'modLoader', 'createdAt', 'lastModified'] as const) {
    if (p[key] !== undefined && typeof p[key] !== 'string') {
      repairs.push(key);
      delete p[key];
    }
  }
  for (const key of ELEMENT_LISTS) {
    const v = p[key];
    if (v === undefined) continue;
    // A list stored as an object keyed by index keeps its elements; anything else is unusable.
    const list = Array.isArray(v) ? v : isRecord(v) ? Object.values(v) : [];
    const kept = list.filter(isRecord);
    if (!Array.isArray(v) || kept.length !== list.length) repairs.push(key);
    const fixed = withIds(elements ? kept.map((e, i) => repairElement(key, e, i, repairs)) : kept, key, repairs);
    p[key] = Array.isArray(v) && fixed.length === v.length && fixed.every((e, i) => e === v[i]) ? v : fixed;
  }
  return { ok: true, project: p as StudioProject, repairs };
}

/** Every element keeps an id of its own: the views key their rows by it. */
function withIds(list: Record<string, unknown>[], key: string, repairs: string[]): Record<string, unknown>[] {
  const seen = new Set<string>();
  return list.map((e, i) => {
    const id = e.id;
    if (typeof id === 'string' && id !== '' && !seen.has(id)) {
      seen.add(id);
      return e;
    }
    if (id !== undefined) repairs.push(`${key}[${i}].id`);
    const fresh = newId();
    seen.add(fresh);
    return { ...e, id: fresh };
  });
}

/**
 * The defaults every opened document gets: Forge 1.20.1 when loader or version are missing,
 * the element lists a project always has, timestamps, a usable name for every sound, and the
 * texture library in step.
 */
export function openProject(raw: unknown): Repaired {
  const r = repairProject(raw);
  if (!r.ok) return r;
  const p: Record<string, unknown> = { ...r.project };
  if (!p.minecraftVersion) p.minecraftVersion = DEFAULT_MC_VERSION;
  if (!p.modLoader) p.modLoader = DEFAULT_LOADER;
  for (const key of REQUIRED_LISTS) if (p[key] === undefined) p[key] = [];
  for (const key of TEXT_KEYS) if (p[key] === undefined) p[key] = key === 'version' ? '1.0.0' : '';
  if (p.createdAt === undefined) p.createdAt = nowIso();
  if (p.lastModified === undefined) p.lastModified = p.createdAt;
  p.entities = (p.entities as StudioEntity[]).map(upgradeGoals);
  const named = nameSounds(p as StudioProject);
  return {
    ok: true,
    project: syncTextureLibrary(upgradeGives(named.project)),
    repairs: [...r.repairs, ...named.repairs],
  };
}

/**
 * Give actions an older studio wrote as Java: Java that names one of the mod's own items
 * ("ModItems.GEM.get()") becomes the item's id, so that it follows a rename and is written for
 * every mod built; the procedures' classes are compiled anew. Any other Java stays as it is.
 */
function upgradeGives(p: StudioProject): StudioProject {
  if (!Array.isArray(p.procedures) || !p.procedures.length) return p;
  let changed = false;
  const procedures = p.procedures.map((pr) => {
    if (!Array.isArray(pr.actions)) return pr;
    const actions = pr.actions.map((a) => {
      const raw = a?.kind === 'give' && isRecord(a.params) ? a.params.item : undefined;
      const id = typeof raw === 'string' && !raw.includes(':') ? giveItemId(raw, p) : null;
      if (id === null) return a;
      changed = true;
      return { ...a, params: { ...a.params, item: id } };
    });
    return actions.some((a, i) => a !== pr.actions[i]) ? { ...pr, actions } : pr;
  });
  return changed ? { ...p, ...procedurePatch(p, procedures) } : p;
}

/**
 * Goals an older studio wrote: the tempt goal's item as the game's constant becomes its item
 * id, and the stored goal code, which the generator reads, is compiled anew from the chosen
 * goals (an old tempt line did not compile), the hand-written lines kept.
 */
function upgradeGoals(e: StudioEntity): StudioEntity {
  if (!Array.isArray(e.aiGoals) || !e.aiGoals.length) return e;
  const aiGoals = e.aiGoals.map((g) => {
    const id = g.kind === 'tempt' ? temptItemId(g.params?.item) : null;
    return id && id !== g.params.item ? { ...g, params: { ...g.params, item: id } } : g;
  });
  const customGoals = entityGoalCode({ ...e, aiGoals }, 'mojang');
  const same = customGoals === e.customGoals && aiGoals.every((g, i) => g === e.aiGoals[i]);
  return same ? e : { ...e, aiGoals, customGoals };
}

/** Parses a project file's text; throws the parser's message for text that is not JSON. */
export function parseProjectText(text: string): Repaired {
  const raw: unknown = JSON.parse(text);
  return openProject(raw);
}
