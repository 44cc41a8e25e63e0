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
import { elementCode } from './element-code';
import type { Target } from '../project/kinds';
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

/** A reference to an element in the main class's former fields: as written, and where it is now. */
interface OldRef {
  /** The main class and the field ("RubyMod.GEM"). */
  named: string;
  /** The whole reference, any package before the class included, without blanks. */
  written: string;
  moved: Moved;
}

/** The references to the main class's former fields in one Java text, each once, comments left out. */
function oldRefsIn(p: StudioProject): ((code: string) => OldRef[]) | null {
  const fields = movedFields(p);
  if (!fields.size) return null;
  const ref = new RegExp(
    `(?<![\\w$.])(?:[a-z_][\\w$]*\\s*\\.\\s*)*(${mainNames(p.modId).map(escape).join('|')})\\s*\\.\\s*([A-Z0-9_]+)(?![\\w$])`,
    'g',
  );
  return (code) => {
    const seen = new Set<string>();
    const found: OldRef[] = [];
    for (const m of withoutComments(code).matchAll(ref)) {
      const moved = fields.get(m[2]);
      const written = m[0].replace(/\s+/g, '');
      if (!moved || seen.has(written)) continue;
      seen.add(written);
      found.push({ named: `${m[1]}.${m[2]}`, written, moved });
    }
    return found;
  };
}

const OLDER = 'über die Hauptklasse, wie ältere Versionen es hielten';

/**
 * The registers' own fields as older versions named them, in upper case: in the register
 * classes (every export, and Run since it keeps its registers beside the main class) and, in
 * Run's first layout, in the main class. They are in lower camel case now, so that an element
 * named like a register ("items", "creative_tabs") can have its own field.
 */
const REGISTERS: [holder: string, old: string, now: string, what: string][] = [
  ['ModBlocks', 'BLOCKS', 'blocks', 'das Block-Register'],
  ['ModItems', 'ITEMS', 'items', 'das Item-Register'],
  ['ModSounds', 'SOUNDS', 'sounds', 'das Sound-Register'],
  ['ModEntities', 'ENTITIES', 'entities', 'das Entity-Register'],
  ['ModCreativeTabs', 'CREATIVE_TABS', 'creativeTabs', 'das Register der Creative Tabs'],
  ['ModMenuTypes', 'MENU_TYPES', 'menuTypes', 'das Register der Menüs'],
  ['ModBlockEntities', 'BLOCK_ENTITIES', 'blockEntities', 'das Register der Block-Entities'],
  ['ModEnchantments', 'ENCHANTMENTS', 'enchantments', 'das Register der Verzauberungen'],
];
const MAIN_REGISTERS: Record<string, string> = {
  BLOCKS: 'ModBlocks',
  ITEMS: 'ModItems',
  SOUND_EVENTS: 'ModSounds',
  CREATIVE_MODE_TABS: 'ModCreativeTabs',
  ENTITIES: 'ModEntities',
};

/** A reference to a register's former field: as written, what it names and what to write instead. */
interface OldRegister {
  written: string;
  what: string;
  instead: string;
}

/** Every element's field name, whatever its kind: a register's former name an element now takes is that element. */
function elementFields(p: StudioProject): Set<string> {
  const lists: unknown[] = [p.blocks, p.items, p.entities, p.customSounds, p.creativeTabs, p.enchantments, p.guiScreens];
  return new Set(
    lists.flatMap((l): unknown[] => (Array.isArray(l) ? l : [])).map((e) => fieldOf((e as { name?: unknown } | null)?.name)),
  );
}

/** The references to the registers' former fields in one Java text, each once, comments left out. */
function oldRegistersIn(p: StudioProject): (code: string) => OldRegister[] {
  const taken = elementFields(p);
  const byHolder = new Map(REGISTERS.filter(([, old]) => !taken.has(old)).map((r) => [`${r[0]}.${r[1]}`, r]));
  const byMain = new Map(
    Object.entries(MAIN_REGISTERS)
      .filter(([old]) => !taken.has(old))
      .map(([old, holder]) => [old, REGISTERS.find((r) => r[0] === holder)!]),
  );
  const holders = [...new Set([...REGISTERS.map((r) => r[0]), ...mainNames(p.modId)])].map(escape).join('|');
  const ref = new RegExp(`(?<![\\w$.])((?:[a-z_][\\w$]*\\s*\\.\\s*)*)(${holders})\\s*\\.\\s*([A-Z_]+)(?![\\w$])`, 'g');
  return (code) => {
    const found = new Map<string, OldRegister>();
    for (const m of withoutComments(code).matchAll(ref)) {
      const written = m[0].replace(/\s+/g, '');
      const own = byHolder.get(`${m[2]}.${m[3]}`);
      const main = REGISTERS.some((r) => r[0] === m[2]) ? undefined : byMain.get(m[3]);
      const reg = own ?? main;
      if (!reg || found.has(written)) continue;
      const prefix = m[1].replace(/\s+/g, '');
      found.set(written, { written, what: reg[3], instead: `${prefix}${reg[0]}.${reg[2]}` });
    }
    return [...found.values()];
  };
}

/** A piece of hand-written Java the target writes: a hand-written class or an element's code field. */
interface JavaText {
  where: string;
  code: string;
  /** A class imports what it names; a field's Java lands in classes of several packages. */
  isClass: boolean;
}

function javaTexts(p: StudioProject, target: Target): JavaText[] {
  const classes = (Array.isArray(p.customClasses) ? p.customClasses : [])
    .filter((c) => c && typeof c === 'object' && !isProcedureClass(c))
    .map((c) => ({ where: who.customClass(String(c.name ?? '')), code: String(c.code ?? ''), isClass: true }));
  const fields = elementCode(p, target).map(({ owner, field, code }) => ({
    where: `${owner}, Feld „${field}“`,
    code,
    isClass: false,
  }));
  return [...classes, ...fields];
}

/**
 * One text per reference to an element in the main class's former fields, in a hand-written
 * class and in every code field of a block, item or entity the target writes: where it
 * stands, the reference and what to write instead. A class imports the register; a field's
 * Java lands in classes of several packages (a block entity's tick in its own), so it names the
 * register in full, which every class sees.
 */
export function oldLayoutProblems(p: StudioProject, target: Target): string[] {
  const refs = oldRefsIn(p);
  if (!refs) return [];
  const pkg = pkgOf(loaderModId(p.modId));
  return javaTexts(p, target).flatMap(({ where, code, isClass }) =>
    isClass
      ? // A class names the reference without its package: one text however it is written.
        [
          ...new Set(
            refs(code).map(
              ({ named, moved }) =>
                `${where}: „${named}“ nennt ${moved.what} ${OLDER} – schreibe „${moved.holder}.${moved.field}“ (mit „import ${pkg}.${moved.holder};“)`,
            ),
          ),
        ]
      : refs(code).map(
          ({ written, moved }) =>
            `${where}: „${written}“ nennt ${moved.what} ${OLDER} – schreibe „${pkg}.${moved.holder}.${moved.field}“`,
        ),
  );
}

/**
 * One text per reference to a register's former upper-case field, in a hand-written class and
 * in every code field the target writes: where it stands, the reference and what to write.
 */
export function oldRegisterProblems(p: StudioProject, target: Target): string[] {
  const refs = oldRegistersIn(p);
  return javaTexts(p, target).flatMap(({ where, code }) =>
    refs(code).map(
      (r) => `${where}: „${r.written}“ nennt ${r.what} mit dem Namen älterer Versionen – schreibe „${r.instead}“`,
    ),
  );
}
