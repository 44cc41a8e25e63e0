import { describe, expect, it } from 'vitest';
import * as d from './defaults';
import { strictName, technicalName } from './names';

describe('new elements', () => {
  it.each<[string, () => Record<string, unknown>, Record<string, unknown>]>([
    [
      'block',
      d.defaultBlock,
      {
        hardness: 1.5,
        resistance: 6,
        lightLevel: 0,
        sound: 'stone',
        textureMode: 'all',
        creativeTab: 'building_blocks',
        isOre: false,
      },
    ],
    [
      'item',
      d.defaultItem,
      {
        stackSize: 64,
        rarity: 'common',
        durability: 0,
        toolType: 'none',
        toolTier: 'iron',
        armorSlot: 'chest',
        creativeTab: 'ingredients',
        useAnimation: 'none',
      },
    ],
    [
      'entity',
      d.defaultEntity,
      {
        modelType: 'flat',
        health: 20,
        speed: 0.3,
        attackDamage: 3,
        armor: 0,
        hostile: false,
        entityType: 'animal',
        spawnEgg: true,
        spawnEggPrimaryColor: '#A020F0',
        spawnEggSecondaryColor: '#3CB371',
        spawnEggTab: 'spawn_eggs',
      },
    ],
    ['recipe', d.defaultRecipe, { type: 'crafting_shaped', resultCount: 1 }],
    [
      'enchantment',
      d.defaultEnchantment,
      {
        maxLevel: 1,
        rarity: 'common',
        target: 'weapon',
        isTreasure: false,
        isCurse: false,
        isTradeable: true,
        isDiscoverable: true,
      },
    ],
    [
      'advancement',
      d.defaultAdvancement,
      {
        frame: 'task',
        criteriaType: 'inventory_changed',
        announceToChat: true,
        showToast: true,
        hidden: false,
        rewardExperience: 0,
      },
    ],
    [
      'GUI screen',
      d.defaultGuiScreen,
      { type: 'container', width: 176, height: 166, showPlayerInventory: true, elements: [] },
    ],
  ])('%s', (_, make, expected) => {
    const el = make();
    expect(el).toMatchObject(expected);
    expect(el.id).toMatch(/^[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}$/);
    expect(make().id).not.toBe(el.id);
  });

  it('ore defaults and a new loot table with one pool of one entry', () => {
    expect(d.defaultOreProperties()).toEqual({
      minY: -64,
      maxY: 64,
      veinSize: 8,
      veinsPerChunk: 10,
      dropsSelf: true,
      fortuneMultiplier: false,
      requiredToolLevel: 'iron',
      experience: { min: 0, max: 0 },
    });
    expect(d.defaultLootTable().pools).toEqual([
      {
        rolls: 1,
        bonusRolls: 0,
        entries: [{ type: 'item', name: '', weight: 1, quantity: { min: 1, max: 1 }, functions: [] }],
        conditions: [],
      },
    ]);
  });

  it.each([
    ['slot', 18, 18, { slotType: 'input' }],
    ['button', 60, 20, { buttonText: 'Button' }],
    ['label', 60, 9, { labelText: 'Label', labelColor: '#404040' }],
    ['progress_bar', 22, 15, { progressDirection: 'right' }],
    ['image', 32, 32, {}],
    ['fluid_tank', 18, 52, {}],
    ['player_inventory', 162, 76, {}],
  ])('GUI element %s is %ix%i', (type, w, h, extra) => {
    expect(d.defaultGuiElement(type)).toMatchObject({ type, width: w, height: h, x: 0, y: 0, ...extra });
  });
});

describe('new project', () => {
  it('takes the form, keeps [a-z0-9_] of the mod id and starts empty', () => {
    const p = d.newProject({ name: 'Ruby Mod', modId: 'Ruby-Mod 2!', author: 'Alex' });
    expect(p).toMatchObject({
      name: 'Ruby Mod',
      modId: 'rubymod2',
      version: '1.0.0',
      description: '',
      minecraftVersion: '1.20.1',
      modLoader: 'forge',
    });
    expect(p.createdAt).toMatch(/^\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d\.\d{3}Z$/);
    expect(p.lastModified).toBe(p.createdAt);
    expect(p.blocks).toEqual([]);
    expect(p.procedures).toBeUndefined();
  });
});

it.each([
  ['Ruby  Block', 'ruby_block', 'ruby_block'],
  ['My Items!', 'my_items!', 'my_items'],
  ['\tTab\nName ', '_tab_name_', '_tab_name_'],
])('names: %j', (input, technical, strict) => {
  expect(technicalName(input)).toBe(technical);
  expect(strictName(input)).toBe(strict);
});
