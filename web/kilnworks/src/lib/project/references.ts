// Where one element of a project names another: a recipe its result and ingredients, a loot
// table its entries, an advancement its icon, parent and rewards, a goal its item, a tab its
// icon, a screen its block, a block, item or spawn egg its creative tab, a procedure the item
// it gives. The table below is the one list of those places: deleting an element asks with it,
// renaming one follows it, Export, Run and Build JAR refuse a document in which a place names an
// element the project does not hold, and every writer writes a reference as the element it
// names is registered (RULES.md, "References between elements"). How a text is read is
// reference-key.ts. A block's or an entity's own loot table is tied to it by its name: it
// follows a rename and is named when the element goes, but is no reference that can dangle.
import { compileGoals, handWrittenGoals, ITEM_ID } from '../editors/entity';
import { gameName, who } from '../export/names';
import { lootNameIn, lootPath, lootType } from './loot-path';
import { giveItemId, oldItemLayout } from '../code/give-item';
import { oldLayoutProblems, oldRegisterProblems } from '../code/old-layout';
import { procedurePatch } from '../code/procedures';
import { loaderModId } from './names';
import type { Target as BuildTarget } from './kinds';
import { heldElements, ownNamespace, refKey, tabRef, type Registered, type Target } from './reference-key';
import type { AiGoal, Procedure, StudioEntity, StudioProject } from './types';

export type { Target } from './reference-key';
/** A list whose elements others can name. */
export type TargetList = 'blocks' | 'items' | 'entities' | 'recipes' | 'lootTables' | 'advancements';

type El = Record<string, unknown>;
type Map1 = (text: string) => string;

/**
 * How a place writes its reference: "id" the mod's id, a colon and the name (only one under
 * the mod's own namespace names an element of the project); "name" the bare name; "either"
 * a bare name or an id; "tab" a creative-tab reference (reference-key.ts, `tabRef`).
 */
type Form = 'id' | 'name' | 'either' | 'tab';

interface Site {
  list: keyof StudioProject & string;
  who: (name: string) => string;
  field: string;
  target: Target;
  form: Form;
  /** The texts of the place that the generators use. */
  refs: (e: El, p: StudioProject) => string[];
  /** The element with every text of the place passed through `f` (a copy when it changes). */
  map: (e: El, f: Map1, p: StudioProject) => El;
  /** Not a reference but the element's own part, named after it (a block's loot table). */
  tie?: true;
  /** Written by the compiler of its own element, not by the writers' resolution (procedures). */
  compiled?: true;
}

const text = (v: unknown) => (typeof v === 'string' ? v : '');
const texts = (v: unknown) => (Array.isArray(v) ? v.filter((x): x is string => typeof x === 'string') : []);
const mapText = (v: unknown, f: Map1) => (typeof v === 'string' ? f(v) : v);
const mapTexts = (v: unknown, f: Map1) => (Array.isArray(v) ? v.map((x) => mapText(x, f)) : v);
const isObject = (v: unknown): v is El => !!v && typeof v === 'object' && !Array.isArray(v);
const objects = (v: unknown) => (Array.isArray(v) ? v.filter(isObject) : []);

const SMITHING = ['smithingBase', 'smithingAddition', 'smithingTemplate'];
const KEYED_ITEMS = new Set(['inventory_changed', 'consume_item', 'placed_block']);

/** A loot entry names a table when its type says so, else (item entries) an item. */
const entryNames = (table: El, table_: boolean) =>
  objects(table.pools).flatMap((pool) =>
    objects(pool.entries)
      .filter((x) => (x.type === 'loot_table') === table_ && x.type !== 'empty')
      .map((x) => text(x.name)),
  );
const mapEntries = (table: El, table_: boolean, f: Map1): El => ({
  ...table,
  pools: Array.isArray(table.pools)
    ? table.pools.map((pool) =>
        isObject(pool) && Array.isArray(pool.entries)
          ? {
              ...pool,
              entries: pool.entries.map((x) =>
                isObject(x) && (x.type === 'loot_table') === table_ ? { ...x, name: mapText(x.name, f) } : x,
              ),
            }
          : pool,
      )
    : table.pools,
});

