// What differs between two Forge 1.20.1 trees of one document: the native generator's (Run,
// Build JAR) and the page's Forge export. Files are compared by path below the project root
// (the mod id in asset and data paths and in resource names read as MODID), JSON files by
// their values, textures and sounds by their bytes; the Java, whose classes the two lay out
// differently, by what the game sees of it: the names registered in each registry, what each
// creative tab lists and shows, and the mod id every event subscriber names. Each difference is one line
// of text, for a table of intended differences to explain.

import { PLACEHOLDER_PNG } from '../export/png';

/** A generated tree: file path (relative, "/"-separated) to bytes. */
export type Tree = Map<string, Uint8Array>;

const text = (b: Uint8Array | undefined) => (b ? new TextDecoder().decode(b) : '');

/** The mod id a tree's mods.toml declares. */
export function modIdOf(tree: Tree): string {
  return /^modId="([^"]*)"/m.exec(text(tree.get('src/main/resources/META-INF/mods.toml')))?.[1] ?? '';
}

/** The mod id as MODID in paths, resource names and translation keys. */
function neutral(s: string, modId: string): string {
  if (!modId) return s;
  const id = modId.replace(/[.*+?^${}()|[\]\\]/g, '\\$&');
  // Looking around rather than consuming the neighbours: a key such as "enchantment.enchantment.keen"
  // (the mod "enchantment") holds the id twice in a row.
  return s.replace(new RegExp(`(?<=^|[/"(.\\s])${id}(?=[:/.\\]])`, 'g'), 'MODID');
}

const show = (v: unknown) => {
  const s = JSON.stringify(v) ?? 'nothing';
  return s.length > 80 ? `${s.slice(0, 77)}...` : s;
};

function jsonDiff(path: string, a: unknown, b: unknown, out: string[]): void {
  if (Array.isArray(a) && Array.isArray(b)) {
    for (let i = 0; i < Math.max(a.length, b.length); i++) jsonDiff(`${path}[${i}]`, a[i], b[i], out);
    return;
  }
  if (a && b && typeof a === 'object' && typeof b === 'object' && !Array.isArray(a) && !Array.isArray(b)) {
    const ao = a as Record<string, unknown>;
    const bo = b as Record<string, unknown>;
    // A member one side lacks is one line, but a block's states one line per side: a state
    // file of 48 combinations names them once.
    const only = (x: Record<string, unknown>, y: Record<string, unknown>) => Object.keys(x).filter((k) => !(k in y));
    const lines = (list: string[], side: string) => {
      const keys = list.map((k) => JSON.stringify(k));
      for (const k of path.endsWith('.variants') && keys.length ? [keys.join(', ')] : keys)
        out.push(`${path}: members only in ${side}: ${k}`);
    };
    lines(only(ao, bo), 'Run');
    lines(only(bo, ao), 'the export');
    for (const k of Object.keys(ao)) if (k in bo) jsonDiff(`${path}.${k}`, ao[k], bo[k], out);
    return;
  }
  if (JSON.stringify(a) !== JSON.stringify(b)) out.push(`${path}: Run ${show(a)}, export ${show(b)}`);
}

const parse = (s: string): unknown => {
  try {
    return JSON.parse(s);
  } catch {
    return `(not JSON) ${s}`;
  }
};

/** The key = value lines of a TOML file, by "[table] key" (a repeated table numbered). */
function toml(s: string): Map<string, string> {
  const out = new Map<string, string>();
  const seen = new Map<string, number>();
  let table = '';
  for (const line of s.split('\n')) {
    const head = /^\s*\[\[?([^\]]+)\]\]?\s*$/.exec(line);
    if (head) {
      const n = (seen.get(head[1]) ?? 0) + 1;
      seen.set(head[1], n);
      table = `[${head[1]}${n > 1 ? ` #${n}` : ''}]`;
      continue;
    }
    const kv = /^\s*([\w-]+)\s*=\s*(.*?)\s*$/.exec(line);
    if (kv) out.set(`${table} ${kv[1]}`.trim(), kv[2]);
  }
  return out;
}

