// Data files: recipes, loot tables, advancements and ore generation.
import type { StudioAdvancement, StudioBlock, StudioLootTable, StudioProject, StudioRecipe } from '../project/types';
import { lootPath, lootType } from '../project/loot-path';
import { gameBiome } from './biomes';
import { safeName, who } from './names';
import type { Flavour, Out } from './output';

const num = (v: unknown, d: number) =>
  typeof v === 'number' && Number.isFinite(v) ? v : Number.isFinite(Number(v)) && v !== '' && v != null ? Number(v) : d;
const text = (v: unknown) => (v == null ? '' : String(v));
const COOKING: Record<string, number> = { smelting: 200, blasting: 100, smoking: 100, campfire_cooking: 600 };

function classicRecipe(r: StudioRecipe, flavour: Flavour): Record<string, unknown> | null {
  const type = String(r.type ?? 'crafting_shaped');
  const count = r.resultCount != null ? num(r.resultCount, 1) : flavour === 'fabric' ? 1 : undefined;
  const item = (id: unknown) => ({ item: text(id) });
  switch (type) {
    case 'crafting_shaped': {
      const key: Record<string, unknown> = {};
      for (const [k, v] of Object.entries(r.key ?? {})) key[k] = item(v);
      return {
        type: 'minecraft:crafting_shaped',
        pattern: (r.pattern ?? []).map(text),
        key,
        result: { item: text(r.result), count },
      };
    }
    case 'crafting_shapeless':
      return {
        type: 'minecraft:crafting_shapeless',
        ingredients: (r.ingredients ?? []).map(item),
        result: { item: text(r.result), count },
      };
    case 'stonecutting':
      return { type: 'minecraft:stonecutting', ingredient: item(r.ingredients?.[0]), result: text(r.result), count };
    case 'smithing_transform':
      return {
        type: 'minecraft:smithing_transform',
        template: item(r.smithingTemplate),
        base: item(r.smithingBase),
        addition: item(r.smithingAddition),
        result: item(r.result),
      };
  }
  if (!(type in COOKING)) return null;
  return {
    type: `minecraft:${type}`,
    ingredient: item(r.ingredients?.[0]),
    result: text(r.result),
    experience: num(r.experience, 0.1),
    cookingtime: num(r.cookingTime, COOKING[type]),
  };
}

function newerRecipe(r: StudioRecipe): Record<string, unknown> | null {
  const type = String(r.type ?? 'crafting_shaped');
  const result = { id: text(r.result), count: num(r.resultCount, 1) };
  switch (type) {
    case 'crafting_shaped':
      return {
        type: 'minecraft:crafting_shaped',
        pattern: (r.pattern ?? []).map(text),
        key: Object.fromEntries(Object.entries(r.key ?? {}).map(([k, v]) => [k, text(v)])),
        result,
      };
    case 'crafting_shapeless':
      return { type: 'minecraft:crafting_shapeless', ingredients: (r.ingredients ?? []).map(text), result };
    case 'stonecutting':
      return { type: 'minecraft:stonecutting', ingredient: text(r.ingredients?.[0]), result };
    case 'smithing_transform':
      return {
        type: 'minecraft:smithing_transform',
        template: text(r.smithingTemplate),
        base: text(r.smithingBase),
        addition: text(r.smithingAddition),
        result,
      };
  }
  if (!(type in COOKING)) return null;
  return {
    type: `minecraft:${type}`,
    ingredient: text(r.ingredients?.[0]),
    result,
    experience: num(r.experience, 0.1),
    cookingtime: num(r.cookingTime, COOKING[type]),
  };
}

export function writeRecipes(out: Out, p: StudioProject, flavour: Flavour): void {
  for (const r of p.recipes) {
    const j = flavour === 'neoforge' ? newerRecipe(r) : classicRecipe(r, flavour);
    if (j)
      out.as(who.recipe(r.name), () =>
        out.json(`${out.data}/${flavour === 'neoforge' ? 'recipe' : 'recipes'}/${r.name}.json`, j),
      );
  }
}