const temptItem = (g: El) => (g.kind === 'tempt' && isObject(g.params) ? text(g.params.item).trim() : '');
/** A new tempt item is compiled into the stored goal code as well, where the generator reads it. */
function mapTempt(e: El, f: Map1): El {
  if (!Array.isArray(e.aiGoals)) return e;
  let changed = false;
  const goals = e.aiGoals.map((g) => {
    if (!isObject(g) || !temptItem(g) || f(temptItem(g)) === temptItem(g)) return g;
    changed = true;
    return { ...g, params: { ...(g.params as El), item: f(temptItem(g)) } };
  });
  if (!changed) return e;
  const raw = typeof e.customGoalsRaw === 'string' ? e.customGoalsRaw : handWrittenGoals(e as unknown as StudioEntity);
  return { ...e, aiGoals: goals, customGoals: compileGoals(goals as AiGoal[], raw) };
}

const gives = (pr: El) => objects(pr.actions).filter((a) => a.kind === 'give');
const giveItem = (a: El, p: StudioProject) => giveItemId(isObject(a.params) ? a.params.item : undefined, p);
/** A give action's item as its id; older Java that names none of the mod's items stays as it is. */
function mapGives(pr: El, f: Map1, p: StudioProject): El {
  if (!Array.isArray(pr.actions)) return pr;
  const actions = pr.actions.map((a) => {
    const id = isObject(a) && a.kind === 'give' ? giveItem(a, p) : null;
    if (id === null || f(id) === id) return a;
    return { ...a, params: { ...(a.params as El), item: f(id) } };
  });
  return actions.some((a, i) => a !== (pr.actions as unknown[])[i]) ? { ...pr, actions } : pr;
}

/** A table of the type is the own table of the element of its name (the game's path for it). */
const ownTable = (type: string): Pick<Site, 'refs' | 'map'> => ({
  refs: (t) => (lootType(t.type) === type ? [text(t.name)] : []),
  map: (t, f) => (lootType(t.type) === type ? { ...t, name: mapText(t.name, f) } : t),
});

const field = (key: string): Pick<Site, 'refs' | 'map'> => ({
  refs: (e) => [text(e[key])],
  map: (e, f) => ({ ...e, [key]: mapText(e[key], f) }),
});
const list = (key: string): Pick<Site, 'refs' | 'map'> => ({
  refs: (e) => texts(e[key]),
  map: (e, f) => ({ ...e, [key]: mapTexts(e[key], f) }),
});

