// The studio's one document, the mod project, as the page keeps it. Keys the studio does not
// know travel along unchanged, so every record allows more keys than it names.

export type ModLoader = 'forge' | 'neoforge' | 'fabric';
export type Face = 'up' | 'down' | 'north' | 'south' | 'east' | 'west';
export type Extra = { [key: string]: unknown };

export interface OreProperties {
  minY: number;
  maxY: number;
  veinSize: number;
  veinsPerChunk: number;
  dropsSelf: boolean;
  fortuneMultiplier: boolean;
  requiredToolLevel: string;
  experience: { min: number; max: number };
  customDropItem?: string;
  customDropCount?: { min: number; max: number };
}

export interface BlockEntitySpec {
  inventorySize: number;
  hasTicker: boolean;
  tickCode?: string;
}

export interface BlockstateProperty {
  name: string;
  type: 'boolean' | 'int' | 'enum';
  values: string[];
  defaultValue: string;
}

export interface BlockstateVariant {
  condition: string;
  textureUrl?: string;
  rotationY?: number;
  faceTextures?: Partial<Record<string, string>>;
}

export interface StudioBlock extends Extra {
  id: string;
  name: string;
  displayName: string;
  textureUrl: string;
  textureMode: 'all' | 'per_face';
  faceTextures?: Partial<Record<string, string>>;
  customModelJson?: string;
  hardness: number;
  resistance: number;
  lightLevel: number;
  sound: string;
  transparent: boolean;
  requiresToolToBreak: boolean;
  isOre: boolean;
  oreProperties?: OreProperties;
  blockEntity?: BlockEntitySpec;
  blockstateProperties: BlockstateProperty[];
  blockstateVariants: BlockstateVariant[];
  creativeTab: string;
  onRightClick: string;
  onBreak: string;
  customImports: string;
  customMethods: string;
}

export interface FoodEffect {
  effectId: string;
  duration: number;
  amplifier: number;
  probability: number;
}

export interface StudioItem extends Extra {
  id: string;
  name: string;
  displayName: string;
  textureUrl: string;
  stackSize: number;
  rarity: string;
  durability: number;
  isFood: boolean;
  foodHunger: number;
  foodSaturation: number;
  foodAlwaysEdible: boolean;
  foodFast: boolean;
  foodEffects: FoodEffect[];
  isTool: boolean;
  toolType: string;
  toolTier: string;
  repairItem: string;
  isArmor: boolean;
  armorSlot: string;
  armorDefense?: number;
  armorToughness: number;
  knockbackResistance: number;
  attackDamage: number;
  attackSpeed: number;
  enchantability: number;
  creativeTab: string;
  customTooltips: string[];
  useDuration: number;
  useAnimation: string;
  hasGlint: boolean;
  fireResistant: boolean;
  burnTime: number;
  onRightClick: string;
  onAttack: string;
  customImports: string;
  customMethods: string;
}

export interface AiGoal {
  kind: string;
  priority: number;
  params: Record<string, unknown>;
}

export interface StudioEntity extends Extra {
  id: string;
  name: string;
  displayName: string;
  textureUrl: string;
  modelType: string;
  customModelJson: string;
  animationsJson: string;
  health: number;
  speed: number;
  attackDamage: number;
  armor: number;
  hostile: boolean;
  entityType: string;
  drops: string[];
  sounds: Partial<Record<'ambient' | 'hurt' | 'death' | 'step', string>>;
  spawnEgg: boolean;
  spawnEggPrimaryColor: string;
  spawnEggSecondaryColor: string;
  spawnEggTab: string;
  spawnBiomes: string[];
  onSpawn: string;
  onDeath: string;
  onTick: string;
  onHurt: string;
  aiGoals: AiGoal[];
  customGoalsRaw: string;
  customGoals: string;
  behaviorFlags: Record<string, boolean>;
  customMethodsRaw: string;
  customMethods: string;
  customImports: string;
  fullJavaOverride: string;
}

export interface StudioRecipe extends Extra {
  id: string;
  name: string;
  type: string;
  result: string;
  resultCount: number;
  pattern?: string[];
  key?: Record<string, string>;
  ingredients?: string[];
  experience?: number;
  cookingTime?: number;
  smithingBase?: string;
  smithingAddition?: string;
  smithingTemplate?: string;
}