function lootTable(t: StudioLootTable, flavour: Flavour): Record<string, unknown> {
  const range = (r: { min?: unknown; max?: unknown } | undefined) => ({
    type: 'minecraft:uniform',
    min: num(r?.min, 1),
    max: num(r?.max, 1),
  });
  const pools = (Array.isArray(t.pools) ? t.pools : []).map((pool) => {
    const entries = (pool.entries ?? []).map((e) => {
      const type = safeName(e.type, 'item');
      const functions = (e.functions ?? []).map((f) => {
        const fn: Record<string, unknown> = { function: `minecraft:${safeName(f.type, 'set_count')}` };
        if (f.count) fn.count = range(f.count);
        if (f.levels) fn.levels = range(f.levels);
        return fn;
      });
      const q = e.quantity ?? { min: 1, max: 1 };
      const notOne = num(q.min, 1) !== 1 || num(q.max, 1) !== 1;
      if (flavour === 'forge' && type !== 'empty' && notOne && !functions.some((f) => f.function === 'minecraft:set_count'))
        functions.unshift({ function: 'minecraft:set_count', count: range(q) });
      const entry: Record<string, unknown> = { type: `minecraft:${type}`, weight: num(e.weight, 1) };
      if (!(flavour === 'forge' && type === 'empty')) entry.name = text(e.name);
      entry.functions = functions;
      return entry;
    });
    const out: Record<string, unknown> = { rolls: num(pool.rolls, 1), bonus_rolls: num(pool.bonusRolls, 0), entries };
    const conditions = (pool.conditions ?? []).map((c) => {
      const cond: Record<string, unknown> = { condition: `minecraft:${safeName(c.type, 'random_chance')}` };
      if (c.chance != null) cond.chance = num(c.chance, 1);
      return cond;
    });
    if (conditions.length) out.conditions = conditions;
    return out;
  });
  return { type: `minecraft:${lootType(t.type)}`, pools };
}

/**
 * What a block drops when the project gives it no table of its own: itself, or for an ore that
 * does not drop itself its drop item in the chosen count, as long as the block survives the
 * explosion that broke it.
 */
export function selfDropTable(modId: string, b: StudioBlock): Record<string, unknown> {
  const o = b.isOre ? b.oreProperties : undefined;
  const custom = o && o.dropsSelf === false && /^[a-z0-9_.-]+:[a-z0-9_./-]+$/.test(String(o.customDropItem ?? ''));
  const entry: Record<string, unknown> = {
    type: 'minecraft:item',
    name: custom ? String(o!.customDropItem) : `${modId}:${b.name}`,
  };
  if (custom) {
    const c = o!.customDropCount ?? { min: 1, max: 1 };
    entry.functions = [
      { function: 'minecraft:set_count', count: { type: 'minecraft:uniform', min: num(c.min, 1), max: num(c.max, 1) } },
    ];
  }
  return {
    type: 'minecraft:block',
    pools: [{ rolls: 1, bonus_rolls: 0, entries: [entry], conditions: [{ condition: 'minecraft:survives_explosion' }] }],
  };
}

/** A self-drop table for every block not named in `except`; `folder` is "loot_tables", or "loot_table" on the versions that renamed it. */
export function writeSelfDrops(out: Out, p: StudioProject, folder: string, except: ReadonlySet<string> = new Set()): void {
  for (const b of p.blocks)
    if (!except.has(b.name))
      out.as(who.block(b.name), () => out.json(`${out.data}/${folder}/blocks/${b.name}.json`, selfDropTable(out.modId, b)));
}

/** The project's loot tables in the folders the game reads, and the self-drop tables of the blocks without one. */
export function writeLootTables(out: Out, p: StudioProject, flavour: Flavour): void {
  for (const t of p.lootTables)
    out.as(who.lootTable(t.name), () =>
      out.json(`${out.data}/loot_tables/${lootPath(t.type, t.name)}.json`, lootTable(t, flavour)),
    );
  writeSelfDrops(
    out,
    p,
    'loot_tables',
    new Set(p.lootTables.filter((t) => lootType(t.type) === 'block').map((t) => t.name)),
  );
}

