// Hand-written classes an older project wrote against Run's former layout, where the mod's
// blocks, block items, items, entities, spawn eggs and sounds were fields of the main class
// ("RubyMod.RUBY.get()", "RubyMod.RUBY_ITEM.get()"). Run now keeps them where the exports keep
// them, in ModBlocks, ModItems, ModEntities and ModSounds beside the main class, so such Java
// compiles on no side. The check before every build names each such reference, its class and
// what to write instead. Only a main-class name followed by a field that named one of the
// project's elements counts: MODID and the game's own classes stay as they are.
import { foldName, loaderModId } from '../project/names';
import { capitalise, pascalCase, who } from '../export/names';
import { pkgOf } from '../export/java';
import { isProcedureClass } from './classes';
import type { StudioProject } from '../project/types';

/** Where an old field's element is now: its register and its field there, and what it is. */
interface Moved {
  holder: 'ModBlocks' | 'ModItems' | 'ModEntities' | 'ModSounds';
  field: string;
  what: string;
}

/** The names the main class had, as Run named it (from the mod id as typed) and as the exports do. */
function mainNames(modId: unknown): string[] {
  const names = new Set<string>();
  for (const id of [foldName(modId), loaderModId(modId)].filter(Boolean)) {
    const cls = pascalCase(id);
    names
      .add(/^\d/.test(cls) ? `_${cls}` : cls)
      .add(`${cls}Mod`)
      .add(capitalise(id));
  }
  return [...names];
}

/** Run's former field name of an element: its name folded, upper-cased, "_" before a digit. */
const fieldOf = (name: unknown) => {
  const f = foldName(name).toUpperCase();
  return /^\d/.test(f) ? `_${f}` : f;
};

/** Every field the former main class held for an element, with where it is now. */
function movedFields(p: StudioProject): Map<string, Moved> {
  const out = new Map<string, Moved>();
  const put = (old: string, moved: Moved) => {
    if (old !== '' && old !== '_' && !out.has(old)) out.set(old, moved);
  };
  const list = <T>(v: T[] | undefined) => (Array.isArray(v) ? v.filter((e) => e && typeof e === 'object') : []);
  for (const b of list(p.blocks)) {
    const f = fieldOf(b.name);
    put(f, { holder: 'ModBlocks', field: f, what: `den Block „${b.name}“` });
    put(`${f}_ITEM`, { holder: 'ModItems', field: f, what: `das Item des Blocks „${b.name}“` });
  }
  for (const i of list(p.items))
    put(fieldOf(i.name), { holder: 'ModItems', field: fieldOf(i.name), what: `das Item „${i.name}“` });
  for (const e of list(p.entities)) {
    const f = fieldOf(e.name);
    put(f, { holder: 'ModEntities', field: f, what: `die Entity „${e.name}“` });
    if (e.spawnEgg !== false)
      put(`${f}_SPAWN_EGG`, { holder: 'ModItems', field: `${f}_SPAWN_EGG`, what: `das Spawn-Ei der Entity „${e.name}“` });
  }
  for (const s of list(p.customSounds))
    put(fieldOf(s.name), { holder: 'ModSounds', field: fieldOf(s.name), what: `den Sound „${s.name}“` });
  return out;
}

/** Java without its comments: a reference only a comment names is no reference. */
const withoutComments = (code: string) => code.replace(/\/\*[\s\S]*?(\*\/|$)/g, ' ').replace(/\/\/.*$/gm, ' ');

const escape = (s: string) => s.replace(/[$]/g, '\\$&');

/**
 * One text per hand-written class and reference to an element in the main class's former
 * fields: the class, the reference and what to write instead.
 */
export function oldLayoutProblems(p: StudioProject): string[] {
  const fields = movedFields(p);
  if (!fields.size) return [];
  const pkg = pkgOf(loaderModId(p.modId));
  const ref = new RegExp(
    `(?<![\\w$.])(?:[a-z_][\\w$]*\\s*\\.\\s*)*(${mainNames(p.modId).map(escape).join('|')})\\s*\\.\\s*([A-Z0-9_]+)(?![\\w$])`,
    'g',
  );
  const classes = Array.isArray(p.customClasses) ? p.customClasses : [];
  return classes
    .filter((c) => c && typeof c === 'object' && !isProcedureClass(c))
    .flatMap((c) => {
      const seen = new Set<string>();
      const found: string[] = [];
      for (const m of withoutComments(String(c.code ?? '')).matchAll(ref)) {
        const moved = fields.get(m[2]);
        const named = `${m[1]}.${m[2]}`;
        if (!moved || seen.has(named)) continue;
        seen.add(named);
        found.push(
          `${who.customClass(String(c.name ?? ''))}: „${named}“ nennt ${moved.what} über die Hauptklasse, wie ältere Versionen es hielten – schreibe „${moved.holder}.${moved.field}“ (mit „import ${pkg}.${moved.holder};“)`,
        );
      }
      return found;
    });
}
