/// <reference types="node" />
// Both generators of a Forge 1.20.1 tree, the native one behind Run and Build JAR and the
// page's Forge export, run on the same documents (the fixtures and both generators' random
// documents); every difference between their trees must
// be one the table below states with its reason, and every entry of the table must still be
// met by some document. Then every loader's export beside Run: each document is refused by
// both or compiles on both sides. Runs when KILN_GENERATE names the native generator's test
// driver, with its random documents when KILN_JAVA_TREES names its compile check's driver
// (the ctest entry sets both).
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { describe, expect, it } from 'vitest';
import { exportFiles } from '../export/index';
import { fixture } from '../../../test/fixture';
import { randomProject } from '../../../test/random-project';
import { javacEach, QUICK_JVM } from '../../../test/javac-each';
import { newAction, procedurePatch } from '../code/procedures';
import { compileGoals, newGoal } from '../editors/entity';
import { MOB_SOUNDS } from '../catalogue/sounds';
import {
  defaultBlock,
  defaultEnchantment,
  defaultEntity,
  defaultGuiElement,
  defaultGuiScreen,
  defaultItem,
  defaultLootTable,
  defaultAdvancement,
  defaultRecipe,
  newProject,
} from './defaults';
import { generatorDocument, generatorProject, missingText, olderJavaText } from '../run';
import { GeneratorRefused } from '../generator-refusal';
import { ELEMENT_LISTS } from './kinds';
import { treeDiff, type Tree } from './tree-diff';
import { checkTreeIds } from './tree-ids';
import { giveItemProblems, olderJavaProblems, renameReferences } from './references';
import { openProject } from './open';
import { gameName } from '../export/names';
import type { BlockstateProperty, Procedure, StudioBlock, StudioProject } from './types';
import { readTree } from '../../../test/read-tree';
import { longNames, NAME_MAX, NAME_TOO_LONG } from './validate';

const GENERATE = process.env.KILN_GENERATE;
const FIXTURES = fileURLToPath(new URL('../../../../../tests/kilnworks/fixtures/', import.meta.url));

/**
 * The native generator's tree, or the text it refused the document with. It gets the document
 * as the page sends it to Run (repaired, the procedures in Forge's names); a name longer than
 * the studio takes is refused by the page, a reference to nothing is left for the generator
 * itself to refuse. The give actions' Java is the page's
 * alone to check (the generator takes the procedures compiled): Run refuses what it refuses.
 */
function runTree(doc: StudioProject, work: string): Tree | string {
  const file = path.join(work, 'doc.json');
  const project = generatorProject(doc);
  const long = longNames(project);
  if (long.length) return long.join('; ');
  // Only the give actions' and the hand-written classes' Java: a missing reference is the generator's to refuse.
  const gives = giveItemProblems(project);
  const older = olderJavaProblems(project, 'run');
  if (gives.length || older.length)
    return [gives.length ? missingText(gives) : '', older.length ? olderJavaText(older) : ''].filter(Boolean).join(' – ');
  fs.writeFileSync(file, JSON.stringify(project));
  try {
    execFileSync(GENERATE!, [file, path.join(work, 'run')], { stdio: 'pipe' });
  } catch (e) {
    return String((e as { stderr?: Buffer }).stderr ?? e).trim();
  }
  return readTree(path.join(work, 'run'));
}

/** The Forge export's tree, or the text it refused the document with. */
function exportTree(doc: StudioProject): Tree | string {
  let out;
  try {
    out = exportFiles(doc);
  } catch (e) {
    return e instanceof Error ? e.message : String(e);
  }
  const tree: Tree = new Map();
  for (const [p, s] of Object.entries(out.files)) tree.set(p, new TextEncoder().encode(s));
  for (const [p, read] of Object.entries(out.binaryFiles)) tree.set(p, read());
  return tree;
}

const PNG =
  'data:image/png;base64,iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAYAAAAfFcSJAAAADUlEQVR42mP8z8BQDwAEhQGAhKmMIQAAAABJRU5ErkJggg==';

/**
 * What a new modder makes in the editors: a block drawn per face with a variant, an item, a
 * food, a tab of their own, an entity with the zombie model that follows its parent and is
 * tempted by the item, a GUI with slots on the block, a shaped recipe and a procedure, under
 * a mod id typed with a capital and a dash.
 */
function journey(): StudioProject {
  const p = newProject({ name: 'Rubin', modId: 'ruby', author: 'Alex', modLoader: 'forge', minecraftVersion: '1.20.1' });
  p.modId = 'Ruby-Mod';
  p.creativeTabs = [{ id: 'tab1', name: 'rubin', displayName: 'Rubin', iconItem: 'ruby' }];
  p.blocks = [
    {
      ...defaultBlock(),
      name: 'leuchtblock',
      displayName: 'Leuchtblock Ärger',
      textureMode: 'per_face',
      faceTextures: { up: PNG, north: PNG },
      creativeTab: 'custom:rubin',
      blockstateProperties: [{ name: 'lit', type: 'boolean', values: ['true', 'false'], defaultValue: 'false' }],
      blockstateVariants: [{ condition: 'lit=true', textureUrl: PNG }],
      blockEntity: { inventorySize: 9, hasTicker: false },
    },
  ];
  p.items = [
    { ...defaultItem(), name: 'ruby', displayName: 'Rubin', textureUrl: PNG, creativeTab: 'custom:rubin' },
    { ...defaultItem(), name: 'ruby_apple', displayName: 'Rubinapfel', isFood: true, foodHunger: 4, foodSaturation: 0.3 },
  ];
  const goals = [newGoal('followParent'), { ...newGoal('tempt'), params: { speed: 1.1, item: 'ruby_mod:ruby' } }];
  p.entities = [
    {
      ...defaultEntity(),
      name: 'ruby_golem',
      displayName: 'Rubingolem',
      modelType: 'zombie',
      aiGoals: goals,
      customGoals: compileGoals(goals, ''),
    },
  ];
  p.guiScreens = [
    {
      ...defaultGuiScreen(),
      name: 'leucht_gui',
      displayName: 'Leuchtkiste',
      linkedBlock: 'leuchtblock',
      elements: [defaultGuiElement('slot', 10, 10), defaultGuiElement('player_inventory', 8, 84)],
    },
  ];
  p.recipes = [
    {
      ...defaultRecipe(),
      name: 'ruby_block',
      result: 'Ruby-Mod:leuchtblock',
      pattern: ['RR ', 'RR ', '   '],
      key: { R: 'Ruby-Mod:ruby' },
    },
  ];
  const procedures = [
    { id: 'p1', name: 'Funkeln', trigger: 'rightClickBlock', actions: [newAction('chat'), newAction('sound')] },
  ];
  return { ...p, ...procedurePatch(p, procedures) };
}

const SOUND_PARTS = ['ambient', 'hurt', 'death', 'step'] as const;
const STATE = { type: 'boolean' as const, values: ['true', 'false'], defaultValue: 'false' };

/**
 * Documents neither generator may turn into a mod (each names what to change): names that
 * would clash in the Java, a sound the project or the game does not have, a name longer than
 * the studio takes. Every sound of the picker's mobs goes in too, so both sides keep one idea of
 * which sounds the game has.
 */
function refusals(): [string, StudioProject][] {
  const doc = (extra: Partial<StudioProject>) =>
    ({
      ...newProject({ name: 'R', modId: 'r', author: 'A', modLoader: 'forge', minecraftVersion: '1.20.1' }),
      ...extra,
    }) as StudioProject;
  const entity = (name: string, ambient: string) => ({ ...defaultEntity(), name, sounds: { ambient } });
  const sounds = MOB_SOUNDS.flatMap((m) =>
    SOUND_PARTS.map((part): [string, StudioProject] => [
      `sound entity.${m.mob}.${part}`,
      doc({ entities: [entity('e', `entity.${m.mob}.${part}`)] }),
    ]),
  );
  return [
    [
      'two state properties of one name',
      doc({
        blocks: [
          {
            ...defaultBlock(),
            name: 'b',
            blockstateProperties: [
              { name: 'lit', ...STATE },
              { name: 'Lit', ...STATE },
            ],
          },
        ],
      }),
    ],
    [
      "an item named like an entity's spawn egg",
      doc({ items: [{ ...defaultItem(), name: 'foo_spawn_egg' }], entities: [entity('foo', '')] }),
    ],
    ['a sound of the project that is not there', doc({ entities: [entity('e', 'custom:nothing')] })],
    ['a sound of the project that is not there, with blanks', doc({ entities: [entity('e', ' custom:nothing ')] })],
    [
      'two sounds whose names fold to one',
      doc({
        customSounds: [
          { id: 's1', name: 'Boom', displayName: 'Boom', oggDataUrl: '' },
          { id: 's2', name: 'boom', displayName: 'boom', oggDataUrl: '' },
        ],
      }),
    ],
    [
      'a sound named "sound" beside one stored without a name',
      doc({
        customSounds: [
          { id: 's1', name: '', displayName: 'ö', oggDataUrl: '' },
          { id: 's2', name: 'sound', displayName: 'sound', oggDataUrl: '' },
        ],
      }),
    ],
    ['a name longer than the studio takes', doc({ items: [{ ...defaultItem(), name: 'a'.repeat(300) }] })],
    ...sounds,
    ...missing(doc),
  ];
}