export interface StudioEnchantment extends Extra {
  id: string;
  name: string;
  displayName: string;
  maxLevel: number;
  rarity: string;
  target: string;
  isTreasure: boolean;
  isCurse: boolean;
  isTradeable: boolean;
  isDiscoverable: boolean;
  incompatible: string[];
  effectDescription: string;
}

export interface Range {
  min: number;
  max: number;
}
export interface LootFunction {
  type: string;
  count?: Range;
  levels?: Range;
}
export interface LootCondition {
  type: string;
  chance: number;
}
export interface LootEntry {
  type: string;
  name: string;
  weight: number;
  quantity: Range;
  functions: LootFunction[];
}
export interface LootPool {
  rolls: number;
  bonusRolls: number;
  entries: LootEntry[];
  conditions: LootCondition[];
}
export interface StudioLootTable extends Extra {
  id: string;
  name: string;
  type: string;
  pools: LootPool[];
}

export interface StudioAdvancement extends Extra {
  id: string;
  name: string;
  displayName: string;
  description: string;
  icon: string;
  frame: string;
  background?: string;
  parent?: string;
  criteriaType: string;
  criteriaItem?: string;
  criteriaEntity?: string;
  criteriaBiome?: string;
  announceToChat: boolean;
  showToast: boolean;
  hidden: boolean;
  rewardExperience: number;
  rewardRecipes: string[];
  rewardLoot: string[];
}

export interface GuiElement extends Extra {
  id: string;
  type: string;
  x: number;
  y: number;
  width: number;
  height: number;
  /** slot: "input", "output", "fuel" or "display" */
  slotType?: string;
  slotIndex?: number;
  buttonText?: string;
  buttonAction?: string;
  labelText?: string;
  labelColor?: string;
  /** progress_bar: "right", "down", "left" or "up" */
  progressDirection?: string;
  imageTexture?: string;
}

export interface GuiScreen extends Extra {
  id: string;
  name: string;
  displayName: string;
  type: 'container' | 'screen';
  width: number;
  height: number;
  backgroundTexture: string;
  elements: GuiElement[];
  showPlayerInventory: boolean;
  linkedBlock?: string;
}

export interface CustomSound extends Extra {
  id: string;
  name: string;
  displayName: string;
  oggDataUrl: string;
}

export interface CreativeTab extends Extra {
  id: string;
  name: string;
  displayName: string;
  iconItem: string;
}

export type TextureSource = 'block' | 'item' | 'entity';

export interface TextureEntry extends Extra {
  id: string;
  name: string;
  dataUrl: string;
  createdAt: string;
  sourceType?: TextureSource;
  sourceName?: string;
}

export interface CustomClass extends Extra {
  id: string;
  name: string;
  packageSuffix: string;
  code: string;
  description: string;
}

export interface ProcedureAction {
  kind: string;
  params: Record<string, unknown>;
}

export interface Procedure extends Extra {
  id: string;
  name: string;
  trigger: string;
  actions: ProcedureAction[];
}

export interface StudioProject extends Extra {
  id: string;
  name: string;
  modId: string;
  version: string;
  author: string;
  description: string;
  minecraftVersion: string;
  modLoader: ModLoader;
  createdAt: string;
  lastModified: string;
  blocks: StudioBlock[];
  items: StudioItem[];
  entities: StudioEntity[];
  recipes: StudioRecipe[];
  enchantments: StudioEnchantment[];
  lootTables: StudioLootTable[];
  advancements: StudioAdvancement[];
  guiScreens?: GuiScreen[];
  customSounds?: CustomSound[];
  creativeTabs?: CreativeTab[];
  textures: TextureEntry[];
  customClasses: CustomClass[];
  procedures?: Procedure[];
}

export type Severity = 'error' | 'warning';

export interface ValidationIssue {
  field: string;
  message: string;
  severity: Severity;
}

// The fields of each element kind that hold Java code, in the order they are shown.
export const CODE_FIELDS = {
  block: ['onRightClick', 'onBreak', 'customImports', 'customMethods'],
  item: ['onRightClick', 'onAttack', 'customImports', 'customMethods'],
  entity: ['onSpawn', 'onDeath', 'onTick', 'onHurt', 'customGoals', 'customImports', 'customMethods'],
} as const satisfies Record<string, readonly string[]>;