const SITES: Site[] = [
  { list: 'recipes', who: who.recipe, field: 'Ergebnis', target: 'item', form: 'id', ...field('result') },
  {
    list: 'recipes',
    who: who.recipe,
    field: 'Zutat',
    target: 'item',
    form: 'id',
    refs: (r) => [...texts(Object.values(isObject(r.key) ? r.key : {})), ...texts(r.ingredients)],
    map: (r, f) => ({
      ...r,
      key: isObject(r.key) ? Object.fromEntries(Object.entries(r.key).map(([k, v]) => [k, mapText(v, f)])) : r.key,
      ingredients: mapTexts(r.ingredients, f),
    }),
  },
  {
    list: 'recipes',
    who: who.recipe,
    field: 'Schmiede-Teil',
    target: 'item',
    form: 'id',
    refs: (r) => SMITHING.map((k) => text(r[k])),
    map: (r, f) => ({ ...r, ...Object.fromEntries(SMITHING.filter((k) => k in r).map((k) => [k, mapText(r[k], f)])) }),
  },
  {
    list: 'lootTables',
    who: who.lootTable,
    field: 'Eintrag',
    target: 'item',
    form: 'id',
    refs: (t) => entryNames(t, false),
    map: (t, f) => mapEntries(t, false, f),
  },
  {
    list: 'lootTables',
    who: who.lootTable,
    field: 'Eintrag',
    target: 'lootTable',
    form: 'id',
    refs: (t) => entryNames(t, true),
    map: (t, f) => mapEntries(t, true, f),
  },
  {
    list: 'lootTables',
    who: who.lootTable,
    field: 'Drops des Blocks',
    target: 'block',
    form: 'name',
    tie: true,
    ...ownTable('block'),
  },
  {
    list: 'lootTables',
    who: who.lootTable,
    field: 'Drops der Entity',
    target: 'entity',
    form: 'name',
    tie: true,
    ...ownTable('entity'),
  },
  {
    list: 'blocks',
    who: who.block,
    field: 'Erz-Drop',
    target: 'item',
    form: 'id',
    refs: (b) =>
      b.isOre === true && isObject(b.oreProperties) && b.oreProperties.dropsSelf === false
        ? [text(b.oreProperties.customDropItem)]
        : [],
    map: (b, f) =>
      isObject(b.oreProperties)
        ? { ...b, oreProperties: { ...b.oreProperties, customDropItem: mapText(b.oreProperties.customDropItem, f) } }
        : b,
  },
  { list: 'items', who: who.item, field: 'Reparatur-Item', target: 'item', form: 'id', ...field('repairItem') },
  { list: 'entities', who: who.entity, field: 'Drop', target: 'item', form: 'id', ...list('drops') },
  {
    list: 'entities',
    who: who.entity,
    field: 'Anlocken-Item',
    target: 'item',
    form: 'id',
    refs: (e) => objects(e.aiGoals).map(temptItem),
    map: mapTempt,
  },
  { list: 'advancements', who: who.advancement, field: 'Icon', target: 'item', form: 'id', ...field('icon') },
  {
    list: 'advancements',
    who: who.advancement,
    field: 'Bedingung',
    target: 'item',
    form: 'id',
    refs: (a) => (KEYED_ITEMS.has(text(a.criteriaType) || 'inventory_changed') ? [text(a.criteriaItem)] : []),
    map: field('criteriaItem').map,
  },
  {
    list: 'advancements',
    who: who.advancement,
    field: 'Bedingung',
    target: 'entity',
    form: 'id',
    refs: (a) => (a.criteriaType === 'killed_entity' ? [text(a.criteriaEntity)] : []),
    map: field('criteriaEntity').map,
  },
  { list: 'advancements', who: who.advancement, field: 'Eltern', target: 'advancement', form: 'name', ...field('parent') },
  {
    list: 'advancements',
    who: who.advancement,
    field: 'Belohnung',
    target: 'recipe',
    form: 'id',
    ...list('rewardRecipes'),
  },
  {
    list: 'advancements',
    who: who.advancement,
    field: 'Belohnung',
    target: 'lootTable',
    form: 'id',
    ...list('rewardLoot'),
  },
  { list: 'creativeTabs', who: who.tab, field: 'Icon', target: 'item', form: 'either', ...field('iconItem') },
  { list: 'guiScreens', who: who.gui, field: 'Verknüpfter Block', target: 'block', form: 'name', ...field('linkedBlock') },
  { list: 'blocks', who: who.block, field: 'Creative Tab', target: 'tab', form: 'tab', ...field('creativeTab') },
  { list: 'items', who: who.item, field: 'Creative Tab', target: 'tab', form: 'tab', ...field('creativeTab') },
  {
    list: 'entities',
    who: who.entity,
    field: 'Spawn-Ei-Tab',
    target: 'tab',
    form: 'tab',
    refs: (e) => (e.spawnEgg !== false ? [text(e.spawnEggTab)] : []),
    map: field('spawnEggTab').map,
  },
  {
    list: 'procedures',
    who: who.procedure,
    field: 'Item geben',
    target: 'item',
    form: 'id',
    compiled: true,
    refs: (pr, p) => gives(pr).flatMap((a) => giveItem(a, p) ?? []),
    map: mapGives,
  },
];

/** The names an element of each list answers to, from its key: a block also as its item, an entity also as its spawn egg. */
const NAMES_OF: Record<TargetList, (key: string) => [Target, string][]> = {
  blocks: (k) => [
    ['item', k],
    ['block', k],
  ],
  items: (k) => [['item', k]],
  entities: (k) => [
    ['entity', k],
    ['item', `${k}_spawn_egg`],
  ],
  recipes: (k) => [['recipe', k]],
  lootTables: (k) => [['lootTable', k]],
  advancements: (k) => [['advancement', k]],
};

const elements = (p: StudioProject, l: string) => objects((p as unknown as El)[l]);
/** Run's names: the game's, as the native generator registers them. */
export const runNames: Registered = (name, fallback) => gameName(name, fallback);

/**
 * The key a text of a place names in this project: null when it names nothing of the project
 * (another namespace, a game tab, no text), "" when it is the project's but holds no name.
 */
function keyOf(p: StudioProject, form: Form, ref: string, target?: Target): string | null {
  if (form === 'tab') {
    // "custom:" and a tab that is gone is no tab, not a reference to nothing (RULES.md, 1).
    const t = tabRef(ref, elements(p, 'creativeTabs'));
    return t === null || 'vanilla' in t || 'noTab' in t ? null : 'own' in t ? t.own : '';
  }
  if (!ref) return null;
  const colon = ref.indexOf(':');
  if (form === 'name' || (form === 'either' && colon < 0)) return refKey(ref);
  if (colon < 0) return null;
  if (!ownNamespace(ref.slice(0, colon), p.modId)) return null;
  const path = ref.slice(colon + 1);
  return target === 'lootTable' ? lootTableKey(p, path) : refKey(path);
}