/**
 * Documents that name an element they do not hold (a deleted item, a block renamed by hand),
 * one per place a reference can stand: beside the item "gem" and the block "ore" of the mod
 * "r", each refers to "gone".
 */
function missing(doc: (extra: Partial<StudioProject>) => StudioProject): [string, StudioProject][] {
  const own = { blocks: [{ ...defaultBlock(), name: 'ore' }], items: [{ ...defaultItem(), name: 'gem' }] };
  const recipe = { ...defaultRecipe(), name: 'x', pattern: ['A  ', '   ', '   '], key: { A: 'r:gem' }, result: 'r:gem' };
  const loot = defaultLootTable();
  loot.pools[0].entries[0] = { ...loot.pools[0].entries[0], name: 'r:gone' };
  const tempt = [{ ...newGoal('tempt'), params: { speed: 1.1, item: 'r:gone' } }];
  const ore = { ...defaultBlock(), name: 'deep', isOre: true };
  return [
    ['a recipe result', doc({ ...own, recipes: [{ ...recipe, result: 'r:gone' }] })],
    ['a recipe ingredient', doc({ ...own, recipes: [{ ...recipe, key: { A: 'r:gone' } }] })],
    [
      'an ore drop',
      doc({
        ...own,
        blocks: [{ ...ore, oreProperties: { ...ore.oreProperties!, dropsSelf: false, customDropItem: 'r:gone' } }],
      }),
    ],
    ['an entity drop', doc({ ...own, entities: [{ ...defaultEntity(), name: 'e', drops: ['r:gone'] }] })],
    [
      'a tempt item',
      doc({ ...own, entities: [{ ...defaultEntity(), name: 'e', aiGoals: tempt, customGoals: compileGoals(tempt, '') }] }),
    ],
    ['a tab icon', doc({ ...own, creativeTabs: [{ id: 't', name: 't', displayName: 'T', iconItem: 'gone' }] })],
    ["a GUI's block", doc({ ...own, guiScreens: [{ ...defaultGuiScreen(), name: 'g', linkedBlock: 'gone' }] })],
    ['a loot entry', doc({ ...own, lootTables: [{ ...loot, name: 'l' }] })],
    [
      "an advancement's parent",
      doc({ ...own, advancements: [{ ...defaultAdvancement(), name: 'a', icon: 'r:gem', parent: 'gone' }] }),
    ],
    ['a repair item', doc({ ...own, items: [{ ...defaultItem(), name: 'gem', repairItem: 'r:gone' }] })],
    ['a give action', doc({ ...own, procedures: [gift('r:gone')] })],
    ['a creative tab', doc({ ...own, items: [{ ...defaultItem(), name: 'gem', creativeTab: 'gone' }] })],
    [
      'a spawn egg of an entity without one',
      doc({
        ...own,
        entities: [{ ...defaultEntity(), name: 'e', spawnEgg: false }],
        recipes: [{ ...recipe, result: 'r:e_spawn_egg' }],
      }),
    ],
  ];
}

/** A procedure that gives the player an item when they join. */
const gift = (...items: string[]): Procedure => ({
  id: `p${items.length}`,
  name: 'Gabe',
  trigger: 'playerJoin',
  actions: items.map((item) => ({ kind: 'give', params: { item, count: 2 } })),
});

/**
 * References as the studio's key function reads them: the mod's spawn eggs and block items
 * named wherever an item is, references in another letter case, tab references in other
 * spellings, give actions naming the mod's own items (older Java too), and a block renamed
 * with its own loot table, loot tables named by their id with and without its folder,
 * elements whose tab is gone (in no tab). Each builds on both sides, every reference written
 * as registered.
 */
function references(): [string, StudioProject][] {
  const doc = (extra: Partial<StudioProject>) =>
    ({
      ...newProject({ name: 'R', modId: 'r', author: 'A', modLoader: 'forge', minecraftVersion: '1.20.1' }),
      modId: 'R-Mod',
      ...extra,
    }) as StudioProject;
  const blocks = [{ ...defaultBlock(), name: 'ore' }];
  const items = [
    { ...defaultItem(), name: 'gem' },
    { ...defaultItem(), name: '1gem' },
  ];
  const golem = { ...defaultEntity(), name: 'golem' };
  const recipe = (result: string, key: string) => ({
    ...defaultRecipe(),
    name: 'r',
    pattern: ['A  ', '   ', '   '],
    key: { A: key },
    result,
  });
  const loot = (name: string) => {
    const t = defaultLootTable();
    t.pools[0].entries[0] = { ...t.pools[0].entries[0], name };
    return { ...t, name: 'chest', type: 'chest' };
  };
  const lootEntry = (type: string, name: string) => {
    const pool = defaultLootTable().pools[0];
    return { ...pool, entries: [{ ...pool.entries[0], type, name }] };
  };
  const tempt = (item: string) => [{ ...newGoal('tempt'), params: { speed: 1.1, item } }];
  const ownTable = doc({ blocks, items, lootTables: [{ ...defaultLootTable(), name: 'ore', type: 'block' }] });
  const renamed = { ...ownTable, blocks: [{ ...blocks[0], name: 'erz' }] };
  return [
    [
      'spawn eggs and block items named where items are',
      doc({
        blocks,
        items,
        entities: [{ ...golem, drops: ['R-Mod:golem_spawn_egg', 'r_mod:ore'] }],
        recipes: [recipe('R-Mod:golem_spawn_egg', 'R-Mod:ore')],
        lootTables: [loot('r_mod:golem_spawn_egg')],
        advancements: [{ ...defaultAdvancement(), name: 'a', icon: 'R-Mod:golem_spawn_egg', criteriaItem: 'R-Mod:ore' }],
        creativeTabs: [{ id: 't', name: 'eggs', displayName: 'Eggs', iconItem: 'golem_spawn_egg' }],
      }),
    ],
    [
      'references in another letter case',
      doc({
        blocks,
        items,
        entities: [
          { ...golem, drops: ['R_MOD:Gem'], aiGoals: tempt('r-mod:GEM'), customGoals: compileGoals(tempt('r-mod:GEM'), '') },
        ],
        recipes: [
          recipe('R-Mod:GEM', 'r_mod:Ore'),
          { ...defaultRecipe(), name: 's', type: 'smelting', result: 'R-MOD:1GEM', ingredients: ['R-Mod:ORE'] },
        ],
        lootTables: [loot('R-Mod:GEM')],
        advancements: [{ ...defaultAdvancement(), name: 'a', icon: 'r_mod:GEM', criteriaItem: 'R-Mod:Gem' }],
        creativeTabs: [{ id: 't', name: 'gems', displayName: 'Gems', iconItem: 'R-Mod:GEM' }],
      }),
    ],
    [
      'tab references in other spellings',
      doc({
        blocks: [{ ...blocks[0], creativeTab: 'Natural Blocks' }],
        items: [
          { ...items[0], creativeTab: 'custom:BOOM' },
          { ...defaultItem(), name: 'ruby_gem', creativeTab: 'custom:boom_12' },
        ],
        entities: [{ ...golem, spawnEggTab: 't2' }],
        creativeTabs: [
          { id: 't1', name: 'boom', displayName: 'Boom', iconItem: '' },
          { id: 't2', name: 'Boom 12', displayName: 'Boom 12', iconItem: 'Ruby Gem' },
        ],
      }),
    ],
    [
      "give actions naming the mod's items",
      doc({
        blocks,
        items,
        entities: [golem],
        procedures: [
          gift('R-Mod:gem', 'r_mod:GEM', 'R-Mod:1gem', 'R-Mod:ore', 'R-Mod:golem_spawn_egg', 'ModItems.GEM.get()'),
        ],
      }),
    ],
    ['a block renamed with its own loot table', { ...renamed, ...renameReferences(renamed, 'blocks', 'ore', 'erz') }],
    ...(
      [
        ['without their folder, as older documents hold them', 'R-Mod:ruins', 'r_mod:catch'],
        ['below their folder', 'R-Mod:chests/ruins', 'r_mod:gameplay/fishing/catch'],
      ] as const
    ).map(([how, ruins, fishing]): [string, StudioProject] => [
      `loot tables named by a reward and a chest entry ${how}`,
      doc({
        blocks,
        items,
        lootTables: [
          { ...loot('R-Mod:gem'), name: 'ruins' },
          { ...loot('R-Mod:gem'), name: 'vault', pools: [lootEntry('loot_table', ruins)] },
          { ...loot('R-Mod:gem'), name: 'catch', type: 'fishing' },
        ],
        advancements: [{ ...defaultAdvancement(), name: 'a', icon: 'R-Mod:gem', rewardLoot: [ruins, fishing] }],
      }),
    ]),
    [
      'a block, an item and a spawn egg whose tab is gone, as the assistant leaves them',
      doc({
        blocks: [{ ...blocks[0], creativeTab: 'custom:gone' }],
        items: [{ ...items[0], creativeTab: 'custom:gone' }],
        entities: [{ ...golem, spawnEggTab: 'custom:' }],
        creativeTabs: [{ id: 't', name: 'kept', displayName: 'Kept', iconItem: '' }],
      }),
    ],
  ];
}

