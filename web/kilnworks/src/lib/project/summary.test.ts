import { expect, it } from 'vitest';
import { defaultBlock, defaultEntity, defaultItem, newProject } from './defaults';
import { projectSummary } from './summary';

it('summarises a project for the assistant', () => {
  const p = {
    ...newProject({ name: 'Ruby', modId: 'ruby', author: 'A' }),
    blocks: [
      {
        ...defaultBlock(),
        name: 'ruby_ore',
        displayName: 'Ruby Ore',
        isOre: true,
        textureUrl: 'data:image/png;base64,x',
        blockEntity: { inventorySize: 9, hasTicker: true },
        blockstateProperties: [{ name: 'lit', type: 'boolean' as const, values: ['true', 'false'], defaultValue: 'false' }],
        onBreak: 'level.explode();',
      },
    ],
    items: [{ ...defaultItem(), name: 'ruby', displayName: 'Ruby', isTool: true, toolType: 'sword', durability: 250 }],
    entities: [
      { ...defaultEntity(), name: 'golem', displayName: 'Golem', hostile: true, drops: ['ruby:ruby', 'minecraft:stone'] },
    ],
    recipes: [{ id: 'r', name: 'ruby_sword', type: 'crafting_shaped', result: 'ruby:ruby', resultCount: 1 }],
    creativeTabs: [{ id: 'c', name: 'gems', displayName: 'Gems', iconItem: '' }],
    guiScreens: [
      {
        id: 'g',
        name: 'box',
        displayName: 'Box',
        type: 'container' as const,
        width: 176,
        height: 166,
        backgroundTexture: '',
        elements: [],
        showPlayerInventory: true,
        linkedBlock: 'ruby_ore',
      },
    ],
  };
  expect(projectSummary(p).split('\n')).toEqual([
    'Mod: "Ruby" (ruby) v1.0.0',
    'Mod Loader: Forge',
    'Minecraft: 1.20.1',
    'Blöcke (1):',
    '  - ruby_ore ("Ruby Ore") hardness=1.5 resistance=6 light=0 sound=stone [Erz] [BlockEntity: inv=9, ticker=true] [Blockstates: lit(boolean)=false] [hat Textur - NICHT NEU ERSTELLEN] tab=building_blocks',
    '    onBreak: level.explode();',
    'Items (1):',
    '  - ruby ("Ruby") stack=64 rarity=common durability=250 [Werkzeug: sword/iron] tab=ingredients',
    'Entities (1):',
    '  - golem ("Golem") hp=20 speed=0.3 atk=3 armor=0 type=animal hostile drops=[ruby:ruby,minecraft:stone]',
    'Rezepte (1): ruby_sword',
    'Creative Tabs (1): gems ("Gems")',
    'GUI Screens (1):',
    '  - box ("Box") [container, 0 Elemente, linked: ruby_ore]',
  ]);
  expect(projectSummary(null)).toBe('Kein Projekt geladen.');
});
