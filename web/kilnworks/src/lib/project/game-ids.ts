// The game's own ids (Minecraft 1.20.1) that a generated tree may name, for the check that
// every id of a tree resolves (tree-ids.ts). There is no copy of the game here: the list is
// what the studio offers in its pickers and presets, what the generators write of their own
// (fallback items, model parents, ore targets) and the game's biomes, so a "minecraft:" id
// a generator makes up, misspells or puts in the wrong folder is caught.
import { VANILLA_BLOCK_IDS, VANILLA_ITEM_IDS } from '../catalogue/vanilla';
import { MOB_SOUNDS } from '../catalogue/sounds';
import { FOOD_EFFECTS } from '../editors/item';
import { BACKGROUNDS, VANILLA_ENTITIES, VANILLA_ICONS } from '../gameplay/advancement';
import { VANILLA_LOOT_ITEMS } from '../gameplay/loot';

/** What an id names: a registry entry, a data or asset file, or a tag. */
export type IdKind =
  | 'item'
  | 'block'
  | 'entity'
  | 'sound'
  | 'effect'
  | 'enchantment'
  | 'tab'
  | 'menu'
  | 'block_entity'
  | 'recipe'
  | 'loot_table'
  | 'advancement'
  | 'model'
  | 'texture'
  | 'file'
  | 'sound_file'
  | 'biome'
  | 'configured_feature'
  | 'placed_feature'
  | 'item_tag'
  | 'block_tag'
  | 'biome_tag';

const words = (s: string) => s.split(/\s+/).filter(Boolean);
const bare = (ids: readonly string[]) => ids.map((id) => id.replace(/^minecraft:/, ''));

const BIOMES = words(`badlands bamboo_jungle basalt_deltas beach birch_forest cherry_grove cold_ocean crimson_forest
dark_forest deep_cold_ocean deep_dark deep_frozen_ocean deep_lukewarm_ocean deep_ocean desert dripstone_caves end_barrens
end_highlands end_midlands eroded_badlands flower_forest forest frozen_ocean frozen_peaks frozen_river grove ice_spikes
jagged_peaks jungle lukewarm_ocean lush_caves mangrove_swamp meadow mushroom_fields nether_wastes ocean
old_growth_birch_forest old_growth_pine_taiga old_growth_spruce_taiga plains river savanna savanna_plateau
small_end_islands snowy_beach snowy_plains snowy_slopes snowy_taiga soul_sand_valley sparse_jungle stony_peaks stony_shore
sunflower_plains swamp taiga the_end the_void warm_ocean warped_forest windswept_forest windswept_gravelly_hills
windswept_hills windswept_savanna wooded_badlands`);

const ITEMS = [
  ...VANILLA_ITEM_IDS,
  ...VANILLA_BLOCK_IDS,
  ...bare(VANILLA_ICONS),
  ...VANILLA_LOOT_ITEMS.map((id) => id.replace(/^minecraft:/, '')),
  // What the generators write when a field is empty, and the items of the editors' presets.
  'stone',
  'apple',
  'air',
  'carrot',
  'wheat',
  'bone',
  'egg',
];

/** Per kind, the game's ids without the "minecraft:" namespace. */
export const GAME_IDS: Record<IdKind, ReadonlySet<string>> = {
  item: new Set(ITEMS),
  block: new Set([...VANILLA_BLOCK_IDS, 'air']),
  entity: new Set([...bare(VANILLA_ENTITIES), ...MOB_SOUNDS.map((m) => m.mob)]),
  sound: new Set(MOB_SOUNDS.flatMap((m) => m.slots.map((s) => `entity.${m.mob}.${s}`))),
  effect: new Set(FOOD_EFFECTS.map(([id]) => id)),
  enchantment: new Set(['sharpness', 'smite', 'bane_of_arthropods', 'protection', 'efficiency', 'unbreaking', 'mending']),
  tab: new Set(),
  menu: new Set(),
  block_entity: new Set(),
  recipe: new Set(),
  loot_table: new Set(),
  advancement: new Set(),
  model: new Set([
    'block/block',
    'block/cube',
    'block/cube_all',
    'block/cube_column',
    'block/orientable',
    'item/generated',
    'item/handheld',
    'item/template_spawn_egg',
    'builtin/entity',
  ]),
  texture: new Set(),
  file: new Set(bare(BACKGROUNDS.map(([, id]) => id))),
  sound_file: new Set(),
  biome: new Set(BIOMES),
  configured_feature: new Set(),
  placed_feature: new Set(),
  item_tag: new Set(['planks', 'logs', 'wool', 'stone_crafting_materials']),
  block_tag: new Set(['stone_ore_replaceables', 'deepslate_ore_replaceables', 'mineable/pickaxe', 'mineable/axe']),
  biome_tag: new Set(['is_overworld', 'is_nether', 'is_end', 'is_forest']),
};