/**
 * The table a loot-table id of the mod names: the game's form names it after its type's
 * folder ("chests/ruins"); an older document's id without the folder ("ruins") names it too.
 * A table whose own name holds a folder's word ("chests/ruins" stored as its name) still wins
 * over the folder's reading when no table of the shorter name is there.
 */
function lootTableKey(p: StudioProject, path: string): string {
  const inner = lootNameIn(path);
  if (inner === null) return refKey(path);
  const key = refKey(inner);
  const whole = refKey(path);
  const tables = new Set(elements(p, 'lootTables').map((t) => refKey(t.name)));
  return tables.has(key) || !tables.has(whole) ? key : whole;
}

/** One place of an element that names an element the project does not hold. */
export interface Missing {
  list: string;
  id: string;
  owner: string;
  field: string;
  ref: string;
  /** The spawn egg of an entity the target leaves out (NeoForge 1.21.1 writes no entities). */
  leftOut?: true;
}

/** Every such place; `eggs` false for a target that registers no spawn eggs. */
export function missingReferences(p: StudioProject, eggs = true): Missing[] {
  const all = heldElements(p, runNames, true);
  const held = eggs ? all : heldElements(p, runNames, false);
  const found: Missing[] = [];
  for (const s of SITES.filter((x) => !x.tie))
    for (const e of elements(p, s.list))
      for (const ref of s.refs(e, p)) {
        const key = keyOf(p, s.form, ref, s.target);
        if (key === null || held.get(s.target)!.has(key)) continue;
        const m: Missing = { list: s.list, id: text(e.id), owner: s.who(text(e.name)), field: s.field, ref };
        found.push(all.get(s.target)!.has(key) ? { ...m, leftOut: true } : m);
      }
  return found;
}

/** Each missing reference as the studio says it, for a refusal. */
export function referenceProblems(p: StudioProject, eggs = true): string[] {
  return missingReferences(p, eggs).map((m) =>
    m.leftOut
      ? `${m.owner} verweist bei „${m.field}“ auf das Spawn-Ei „${m.ref}“ – dieser Export enthält keine Entities und damit keine Spawn-Eier`
      : `${m.owner} verweist bei „${m.field}“ auf „${m.ref}“ – das gibt es im Projekt nicht (mehr)`,
  );
}

/** The places that name the element `name` of `list`, as "Rezept „x“ (Ergebnis)"; `tied` its own parts instead. */
function namers(p: StudioProject, target: TargetList, name: unknown, tied: boolean): string[] {
  const key = refKey(name);
  if (!key) return [];
  const names = NAMES_OF[target](key);
  const out = new Set<string>();
  for (const s of SITES.filter((x) => !!x.tie === tied))
    for (const e of elements(p, s.list))
      if (s.refs(e, p).some((ref) => names.some(([t, k]) => t === s.target && keyOf(p, s.form, ref, s.target) === k)))
        out.add(`${s.who(text(e.name))} (${s.field})`);
  return [...out];
}

/** The places that name the element `name` of `list` (e.g. before it is deleted), as "Rezept „x“ (Ergebnis)". */
export const referrersOf = (p: StudioProject, target: TargetList, name: unknown) => namers(p, target, name, false);
/** The element's own parts (its loot table), which stay when it goes but then belong to nothing. */
export const ownPartsOf = (p: StudioProject, target: TargetList, name: unknown) => namers(p, target, name, true);

/** The lists that change when the element `from` of `target` is called `to`: every reference follows it. */
export function renameReferences(p: StudioProject, target: TargetList, from: unknown, to: string): Partial<StudioProject> {
  const key = refKey(from);
  // A loot table's id holds its type's folder, so a table saved under its name but of another
  // type is named anew as well.
  if (!key || (key === refKey(to) && target !== 'lootTables')) return {};
  const patch: Record<string, El[]> = {};
  const renamed = NAMES_OF[target](key).map(([t, k], i): [Target, string, string] => [t, k, NAMES_OF[target](to)[i][1]]);
  // The table as saved (or, before the save, as it was) gives the folder of its new id.
  const tables = elements(p, 'lootTables');
  const table = tables.find((t) => refKey(t.name) === refKey(to)) ?? tables.find((t) => refKey(t.name) === key);
  for (const s of SITES) {
    const pair = renamed.find(([t]) => t === s.target);
    if (!pair) continue;
    const [, old, now] = pair;
    const path = s.target === 'lootTable' && table ? lootPath(table.type, now) : now;
    const rename: Map1 = (ref) => {
      if (keyOf(p, s.form, ref, s.target) !== old) return ref;
      const colon = ref.indexOf(':');
      return colon < 0 ? now : `${ref.slice(0, colon)}:${path}`;
    };
    const before = patch[s.list] ?? elements(p, s.list);
    // Every text of the place follows, also one the generators do not read now (an ore's drop
    // while it drops itself): it is read again once the modder switches it on.
    const after = before.map((e) => {
      let hit = false;
      const mapped = s.map(
        e,
        (ref) => {
          const r = rename(ref);
          hit ||= r !== ref;
          return r;
        },
        p,
      );
      return hit ? mapped : e;
    });
    if (after.some((e, i) => e !== before[i])) patch[s.list] = after;
  }
  const out = patch as Partial<StudioProject>;
  // The give actions are compiled into the procedures' classes, which the generator reads.
  if (out.procedures) Object.assign(out, procedurePatch({ ...p, ...out }, out.procedures as Procedure[]));
  // An own loot table that followed its element is named by others in turn.
  if (target !== 'lootTables' && ownPartsOf(p, target, from).length)
    Object.assign(out, renameReferences({ ...p, ...out }, 'lootTables', from, to));
  return out;
}