/** Each register's own field (in lower camel case, which no element's field can be) and its registry. */
const REGISTRIES: Record<string, string> = {
  blocks: 'block',
  items: 'item',
  entities: 'entity type',
  sounds: 'sound event',
  creativeTabs: 'creative tab',
  menuTypes: 'menu type',
  blockEntities: 'block entity type',
  enchantments: 'enchantment',
};

interface JavaView {
  registered: Set<string>;
  tabs: Map<string, Set<string>>;
  /** Each custom tab's icon, as the item id it shows. */
  icons: Map<string, string>;
  subscribers: string[];
}

/** The item a tab's icon shows: a field of the mod's (by its registered name), an id looked up, or the game's field. */
function iconItem(java: string, itemOf: Map<string, string>, modId: string): string {
  const field = /^(?:\w+\.)?(\w+)\.get\(\)$/.exec(java);
  if (field) return itemOf.has(field[1]) ? `${modId}:${itemOf.get(field[1])}` : `field ${field[1]}`;
  const id = /ResourceLocation(?:\.fromNamespaceAndPath)?\("([^"]*)", "([^"]*)"\)/.exec(java);
  if (id) return `${id[1]}:${id[2]}`;
  const game = /(?:^|\.)Items\.(\w+)$/.exec(java);
  return game ? `minecraft:${game[1].toLowerCase()}` : java;
}

/** What the game sees of a tree's Java. */
function javaView(tree: Tree, modId: string): JavaView {
  const registered = new Set<string>();
  const itemOf = new Map<string, string>(); // item field -> registered name
  const tabOf = new Map<string, string>(); // tab field -> registered name
  const java = [...tree].filter(([p]) => p.startsWith('src/main/java/') && p.endsWith('.java'));
  const subscribers: string[] = [];
  for (const [path, bytes] of java) {
    const src = text(bytes);
    for (const m of src.matchAll(/(\w+)\s*=\s*(\w+)\.register\(\s*"([^"]*)"/g)) {
      const kind = REGISTRIES[m[2]] ?? m[2];
      registered.add(`${kind} "${m[3]}"`);
      if (kind === 'item') itemOf.set(m[1], m[3]);
      if (kind === 'creative tab') tabOf.set(m[1], m[3]);
    }
    for (const m of src.matchAll(/EventBusSubscriber\(([^)]*)\)/g)) {
      const id = /modid\s*=\s*"([^"]*)"/.exec(m[1])?.[1];
      if (id !== undefined && id !== modId) subscribers.push(`${path.replace(/^.*\//, '')} subscribes for mod "${id}"`);
    }
  }
  const tabs = new Map<string, Set<string>>();
  const icons = new Map<string, string>();
  const list = (tab: string, body: string, call: string) => {
    const set = tabs.get(tab) ?? new Set<string>();
    for (const m of body.matchAll(new RegExp(`${call}\\((?:\\w+\\.)?(\\w+)(?:\\.get\\(\\))?\\)`, 'g')))
      set.add(itemOf.get(m[1]) ?? `field ${m[1]}`);
    tabs.set(tab, set);
  };
  for (const [, bytes] of java) {
    const src = text(bytes);
    for (const m of src.matchAll(/event\.getTabKey\(\) == (?:[\w.]+\.)?CreativeModeTabs\.(\w+)\) \{([^}]*)\}/g))
      list(m[1].toLowerCase(), m[2], 'event\\.accept');
    for (const m of src.matchAll(
      /(\w+) = \w+\.register\("[^"]*", \(\) -> CreativeModeTab\.builder\(\)([\s\S]*?)\}\)\.build\(\)\);/g,
    )) {
      const tab = `"${tabOf.get(m[1]) ?? m[1]}"`;
      list(tab, m[2], 'output\\.accept');
      const icon = /\.icon\(\(\) -> new ItemStack\(([\s\S]*?)\)\)\s*\.displayItems/.exec(m[2]);
      if (icon) icons.set(tab, neutral(iconItem(icon[1], itemOf, modId), modId));
    }
  }
  return { registered, tabs, icons, subscribers };
}

