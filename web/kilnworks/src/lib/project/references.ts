// Where one element of a project names another: a recipe its result and ingredients, a loot
// table its entries, an advancement its icon, parent and rewards, a goal its item, a tab its
// icon, a screen its block. The table below is the one list of those places: deleting an
// element asks with it, renaming one follows it, and Export, Run and Build JAR refuse a
// document in which a place names an element the project does not hold (RULES.md, "References
// between elements").
import { compileGoals, handWrittenGoals } from '../editors/entity';
import { gameName, who } from '../export/names';
import { loaderModId } from './names';
import type { AiGoal, StudioEntity, StudioProject } from './types';

/** The kinds of element a reference can name; "item" is a block or an item (they share ids). */
export type Target = 'item' | 'block' | 'entity' | 'recipe' | 'lootTable' | 'advancement';
/** A list whose elements others can name. */
export type TargetList = 'blocks' | 'items' | 'entities' | 'recipes' | 'lootTables' | 'advancements';

type El = Record<string, unknown>;
type Map1 = (text: string) => string;

/**
 * How a place writes its reference: "id" the mod's id, a colon and the name (only one under
 * the mod's own namespace names an element of the project); "name" the bare name; "either"
 * a bare name or an id.
 */
type Form = 'id' | 'name' | 'either';

interface Site {
  list: keyof StudioProject & string;
  who: (name: string) => string;
  field: string;
  target: Target;
  form: Form;
  /** The texts of the place that the generators use. */
  refs: (e: El) => string[];
  /** The element with every text of the place passed through `f` (a copy when it changes). */
  map: (e: El, f: Map1) => El;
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
];

const TARGET_LISTS: Record<Target, TargetList[]> = {
  item: ['blocks', 'items'],
  block: ['blocks'],
  entity: ['entities'],
  recipe: ['recipes'],
  lootTable: ['lootTables'],
  advancement: ['advancements'],
};
/** What a reference to an element of each list is a reference to. */
const TARGETS_OF: Record<TargetList, Target[]> = {
  blocks: ['item', 'block'],
  items: ['item'],
  entities: ['entity'],
  recipes: ['recipe'],
  lootTables: ['lootTable'],
  advancements: ['advancement'],
};

/** Names are compared as the mod uses them: "Ruby Ore" and "ruby_ore" are one element. */
const keyOf = (name: unknown) => gameName(name, '');
const elements = (p: StudioProject, l: string) => objects((p as unknown as El)[l]);

/** The name key a text of a place names in this project, or null when it names nothing of it. */
function ownKey(p: StudioProject, form: Form, ref: string): string | null {
  if (!ref) return null;
  const colon = ref.indexOf(':');
  if (form === 'name' || (form === 'either' && colon < 0)) return keyOf(ref);
  if (colon < 0) return null;
  const ns = ref.slice(0, colon);
  return ns === String(p.modId ?? '') || ns === loaderModId(p.modId) ? keyOf(ref.slice(colon + 1)) : null;
}

/** One place of an element that names an element the project does not hold. */
export interface Missing {
  list: string;
  id: string;
  owner: string;
  field: string;
  ref: string;
}

export function missingReferences(p: StudioProject): Missing[] {
  const held = (t: Target) => new Set(TARGET_LISTS[t].flatMap((l) => elements(p, l).map((e) => keyOf(e.name))));
  const keys = new Map<Target, Set<string>>();
  const found: Missing[] = [];
  for (const s of SITES) {
    if (!keys.has(s.target)) keys.set(s.target, held(s.target));
    for (const e of elements(p, s.list))
      for (const ref of s.refs(e)) {
        const key = ownKey(p, s.form, ref);
        if (key !== null && !keys.get(s.target)!.has(key))
          found.push({ list: s.list, id: text(e.id), owner: s.who(text(e.name)), field: s.field, ref });
      }
  }
  return found;
}

/** Each missing reference as the studio says it, for a refusal. */
export function referenceProblems(p: StudioProject): string[] {
  return missingReferences(p).map(
    (m) => `${m.owner} verweist bei „${m.field}“ auf „${m.ref}“ – das gibt es im Projekt nicht (mehr)`,
  );
}

/** The places that name the element `name` of `target` (e.g. before it is deleted), as "Rezept „x“ (Ergebnis)". */
export function referrersOf(p: StudioProject, target: TargetList, name: unknown): string[] {
  const key = keyOf(name);
  if (!key) return [];
  const out = new Set<string>();
  for (const s of SITES.filter((x) => TARGETS_OF[target].includes(x.target)))
    for (const e of elements(p, s.list))
      if (s.refs(e).some((ref) => ownKey(p, s.form, ref) === key)) out.add(`${s.who(text(e.name))} (${s.field})`);
  return [...out];
}

/** The lists that change when the element `from` of `target` is called `to`: every reference follows it. */
export function renameReferences(p: StudioProject, target: TargetList, from: unknown, to: string): Partial<StudioProject> {
  const key = keyOf(from);
  if (!key || key === keyOf(to)) return {};
  const patch: Record<string, El[]> = {};
  for (const s of SITES.filter((x) => TARGETS_OF[target].includes(x.target))) {
    const rename: Map1 = (ref) => {
      if (ownKey(p, s.form, ref) !== key) return ref;
      const colon = ref.indexOf(':');
      return colon < 0 ? to : `${ref.slice(0, colon)}:${to}`;
    };
    const before = patch[s.list] ?? elements(p, s.list);
    // Every text of the place follows, also one the generators do not read now (an ore's drop
    // while it drops itself): it is read again once the modder switches it on.
    const after = before.map((e) => {
      let hit = false;
      const mapped = s.map(e, (ref) => {
        const r = rename(ref);
        hit ||= r !== ref;
        return r;
      });
      return hit ? mapped : e;
    });
    if (after.some((e, i) => e !== before[i])) patch[s.list] = after;
  }
  return patch as Partial<StudioProject>;
}

/** Whether elements of the list can be named by others. */
export const isTargetList = (l: string): l is TargetList => Object.hasOwn(TARGETS_OF, l);
