// Names that become paths, registry ids and Java identifiers. Every name in a document is
// outside input: it is made safe once, before any exporter reads it, so no file of the
// archive can land outside its folder and no identifier can break the generated sources.
import { foldName, loaderModId, packageSegment } from '../project/names';
import { ELEMENT_LISTS } from '../project/kinds';
import type { CustomClass, StudioProject } from '../project/types';

/**
 * A name as the game reads it: lower case, [a-z0-9_] only, no "_" at either end, never empty.
 * Block-state names and values keep a leading digit ("level=1"): the game names them so.
 */
export function gameName(text: unknown, fallback = 'unnamed'): string {
  return foldName(text) || fallback;
}

/**
 * The name of a sound whose name folds to nothing (an old upload of "ö.ogg"). A "custom:"
 * reference folds with it too, so "custom:" names that sound, in Run as in the exports.
 */
export const SOUND_FALLBACK = 'sound';

/** A game name that is also a Java name and a path everywhere: "_" in front of a leading digit. */
export function safeName(text: unknown, fallback = 'unnamed'): string {
  const s = gameName(text, fallback);
  return /^[0-9]/.test(s) ? `_${s}` : s;
}

export const capitalise = (s: string) => (s ? s[0].toUpperCase() + s.slice(1) : s);

/** A name as messages show it: a long one by its start and end ("xxx…xxx"). */
export const shown = (name: unknown) => {
  const s = String(name ?? '');
  return s.length > 48 ? `${s.slice(0, 24)}…${s.slice(-20)}` : s;
};

/** Splits at every character that is not an ASCII letter or digit and upper-cases each part's first letter. */
export function pascalCase(text: string): string {
  const joined = text
    .split(/[^A-Za-z0-9]+/)
    .filter(Boolean)
    .map((s) => s[0].toUpperCase() + s.slice(1))
    .join('');
  return joined || 'X';
}