function javaDiff(run: JavaView, exp: JavaView, chosenIcons: ReadonlySet<string>, out: string[]): void {
  for (const r of run.registered) if (!exp.registered.has(r)) out.push(`java: registers ${r} only in Run`);
  for (const r of exp.registered) if (!run.registered.has(r)) out.push(`java: registers ${r} only in the export`);
  for (const tab of new Set([...run.tabs.keys(), ...exp.tabs.keys()])) {
    const a = run.tabs.get(tab) ?? new Set();
    const b = exp.tabs.get(tab) ?? new Set();
    for (const i of a) if (!b.has(i)) out.push(`java: tab ${tab} lists "${i}" only in Run`);
    for (const i of b) if (!a.has(i)) out.push(`java: tab ${tab} lists "${i}" only in the export`);
  }
  // Without a chosen icon each side's rule picks one of its own.
  for (const [tab, icon] of run.icons)
    if (chosenIcons.has(tab.replace(/^"_?|"$/g, '')) && exp.icons.has(tab) && exp.icons.get(tab) !== icon)
      out.push(`java: tab ${tab} shows ${icon} in Run, ${exp.icons.get(tab)} in the export`);
  for (const s of run.subscribers) out.push(`java: Run's ${s}`);
  for (const s of exp.subscribers) out.push(`java: the export's ${s}`);
}

/** A data file's own type (a recipe's or a loot table's), to tell what a file only one side has is. */
function kindOf(path: string, bytes: Uint8Array): string {
  if (!path.endsWith('.json') || !path.includes('/data/')) return '';
  const v = parse(text(bytes)) as { type?: unknown };
  return v && typeof v === 'object' && typeof v.type === 'string' ? ` (${v.type})` : '';
}

const same = (x: Uint8Array, y: Uint8Array) => x.length === y.length && x.every((v, i) => v === y[i]);

/**
 * Every difference between the Run tree and the export tree of one document; `chosenIcons` are
 * the tabs (by their names as the game reads them) whose icon the document chooses.
 */
export function treeDiff(run: Tree, exp: Tree, chosenIcons: ReadonlySet<string> = new Set()): string[] {
  const out: string[] = [];
  const ids = [modIdOf(run), modIdOf(exp)];
  if (ids[0] !== ids[1]) out.push(`mod id: Run "${ids[0]}", export "${ids[1]}"`);
  const byPath = (t: Tree, id: string) =>
    new Map([...t].filter(([p]) => !p.startsWith('src/main/java/')).map(([p, b]) => [neutral(p, id), b]));
  const a = byPath(run, ids[0]);
  const b = byPath(exp, ids[1]);
  for (const p of [...new Set([...a.keys(), ...b.keys()])].sort()) {
    const x = a.get(p);
    const y = b.get(p);
    if (!y) out.push(`only in Run: ${p}${kindOf(p, x!)}`);
    else if (!x) out.push(`only in the export: ${p}${kindOf(p, y)}`);
    else if (p.endsWith('.json') || p.endsWith('.mcmeta')) {
      jsonDiff(p, parse(neutral(text(x), ids[0])), parse(neutral(text(y), ids[1])), out);
    } else if (p.endsWith('.toml')) {
      const [s, t] = [toml(neutral(text(x), ids[0])), toml(neutral(text(y), ids[1]))];
      for (const k of new Set([...s.keys(), ...t.keys()]))
        if (s.get(k) !== t.get(k)) out.push(`${p} ${k}: Run ${s.get(k) ?? 'nothing'}, export ${t.get(k) ?? 'nothing'}`);
    } else if (!same(x, y)) out.push(`differs: ${p}${same(y, PLACEHOLDER_PNG) ? ' (the placeholder in the export)' : ''}`);
  }
  javaDiff(javaView(run, ids[0]), javaView(exp, ids[1]), chosenIcons, out);
  return out;
}
