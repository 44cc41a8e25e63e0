// Values of new documents and elements: what an editor starts from and what a project is
// created with.
import type {
  GuiElement,
  GuiScreen,
  ModLoader,
  OreProperties,
  StudioAdvancement,
  StudioBlock,
  StudioEnchantment,
  StudioEntity,
  StudioItem,
  StudioLootTable,
  StudioProject,
  StudioRecipe,
} from './types';

export function newId(): string {
  return crypto.randomUUID();
}

/** The JSON form of a timestamp: ISO 8601, UTC, milliseconds, "Z". */
export function nowIso(): string {
  return new Date().toISOString();
}

export const VANILLA_TABS: readonly [string, string][] = [
  ['building_blocks', 'Baublöcke'],
  ['combat', 'Kampf'],
  ['tools_and_utilities', 'Werkzeuge'],
  ['ingredients', 'Zutaten'],
  ['food_and_drinks', 'Nahrung & Getränke'],
  ['redstone_blocks', 'Redstone'],
  ['colored_blocks', 'Gefärbte Blöcke'],
  ['natural_blocks', 'Natürliche Blöcke'],
  ['functional_blocks', 'Funktionale Blöcke'],
  ['spawn_eggs', 'Spawn-Eier'],
];

export const LOADERS: readonly ModLoader[] = ['forge', 'neoforge', 'fabric'];
export const DEFAULT_MC_VERSION = '1.20.1';
export const DEFAULT_LOADER: ModLoader = 'forge';

export function defaultOreProperties(): OreProperties {
  return {
    minY: -64,
    maxY: 64,
    veinSize: 8,
    veinsPerChunk: 10,
    dropsSelf: true,
    fortuneMultiplier: false,
    requiredToolLevel: 'iron',
    experience: { min: 0, max: 0 },
  };
}

export function defaultBlock(): StudioBlock {
  return {
    id: newId(),
    name: '',
    displayName: '',
    textureUrl: '',
    textureMode: 'all',
    hardness: 1.5,
    resistance: 6,
    lightLevel: 0,
    sound: 'stone',
    transparent: false,
    requiresToolToBreak: false,
    isOre: false,
    oreProperties: defaultOreProperties(),
    blockstateProperties: [],
    blockstateVariants: [],
    creativeTab: 'building_blocks',
    onRightClick: '',
    onBreak: '',
    customImports: '',
    customMethods: '',
  };
}

export function defaultItem(): StudioItem {
  return {
    id: newId(),
    name: '',
    displayName: '',
    textureUrl: '',
    stackSize: 64,
    rarity: 'common',
    durability: 0,
    isFood: false,
    foodHunger: 0,
    foodSaturation: 0,
    foodAlwaysEdible: false,
    foodFast: false,
    foodEffects: [],
    isTool: false,
    toolType: 'none',
    toolTier: 'iron',
    repairItem: '',
    isArmor: false,
    armorSlot: 'chest',
    armorDefense: 0,
    armorToughness: 0,
    knockbackResistance: 0,
    attackDamage: 0,
    attackSpeed: 0,
    enchantability: 0,
    creativeTab: 'ingredients',
    customTooltips: [],
    useDuration: 0,
    useAnimation: 'none',
    hasGlint: false,
    fireResistant: false,
    burnTime: 0,
    onRightClick: '',
    onAttack: '',
    customImports: '',
    customMethods: '',
  };
}

export function defaultEntity(): StudioEntity {
  return {
    id: newId(),
    name: '',
    displayName: '',
    textureUrl: '',
    modelType: 'flat',
    customModelJson: '',
    animationsJson: '',
    health: 20,
    speed: 0.3,
    attackDamage: 3,
    armor: 0,
    hostile: false,
    entityType: 'animal',
    drops: [],
    sounds: {},
    spawnEgg: true,
    spawnEggPrimaryColor: '#A020F0',
    spawnEggSecondaryColor: '#3CB371',
    spawnEggTab: 'spawn_eggs',
    spawnBiomes: [],
    onSpawn: '',
    onDeath: '',
    onTick: '',
    onHurt: '',
    aiGoals: [],
    customGoalsRaw: '',
    customGoals: '',
    behaviorFlags: {},
    customMethodsRaw: '',
    customMethods: '',
    customImports: '',
    fullJavaOverride: '',
  };
}