/** A text inside a Java string literal. */
export function javaString(text: unknown): string {
  return String(text ?? '')
    .replace(/\\/g, '\\\\')
    .replace(/"/g, '\\"')
    .replace(/\n/g, '\\n')
    .replace(/\r/g, '\\r')
    .replace(/\t/g, '\\t');
}

/**
 * The names an export gives one kind of element; blocks and items share one set. A name whose
 * safe form another element of the set already has is a clash: renaming it would leave every
 * reference to it pointing at the other element, so the export stops and names both instead.
 */
class NameSet {
  private readonly seen = new Map<string, string>();
  constructor(private readonly clashes: string[]) {}
  take(name: unknown, fallback: string, word: string): string {
    const safe = safeName(name, fallback);
    const here = `${word} „${String(name ?? '')}“`;
    const first = this.seen.get(safe);
    if (first) this.clashes.push(`${first} und ${here} würden beide „${safe}“ heißen`);
    else this.seen.set(safe, here);
    return safe;
  }
}

function className(name: unknown): string {
  let s = String(name ?? '').replace(/[^A-Za-z0-9_]/g, '');
  if (!s) s = 'CustomClass';
  if (/^[0-9]/.test(s)) s = `_${s}`;
  return capitalise(s);
}

/** Each dot-separated part made a safe name that Java takes as a package part; empty parts are dropped. */
function packageSuffix(text: unknown): string {
  return String(text ?? '')
    .split('.')
    .map((part) => safeName(part, ''))
    .filter(Boolean)
    .map(packageSegment)
    .join('.');
}

function classes(list: CustomClass[] | undefined, clashes: string[]): CustomClass[] {
  const used = new Map<string, string>();
  return (list ?? []).map((c) => {
    const pkg = packageSuffix(c.packageSuffix);
    const name = className(c.name);
    const key = `${pkg}.${name}`;
    const here = `Klasse „${String(c.name ?? '')}“`;
    const first = used.get(key);
    if (first) clashes.push(`${first} und ${here} würden beide „${key.replace(/^\./, '')}“ heißen`);
    else used.set(key, here);
    return { ...c, name, packageSuffix: pkg, code: String(c.code ?? '') };
  });
}

type Named = { name: string };
function rename<T extends Named>(list: T[] | undefined, set: NameSet, fallback: string, word: string): T[] {
  return (Array.isArray(list) ? list : []).map((e) => ({ ...e, name: set.take(e?.name, fallback, word) }));
}

/** An export refused because of what the document holds: the reasons are the modder's to fix. */
export class ExportRefused extends Error {
  constructor(
    readonly reasons: string[],
    title = 'Export nicht möglich',
  ) {
    super(`${title}: ${reasons.join('; ')}`);
  }
}

/** An export refused because two elements would get one name in the mod. */
export class NameClashError extends ExportRefused {
  constructor(readonly clashes: string[]) {
    super(clashes, 'Doppelte Namen');
  }
}

/**
 * The copy every exporter works on: mod id and element names made safe, each unique within
 * its kind (blocks and items share one set), else a NameClashError. `partial` looks only at
 * what the NeoForge exporter names files after.
 */
export function normalise(project: StudioProject, partial = false): StudioProject {
  // A shallow copy: exporters never change an element, and a deep one would hold every
  // texture and sound of the project a second time while the archive is written.
  const p = { ...project } as StudioProject;
  // A document from elsewhere may leave lists out; every exporter reads them all.
  for (const key of ELEMENT_LISTS) if (!Array.isArray(p[key])) (p as Record<string, unknown>)[key] = [];
  p.modId = loaderModId(p.modId);
  // The version lands in build scripts: only the characters a version needs, nothing that ends a string.
  p.version = String(p.version ?? '').replace(/[^A-Za-z0-9._+-]/g, '') || '1.0.0';
  p.minecraftVersion = String(p.minecraftVersion ?? '').replace(/[^A-Za-z0-9._-]/g, '') || '1.20.1';
  const clashes: string[] = [];
  const set = () => new NameSet(clashes);
  const shared = set();
  p.blocks = rename(p.blocks, shared, 'block', 'Block');
  p.items = rename(p.items, shared, 'item', 'Item');
  p.recipes = rename(p.recipes, set(), 'recipe', 'Rezept');
  p.creativeTabs = rename(p.creativeTabs, set(), 'tab', 'Creative Tab');
  p.customSounds = rename(p.customSounds, set(), SOUND_FALLBACK, 'Sound');
  p.customClasses = classes(p.customClasses, clashes);
  if (!partial) {
    p.entities = rename(p.entities, set(), 'entity', 'Entity');
    p.enchantments = rename(p.enchantments, set(), 'enchantment', 'Enchantment');
    p.lootTables = rename(p.lootTables, set(), 'loot_table', 'Loot Table');
    p.advancements = rename(p.advancements, set(), 'advancement', 'Advancement');
    p.guiScreens = rename(p.guiScreens, set(), 'gui', 'GUI');
  }
  if (clashes.length) throw new NameClashError(clashes);
  return p;
}

/** How a refusal names a part of the project. */
export const who = {
  modId: (id: string) => `die Mod-ID „${id}“`,
  block: (n: string) => `Block „${n}“`,
  item: (n: string) => `Item „${n}“`,
  entity: (n: string) => `Entity „${n}“`,
  egg: (n: string) => `das Spawn-Ei der Entity „${n}“`,
  recipe: (n: string) => `Rezept „${n}“`,
  enchantment: (n: string) => `Enchantment „${n}“`,
  lootTable: (n: string) => `Loot Table „${n}“`,
  advancement: (n: string) => `Advancement „${n}“`,
  gui: (n: string) => `GUI „${n}“`,
  sound: (n: string) => `Sound „${n}“`,
  tab: (n: string) => `Creative Tab „${n}“`,
  customClass: (n: string) => `Klasse „${n}“`,
  procedure: (n: string) => `Prozedur „${n}“`,
};
