// The generator's fixture of the gameplay, GUI and code editors is exactly what these editors
// save: every recipe type, a loot table with functions and conditions, an advancement chain,
// GUI screens, and one procedure per trigger using every action (the generator's Java check
// then parses each compiled class). Run with UPDATE_FIXTURES=1 to rewrite it.
import { describe, expect, it } from 'vitest';
import {
  defaultAdvancement,
  defaultBlock,
  defaultEnchantment,
  defaultGuiElement,
  defaultGuiScreen,
  defaultItem,
} from '../project/defaults';
import type { Procedure, StudioProject } from '../project/types';
import { draftFromRecipe, recipeFromDraft, RECIPE_TYPES } from '../gameplay/recipe';
import { finishEnchantment } from '../gameplay/enchantment';
import { finishLootTable, newCondition, newEntry, newFunction, newPool, retypeFunction } from '../gameplay/loot';
import { finishAdvancement } from '../gameplay/advancement';
import { finishScreen, TEMPLATES } from '../gui/layout';
import { classTemplate } from './classes';
import { ACTION_KINDS, newAction, procedurePatch, TRIGGER_IDS } from './procedures';
import stored from '../../../../../tests/kilnworks/fixtures/studio_editors.json?raw';

const FIXTURE = new URL('../../../../../tests/kilnworks/fixtures/studio_editors.json', import.meta.url);
const env = (globalThis as { process?: { env: Record<string, string | undefined> } }).process?.env ?? {};
const at = '2026-01-01T00:00:00.000Z';
let n = 0;
const id = () => `00000000-0000-4000-8000-${String(++n).padStart(12, '0')}`;

function studioDocument(): StudioProject {
  n = 0;
  const D = 'minecraft:diamond';
  const recipes = RECIPE_TYPES.map(([type]) => {
    const d = draftFromRecipe({ id: id(), name: `r ${type}`, type, result: 'studio_editors:ruby', resultCount: 2 });
    d.grid = [D, null, D, null, 'minecraft:stick', null, D, null, D];
    d.ingredients = [D, 'minecraft:stick'];
    d.input = 'minecraft:raw_iron';
    d.smithingBase = 'minecraft:diamond_sword';
    d.smithingAddition = 'minecraft:netherite_ingot';
    d.smithingTemplate = 'minecraft:netherite_upgrade_smithing_template';
    return recipeFromDraft(d);
  });
  const pool = newPool();
  pool.entries = [
    { ...newEntry(), name: D, weight: 3, functions: [newFunction(), retypeFunction(newFunction(), 'enchant_with_levels')] },
    { ...newEntry(), type: 'empty', weight: 1 },
  ];
  pool.conditions = [
    { ...newCondition(), chance: 0.25 },
    { type: 'killed_by_player', chance: 1 },
  ];
  const gui = (name: string, elements: ReturnType<typeof defaultGuiElement>[], extra: object = {}) =>
    finishScreen({
      ...defaultGuiScreen(),
      id: id(),
      name,
      displayName: `GUI ${name}`,
      elements: elements.map((e) => ({ ...e, id: id() })),
      ...extra,
    });
  const procedures: Procedure[] = TRIGGER_IDS.map((trigger, i) => ({
    id: id(),
    name: `Proc "${trigger}" \\ ${i}`,
    trigger,
    actions: (i === 0 ? ACTION_KINDS : ACTION_KINDS.slice(i % 3, (i % 3) + 3)).map(newAction),
  }));
  procedures[0].actions[0].params.text = 'Zeile "eins"\\\nZeile zwei';
  const p: StudioProject = {
    id: id(),
    name: 'Studio Editors',
    modId: 'studio_editors',
    version: '1.0.0',
    author: 'Kiln',
    description: '',
    minecraftVersion: '1.20.1',
    modLoader: 'forge',
    createdAt: at,
    lastModified: at,
    blocks: [{ ...defaultBlock(), id: id(), name: 'ruby_block', displayName: 'Ruby Block' }],
    items: [{ ...defaultItem(), id: id(), name: 'ruby', displayName: 'Ruby' }],
    entities: [],
    recipes,
    enchantments: [
      finishEnchantment({
        ...defaultEnchantment(),
        id: id(),
        name: 'Fire Touch',
        displayName: 'Flammen',
        maxLevel: 15,
        incompatible: ['minecraft:mending'],
      }),
    ],
    lootTables: [finishLootTable({ id: id(), name: 'ruby_block', type: 'block', pools: [pool] })],
    advancements: [
      finishAdvancement({
        ...defaultAdvancement(),
        id: id(),
        name: 'root',
        displayName: 'Studio',
        icon: 'studio_editors:ruby',
        background: 'minecraft:textures/gui/advancements/backgrounds/stone.png',
      }),
      finishAdvancement({
        ...defaultAdvancement(),
        id: id(),
        name: 'get_ruby',
        displayName: 'Ruby!',
        parent: 'root',
        criteriaItem: 'studio_editors:ruby',
        frame: 'challenge',
        rewardExperience: 50,
        rewardRecipes: ['studio_editors:r_smelting'],
      }),
    ],
    guiScreens: [
      gui('ruby furnace', TEMPLATES[0][1]('Ruby Ofen'), { linkedBlock: 'ruby_block' }),
      gui(
        'info',
        [
          defaultGuiElement('button'),
          defaultGuiElement('label'),
          defaultGuiElement('image'),
          defaultGuiElement('fluid_tank'),
        ],
        { type: 'screen' },
      ),
    ],
    textures: [],
    customClasses: [{ id: id(), name: 'NewClass', packageSuffix: 'util', code: classTemplate('forge'), description: '' }],
  };
  return { ...p, ...procedurePatch(p, procedures) };
}

describe('generator fixture', () => {
  it('is what the editors save', async () => {
    const doc = studioDocument();
    if (env.UPDATE_FIXTURES) {
      const fs: { writeFileSync(file: URL, text: string): void } = await import(/* @vite-ignore */ ['node', 'fs'].join(':'));
      fs.writeFileSync(FIXTURE, `${JSON.stringify(doc, null, 2)}\n`);
      return;
    }
    expect(JSON.parse(stored)).toEqual(doc);
  });
});