export function defaultRecipe(): StudioRecipe {
  return {
    id: newId(),
    name: '',
    type: 'crafting_shaped',
    result: '',
    resultCount: 1,
    pattern: ['   ', '   ', '   '],
    key: {},
  };
}

export function defaultEnchantment(): StudioEnchantment {
  return {
    id: newId(),
    name: '',
    displayName: '',
    maxLevel: 1,
    rarity: 'common',
    target: 'weapon',
    isTreasure: false,
    isCurse: false,
    isTradeable: true,
    isDiscoverable: true,
    incompatible: [],
    effectDescription: '',
  };
}

export function defaultLootTable(): StudioLootTable {
  return {
    id: newId(),
    name: '',
    type: 'block',
    pools: [
      {
        rolls: 1,
        bonusRolls: 0,
        entries: [{ type: 'item', name: '', weight: 1, quantity: { min: 1, max: 1 }, functions: [] }],
        conditions: [],
      },
    ],
  };
}

export function defaultAdvancement(): StudioAdvancement {
  return {
    id: newId(),
    name: '',
    displayName: '',
    description: '',
    icon: '',
    frame: 'task',
    criteriaType: 'inventory_changed',
    announceToChat: true,
    showToast: true,
    hidden: false,
    rewardExperience: 0,
    rewardRecipes: [],
    rewardLoot: [],
  };
}

export function defaultGuiScreen(): GuiScreen {
  return {
    id: newId(),
    name: '',
    displayName: '',
    type: 'container',
    width: 176,
    height: 166,
    backgroundTexture: '',
    elements: [],
    showPlayerInventory: true,
  };
}

const GUI_ELEMENT_DEFAULTS: Record<string, [number, number, Record<string, unknown>]> = {
  slot: [18, 18, { slotType: 'input', slotIndex: 0 }],
  button: [60, 20, { buttonText: 'Button', buttonAction: '' }],
  label: [60, 9, { labelText: 'Label', labelColor: '#404040' }],
  progress_bar: [22, 15, { progressDirection: 'right' }],
  image: [32, 32, { imageTexture: '' }],
  fluid_tank: [18, 52, {}],
  player_inventory: [162, 76, {}],
};

export function defaultGuiElement(type: string, x = 0, y = 0): GuiElement {
  const [width, height, extra] = GUI_ELEMENT_DEFAULTS[type] ?? GUI_ELEMENT_DEFAULTS.slot;
  return { id: newId(), type: type in GUI_ELEMENT_DEFAULTS ? type : 'slot', x, y, width, height, ...extra };
}

/** The fields of the creation form. */
export interface NewProjectFields {
  name: string;
  modId: string;
  version?: string;
  author: string;
  description?: string;
  minecraftVersion?: string;
  modLoader?: ModLoader;
}

/** A project's mod id as the creation form keeps it: lower case, [a-z0-9_] only. */
export function normaliseModId(text: string): string {
  return text.toLowerCase().replace(/[^a-z0-9_]/g, '');
}

export function newProject(fields: NewProjectFields): StudioProject {
  const now = nowIso();
  return {
    id: newId(),
    name: fields.name,
    modId: normaliseModId(fields.modId),
    version: fields.version || '1.0.0',
    author: fields.author,
    description: fields.description ?? '',
    minecraftVersion: fields.minecraftVersion || DEFAULT_MC_VERSION,
    modLoader: fields.modLoader ?? DEFAULT_LOADER,
    createdAt: now,
    lastModified: now,
    blocks: [],
    items: [],
    entities: [],
    recipes: [],
    enchantments: [],
    lootTables: [],
    advancements: [],
    textures: [],
    customClasses: [],
  };
}