/**
 * Blocks, names and tabs on which the two generators once wrote different trees: a variant
 * without an image, rotations of 0, variants that name no state of the block, int properties
 * with a fraction or no values, a ticker with nothing to tick, a "Facing" that lists "up",
 * names stored as numbers and a custom tab listing a name that begins with a digit.
 */
function oddBlocks(): [string, StudioProject][] {
  const doc = (extra: Partial<StudioProject>) =>
    ({
      ...newProject({ name: 'O', modId: 'odd', author: 'A', modLoader: 'forge', minecraftVersion: '1.20.1' }),
      ...extra,
    }) as StudioProject;
  const lit = { name: 'lit', ...STATE };
  const facing = { name: 'facing', type: 'enum' as const, values: ['north', 'south'], defaultValue: 'north' };
  const block = (name: string, more: Partial<StudioBlock>): StudioBlock => ({
    ...defaultBlock(),
    name,
    textureUrl: PNG,
    ...more,
  });
  const level = (values: string[]) => [{ name: 'level', type: 'int' as const, values, defaultValue: '0' }];
  return [
    [
      'variants without an image, turned by 0, or naming no state',
      doc({
        blocks: [
          block('lamp', {
            blockstateProperties: [lit, facing],
            blockstateVariants: [
              { condition: 'lit=true,facing=north', textureUrl: '' },
              { condition: 'lit=false,facing=north', textureUrl: PNG, rotationY: 0 },
              { condition: 'lit=true,facing=south', textureUrl: PNG, rotationY: 90 },
              { condition: 'lit=true', textureUrl: PNG },
              { condition: 'lit=false,facing=up', textureUrl: PNG },
              { condition: '', textureUrl: PNG },
            ],
          }),
        ],
      }),
    ],
    [
      'int properties with a fraction or without values',
      doc({
        blocks: [
          block('half', { blockstateProperties: level(['0', '2.5', '4']) }),
          block('none', { blockstateProperties: level([]) }),
        ],
      }),
    ],
    [
      'a ticker with nothing to tick',
      doc({ blocks: [block('idle', { blockEntity: { inventorySize: 0, hasTicker: true, tickCode: '' } })] }),
    ],
    [
      'a Facing that lists up',
      doc({
        blocks: [
          block('turn', {
            blockstateProperties: [{ name: 'Facing', type: 'enum', values: ['north', 'up', 'south'], defaultValue: 'up' }],
            blockstateVariants: [{ condition: 'Facing=south', textureUrl: PNG, rotationY: 180 }],
          }),
        ],
      }),
    ],
    [
      'images whose data URL lacks the base64 marker',
      doc({
        blocks: [block('odd_image', { textureUrl: 'data:x,QQ==' })],
        guiScreens: [{ ...defaultGuiScreen(), name: 'odd_screen', backgroundTexture: 'data:x,QQ==' }],
      }),
    ],
    [
      'names stored as numbers',
      doc({
        items: [{ ...defaultItem(), name: 42 as unknown as string }],
        guiScreens: [{ ...defaultGuiScreen(), name: 5 as unknown as string }],
      }),
    ],
    [
      'custom tabs named with a digit or a space, listing a name that begins with a digit',
      doc({
        creativeTabs: [
          { id: 't', name: 'gems', displayName: 'Gems', iconItem: '' },
          { id: 'u', name: '2nd', displayName: 'Second', iconItem: '' },
          { id: 'v', name: 'boom 12', displayName: 'Boom', iconItem: '' },
        ],
        items: [
          { ...defaultItem(), name: '1gem', creativeTab: 'custom:gems' },
          { ...defaultItem(), name: 'ruby', creativeTab: 'custom:2nd' },
          { ...defaultItem(), name: 'lamp', creativeTab: 'boom 12' },
        ],
      }),
    ],
  ];
}

/**
 * Names and values as a person types them, on which Run and the exports once read different
 * things: sounds uploaded from files named in other scripts, variant conditions and property
 * values in the case they were typed, a property without a type, variants drawn per face, an
 * emoji inside names, blanks around an entity's sound references.
 */
function typedDocuments(): [string, StudioProject][] {
  const doc = (extra: Partial<StudioProject>) =>
    ({
      ...newProject({ name: 'T', modId: 'typed', author: 'A', modLoader: 'forge', minecraftVersion: '1.20.1' }),
      ...extra,
    }) as StudioProject;
  const ogg = 'data:audio/ogg;base64,T2dnUw==';
  const sound = (name: string, displayName: string) => ({ id: `s-${displayName}`, name, displayName, oggDataUrl: ogg });
  const block = (name: string, more: Partial<StudioBlock>): StudioBlock => ({ ...defaultBlock(), name, ...more });
  const img = (tag: string) => `data:image/png;base64,${btoa(tag)}`;
  const lit = { name: 'lit', ...STATE };
  return [
    [
      'sounds uploaded from "ö.ogg", "音.ogg", "1 Up.ogg", "öl.ogg" and "äl.ogg", and one an older studio stored without a name',
      doc({
        customSounds: [
          sound('sound_2', 'ö'),
          sound('sound_3', '音'),
          sound('', 'alt'),
          sound('1_up', '1 Up'),
          sound('l', 'öl'),
          sound('l_2', 'äl'),
        ],
        entities: [
          { ...defaultEntity(), name: 'e', sounds: { ambient: 'custom:sound_2', hurt: 'custom:sound_3', death: 'custom:' } },
        ],
      }),
    ],
    [
      OPENED_SOUNDS,
      opened(
        doc({
          customSounds: [sound('', 'ö'), sound('sound', 'sound'), sound('', '音')],
          entities: [{ ...defaultEntity(), name: 'e', sounds: { ambient: 'custom:', hurt: 'custom:sound' } }],
        }),
      ),
    ],
    [
      'variant conditions and values typed as a person types them',
      doc({
        blocks: [
          block('lamp', {
            textureUrl: PNG,
            blockstateProperties: [
              { name: 'Facing', type: 'enum', values: ['North', 'East', 'South', 'West'], defaultValue: 'East' },
              { name: 'lit', type: 'boolean', values: ['true', 'false'], defaultValue: 'True' },
              { name: 'level', type: 'int', values: ['0', '+3'], defaultValue: '0' },
            ],
            blockstateVariants: [
              { condition: 'Facing=East,lit=True,level=+2', textureUrl: img('east lit'), rotationY: 90 },
              { condition: 'facing=SOUTH,Lit=false,level=02', rotationY: 180 },
              { condition: 'Facing=West,lit=true,level= 3 ', textureUrl: img('west') },
              { condition: 'Facing=North,lit=true,level=-1', textureUrl: img('no state') },
            ],
          }),
        ],
      }),
    ],
    [
      'a property without a type, of the values red, green and blue',
      doc({
        blocks: [
          block('paint', {
            textureUrl: PNG,
            blockstateProperties: [
              { name: 'colour', values: ['red', 'Green', 'blue'], defaultValue: 'red' } as BlockstateProperty,
            ],
            blockstateVariants: [{ condition: 'colour=red', textureUrl: img('red') }],
          }),
        ],
      }),
    ],
    [
      'variants drawn per face on a block drawn per face and on a block of one texture',
      doc({
        blocks: [
          block('faced', {
            textureMode: 'per_face',
            textureUrl: img('faced'),
            faceTextures: { up: img('faced up'), north: img('faced n') },
            blockstateProperties: [lit],
            blockstateVariants: [{ condition: 'lit=true', textureUrl: img('lit'), faceTextures: { up: img('lit up') } }],
          }),
          block('plain', {
            textureUrl: img('plain'),
            blockstateProperties: [lit],
            blockstateVariants: [
              { condition: 'lit=true', faceTextures: { north: img('lit n'), east: '' } },
              { condition: 'lit=false', textureUrl: img('dark') },
            ],
          }),
        ],
      }),
    ],
    [
      'an emoji inside names',
      doc({
        blocks: [block('glow🌟stone', { textureUrl: PNG })],
        items: [{ ...defaultItem(), name: 'star👨‍👩‍👧dust' }],
        customSounds: [sound('boom💥', 'boom')],
        entities: [{ ...defaultEntity(), name: 'e', sounds: { hurt: 'custom:boom💥' } }],
      }),
    ],
    [
      "blanks around an entity's sound references",
      doc({
        customSounds: [sound('boom', 'boom')],
        entities: [
          {
            ...defaultEntity(),
            name: 'e',
            sounds: { ambient: '  custom:boom', hurt: 'entity.zombie.hurt\u00a0', death: '\tentity.pig.death\n' },
          },
        ],
      }),
    ],
  ];
}

