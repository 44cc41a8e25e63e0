// The native generator (Run, Build JAR) reads a studio document through its own field lists;
// generator-keys.generated.ts lists every key it reads, written from those lists. The type
// check holds each list against the page's types below, so a key one side spells differently,
// or one the generator reads that the page never writes, fails the check instead of being
// read as missing.
import type {
  AiGoal,
  BlockEntitySpec,
  BlockstateProperty,
  BlockstateVariant,
  CreativeTab,
  CustomClass,
  CustomSound,
  Face,
  FoodEffect,
  GuiElement,
  GuiScreen,
  OreProperties,
  StudioBlock,
  StudioEntity,
  StudioItem,
  StudioProject,
  StudioRecipe,
} from './types';

/** The page's type of each record the generator reads, by the generator's name for it. */
export interface DocumentTypes {
  StudioProject: StudioProject;
  StudioBlock: StudioBlock;
  FaceTextures: Record<Face, string>;
  BlockstateProperty: BlockstateProperty;
  BlockstateVariant: BlockstateVariant;
  BlockEntitySpec: BlockEntitySpec;
  OreProperties: OreProperties;
  DropCount: NonNullable<OreProperties['customDropCount']>;
  StudioItem: StudioItem;
  FoodEffect: FoodEffect;
  StudioEntity: StudioEntity;
  EntitySounds: Required<StudioEntity['sounds']>;
  AiGoal: AiGoal;
  StudioRecipe: StudioRecipe;
  GuiScreen: GuiScreen;
  GuiElement: GuiElement;
  CreativeTab: CreativeTab;
  CustomSound: CustomSound;
  CustomClass: CustomClass;
}

/** Keys the generator reads that the page's types do not name, each with its reason. */
export interface GeneratorOnlyKeys {
  // Documents from before the ticker switch kept a block entity's tick code under `tick`.
  BlockEntitySpec: 'tick';
  // An explicit hitbox: the editors offer no field for it, the assistant or a hand-edited
  // project file may set it.
  StudioEntity: 'hitboxWidth' | 'hitboxHeight';
}

/** The keys a type names itself, without the index signature that lets unknown keys travel along. */
type Named<T> = keyof { [K in keyof T as string extends K ? never : number extends K ? never : K]: 0 };

export type GeneratorKey<N extends keyof DocumentTypes> =
  Named<DocumentTypes[N]> | (N extends keyof GeneratorOnlyKeys ? GeneratorOnlyKeys[N] : never);
