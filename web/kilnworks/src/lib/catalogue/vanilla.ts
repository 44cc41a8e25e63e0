// The game's own blocks and items that the pickers and the pixel editor's templates offer.

export interface CatalogueEntry {
  /** "minecraft:" + the game's id. */
  id: string;
  /** The id with "_" shown as blanks. */
  label: string;
  category: 'block' | 'item';
}

const BLOCKS = `stone granite diorite andesite deepslate cobblestone oak_planks spruce_planks birch_planks jungle_planks
acacia_planks dark_oak_planks oak_log spruce_log birch_log jungle_log acacia_log dark_oak_log sand red_sand gravel clay dirt
grass_block podzol mycelium glass tinted_glass oak_leaves spruce_leaves birch_leaves bricks stone_bricks mossy_stone_bricks
cracked_stone_bricks obsidian crying_obsidian netherrack soul_sand soul_soil end_stone end_stone_bricks purpur_block
purpur_pillar iron_block gold_block diamond_block emerald_block lapis_block redstone_block netherite_block copper_block
coal_ore iron_ore gold_ore diamond_ore emerald_ore lapis_ore redstone_ore copper_ore deepslate_coal_ore deepslate_iron_ore
deepslate_gold_ore deepslate_diamond_ore nether_gold_ore nether_quartz_ore ancient_debris glowstone sea_lantern shroomlight
jack_o_lantern torch lantern crafting_table furnace smoker blast_furnace anvil enchanting_table chest barrel hopper dropper
dispenser observer piston sticky_piston tnt bookshelf ladder rail powered_rail detector_rail activator_rail redstone_lamp
daylight_detector note_block jukebox beacon white_wool white_concrete white_terracotta white_stained_glass ice packed_ice
blue_ice snow_block moss_block mud mud_bricks prismarine dark_prismarine prismarine_bricks sponge wet_sponge hay_block
bone_block slime_block honey_block honeycomb_block bamboo_block stripped_bamboo_block bamboo_mosaic bamboo_planks
cherry_planks cherry_log mangrove_planks mangrove_log amethyst_block budding_amethyst calcite tuff dripstone_block`;

const TOOL_MATERIALS = ['diamond', 'iron', 'netherite', 'wooden', 'stone', 'golden'];
const TOOLS = ['sword', 'pickaxe', 'axe', 'shovel', 'hoe'];
const ARMOR_MATERIALS = ['diamond', 'iron', 'netherite', 'leather', 'golden', 'chainmail'];
const ARMOR = ['helmet', 'chestplate', 'leggings', 'boots'];

const ITEMS_BEFORE = `diamond emerald gold_ingot iron_ingot copper_ingot netherite_ingot coal charcoal raw_iron raw_gold raw_copper
lapis_lazuli redstone quartz amethyst_shard`;
const ITEMS_AFTER = `bow crossbow arrow spectral_arrow tipped_arrow shield trident apple golden_apple enchanted_golden_apple bread
cooked_beef cooked_porkchop cooked_chicken cooked_mutton cooked_cod cooked_salmon cake cookie melon_slice sweet_berries
glow_berries carrot golden_carrot potato baked_potato beetroot beetroot_soup mushroom_stew rabbit_stew suspicious_stew
pumpkin_pie stick string feather flint leather bone bone_meal paper book slime_ball honey_bottle ink_sac glow_ink_sac
ender_pearl blaze_rod blaze_powder ghast_tear magma_cream nether_star prismarine_shard prismarine_crystals phantom_membrane
shulker_shell nautilus_shell heart_of_the_sea bucket water_bucket lava_bucket milk_bucket powder_snow_bucket fishing_rod
shears flint_and_steel compass clock spyglass lead name_tag saddle elytra totem_of_undying potion splash_potion
lingering_potion experience_bottle fire_charge firework_rocket firework_star map filled_map glass_bottle
fermented_spider_eye spider_eye gunpowder glowstone_dust wheat wheat_seeds melon_seeds pumpkin_seeds beetroot_seeds
cocoa_beans sugar sugar_cane egg nether_wart chorus_fruit popped_chorus_fruit netherite_scrap echo_shard disc_fragment_5
recovery_compass smithing_template netherite_upgrade_smithing_template`;

const words = (s: string) => s.split(/\s+/).filter(Boolean);
const combine = (materials: string[], kinds: string[]) => materials.flatMap((m) => kinds.map((k) => `${m}_${k}`));

const entry = (name: string, category: CatalogueEntry['category']): CatalogueEntry => ({
  id: `minecraft:${name}`,
  label: name.replace(/_/g, ' '),
  category,
});

export const VANILLA_BLOCK_IDS: readonly string[] = words(BLOCKS);
export const VANILLA_ITEM_IDS: readonly string[] = [
  ...words(ITEMS_BEFORE),
  ...combine(TOOL_MATERIALS, TOOLS),
  ...combine(ARMOR_MATERIALS, ARMOR),
  ...words(ITEMS_AFTER),
];

/** Every entry, blocks and items together, sorted by label. */
export const VanillaCatalogue: readonly CatalogueEntry[] = [
  ...VANILLA_BLOCK_IDS.map((n) => entry(n, 'block')),
  ...VANILLA_ITEM_IDS.map((n) => entry(n, 'item')),
].sort((a, b) => (a.label < b.label ? -1 : a.label > b.label ? 1 : 0));