const OPENED_SOUNDS =
  'two sounds an older studio stored without a name, beside one named "sound", once the studio opened it';
const GIVE_CHOICE = "a give of a choice between two of the game's items";
const GIVE_OLD_LAYOUT = "a give of the mod's item in ModItems, beside a comment";

/** The document as the studio holds it once opened (older parts named and upgraded). */
function opened(doc: StudioProject): StudioProject {
  const r = openProject(doc);
  if (!r.ok) throw new Error(r.reason);
  return r.project;
}

/**
 * Give actions an older studio wrote as Java: a choice between two of the game's items builds
 * as written on both sides; the mod's item named where an older mod kept it, beside a
 * comment, is refused by both before anything is built.
 */
function olderGives(): [string, StudioProject][] {
  const doc = { ...newProject({ name: 'G', modId: 'r', author: 'A', modLoader: 'forge', minecraftVersion: '1.20.1' }) };
  const items = [{ ...defaultItem(), name: 'gem' }];
  return [
    [
      GIVE_CHOICE,
      {
        ...doc,
        procedures: [
          gift('level.isClientSide ? net.minecraft.world.item.Items.APPLE : net.minecraft.world.item.Items.BREAD'),
        ],
      },
    ],
    [GIVE_OLD_LAYOUT, { ...doc, items, procedures: [gift('ModItems.GEM.get() // gem')] }],
  ];
}

/** Documents only one side refuses or names otherwise, for a reason the tables state. */
function oneSided(): [string, StudioProject][] {
  const doc = (modId: string) =>
    newProject({ name: 'E', modId, author: 'A', modLoader: 'forge', minecraftVersion: '1.20.1' });
  const tempt = [{ ...newGoal('tempt'), params: { speed: 1.1, item: 'carrot' } }];
  return [
    ['a mod id that is a class of java.lang', doc('string')],
    ['an item named block', { ...doc('cls'), items: [{ ...defaultItem(), name: 'block' }] }],
    ['a mod id that holds no name', doc('!!!')],
    [
      'a tempt item without a namespace',
      {
        ...doc('bare'),
        entities: [{ ...defaultEntity(), name: 'e', aiGoals: tempt, customGoals: compileGoals(tempt, '') }],
      },
    ],
  ];
}

/**
 * Documents on which the random check found the two sides apart: images and sounds whose data
 * URLs are not the usual base64 form, inventories typed with a fraction or beyond a double
 * chest, screens linked to blocks without a name or two on one block, a screen linked to no block beside a block
 * named "block", an entity named "item", mod ids that are names of
 * java.lang, a tempt item with a no-break space around it, food effects the editor does not
 * offer. None of them holds code of a loader.
 */
function randomFinds(): [string, StudioProject][] {
  const doc = (extra: Partial<StudioProject>) =>
    ({
      ...newProject({ name: 'F', modId: 'found', author: 'A', modLoader: 'forge', minecraftVersion: '1.20.1' }),
      ...extra,
    }) as StudioProject;
  const tempt = [{ ...newGoal('tempt'), params: { speed: 1.1, item: '\u00a0minecraft:carrot ' } }];
  const effect = (effectId: string) => ({ effectId, duration: 200, amplifier: 0, probability: 1 });
  const slot = defaultGuiElement('slot', 8, 8);
  return [
    [
      'images and sounds whose data URLs have no base64 marker, or no bytes',
      doc({
        blocks: [
          { ...defaultBlock(), name: 'plain', textureUrl: 'data:x,QQ==' },
          { ...defaultBlock(), name: 'escaped', textureUrl: 'data:image/png,%89PNG%0D%0A' },
        ],
        guiScreens: [
          { ...defaultGuiScreen(), name: 'marked', backgroundTexture: 'DATA:image/png; Base64,QUJD' },
          { ...defaultGuiScreen(), name: 'unmarked', backgroundTexture: 'data:x,QQ==' },
          { ...defaultGuiScreen(), name: 'empty', backgroundTexture: 'data:image/png;base64,' },
        ],
        customSounds: [
          { id: 's1', name: 'silent', displayName: 'S', oggDataUrl: 'data:audio/ogg;base64,' },
          { id: 's2', name: 'raw', displayName: 'R', oggDataUrl: 'data:audio/ogg,OggS' },
          { id: 's3', name: 'broken', displayName: 'B', oggDataUrl: 'data:audio/ogg;base64,T2dnU' },
        ],
      }),
    ],
    [
      'inventories typed with a fraction or beyond a double chest',
      doc({
        blocks: [0.5, 1.5, 3000000000].map((inventorySize, i) => ({
          ...defaultBlock(),
          name: `box${i}`,
          blockEntity: { inventorySize, hasTicker: false },
        })),
      }),
    ],
    ['an entity named item', doc({ entities: [{ ...defaultEntity(), name: 'item' }] })],
    [
      'screens linked to blocks: one without a name, two on one block, one named as typed',
      doc({
        blocks: ['a', 'b', 'Ruby Ore'].map((name) => ({ ...defaultBlock(), name })),
        guiScreens: [
          { ...defaultGuiScreen(), name: undefined as unknown as string, linkedBlock: 'a', elements: [slot] },
          { ...defaultGuiScreen(), name: 'first', linkedBlock: 'b', elements: [slot, slot] },
          { ...defaultGuiScreen(), name: 'second', linkedBlock: 'b', elements: [] },
          { ...defaultGuiScreen(), name: 'My Gui', linkedBlock: 'Ruby Ore', elements: [slot, slot, slot] },
        ],
      }),
    ],
    [
      'a screen linked to no block ("") beside a block named block',
      doc({
        blocks: [{ ...defaultBlock(), name: 'block' }],
        guiScreens: [{ ...defaultGuiScreen(), name: 'loose', linkedBlock: '', elements: [slot] }],
      }),
    ],
    ...['override', 'String'].map((modId): [string, StudioProject] => [`the mod id ${modId}`, doc({ modId })]),
    [
      'a tempt item with a no-break space around it',
      doc({ entities: [{ ...defaultEntity(), name: 'e', aiGoals: tempt, customGoals: compileGoals(tempt, '') }] }),
    ],
    [
      'food effects the editor does not offer',
      doc({
        items: [
          {
            ...defaultItem(),
            name: 'stew',
            isFood: true,
            foodEffects: [effect('bogus'), effect('minecraft:poison'), effect('Poison')],
          },
        ],
      }),
    ],
  ];
}

/**
 * Documents only Run refused once, where the exports keep a register class per kind and the
 * element classes in packages of their own: elements named like Run's own fields, an entity
 * and an item of one name, a block beside an item named like its block item, an entity named
 * like a block's block entity, items whose own classes are named like the game's item
 * classes, animations that read alike or like the model's own field, a screen named like
 * Run's old menu register. Every loader and Run build them.
 */
function namesRunBuilds(): [string, StudioProject][] {
  const doc = (extra: Partial<StudioProject>) =>
    ({
      ...newProject({ name: 'R', modId: 'r', author: 'A', modLoader: 'forge', minecraftVersion: '1.20.1' }),
      ...extra,
    }) as StudioProject;
  // A model of bones, whose animations Run writes as fields of its model class.
  const model = JSON.stringify({ bones: [{ name: 'body', cubes: [{ origin: [1, 2, 3], size: [4, 5, 6] }] }] });
  const ogg = 'data:audio/ogg;base64,T2dnUw==';
  const classed = (name: string) => ({ ...defaultItem(), name, hasGlint: true });
  return [
    [
      'an entity, a block and a sound named logger, an item named modid',
      doc({
        blocks: [{ ...defaultBlock(), name: 'logger' }],
        items: [{ ...defaultItem(), name: 'modid' }],
        entities: [{ ...defaultEntity(), name: 'logger' }],
        customSounds: [{ id: 's', name: 'logger', displayName: 'logger', oggDataUrl: ogg }],
      }),
    ],
    [
      'an entity and an item of one name',
      doc({ items: [{ ...defaultItem(), name: 'gem' }], entities: [{ ...defaultEntity(), name: 'gem' }] }),
    ],
    [
      'a block beside an item named like its block item, a sound named like both',
      doc({
        blocks: [{ ...defaultBlock(), name: 'ruby' }],
        items: [{ ...defaultItem(), name: 'ruby_item' }],
        customSounds: [{ id: 's', name: 'ruby', displayName: 'ruby', oggDataUrl: ogg }],
      }),
    ],
    [
      'an entity ruby_block beside a block ruby with an inventory',
      doc({
        blocks: [{ ...defaultBlock(), name: 'ruby', blockEntity: { inventorySize: 9, hasTicker: false } }],
        entities: [{ ...defaultEntity(), name: 'ruby_block' }],
      }),
    ],
    [
      "items with classes of their own named like the game's item classes",
      doc({
        items: ['block', 'armor', 'sword', 'pickaxe', 'axe', 'shovel', 'hoe', 'forge_spawn_egg'].map(classed),
        blocks: [{ ...defaultBlock(), name: 'b' }],
        entities: [{ ...defaultEntity(), name: 'e' }],
      }),
    ],
    [
      "animations that read alike or like the model class's own field",
      doc({
        entities: [
          {
            ...defaultEntity(),
            name: 'golem',
            modelType: 'custom',
            customModelJson: model,
            animationsJson: JSON.stringify({
              animations: [
                { name: 'layer location', loop: true },
                { name: 'idle', loop: true },
                { name: 'Idle', loop: true },
              ],
            }),
          },
        ],
      }),
    ],
    ['a screen named menus', doc({ guiScreens: [{ ...defaultGuiScreen(), name: 'menus' }] })],
    ...runNamesTable(doc),
  ];
}

