// Names that become paths, registry ids and Java identifiers. Every name in a document is
// outside input: it is made safe once, before any exporter reads it, so no file of the
// archive can land outside its folder and no identifier can break the generated sources.
import { ELEMENT_LISTS, type CustomClass, type StudioProject } from '../project/types';

/** Lower case, [a-z0-9_] only, no "_" at either end, never a leading digit, never empty. */
export function safeName(text: unknown, fallback = 'unnamed'): string {
  const s = String(text ?? '')
    .toLowerCase()
    .replace(/[^a-z0-9_]/g, '_')
    .replace(/^_+|_+$/g, '');
  if (!s) return fallback;
  return /^[0-9]/.test(s) ? `_${s}` : s;
}

export const capitalise = (s: string) => (s ? s[0].toUpperCase() + s.slice(1) : s);

/** A text inside a Java string literal. */
export function javaString(text: unknown): string {
  return String(text ?? '')
    .replace(/\\/g, '\\\\')
    .replace(/"/g, '\\"')
    .replace(/\n/g, '\\n')
    .replace(/\r/g, '\\r')
    .replace(/\t/g, '\\t');
}

/** A name made unique within `used`: "_2", "_3", ... after its safe form. */
function unique(used: Set<string>, name: unknown, fallback: string): string {
  const base = safeName(name, fallback);
  let n = base;
  for (let i = 2; used.has(n); i++) n = `${base}_${i}`;
  used.add(n);
  return n;
}

function className(name: unknown): string {
  let s = String(name ?? '').replace(/[^A-Za-z0-9_]/g, '');
  if (!s) s = 'CustomClass';
  if (/^[0-9]/.test(s)) s = `_${s}`;
  return capitalise(s);
}

/** Each dot-separated part made a safe name; empty parts are dropped. */
function packageSuffix(text: unknown): string {
  return String(text ?? '')
    .split('.')
    .map((part) => safeName(part, ''))
    .filter(Boolean)
    .join('.');
}

function classes(list: CustomClass[] | undefined): CustomClass[] {
  const used = new Set<string>();
  return (list ?? []).map((c) => {
    const pkg = packageSuffix(c.packageSuffix);
    const base = className(c.name);
    let name = base;
    for (let i = 2; used.has(`${pkg}/${name}`); i++) name = `${base}${i}`;
    used.add(`${pkg}/${name}`);
    return { ...c, name, packageSuffix: pkg, code: String(c.code ?? '') };
  });
}

type Named = { name: string };
function rename<T extends Named>(list: T[] | undefined, used: Set<string>, fallback: string): T[] {
  return (Array.isArray(list) ? list : []).map((e) => ({ ...e, name: unique(used, e?.name, fallback) }));
}

/**
 * The copy every exporter works on: mod id and element names made safe and unique per
 * namespace (blocks and items share one). `partial` renames only what the NeoForge exporter
 * names files after.
 */
export function normalise(project: StudioProject, partial = false): StudioProject {
  // A shallow copy: exporters never change an element, and a deep one would hold every
  // texture and sound of the project a second time while the archive is written.
  const p = { ...project } as StudioProject;
  // A document from elsewhere may leave lists out; every exporter reads them all.
  for (const key of ELEMENT_LISTS) if (!Array.isArray(p[key])) (p as Record<string, unknown>)[key] = [];
  p.modId = safeName(p.modId, 'kilnworks_mod');
  // The version lands in build scripts: only the characters a version needs, nothing that ends a string.
  p.version = String(p.version ?? '').replace(/[^A-Za-z0-9._+-]/g, '') || '1.0.0';
  p.minecraftVersion = String(p.minecraftVersion ?? '').replace(/[^A-Za-z0-9._-]/g, '') || '1.20.1';
  const shared = new Set<string>();
  p.blocks = rename(p.blocks, shared, 'block');
  p.items = rename(p.items, shared, 'item');
  p.recipes = rename(p.recipes, new Set(), 'recipe');
  p.creativeTabs = rename(p.creativeTabs, new Set(), 'tab');
  p.customSounds = rename(p.customSounds, new Set(), 'sound');
  p.customClasses = classes(p.customClasses);
  if (partial) return p;
  p.entities = rename(p.entities, new Set(), 'entity');
  p.enchantments = rename(p.enchantments, new Set(), 'enchantment');
  p.lootTables = rename(p.lootTables, new Set(), 'loot_table');
  p.advancements = rename(p.advancements, new Set(), 'advancement');
  p.guiScreens = rename(p.guiScreens, new Set(), 'gui');
  return p;
}
