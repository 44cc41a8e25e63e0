// Reads a generated tree as the game reads it: every id a data file, an asset or the Java
// names (recipe ingredients and results, loot entries and loot-table references, advancement
// icons, criteria and rewards, tab icons, spawn eggs, sounds, blockstates, models and
// textures, registry look-ups) must resolve to something the tree registers or writes, or to
// one of the game's own ids (game-ids.ts). Ids of another mod's namespace are counted, not
// checked; so are "minecraft:" ids the document itself holds, which the modder typed and the
// generators only pass on.
import { GAME_IDS, type IdKind } from './game-ids';
import type { Tree } from './tree-diff';

export interface IdReport {
  /** Each id that resolves to nothing, as "file: kind \"id\"". */
  unresolved: string[];
  /** How many ids name another mod's namespace. */
  foreign: number;
  /** How many "minecraft:" ids not on the game's list came from the document as typed. */
  typed: number;
}

type J = unknown;
const RES = 'src/main/resources/';
const decode = (b: Uint8Array) => new TextDecoder().decode(b);
const obj = (v: J): Record<string, J> => (v && typeof v === 'object' && !Array.isArray(v) ? (v as Record<string, J>) : {});
const arr = (v: J): J[] => (Array.isArray(v) ? v : []);
const str = (v: J): string[] => (typeof v === 'string' ? [v] : []);

/** What a tree holds, by kind: the full ids ("ns:path") it registers or writes. */
class Held {
  private readonly ids = new Map<IdKind, Set<string>>();
  readonly namespaces = new Set<string>();
  add(kind: IdKind, id: string): void {
    const set = this.ids.get(kind) ?? new Set<string>();
    this.ids.set(kind, set);
    set.add(id);
  }
  has(kind: IdKind, id: string): boolean {
    return this.ids.get(kind)?.has(id) ?? false;
  }
}

/** One id to resolve: what kind it must be, where it stands. */
interface Use {
  /** "any": a Java id whose registry the code around it does not show. */
  kind: IdKind | 'any';
  id: string;
  file: string;
}

/** The file kinds below data/NS and assets/NS, by folder; the id is NS and the rest of the path. */
const DATA_FOLDERS: [RegExp, IdKind][] = [
  [/^data\/([^/]+)\/recipes?\/(.+)\.json$/, 'recipe'],
  [/^data\/([^/]+)\/loot_tables?\/(.+)\.json$/, 'loot_table'],
  [/^data\/([^/]+)\/advancements?\/(.+)\.json$/, 'advancement'],
  [/^data\/([^/]+)\/worldgen\/configured_feature\/(.+)\.json$/, 'configured_feature'],
  [/^data\/([^/]+)\/worldgen\/placed_feature\/(.+)\.json$/, 'placed_feature'],
  [/^data\/([^/]+)\/tags\/items?\/(.+)\.json$/, 'item_tag'],
  [/^data\/([^/]+)\/tags\/blocks?\/(.+)\.json$/, 'block_tag'],
  [/^assets\/([^/]+)\/models\/(.+)\.json$/, 'model'],
  [/^assets\/([^/]+)\/textures\/(.+)\.png$/, 'texture'],
  [/^assets\/([^/]+)\/sounds\/(.+)\.ogg$/, 'sound_file'],
];

/** The registries of the Java, by the class a DeferredRegister holds or the yarn registry's constant. */
const REGISTRY_KIND: Record<string, IdKind> = {
  Item: 'item',
  Items: 'item',
  ITEM: 'item',
  Block: 'block',
  Blocks: 'block',
  BLOCK: 'block',
  EntityType: 'entity',
  ENTITY_TYPE: 'entity',
  SoundEvent: 'sound',
  SOUND_EVENT: 'sound',
  Enchantment: 'enchantment',
  ENCHANTMENT: 'enchantment',
  CreativeModeTab: 'tab',
  ITEM_GROUP: 'tab',
  MenuType: 'menu',
  SCREEN_HANDLER: 'menu',
  BlockEntityType: 'block_entity',
  BLOCK_ENTITY_TYPE: 'block_entity',
  MobEffect: 'effect',
  STATUS_EFFECT: 'effect',
};