/**
 * Names Run alone refused while the exports kept them apart: mod ids whose main class is named
 * like a class Run nests for an element or for itself, hand-written classes of the mod's package
 * named like its menus, screens and block entities, or of a package of their own named like one
 * of java.lang, and state properties whose value classes read alike.
 */
function runNamesTable(doc: (extra: Partial<StudioProject>) => StudioProject): [string, StudioProject][] {
  const model = JSON.stringify({ bones: [{ name: 'body', cubes: [{ origin: [1, 2, 3], size: [4, 5, 6] }] }] });
  const golem = { ...defaultEntity(), name: 'golem', modelType: 'custom', customModelJson: model };
  const cls = (name: string, packageSuffix = '') => ({
    id: `c-${name}`,
    name,
    packageSuffix,
    code: `public class ${name} {\n}\n`,
    description: '',
  });
  const enumProp = (name: string) => ({ name, type: 'enum' as const, values: ['a', 'b'], defaultValue: 'a' });
  const rows: [string, Partial<StudioProject>][] = [
    [
      'the mod id ruby_block beside a block ruby with an inventory',
      {
        modId: 'ruby_block',
        blocks: [{ ...defaultBlock(), name: 'ruby', blockEntity: { inventorySize: 9, hasTicker: false } }],
      },
    ],
    ['the mod id golem_entity beside an entity golem of its own model', { modId: 'golem_entity', entities: [golem] }],
    [
      'the mod id golem_entity_model beside an entity golem of its own model',
      { modId: 'golem_entity_model', entities: [golem] },
    ],
    ['the mod id mod_events beside an entity', { modId: 'mod_events', entities: [{ ...defaultEntity(), name: 'e' }] }],
    [
      'the mod id sword_item beside an item sword with a class of its own',
      { modId: 'sword_item', items: [{ ...defaultItem(), name: 'sword', hasGlint: true }] },
    ],
    [
      "hand-written classes named like Run's menu, screen and block entity",
      {
        blocks: [{ ...defaultBlock(), name: 'box', blockEntity: { inventorySize: 1, hasTicker: false } }],
        guiScreens: [{ ...defaultGuiScreen(), name: 'g', linkedBlock: 'box' }],
        customClasses: [cls('GMenu'), cls('GScreen'), cls('BoxBlockEntity')],
      },
    ],
    ['a hand-written class String in a package of its own', { customClasses: [cls('String', 'util')] }],
    [
      'state properties ab and a_b of one block',
      { blocks: [{ ...defaultBlock(), name: 'lamp', blockstateProperties: [enumProp('ab'), enumProp('a_b')] }] },
    ],
  ];
  return rows.map(([name, extra]) => [name, doc(extra)]);
}

/**
 * Mod ids whose main class is named like a class the generated code imports (the logger, the
 * loader's annotation, the game's Item, Block, Component, Identifier, registries): the exports
 * once refused them, Run built them. Each has an element of every kind whose code names the
 * main class, a fuel, a transparent block and an entity of its own model.
 */
function modIdsNamedLikeImports(): [string, StudioProject][] {
  const model = JSON.stringify({ bones: [{ name: 'body', cubes: [{ origin: [1, 2, 3], size: [4, 5, 6] }] }] });
  const ids = [
    'logger',
    'mod',
    'identifier',
    'item',
    'items',
    'block',
    'component',
    'enchantment',
    'registry',
    'registries',
  ];
  return ids.map((modId) => [
    `the mod id ${modId}`,
    {
      ...newProject({ name: 'R', modId, author: 'A', modLoader: 'forge', minecraftVersion: '1.20.1' }),
      blocks: [{ ...defaultBlock(), name: 'glass', transparent: true }],
      items: [{ ...defaultItem(), name: 'coal', burnTime: 200 }],
      entities: [{ ...defaultEntity(), name: 'golem', modelType: 'custom', customModelJson: model }],
      enchantments: [{ ...defaultEnchantment(), name: 'keen' }],
      customSounds: [{ id: 's', name: 'hum', displayName: 'hum', oggDataUrl: 'data:audio/ogg;base64,T2dnUw==' }],
    } as StudioProject,
  ]);
}

/** Run refuses two screens without a name; the NeoForge 1.21.1 export writes no screens. */
function runAlone(): [string, StudioProject][] {
  const doc = newProject({ name: 'R', modId: 'r', author: 'A', modLoader: 'forge', minecraftVersion: '1.20.1' });
  return [
    [
      'two screens without a name',
      { ...doc, guiScreens: [0, 1].map(() => ({ ...defaultGuiScreen(), name: undefined as unknown as string })) },
    ],
  ];
}

const minimal = (extra: Partial<StudioProject>) =>
  ({
    ...newProject({ name: 'R', modId: 'r', author: 'A', modLoader: 'forge', minecraftVersion: '1.20.1' }),
    ...extra,
  }) as StudioProject;

/**
 * One element named like each register's own field: the exports refused a tab named
 * creative_tabs that Run built, and both refused the others. The registers' fields are in lower
 * camel case, which no element's field (its name in upper case) can be, so all of them build.
 */
function registerNames(): [string, StudioProject][] {
  const tab = (name: string) => ({ id: 't', name, displayName: 'T', iconItem: '' });
  return [
    ['a creative tab named creative_tabs', minimal({ creativeTabs: [tab('creative_tabs')] })],
    ['a block named blocks', minimal({ blocks: [{ ...defaultBlock(), name: 'blocks' }] })],
    ['a block named items', minimal({ blocks: [{ ...defaultBlock(), name: 'items' }] })],
    ['an item named items', minimal({ items: [{ ...defaultItem(), name: 'items' }] })],
    [
      'a block with an inventory named block_entities',
      minimal({
        blocks: [{ ...defaultBlock(), name: 'block_entities', blockEntity: { inventorySize: 1, hasTicker: false } }],
      }),
    ],
    ['an entity named entities', minimal({ entities: [{ ...defaultEntity(), name: 'entities' }] })],
    ['a sound named sounds', minimal({ customSounds: [{ id: 's', name: 'sounds', displayName: 's', oggDataUrl: '' }] })],
    ['a GUI screen named menu_types', minimal({ guiScreens: [{ ...defaultGuiScreen(), name: 'menu_types' }] })],
    ['an enchantment named enchantments', minimal({ enchantments: [{ ...defaultEnchantment(), name: 'enchantments' }] })],
  ];
}

/** A model of one bone and an animation of it: the entity gets a model class and animations. */
const MODEL = JSON.stringify({ bones: [{ name: 'body', cubes: [{ origin: [0, 0, 0], size: [1, 1, 1] }] }] });
const ANIMATIONS = JSON.stringify({ animations: [{ name: 'idle', loop: true }] });

/**
 * Every kind of name at one length, each where it makes its longest files: a block with its
 * own class, a state enum, a block entity and a screen; an item with its own class; an entity
 * with a model and animations; a sound, a tab, a recipe, an enchantment and a hand-written class.
 */
function namesOfLength(n: number): StudioProject {
  const name = (c: string) => c.repeat(n);
  const enumProp: BlockstateProperty = { name: name('p'), type: 'enum', values: ['a', 'b'], defaultValue: 'a' };
  return minimal({
    blocks: [
      {
        ...defaultBlock(),
        name: name('b'),
        onRightClick: 'int x = 1;',
        blockstateProperties: [enumProp],
        blockEntity: { inventorySize: 1, hasTicker: true, tickCode: 'int y = 2;' },
      },
    ],
    items: [{ ...defaultItem(), name: name('i'), hasGlint: true }],
    entities: [
      { ...defaultEntity(), name: name('e'), modelType: 'custom', customModelJson: MODEL, animationsJson: ANIMATIONS },
    ],
    guiScreens: [{ ...defaultGuiScreen(), name: name('g'), linkedBlock: name('b') }],
    customSounds: [{ id: 's', name: name('s'), displayName: 's', oggDataUrl: 'data:audio/ogg;base64,T2dnUw==' }],
    creativeTabs: [{ id: 't', name: name('t'), displayName: 'T', iconItem: '' }],
    recipes: [
      {
        ...defaultRecipe(),
        name: name('r'),
        pattern: ['A  ', '   ', '   '],
        key: { A: `r:${name('i')}` },
        result: `r:${name('i')}`,
      },
    ],
    enchantments: [{ ...defaultEnchantment(), name: name('n') }],
    customClasses: [
      { id: 'c', name: name('C'), packageSuffix: '', code: `public class ${name('C')} {\n}\n`, description: '' },
    ],
  });
}

