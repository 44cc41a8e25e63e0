// A project that uses every kind the exporters write, with names a document from elsewhere
// may carry: upper case, blanks, path separators. Its hand-written code is in each loader's
// own names, so the exported tree compiles.
import { newProject } from '../src/lib/project/defaults';
import {
  defaultAdvancement,
  defaultBlock,
  defaultEnchantment,
  defaultEntity,
  defaultGuiElement,
  defaultGuiScreen,
  defaultItem,
  defaultLootTable,
  defaultRecipe,
} from '../src/lib/project/defaults';
import type { ModLoader, StudioProject } from '../src/lib/project/types';
import { codeLoader } from '../src/lib/code/loader';

export const PNG_URL =
  'data:image/png;base64,iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAYAAAAfFcSJAAAADUlEQVR42mP8z8BQDwAEhQGAhKmMIQAAAABJRU5ErkJggg==';

/** Hand-written code in each loader's names: [block right click, item attack]. */
const CODE: Record<ModLoader, [string, string]> = {
  forge: [
    'player.sendSystemMessage(Component.literal("hi"));\nreturn InteractionResult.SUCCESS;',
    'target.setSecondsOnFire(2);',
  ],
  neoforge: [
    'player.sendSystemMessage(Component.literal("hi"));\nreturn InteractionResult.SUCCESS;',
    'target.igniteForSeconds(2);',
  ],
  fabric: ['player.sendMessage(net.minecraft.text.Text.literal("hi"));', 'target.setOnFireFor(2);'],
};