/**
 * The lists with every reference written as the element it names is registered (`registered`:
 * the export's safe names, or Run's), under the loader's mod id; what names nothing of the
 * project stays as it is. A creative-tab reference becomes "custom:" and the tab's name, or the
 * game tab's id. The procedures' items are written when their classes are compiled.
 */
export function resolveReferences(p: StudioProject, registered: Registered, eggs = true): Partial<StudioProject> {
  const held = heldElements(p, registered, eggs);
  const modId = loaderModId(p.modId);
  const written = (s: Site, ref: string): string => {
    const key = keyOf(p, s.form, ref, s.target);
    if (key === null) {
      const t = s.form === 'tab' ? tabRef(ref, elements(p, 'creativeTabs')) : null;
      return t && 'vanilla' in t ? t.vanilla : ref;
    }
    const name = held.get(s.target)!.get(key);
    if (name === undefined) return ref;
    if (s.form === 'tab') return `custom:${name}`;
    return s.form === 'name' || !ref.includes(':') ? name : `${modId}:${name}`;
  };
  const patch: Record<string, El[]> = {};
  for (const s of SITES.filter((x) => !x.tie && !x.compiled)) {
    const before = patch[s.list] ?? elements(p, s.list);
    const after = before.map((e) => {
      const refs = s.refs(e, p);
      return refs.some((r) => written(s, r) !== r) ? s.map(e, (r) => written(s, r), p) : e;
    });
    if (after.some((e, i) => e !== before[i])) patch[s.list] = after;
  }
  return patch as Partial<StudioProject>;
}

/** Whether the list's elements can be named by others. */
export const isTargetList = (l: string): l is TargetList => Object.hasOwn(NAMES_OF, l);

/** A give action's item that is an id no game or mod item can have ("Minecraft:Diamond" is none). */
export function giveItemProblems(p: StudioProject): string[] {
  return elements(p, 'procedures').flatMap((pr) =>
    gives(pr).flatMap((a) => {
      const id = giveItem(a, p);
      return id !== null && keyOf(p, 'id', id, 'item') === null && !ITEM_ID.test(id)
        ? [`${who.procedure(text(pr.name))}: „${id}“ ist kein Item – erlaubt ist eine Item-ID wie „minecraft:diamond“`]
        : [];
    }),
  );
}

/**
 * Java an older studio kept that names the mod's elements where an older mod kept them: a give
 * action's Java kept as written, and a hand-written class or an element's code field naming the
 * main class's former fields. It compiles on no side ("package ModItems does not exist"), so it
 * is named before the target (Run and Build JAR, or one export) builds; an element's field only
 * where the target writes it.
 */
export function olderJavaProblems(p: StudioProject, target: BuildTarget): string[] {
  const gives_ = elements(p, 'procedures').flatMap((pr) =>
    gives(pr).flatMap((a) => {
      if (giveItem(a, p) !== null) return [];
      const java = isObject(a.params) ? a.params.item : undefined;
      const holder = oldItemLayout(java, p);
      return holder
        ? [
            `${who.procedure(text(pr.name))}: „Item geben“ nennt das Item als Java älterer Versionen über „${holder}“ („${text(java).trim()}“) – so findet es kein gebauter Mod; wähle das Item neu aus`,
          ]
        : [];
    }),
  );
  return [...gives_, ...oldLayoutProblems(p, target), ...oldRegisterProblems(p, target)];
}