/** The documents without hand-written code: every loader builds them alike. */
function codeFreeDocuments(): [string, StudioProject][] {
  return [
    ...registerNames(),
    [`every kind of name at the longest length the studio takes (${NAME_MAX})`, namesOfLength(NAME_MAX)],
    ...oddBlocks(),
    ...typedDocuments(),
    ...randomFinds(),
    ...runAlone(),
    ...namesRunBuilds(),
    ...modIdsNamedLikeImports(),
    ...refusals(),
    ...references(),
    ...oneSided(),
  ];
}

/** The documents: the studio's fixtures, the exporters' own and a modder's, all as Forge 1.20.1 projects. */
function documents(): [string, StudioProject][] {
  const docs: [string, StudioProject][] = fs
    .readdirSync(FIXTURES)
    .filter((f) => f.endsWith('.json'))
    .sort()
    .map((f) => [f, JSON.parse(fs.readFileSync(path.join(FIXTURES, f), 'utf8')) as StudioProject]);
  // The item picker offers the project's own items under the mod id as typed ("Ruby-Mod:ruby").
  const picked = journey();
  picked.entities[0].aiGoals![1].params.item = 'Ruby-Mod:ruby';
  picked.entities[0].customGoals = compileGoals(picked.entities[0].aiGoals!, '');
  // A class an older studio compiled from a procedure, for the mod id it had then.
  const stale = newProject({ name: 'P', modId: 'Now-Mod', author: 'A', modLoader: 'forge', minecraftVersion: '1.20.1' });
  stale.customClasses = [
    {
      id: 'proc_old',
      name: 'ProcOld',
      packageSuffix: 'procedures',
      code: 'import net.minecraftforge.fml.common.Mod;\n\n@Mod.EventBusSubscriber(modid = "nomod", bus = Mod.EventBusSubscriber.Bus.FORGE)\npublic class ProcOld {\n}\n',
      description: '[Prozedur] Alt',
    },
  ];
  // Hand-written classes named like classes the main class imports by their simple names.
  const named = newProject({ name: 'C', modId: 'cls', author: 'A', modLoader: 'forge', minecraftVersion: '1.20.1' });
  named.customClasses = ['Logger', 'Component', 'Level', 'Mod', 'Player'].map((name) => ({
    id: `c-${name}`,
    name,
    packageSuffix: '',
    code: `public class ${name} {\n}\n`,
    description: '',
  }));
  docs.push(
    ["hand-written classes named like the main class's imports", named],
    ['a procedure class compiled for another mod id', stale],
    ['the exporters fixture', fixture('forge')],
    ["a modder's journey", journey()],
    ['a tempt item picked from the project', picked],
    ...olderGives(),
    ...codeFreeDocuments(),
  );
  return docs.map(([n, d]) => [n, { ...d, modLoader: 'forge', minecraftVersion: '1.20.1' }]);
}

/**
 * Every difference between the two trees, with its reason; the first entry that matches a
 * difference explains it, so particular entries stand before general ones. An entry marked `exportFault` is a
 * fault of the page's exporters, to be fixed there: it is
 * listed so that the table stays complete, and once fixed its entry no longer occurs and has
 * to go.
 */
interface Intended {
  match: RegExp;
  why: string;
  exportFault?: true;
}
const A = 'src/main/resources/assets/MODID';
const D = 'src/main/resources/data/MODID';
const esc = (s: string) => s.replace(/[.*+?^${}()|[\]\\/]/g, '\\$&');
/** A file below `dir`: a line naming a file only one side has, or a value inside it. */
const at = (dir: string, rest: string, only = '(Run|the export)') => new RegExp(`^(only in ${only}: )?${esc(dir)}/${rest}`);
const FACE = '(up|down|north|south|east|west)';

const INTENDED: Intended[] = [
  // How each side builds and ships the project.
  {
    match:
      /^only in Run: (gradlew|gradlew\.bat|gradle\/wrapper\/gradle-wrapper\.properties|run\/config\/fml\.toml|src\/main\/resources\/oshi\.properties)$/,
    why: "Run starts the development client itself: its wrapper scripts fetch and check Gradle, the client's FML settings and the oshi timeouts serve only that run",
  },
  {
    match: /^only in the export: (README\.md|settings\.gradle|run_client\.bat|run_client\.sh|kilnworks-project\.json)$/,
    why: 'the export is a source archive to open in an IDE: a read-me, start scripts, a settings file and the project it came from',
  },
  {
    match: /^differs: (build\.gradle|gradle\.properties)$/,
    why: "each build serves its own use: Run's takes the heap the run dialog chose and runs in the launcher's folder, the export's is the IDE project's",
  },
  {
    match: /^src\/main\/resources\/META-INF\/mods\.toml (license|issueTrackerURL|\[mods\] (authors|description|logoFile)):/,
    why: "Run's metadata is fixed (licence MIT, author 'Kilnworks User', a description counting the content), as a development run only needs the mod to load; the export, which is published from, writes the project's author and description, its licence, an issue tracker and a logo",
  },
  {
    match:
      /(only in Run: .*\/\d\w*\.(png|json|ogg)( \([\w:]+\))?$|only in the export: .*\/_\d\w*\.(png|json|ogg)( \([\w:]+\))?$|sounds\.json: members only in (Run: "\d|the export: "_\d)|^java: (registers [\w ]+|tab (\w+|"\w+") lists) "\d\w*" only in Run$|^java: (registers [\w ]+|tab (\w+|"\w+") lists) "_\d\w*" only in the export$|^java: tab "\d\w*" lists "\w+" only in Run$|^java: tab "_\d\w*" lists "\w+" only in the export$|lang\/en_us\.json: members only in (Run: "[a-zA-Z]+\.MODID\.\d|the export: "[a-zA-Z]+\.MODID\._\d)|\.json[\w.[\]]*: Run "MODID:\d\w*", export "MODID:_\d\w*"$|^java: tab "\w+" shows MODID:\d\w* in Run, MODID:_\d\w* in the export$)/,
    why: 'a name that begins with a digit: the export puts "_" in front of it (its Java names need it), Run keeps the name the game accepts and puts the "_" only before its Java names',
  },
  // What only the export writes: the native generator reads none of it.
  {
    match: /^java: registers enchantment ".*" only in the export$/,
    why: "Run's generator makes no enchantments, loot tables, advancements or spawn rules: it reads none of them from the document",
  },
  {
    match: at(
      D,
      '(advancements/.*|forge/biome_modifier/\\w+_spawn\\.json \\(forge:add_spawns\\)|loot_tables/(chests|entities|fishing|gameplay)/.*)$',
    ),
    why: "Run's generator makes no loot tables, advancements or spawn rules of the project: it reads none of them from the document",
  },
  {
    match: at(D, 'loot_tables/blocks/\\w+\\.json(\\.| \\(minecraft:block\\)$)'),
    why: "the project's own loot table for a block replaces the block's dropping itself in the export; Run reads no loot tables, so there the block drops itself",
  },
  {
    match:
      /^src\/main\/resources\/assets\/MODID\/lang\/en_us\.json: members only in the export: "(enchantment|advancements|MODID)\.MODID\./,
    why: 'Run\'s generator makes no enchantments or advancements, so it names none (in a mod called "enchantment" the key\'s kind reads as MODID too)',
  },
  {
    match:
      /^the export refuses: Export nicht möglich: ((Loot Table|Advancement|Prozedur) „[^“]*“ verweist bei „[^“]*“|Item „[^“]*“ verweist bei „Reparatur-Item“) auf /,
    why: "Run's generator reads no loot tables, advancements or repair items, and the page compiles the procedures for it, so what they name is not its to check; the page refuses such a document before it starts Run or Build JAR, as the export does",
  },
  {
    match: /^the export refuses: Export nicht möglich: Entity „\w+“: „[a-z0-9_]+“ ist kein Item/,
    why: 'a tempt item without a namespace ("carrot"): Run\'s generator reads it as the game\'s item, the export takes only an item id, as the field does (RULES.md, 7)',
  },
  {
    match: at(D, 'recipes/\\w+\\.json \\(minecraft:(stonecutting|smithing_transform|campfire_cooking)\\)$'),
    why: "Run's generator writes the crafting and furnace recipes only (shaped, shapeless, smelting, blasting, smoking)",
  },
  {
    match: /^src\/main\/resources\/assets\/MODID\/lang\/en_us\.json: members only in the export: "subtitles\.MODID\./,
    why: "Run's generator writes no subtitle texts for the mod's sounds (the game shows the sound's key)",
  },
  // Rules each side keeps for itself, each consistent within its own tree.
  {
    match:
      /^src\/main\/resources\/assets\/MODID\/lang\/en_us\.json: members only in (Run: "container|the export: "gui)\.MODID\./,
    why: "a screen's title: Run's generator keys it container.MODID.NAME, the export's gui.MODID.NAME; each side's code asks for its own key",
  },
  {
    match: /^src\/main\/resources\/assets\/MODID\/lang\/en_us\.json\.itemGroup\.MODID\.\w+: Run "Custom Tab", export "\w+"$/,
    why: 'a tab without a display name: Run\'s generator titles it "Custom Tab", the export with its name',
  },
  {
    match: at(D, 'recipes/\\w+\\.json\\.result: members only in Run: "count"$'),
    why: 'Run writes the count 1 of a recipe without one; the export leaves it out, which the game reads as 1',
  },
  {
    match: new RegExp(
      `^${esc(A)}/models/block/\\w+\\.json\\.textures\\.(${FACE.slice(1, -1)}|particle): Run "MODID:block/(\\w+)_${FACE}", export "MODID:block/\\2"$`,
    ),
    why: "a block drawn per face: Run's generator names all six face images (a face without one gets the placeholder), the export's names the block's own texture for a face without one",
  },
  {
    match: new RegExp(`^only in the export: ${esc(A)}/textures/block/\\w+\\.png$`),
    why: "the export also writes a per-face block's own texture, which its faces without an image show",
  },
];