function criteria(a: StudioAdvancement, flavour: Flavour): Record<string, unknown> {
  let type = String(a.criteriaType ?? 'inventory_changed');
  if (flavour === 'fabric' && !['inventory_changed', 'killed_entity', 'enter_biome'].includes(type)) type = 'impossible';
  const or = (v: unknown, d: string) => (v ? String(v) : d);
  switch (type) {
    case 'inventory_changed':
      return {
        trigger: 'minecraft:inventory_changed',
        conditions: { items: [{ items: [or(a.criteriaItem, 'minecraft:stone')] }] },
      };
    case 'killed_entity':
      return {
        trigger: 'minecraft:player_killed_entity',
        conditions: {
          entity: [
            {
              condition: 'minecraft:entity_properties',
              entity: 'this',
              predicate: { type: or(a.criteriaEntity, 'minecraft:zombie') },
            },
          ],
        },
      };
    case 'placed_block':
      return { trigger: 'minecraft:placed_block', conditions: { block: or(a.criteriaItem, 'minecraft:stone') } };
    case 'enter_biome':
      return {
        trigger: 'minecraft:location',
        conditions: {
          player: [
            {
              condition: 'minecraft:location_check',
              predicate: { biome: gameBiome(or(a.criteriaBiome, 'minecraft:plains')) },
            },
          ],
        },
      };
    case 'consume_item':
      return { trigger: 'minecraft:consume_item', conditions: { item: { items: [or(a.criteriaItem, 'minecraft:apple')] } } };
  }
  return { trigger: 'minecraft:impossible' };
}

function advancement(a: StudioAdvancement, modId: string, flavour: Flavour): Record<string, unknown> {
  const display: Record<string, unknown> = {
    icon: { item: String(a.icon || 'minecraft:stone') },
    title: { translate: `advancements.${modId}.${a.name}` },
    description: { translate: `advancements.${modId}.${a.name}.description` },
    frame: ['task', 'goal', 'challenge'].includes(String(a.frame)) ? a.frame : 'task',
    show_toast: a.showToast !== false,
    announce_to_chat: a.announceToChat !== false,
    hidden: !!a.hidden,
  };
  if (a.background) display.background = String(a.background);
  const j: Record<string, unknown> = { display };
  if (a.parent) j.parent = `${modId}:${safeName(a.parent)}`;
  j.criteria = { requirement: criteria(a, flavour) };
  if (flavour === 'forge') {
    const rewards: Record<string, unknown> = {};
    if (num(a.rewardExperience, 0) > 0) rewards.experience = num(a.rewardExperience, 0);
    if (a.rewardRecipes?.length) rewards.recipes = a.rewardRecipes.map(text);
    if (a.rewardLoot?.length) rewards.loot = a.rewardLoot.map(text);
    if (Object.keys(rewards).length) j.rewards = rewards;
  }
  return j;
}

export function writeAdvancements(out: Out, p: StudioProject, flavour: Flavour): void {
  for (const a of p.advancements)
    out.as(who.advancement(a.name), () =>
      out.json(`${out.data}/advancements/${a.name}.json`, advancement(a, out.modId, flavour)),
    );
}

export function writeOres(out: Out, p: StudioProject): void {
  for (const b of p.blocks.filter((b) => b.isOre)) out.as(who.block(b.name), () => writeOre(out, b));
}

function writeOre(out: Out, b: StudioBlock): void {
  const o = b.oreProperties;
  const state = { Name: `${out.modId}:${b.name}` };
  out.json(`${out.data}/worldgen/configured_feature/${b.name}_ore.json`, {
    type: 'minecraft:ore',
    config: {
      size: num(o?.veinSize, 8),
      discard_chance_on_air_exposure: 0,
      targets: [
        { target: { predicate_type: 'minecraft:tag_match', tag: 'minecraft:stone_ore_replaceables' }, state },
        { target: { predicate_type: 'minecraft:tag_match', tag: 'minecraft:deepslate_ore_replaceables' }, state },
      ],
    },
  });
  out.json(`${out.data}/worldgen/placed_feature/${b.name}_ore.json`, {
    feature: `${out.modId}:${b.name}_ore`,
    placement: [
      { type: 'minecraft:count', count: num(o?.veinsPerChunk, 10) },
      { type: 'minecraft:in_square' },
      {
        type: 'minecraft:height_range',
        height: {
          type: 'minecraft:uniform',
          min_inclusive: { absolute: num(o?.minY, -64) },
          max_inclusive: { absolute: num(o?.maxY, 64) },
        },
      },
      { type: 'minecraft:biome' },
    ],
  });
}
