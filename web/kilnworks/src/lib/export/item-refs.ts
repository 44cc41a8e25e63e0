// Item references to the project's own mod. The studio's item pickers write the mod id as the
// modder typed it ("Ruby-Mod:ruby"), which is no item id the game reads; the mod itself is
// registered under the loader's mod id ("ruby_mod"). A reference whose namespace is exactly the
// typed id is read as the mod's own item, as the native generator reads it (RULES.md, rule 7).
import type { AiGoal, LootEntry, LootPool, StudioProject } from '../project/types';

type Ref = (text: unknown) => unknown;

/** The reference with the typed mod id made the loader's; anything else as it is. */
export function ownItemRef(typed: string, modId: string): Ref {
  return (text) => {
    if (typeof text !== 'string' || typed === modId) return text;
    const colon = text.indexOf(':');
    return colon >= 0 && text.slice(0, colon) === typed ? modId + text.slice(colon) : text;
  };
}

const list = <T>(v: T[] | undefined, each: (x: T) => T) => (Array.isArray(v) ? v.map(each) : v);
const record = (v: unknown, ref: Ref) =>
  v && typeof v === 'object' && !Array.isArray(v) ? Object.fromEntries(Object.entries(v).map(([k, x]) => [k, ref(x)])) : v;

function goal(g: AiGoal, ref: Ref): AiGoal {
  if (!g || g.kind !== 'tempt' || !g.params || typeof g.params !== 'object') return g;
  return { ...g, params: { ...g.params, item: ref(g.params.item) } };
}

function pool(p: LootPool, ref: Ref): LootPool {
  if (!p || typeof p !== 'object') return p;
  const entries = list(p.entries, (e) => (e && typeof e === 'object' ? { ...e, name: ref(e.name) as string } : e));
  return { ...p, entries: entries as LootEntry[] };
}

/**
 * The normalised copy's item references (recipes, loot tables, ore drops, entity drops, tempt
 * items, advancement icons and criteria) with the typed mod id read as the mod's own; `p.modId`
 * is already the loader's. Elements are copied where they change, never altered.
 */
export function resolveOwnItems(p: StudioProject, typed: string): void {
  const ref = ownItemRef(typed, p.modId);
  if (typed === p.modId) return;
  const text = (v: unknown) => ref(v) as string;
  p.recipes = p.recipes.map((r) => ({
    ...r,
    result: text(r.result),
    key: record(r.key, ref) as Record<string, string> | undefined,
    ingredients: list(r.ingredients, text),
    smithingBase: text(r.smithingBase),
    smithingAddition: text(r.smithingAddition),
    smithingTemplate: text(r.smithingTemplate),
  }));
  p.lootTables = p.lootTables.map((t) => ({ ...t, pools: list(t.pools, (x) => pool(x, ref)) as LootPool[] }));
  p.blocks = p.blocks.map((b) =>
    b.oreProperties && typeof b.oreProperties === 'object'
      ? { ...b, oreProperties: { ...b.oreProperties, customDropItem: text(b.oreProperties.customDropItem) } }
      : b,
  );
  p.entities = p.entities.map((e) => ({
    ...e,
    drops: list(e.drops, text) as string[],
    aiGoals: list(e.aiGoals, (g) => goal(g, ref)) as AiGoal[],
  }));
  p.advancements = p.advancements.map((a) => ({ ...a, icon: text(a.icon), criteriaItem: text(a.criteriaItem) }));
}