/**
 * The tabs whose icon a document chooses, by their names as the game reads them: an item named
 * bare or by an id. For any other text ("minecraft:\"x") each side's rule picks an icon of its own.
 */
const chosenIcons = (doc: StudioProject) =>
  new Set(
    (doc.creativeTabs ?? [])
      .filter((t) => t && /^[^:]+$|^[\w.-]+:[\w./-]+$/.test(String(t.iconItem ?? '')))
      .map((t) => gameName(t.name, 'tab')),
  );

describe.skipIf(!GENERATE)('Run and the Forge export agree on every document', () => {
  // Agreement alone would also hold if both sides refused these: what an older studio left
  // builds on both sides once the studio holds it, or both name the procedure to change.
  it('what an older studio left builds on both sides once opened, or both name what to change', () => {
    const work = fs.mkdtempSync(path.join(os.tmpdir(), 'kiln-older-'));
    const docs = new Map([...typedDocuments(), ...olderGives()]);
    const outcome = (name: string) => {
      fs.rmSync(path.join(work, 'run'), { recursive: true, force: true });
      return [runTree(docs.get(name)!, work), exportTree(docs.get(name)!)].map((t) => (typeof t === 'string' ? t : 'built'));
    };
    try {
      expect(outcome(OPENED_SOUNDS)).toEqual(['built', 'built']);
      expect(outcome(GIVE_CHOICE)).toEqual(['built', 'built']);
      const said = 'Prozedur „Gabe“: „Item geben“ nennt das Item als Java älterer Versionen über „ModItems“';
      for (const refusal of outcome(GIVE_OLD_LAYOUT)) expect(refusal).toContain(said);
    } finally {
      fs.rmSync(work, { recursive: true, force: true });
    }
  });

  it("elements named like a register's own field build on both sides, for every loader", () => {
    const work = fs.mkdtempSync(path.join(os.tmpdir(), 'kiln-registers-'));
    try {
      for (const [name, doc] of registerNames()) {
        fs.rmSync(path.join(work, 'run'), { recursive: true, force: true });
        const outcomes = [
          runTree(doc, work),
          ...LOADERS.map(([l, v]) => exportTree({ ...doc, modLoader: l, minecraftVersion: v })),
        ];
        expect(
          outcomes.map((t) => (typeof t === 'string' ? t : 'built')),
          name,
        ).toEqual(['built', 'built', 'built', 'built']);
      }
    } finally {
      fs.rmSync(work, { recursive: true, force: true });
    }
  });

  // Each kind of name where it makes its longest files, at the studio's limit, one past it, and
  // at the first length Run refused while the exports still built it (each nests one class
  // more in Run: "ModItems$<Name>Item.class").
  const MODE: BlockstateProperty = { name: 'mode', type: 'enum', values: ['a', 'b'], defaultValue: 'a' };
  const LONG: Record<string, [(name: string) => Partial<StudioProject>, number]> = {
    'a block with its own class': [(n) => ({ blocks: [{ ...defaultBlock(), name: n, onRightClick: 'int x = 1;' }] }), 231],
    'a block with a state enum': [(n) => ({ blocks: [{ ...defaultBlock(), name: n, blockstateProperties: [MODE] }] }), 221],
    "a block's state property": [
      (n) => ({ blocks: [{ ...defaultBlock(), name: 'b', blockstateProperties: [{ ...MODE, name: n }] }] }),
      224,
    ],
    'an item with its own class': [(n) => ({ items: [{ ...defaultItem(), name: n, hasGlint: true }] }), 232],
    'an entity': [(n) => ({ entities: [{ ...defaultEntity(), name: n }] }), 230],
    'a GUI screen': [(n) => ({ guiScreens: [{ ...defaultGuiScreen(), name: n }] }), 242],
  };
  it.each(
    Object.entries(LONG).flatMap(([kind, [, once]]) =>
      [NAME_MAX, NAME_MAX + 1, once].map((n): [string, number] => [kind, n]),
    ),
  )('%s named with %i characters: built on every side up to the limit, refused alike past it', (kind, n) => {
    const work = fs.mkdtempSync(path.join(os.tmpdir(), 'kiln-lengths-'));
    try {
      const doc = minimal(LONG[kind][0]('x'.repeat(n)));
      const outcomes = [
        runTree(doc, work),
        ...LOADERS.map(([l, v]) => exportTree({ ...doc, modLoader: l, minecraftVersion: v })),
      ];
      const said = outcomes.map((t) => (typeof t === 'string' ? t : 'built'));
      if (n <= NAME_MAX) expect(said).toEqual(['built', 'built', 'built', 'built']);
      else for (const refusal of said) expect(refusal).toContain(`„${'x'.repeat(24)}…${'x'.repeat(20)}“: ${NAME_TOO_LONG}`);
    } finally {
      fs.rmSync(work, { recursive: true, force: true });
    }
  });

  it('every difference is an intended one, and every intended one occurs', () => {
    const work = fs.mkdtempSync(path.join(os.tmpdir(), 'kiln-both-'));
    const unexplained: string[] = [];
    const met = new Set<number>();
    const random = randomDocuments('forge', work).map(([n, d]): [string, StudioProject] => [
      n,
      { ...d, modLoader: 'forge', minecraftVersion: '1.20.1' },
    ]);
    for (const [name, doc] of [...documents(), ...random]) {
      fs.rmSync(path.join(work, 'run'), { recursive: true, force: true });
      const run = runTree(doc, work);
      const exp = exportTree(doc);
      // Both refusing a document is agreement: each names what to change in its own words.
      const diffs =
        typeof run === 'string' && typeof exp === 'string'
          ? []
          : typeof run === 'string' || typeof exp === 'string'
            ? [
                ...(typeof run === 'string' ? [`Run refuses: ${run}`] : []),
                ...(typeof exp === 'string' ? [`the export refuses: ${exp}`] : []),
              ]
            : treeDiff(run, exp, chosenIcons(doc));
      for (const d of diffs) {
        const i = INTENDED.findIndex((e) => e.match.test(d));
        // A refusal of Run's alone the loaders' table explains.
        if (i < 0 && !LOADER_INTENDED.some((e) => e.match.test(`forge: ${d}`))) unexplained.push(`${name}: ${d}`);
        else met.add(i);
        if (process.env.KILN_SHOW_MATCH) fs.appendFileSync(process.env.KILN_SHOW_MATCH, `${i}\t${name}: ${d}\n`);
      }
    }
    fs.rmSync(work, { recursive: true, force: true });
    if (process.env.KILN_SHOW_DIFF) fs.writeFileSync(process.env.KILN_SHOW_DIFF, unexplained.join('\n') + '\n');
    expect(unexplained).toEqual([]);
    expect(INTENDED.filter((_, i) => !met.has(i)).map((e) => String(e.match))).toEqual([]);
  }, 300_000);
});

// Every loader's export beside Run, on the fixtures and on both generators' random documents:
// each document is refused by both or by neither (but as the table above explains), every
// tree either builds compiles against the stand-ins of its loader's API, each tree in a compiler
// run of its own with flow analysis on (tests/kilnworks/java/JavacEach.java), and every id a
// tree names resolves to something it writes or to one of the game's (tree-ids.ts). KILN_RANDOM sets
// how many random documents each generator gives per loader, KILN_SEED the first seed.
const TREES = process.env.KILN_JAVA_TREES;
const RANDOM = Number(process.env.KILN_RANDOM ?? 5);
const FIRST_SEED = Number(process.env.KILN_SEED ?? 1);
const STUBS = fileURLToPath(new URL('../../../../../tests/javastubs/', import.meta.url));
const LOADERS = [
  ['forge', '1.20.1', 'forge-1.20.1'],
  ['neoforge', '1.21.1', 'neoforge-1.21.1'],
  ['fabric', '1.20.1', 'fabric-1.20.1'],
] as const;
type Loader = (typeof LOADERS)[number][0];