export function fixture(loader: ModLoader, minecraftVersion = loader === 'neoforge' ? '1.21.1' : '1.20.1'): StudioProject {
  const [click, attack] = CODE[codeLoader({ modLoader: loader, minecraftVersion })];
  const p = newProject({
    name: 'Ruby "Mod"',
    modId: 'ruby',
    author: 'Alex',
    modLoader: loader,
    minecraftVersion,
    description: "It's '''great'''",
  });
  p.modId = 'Ruby-Mod';
  p.blocks = [
    {
      ...defaultBlock(),
      name: 'Ruby Block',
      displayName: 'Ruby Block',
      textureUrl: PNG_URL,
      onRightClick: click,
      customImports: 'import java.util.Map;',
    },
    {
      ...defaultBlock(),
      name: 'ruby-ore',
      displayName: 'Second',
      textureMode: 'per_face',
      faceTextures: { up: PNG_URL },
      isOre: true,
    },
    {
      ...defaultBlock(),
      name: '../../evil',
      displayName: 'Lamp',
      lightLevel: 12,
      transparent: true,
      blockstateProperties: [
        { name: 'lit', type: 'boolean', values: ['true', 'false'], defaultValue: 'false' },
        { name: 'facing', type: 'enum', values: ['north', 'south', 'east', 'west'], defaultValue: 'north' },
        { name: 'mode', type: 'enum', values: ['a', 'b'], defaultValue: 'a' },
        { name: 'level', type: 'int', values: ['0', '3'], defaultValue: '1' },
      ],
      blockstateVariants: [{ condition: 'lit=true,facing=north,mode=a,level=0', textureUrl: PNG_URL, rotationY: 90 }],
      blockEntity: { inventorySize: 9, hasTicker: true, tickCode: 'int x = 1;' },
    },
  ];
  p.items = [
    { ...defaultItem(), name: 'Ruby', displayName: 'Ruby', burnTime: 200, customTooltips: ['Shiny "gem"'], hasGlint: true },
    {
      ...defaultItem(),
      name: 'Ruby Sword',
      displayName: 'Sword',
      isTool: true,
      toolType: 'sword',
      toolTier: 'diamond',
      textureUrl: 'not a data url',
    },
    {
      ...defaultItem(),
      name: 'apple pie',
      displayName: 'Pie',
      isFood: true,
      foodHunger: 6,
      foodSaturation: 0.6,
      foodEffects: [{ effectId: 'minecraft:speed', duration: 100, amplifier: 0, probability: 1 }],
    },
    {
      ...defaultItem(),
      name: 'helm',
      displayName: 'Helm',
      isArmor: true,
      armorSlot: 'head',
      toolTier: 'iron',
      onAttack: attack,
    },
  ];
  p.entities = [
    {
      ...defaultEntity(),
      name: 'Goblin',
      displayName: 'Goblin',
      hostile: true,
      drops: ['minecraft:bone'],
      spawnBiomes: ['minecraft:plains'],
      sounds: { ambient: 'entity.zombie.ambient', hurt: 'custom:Squeak' },
      onTick: 'int t = 0;',
    },
    {
      ...defaultEntity(),
      name: 'golem',
      displayName: 'Golem',
      modelType: 'custom',
      customModelJson: JSON.stringify({
        elements: [
          { name: 'Head', from: [4, 16, 4], to: [12, 24, 12] },
          { name: 'leg', from: [4, 0, 4], to: [6, 8, 6], rotation: { angle: 22.5, axis: 'x', origin: [8, 8, 8] } },
          { name: 'leg', from: [10, 0, 4], to: [12, 8, 6] },
        ],
      }),
    },
    { ...defaultEntity(), name: 'piggy', displayName: 'Piggy', modelType: 'pig' },
  ];
  p.recipes = [
    {
      ...defaultRecipe(),
      name: 'ruby',
      type: 'crafting_shaped',
      result: 'ruby:ruby_block',
      pattern: ['##', '##'],
      key: { '#': 'minecraft:stone' },
    },
    {
      ...defaultRecipe(),
      name: 'ruby smelt',
      type: 'smelting',
      result: 'ruby:ruby_block',
      ingredients: ['minecraft:stone'],
    },
    {
      ...defaultRecipe(),
      name: 'cut',
      type: 'smithing_transform',
      result: 'minecraft:diamond',
      smithingBase: 'a:b',
      smithingAddition: 'c:d',
      smithingTemplate: 'e:f',
    },
  ];
  p.enchantments = [{ ...defaultEnchantment(), name: 'Zap', displayName: 'Zap', incompatible: ['minecraft:sharpness'] }];
  const loot = defaultLootTable();
  loot.pools[0].entries[0] = {
    type: 'item',
    name: 'minecraft:diamond',
    weight: 1,
    quantity: { min: 2, max: 4 },
    functions: [],
  };
  p.lootTables = [
    { ...loot, name: 'drops', type: '../../../../etc' },
    { ...defaultLootTable(), name: 'chest', type: 'chest' },
  ];
  p.advancements = [
    { ...defaultAdvancement(), name: 'first', displayName: 'First', criteriaType: 'placed_block', rewardExperience: 5 },
  ];
  p.guiScreens = [
    {
      ...defaultGuiScreen(),
      name: 'Furnace GUI',
      displayName: 'Furnace',
      linkedBlock: '../../evil',
      elements: [
        defaultGuiElement('slot', 10, 10),
        defaultGuiElement('progress_bar', 40, 10),
        { ...defaultGuiElement('label', 8, 60), labelText: 'Hi "there"\n' },
      ],
    },
  ];
  p.customSounds = [{ id: 's', name: 'Squeak', displayName: 'Squeak', oggDataUrl: 'data:audio/ogg;base64,T2dnUw==' }];
  p.creativeTabs = [{ id: 't', name: 'gems', displayName: 'Gems', iconItem: 'ruby:ruby_block' }];
  p.customClasses = [
    {
      id: 'c',
      name: '9 helper!',
      packageSuffix: 'util..Tools',
      code: 'package net.kilnworks.ruby_mod.util.tools;\n\npublic class _9helper {\n}\n',
      description: '',
    },
  ];
  return p;
}

/** The mod "Ruby-Mod" as typed, with an item "gem", a block "9lives" and an entity "golem" with its spawn egg. */
export function rubyMod(): StudioProject {
  const p = newProject({ name: 'R', modId: 'r', author: 'A', modLoader: 'forge', minecraftVersion: '1.20.1' });
  p.modId = 'Ruby-Mod';
  p.items = [{ ...defaultItem(), name: 'gem' }];
  p.blocks = [{ ...defaultBlock(), name: '9lives' }];
  p.entities = [{ ...defaultEntity(), name: 'golem' }];
  return p;
}