/** A look-up's registry before an id in the Java: Forge's, NeoForge's and yarn's names. */
const LOOKUP: [RegExp, IdKind | null][] = [
  [/(ITEMS\.getValue|\bITEM\.(get|getValue|getOptional))\(\s*$/, 'item'],
  [/(BLOCKS\.getValue|\bBLOCK\.(get|getValue|getOptional))\(\s*$/, 'block'],
  [/(ENTITY_TYPES\.getValue|\bENTITY_TYPE\.(get|getValue|getOptional))\(\s*$/, 'entity'],
  [/(SOUND_EVENTS\.getValue|\bSOUND_EVENT\.(get|getValue|getOptional))\(\s*$/, 'sound'],
  [/(createVariableRangeEvent|createFixedRangeEvent|SoundEvent\.of)\(\s*$/, 'sound'],
  [/(MOB_EFFECTS\.getValue|\bMOB_EFFECT\.(get|getValue)|\bSTATUS_EFFECT\.(get|getValue))\(\s*$/, 'effect'],
  [/(ENCHANTMENTS\.getValue|\bENCHANTMENT\.(get|getValue))\(\s*$/, 'enchantment'],
  [/RegistryKeys\.PLACED_FEATURE\s*,\s*$/, 'placed_feature'],
  // Names a registry entry is created under, or a model layer: nothing to resolve.
  [/(Registry\.register\(\s*Registries\.\w+\s*,\s*|ModelLayerLocation\(|EntityModelLayer\()$/, null],
];

/** A Java string literal's text, or null for any other expression. */
const literal = (e: string) => {
  const body = /^"((?:[^"\\]|\\.)*)"$/.exec(e.trim())?.[1];
  return body === undefined ? null : body.replace(/\\(.)/g, '$1');
};

function modIds(java: string[]): Set<string> {
  const out = new Set<string>();
  for (const src of java) for (const m of src.matchAll(/\b(?:MODID|MOD_ID)\s*=\s*"([^"]*)"/g)) out.add(m[1]);
  return out;
}

/** A namespace expression of the Java: a literal, or the mod's id constant. */
function namespaceOf(e: string, mod: string): string | null {
  const lit = literal(e);
  if (lit !== null) return lit;
  return /\b(MODID|MOD_ID)$/.test(e.trim()) ? mod : null;
}

/** An id with its namespace, "minecraft" when it has none. */
const full = (id: string) => (id.includes(':') ? id : `minecraft:${id}`);

function readFiles(tree: Tree, held: Held): { json: Map<string, J>; java: Map<string, string> } {
  const json = new Map<string, J>();
  const java = new Map<string, string>();
  for (const [path, bytes] of tree) {
    if (path.endsWith('.java')) java.set(path, decode(bytes));
    if (!path.startsWith(RES)) continue;
    const rel = path.slice(RES.length);
    const ns = /^(assets|data)\/([^/]+)\//.exec(rel)?.[2];
    if (ns) held.namespaces.add(ns);
    for (const [re, kind] of DATA_FOLDERS) {
      const m = re.exec(rel);
      if (m) held.add(kind, `${m[1]}:${m[2]}`);
    }
    if (/^assets\/[^/]+\//.test(rel)) held.add('file', `${ns}:${rel.replace(/^assets\/[^/]+\//, '')}`);
    if (rel.endsWith('.json')) {
      try {
        json.set(rel, JSON.parse(decode(bytes)));
      } catch {
        // Unparsable JSON is the JSON checks' to report; here it names nothing.
        json.set(rel, null);
      }
    }
  }
  for (const [rel, v] of json) {
    const m = /^assets\/([^/]+)\/sounds\.json$/.exec(rel);
    if (m) for (const key of Object.keys(obj(v))) held.add('sound', `${m[1]}:${key}`);
  }
  return { json, java };
}

/**
 * The entries the Java registers, by their registry. A sound event is played by its entry in
 * sounds.json, so each one registered is an id that must resolve there (returned as a use).
 */
function javaRegistered(java: Map<string, string>, mod: string, held: Held): Use[] {
  const sounds: Use[] = [];
  const add = (kind: IdKind, id: string, file: string) =>
    kind === 'sound' ? sounds.push({ kind, id, file }) : held.add(kind, id);
  for (const [file, src] of java) {
    const vars = new Map<string, IdKind>();
    for (const m of src.matchAll(/DeferredRegister(?:<\s*(\w+)(?:<[^>]*>)?\s*>|\.(Items|Blocks))\s+(\w+)\s*=/g)) {
      const kind = REGISTRY_KIND[m[1] ?? m[2]];
      if (kind) vars.set(m[3], kind);
    }
    for (const m of src.matchAll(/\b(\w+)\.register(?:SimpleItem|SimpleBlockItem|Block|Item)?\(\s*"([^"]+)"/g)) {
      const kind = vars.get(m[1]);
      if (kind) add(kind, `${mod}:${m[2]}`, file);
    }
    const fabric = /Registry\.register\(\s*Registries\.(\w+)\s*,\s*new (?:[\w.]*\.)?Identifier\(([^,()]+),\s*"([^"]+)"\)/g;
    for (const m of src.matchAll(fabric)) {
      const kind = REGISTRY_KIND[m[1]];
      const ns = namespaceOf(m[2], mod);
      if (kind && ns !== null) add(kind, `${ns}:${m[3]}`, file);
    }
  }
  return sounds;
}

const packagePath = (file: string) => file.slice(0, file.lastIndexOf('/') + 1);

/**
 * Whether `Items` or `Blocks`, as `file` names it with `qualifier` in front, is a class of the
 * tree itself (the main class of a mod called "items"): named in full by its own package, or
 * bare in a file of that package that imports no class of that name.
 */
function ownClass(java: Map<string, string>, file: string, code: string, qualifier: string, name: string): boolean {
  for (const path of java.keys()) {
    if (!path.endsWith(`/${name}.java`)) continue;
    if (qualifier) {
      if (path.endsWith(`${qualifier.replace(/\./g, '/')}${name}.java`)) return true;
    } else if (packagePath(path) === packagePath(file) && !new RegExp(`^import\\s+[\\w.]+\\.${name}\\s*;`, 'm').test(code)) {
      return true;
    }
  }
  return false;
}

/** The ids the Java names: ResourceLocation and Identifier texts, and the game's Items and Blocks constants. */
function javaUses(java: Map<string, string>, mod: string): Use[] {
  const uses: Use[] = [];
  const call =
    /(?:new\s+(?:[\w.]*\.)?(?:ResourceLocation|Identifier)|(?:ResourceLocation|Identifier)\.(?:fromNamespaceAndPath|of|parse|tryParse))\(([^()]*)\)/g;
  for (const [file, src] of java) {
    for (const m of src.matchAll(call)) {
      const args = m[1].split(',');
      const before = src.slice(Math.max(0, m.index - 120), m.index);
      const hit = LOOKUP.find(([re]) => re.test(before));
      if (hit && hit[1] === null) continue;
      let id: string | null = null;
      if (args.length === 2) {
        const ns = namespaceOf(args[0], mod);
        const path = literal(args[1]);
        id = ns !== null && path !== null ? `${ns}:${path}` : null;
      } else if (args.length === 1) {
        const text = literal(args[0]);
        id = text !== null ? full(text) : null;
      }
      if (id === null) continue;
      const kind = id.split(':')[1].startsWith('textures/') ? 'file' : (hit?.[1] ?? 'any');
      uses.push({ kind, id, file });
    }
    const code = src.replace(/"(?:[^"\\]|\\.)*"/g, '""').replace(/\/\/.*$/gm, '');
    for (const m of code.matchAll(/(?<![\w$])((?:[a-z_]\w*\.)*)(Items|Blocks)\.([A-Z][A-Z0-9_]*)\b/g)) {
      if (ownClass(java, file, code, m[1], m[2])) continue;
      uses.push({ kind: m[2] === 'Items' ? 'item' : 'block', id: `minecraft:${m[3].toLowerCase()}`, file });
    }
  }
  return uses;
}

/** An ingredient or result of a recipe: {item}, {tag}, {id} or a bare id (newer recipes), or a list of them. */
function ingredient(v: J, out: (kind: IdKind, id: string) => void): void {
  if (typeof v === 'string') return v.startsWith('#') ? out('item_tag', v.slice(1)) : out('item', v);
  if (Array.isArray(v)) return v.forEach((x) => ingredient(x, out));
  const o = obj(v);
  for (const id of [...str(o.item), ...str(o.id)]) out('item', id);
  for (const id of str(o.tag)) out('item_tag', id);
}

function recipeUses(r: Record<string, J>, out: (kind: IdKind, id: string) => void): void {
  for (const k of Object.values(obj(r.key))) ingredient(k, out);
  for (const key of ['ingredients', 'ingredient', 'template', 'base', 'addition', 'result']) ingredient(r[key], out);
}

function lootUses(t: Record<string, J>, out: (kind: IdKind, id: string) => void): void {
  for (const pool of arr(t.pools))
    for (const e of arr(obj(pool).entries)) {
      const entry = obj(e);
      const names = [...str(entry.name), ...str(entry.value)];
      if (entry.type === 'minecraft:item') names.forEach((n) => out('item', n));
      if (entry.type === 'minecraft:loot_table') names.forEach((n) => out('loot_table', n));
      if (entry.type === 'minecraft:tag') names.forEach((n) => out('item_tag', n));
    }
}

function advancementUses(a: Record<string, J>, out: (kind: IdKind, id: string) => void): void {
  const display = obj(a.display);
  const icon = obj(display.icon);
  for (const id of [...str(icon.item), ...str(icon.id)]) out('item', id);
  for (const bg of str(display.background)) out('file', bg);
  for (const p of str(a.parent)) out('advancement', p);
  for (const c of Object.values(obj(a.criteria))) {
    const cond = obj(obj(c).conditions);
    for (const i of arr(cond.items)) for (const id of arr(obj(i).items)) str(id).forEach((x) => out('item', x));
    for (const id of arr(obj(cond.item).items)) str(id).forEach((x) => out('item', x));
    for (const b of str(cond.block)) out('block', b);
    for (const e of arr(cond.entity)) for (const t of str(obj(obj(e).predicate).type)) out('entity', t);
    for (const pl of arr(cond.player)) for (const b of str(obj(obj(pl).predicate).biome)) out('biome', b);
  }
  const rewards = obj(a.rewards);
  for (const l of arr(rewards.loot)) str(l).forEach((x) => out('loot_table', x));
  for (const r of arr(rewards.recipes)) str(r).forEach((x) => out('recipe', x));
}

/** A model's parent and textures; "#name" points at another texture of the model. */
function modelUses(m: Record<string, J>, out: (kind: IdKind, id: string) => void): void {
  for (const p of str(m.parent)) out('model', p);
  for (const t of Object.values(obj(m.textures))) for (const id of str(t)) if (!id.startsWith('#')) out('texture', id);
}

function blockstateUses(b: Record<string, J>, out: (kind: IdKind, id: string) => void): void {
  const models = (v: J) => (Array.isArray(v) ? v : [v]).forEach((x) => str(obj(x).model).forEach((id) => out('model', id)));
  Object.values(obj(b.variants)).forEach(models);
  for (const part of arr(b.multipart)) models(obj(part).apply);
}

/** A sound event's sounds: each a sound file of its namespace. */
function soundsUses(s: Record<string, J>, ns: string, out: (kind: IdKind, id: string) => void): void {
  for (const event of Object.values(s))
    for (const sound of arr(obj(event).sounds)) {
      const o = obj(sound);
      if (o.type === 'event') str(o.name).forEach((x) => out('sound', x));
      else
        for (const name of [...str(sound), ...str(o.name)]) out('sound_file', name.includes(':') ? name : `${ns}:${name}`);
    }
}

/** Worldgen and the loaders' biome modifiers: the blocks, features, entities and biomes they place things by. */
function worldUses(w: Record<string, J>, out: (kind: IdKind, id: string) => void): void {
  const config = obj(w.config);
  for (const t of arr(config.targets)) {
    for (const b of str(obj(obj(t).state).Name)) out('block', b);
    for (const tag of str(obj(obj(t).target).tag)) out('block_tag', tag);
  }
  for (const f of str(w.feature)) out('configured_feature', f);
  for (const f of [...str(w.features), ...arr(w.features).flatMap(str)]) out('placed_feature', f);
  for (const b of [...str(w.biomes), ...arr(w.biomes).flatMap(str)])
    if (b.startsWith('#')) out('biome_tag', b.slice(1));
    else out('biome', b);
  for (const sp of [...arr(w.spawners), ...(w.spawners && !Array.isArray(w.spawners) ? [w.spawners] : [])])
    str(obj(sp).type).forEach((t) => out('entity', t));
}

/** The ids the JSON files name, by what the file is. */
function jsonUses(json: Map<string, J>): Use[] {
  const uses: Use[] = [];
  for (const [rel, v] of json) {
    const file = RES + rel;
    const out = (kind: IdKind, id: string) => uses.push({ kind, id: full(id), file });
    const o = obj(v);
    const ns = rel.split('/')[1];
    if (/^data\/[^/]+\/recipes?\//.test(rel)) recipeUses(o, out);
    else if (/^data\/[^/]+\/loot_tables?\//.test(rel)) lootUses(o, out);
    else if (/^data\/[^/]+\/advancements?\//.test(rel)) advancementUses(o, out);
    else if (/^data\/[^/]+\/(worldgen|forge|neoforge)\//.test(rel)) worldUses(o, out);
    else if (/^assets\/[^/]+\/models\//.test(rel)) modelUses(o, out);
    else if (/^assets\/[^/]+\/blockstates\//.test(rel)) blockstateUses(o, out);
    else if (/^assets\/[^/]+\/sounds\.json$/.test(rel)) soundsUses(o, ns, out);
  }
  return uses;
}

/** Every string of a document, trimmed, and each bare one also under "minecraft:". */
function typedTexts(doc: unknown): Set<string> {
  const out = new Set<string>();
  const walk = (v: unknown) => {
    if (typeof v === 'string') {
      const t = v.trim();
      out.add(t);
      if (!t.includes(':')) out.add(`minecraft:${t}`);
    } else if (Array.isArray(v)) v.forEach(walk);
    else if (v && typeof v === 'object') Object.values(v).forEach(walk);
  };
  walk(doc);
  return out;
}

const KINDS = Object.keys(GAME_IDS) as IdKind[];

/**
 * Resolves every id of the tree. `doc` is the document the tree was written from: a
 * "minecraft:" id it holds as typed is the modder's choice, counted but not checked.
 */
export function checkTreeIds(tree: Tree, doc?: unknown): IdReport {
  const held = new Held();
  const { json, java } = readFiles(tree, held);
  const mods = modIds([...java.values()]);
  const mod = [...mods][0] ?? [...held.namespaces][0] ?? '';
  for (const m of mods) held.namespaces.add(m);
  const uses = [...javaRegistered(java, mod, held), ...jsonUses(json), ...javaUses(java, mod)];
  const typed = typedTexts(doc);
  const report: IdReport = { unresolved: [], foreign: 0, typed: 0 };
  for (const u of uses) {
    const colon = u.id.indexOf(':');
    const ns = u.id.slice(0, colon);
    const path = u.id.slice(colon + 1);
    const kinds = u.kind === 'any' ? KINDS : [u.kind];
    if (held.namespaces.has(ns)) {
      if (!kinds.some((k) => held.has(k, u.id))) report.unresolved.push(`${u.file}: ${u.kind} "${u.id}"`);
    } else if (ns === 'minecraft') {
      if (kinds.some((k) => GAME_IDS[k].has(path))) continue;
      if (typed.has(u.id)) report.typed++;
      else report.unresolved.push(`${u.file}: ${u.kind} "${u.id}"`);
    } else report.foreign++;
  }
  return report;
}