/**
 * A document, the loader its hand-written code is written for ("none": it has none) and the
 * loaders it is exported for.
 */
type Doc = [string, StudioProject, Loader | 'none', readonly Loader[]];
const ALL: Loader[] = LOADERS.map(([l]) => l);

/**
 * The document with an id on every element that has none, as the studio gives each element it
 * opens. The native generator's random documents carry none, and the page's repair would draw
 * a random one for each on each side and in each run (a procedure's class name holds a part
 * of its id), so the same seed would not always compare the same trees.
 */
function withIds(doc: StudioProject): StudioProject {
  const out: Record<string, unknown> = { ...doc, id: doc.id || 'random' };
  for (const key of ELEMENT_LISTS) {
    const list = out[key];
    if (Array.isArray(list))
      out[key] = list.map((e: unknown, i) =>
        e && typeof e === 'object' && !(e as { id?: unknown }).id ? { ...e, id: `${key}-${i}` } : e,
      );
  }
  return out as unknown as StudioProject;
}

/** The native generator's own random documents, as its compile check draws them. */
function nativeRandom(work: string): Doc[] {
  if (!TREES || !RANDOM) return [];
  const out = path.join(work, 'native');
  execFileSync(TREES, [out, FIXTURES, String(FIRST_SEED), String(RANDOM)], { stdio: 'pipe' });
  return Array.from({ length: RANDOM }, (_, i): Doc => {
    const doc = JSON.parse(fs.readFileSync(path.join(out, `random_${i}.json`), 'utf8')) as StudioProject;
    return [`the generator's random document ${i} of seed ${FIRST_SEED}`, withIds(doc), 'forge', ['forge']];
  });
}

/** The random documents of one loader: the page's, and for Forge the generator's too. */
function randomDocuments(loader: Loader, work: string): Doc[] {
  const page = Array.from({ length: RANDOM }, (_, i): Doc => {
    const seed = FIRST_SEED + i;
    return [`the page's ${loader} random document of seed ${seed}`, randomProject(seed, loader), 'none', [loader]];
  });
  return loader === 'forge' ? [...page, ...nativeRandom(work)] : page;
}

/**
 * The documents: the fixtures (Forge code) for Forge, each other loader's own fixture, the
 * documents without code for every loader, and the random documents of each loader.
 */
function everyDocument(work: string): Doc[] {
  const neutral = new Set(codeFreeDocuments().map(([n]) => n));
  const docs: Doc[] = documents().map(([n, d]) => (neutral.has(n) ? [n, d, 'none', ALL] : [n, d, 'forge', ['forge']]));
  for (const loader of ALL.filter((l) => l !== 'forge'))
    docs.push([`the exporters fixture for ${loader}`, fixture(loader), loader, [loader]]);
  return [...docs, ...ALL.flatMap((l) => randomDocuments(l, work))];
}

/**
 * Documents one loader's export takes and Run refuses, with the reason. Run's line is matched
 * with the loader in front ("neoforge: Run refuses: ...").
 */
const LOADER_INTENDED: Intended[] = [
  {
    match:
      /^neoforge: the export refuses: Export nicht möglich: .* auf das Spawn-Ei „[^“]*“ – dieser Export enthält keine Entities/,
    why: 'the NeoForge 1.21.1 export leaves entities out, so it registers no spawn eggs for a reference to name; Run writes them',
  },
  {
    match: /^neoforge: Run refuses: Failed to generate: entity '[^']*'/,
    why: "the NeoForge 1.21.1 export leaves entities out, so what an entity's name or sounds would clash with is not its to refuse",
  },
  {
    match: /^neoforge: Run refuses: Failed to generate: GUI screen '[^']*'/,
    why: "the NeoForge 1.21.1 export writes no GUI screens (nor the block entities they open on), so what a screen's name would clash with is not its to refuse",
  },
];

/**
 * Trees that do not compile yet, each with its fault (its errors must be exactly these): listed
 * so that the check holds for the rest; once fixed, the entry no longer occurs and has to go.
 */
const COMPILE_FAULTS: Intended[] = [];

/** Whether the page hands the document to Run: it refuses one that names what it does not hold. */
function pageStartsRun(doc: StudioProject): boolean {
  try {
    generatorDocument(doc);
    return true;
  } catch (e) {
    if (e instanceof GeneratorRefused) return false;
    throw e;
  }
}

/** Writes the Java of a tree below `root/name`. */
function writeJava(tree: Tree, root: string, name: string): void {
  for (const [p, bytes] of tree)
    if (p.endsWith('.java')) {
      fs.mkdirSync(path.join(root, name, path.dirname(p)), { recursive: true });
      fs.writeFileSync(path.join(root, name, p), bytes);
    }
}

/** Compiles each tree below `root` against a loader's stand-ins; the failing trees with their first errors. */
function compileEach(stubs: string, root: string, classes: string): Map<string, string> {
  const stubDir = path.join(STUBS, stubs);
  const stubFiles = fs
    .readdirSync(stubDir, { recursive: true })
    .map(String)
    .filter((f) => f.endsWith('.java'))
    .map((f) => path.join(stubDir, f));
  execFileSync('javac', [...QUICK_JVM.map((o) => `-J${o}`), '-nowarn', '-encoding', 'UTF-8', '-d', classes, ...stubFiles], {
    stdio: 'pipe',
  });
  const failed = new Map<string, string>();
  for (const [name, errors] of javacEach(classes, root, 2)) failed.set(name, errors.slice(0, 5).join('\n'));
  return failed;
}

describe.skipIf(!GENERATE)("Run and every loader's export build or refuse alike", () => {
  it('every document is refused by both or compiles on both sides, flow analysis on, and every id of a tree resolves', () => {
    const work = fs.mkdtempSync(path.join(os.tmpdir(), 'kiln-loaders-'));
    const disagree: string[] = [];
    const met = new Set<Intended>();
    const names: string[] = [];
    // Every id each tree names, read as the game reads it (tree-ids.ts).
    const unresolved: string[] = [];
    const resolve = (tree: Tree, doc: StudioProject, side: string, name: string) =>
      unresolved.push(...checkTreeIds(tree, doc).unresolved.map((u) => `${side}, ${name}: ${u}`));
    const explained = (line: string, loader: Loader) => {
      const e = LOADER_INTENDED.find((x) => x.match.test(`${loader}: ${line}`)) ?? INTENDED.find((x) => x.match.test(line));
      if (e) met.add(e);
      return !!e;
    };
    try {
      everyDocument(work).forEach(([name, doc, code, loaders], i) => {
        names.push(name);
        fs.rmSync(path.join(work, 'run'), { recursive: true, force: true });
        // Run writes a Forge 1.20.1 project whatever the document's loader.
        const run = runTree({ ...doc, modLoader: 'forge', minecraftVersion: '1.20.1' }, work);
        // A document the page refuses to hand to Run (a reference to nothing) never becomes Run's mod.
        if (typeof run !== 'string' && pageStartsRun(doc)) resolve(run, doc, 'Run', name);
        if (typeof run !== 'string' && (code === 'forge' || code === 'none'))
          writeJava(run, path.join(work, 'run-forge'), `t${i}`);
        for (const loader of loaders) {
          const version = LOADERS.find(([l]) => l === loader)![1];
          const exp = exportTree({ ...doc, modLoader: loader, minecraftVersion: version });
          const refusal =
            typeof run === 'string' && typeof exp !== 'string'
              ? `Run refuses: ${run}`
              : typeof exp === 'string' && typeof run !== 'string'
                ? `the export refuses: ${exp}`
                : null;
          if (refusal && !explained(refusal, loader)) disagree.push(`${loader}, ${name}: ${refusal}`);
          if (typeof exp !== 'string') resolve(exp, doc, loader, name);
          if (typeof exp !== 'string' && (code === 'none' || code === loader))
            writeJava(exp, path.join(work, `export-${loader}`), `t${i}`);
        }
      });
      const failed: string[] = [];
      const groups: [string, string][] = [
        ['run-forge', 'forge-1.20.1'],
        ...LOADERS.map(([l, , st]): [string, string] => [`export-${l}`, st]),
      ];
      for (const [group, stubs] of groups) {
        const root = path.join(work, group);
        if (!fs.existsSync(root)) continue;
        const classes = fs.mkdtempSync(path.join(work, 'classes-'));
        for (const [tree, errors] of compileEach(stubs, root, classes))
          failed.push(`${group}, ${names[Number(tree.slice(1))]}:\n${errors}`);
      }
      const unknown = failed.filter((f) => {
        const e = COMPILE_FAULTS.find((x) => x.match.test(f));
        if (e) met.add(e);
        return !e;
      });
      expect(disagree).toEqual([]);
      expect(unknown).toEqual([]);
      expect(unresolved).toEqual([]);
      expect([...LOADER_INTENDED, ...COMPILE_FAULTS].filter((e) => !met.has(e)).map((e) => String(e.match))).toEqual([]);
    } finally {
      fs.rmSync(work, { recursive: true, force: true });
    }
  }, 900_000);
});
