// Seeded random studio documents for the compile check of the exporters: random elements,
// names, numbers (from zero to far beyond what a Java int holds) and links between them, as
// the editors and the assistant can make them. The same seed always gives the same document.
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
  newProject,
  VANILLA_TABS,
} from '../src/lib/project/defaults';
import { GOAL_KINDS, finishEntity, newGoal, BEHAVIOR_FLAGS } from '../src/lib/editors/entity';
import { FOOD_EFFECTS } from '../src/lib/editors/item';
import { ACTION_KINDS, newAction, procedurePatch, TRIGGER_IDS } from '../src/lib/code/procedures';
import { freeSoundName, soundName } from '../src/lib/editors/sounds';
import { nameTaken } from '../src/lib/project/unique';
import type { BlockstateProperty, ModLoader, Procedure, StudioProject } from '../src/lib/project/types';
import { PNG_URL } from './fixture';

/** A small fast generator (mulberry32). */
export function rng(seed: number) {
  let s = seed >>> 0;
  const next = () => {
    s = (s + 0x6d2b79f5) >>> 0;
    let t = s;
    t = Math.imul(t ^ (t >>> 15), t | 1);
    t ^= t + Math.imul(t ^ (t >>> 7), t | 61);
    return ((t ^ (t >>> 14)) >>> 0) / 4294967296;
  };
  const int = (n: number) => Math.floor(next() * n);
  return {
    next,
    int,
    pick: <T>(list: readonly T[]): T => list[int(list.length)],
    chance: (p: number) => next() < p,
    /** A number as a modder may type it: small, negative, fractional, or huge. */
    number: (small: number) =>
      [
        () => int(small + 1),
        () => -int(small),
        () => Math.round(next() * small * 100) / 100,
        () => 3000000000,
        () => 99999999999,
        () => 4294967296,
        () => 0,
      ][int(7)](),
  };
}

const WORDS = [
  'ruby',
  'gem',
  'ore',
  'lamp',
  'golem',
  'dust',
  'tab',
  'crystal',
  'boom',
  'idle',
  'item',
  'block',
  'stone',
  'ash',
  'moss',
];
const SOUNDS = ['stone', 'wood', 'gravel', 'grass', 'metal', 'glass', 'wool', 'sand', 'snow', 'ladder', 'anvil'];
const MODELS = ['flat', 'pig', 'cow', 'chicken', 'spider', 'skeleton', 'zombie', 'slime', 'custom'];
const MOB_SOUNDS = ['entity.zombie.ambient', 'entity.pig.hurt', 'entity.cow.death', 'entity.skeleton.ambient'];

/** A name or id in another letter case, as a person or the assistant may type it. */
const spell = (text: string) => text.toUpperCase().replace(/_/g, ' ');

/** A random project; `loader` decides only what hand-written parts a document for it carries. */
export function randomProject(seed: number, loader: ModLoader): StudioProject {
  const r = rng(seed);
  const modId = `r${seed}`;
  const p = newProject({
    name: `Random "${seed}"`,
    modId,
    author: 'Seed',
    modLoader: loader,
    minecraftVersion: loader === 'neoforge' ? '1.21.1' : '1.20.1',
  });
  const used = new Set<string>();
  // Names are unique per kind as the studio now keeps them; blocks and items share one set.
  const name = (set = used) => {
    let n: string;
    do n = `${r.pick(WORDS)}${r.chance(0.5) ? `_${r.pick(WORDS)}` : ''}${r.chance(0.3) ? r.int(99) : ''}`;
    while (set.has(n));
    set.add(n);
    return n;
  };
  const count = (max: number) => r.int(max + 1);
  const kind = () => {
    const set = new Set<string>();
    return () => name(set);
  };
  const tabName = kind(),
    soundName = kind(),
    recipeName = kind(),
    enchantmentName = kind(),
    lootName = kind(),
    advancementName = kind(),
    guiName = kind();
  const tabs = Array.from({ length: count(2) }, () => ({
    id: `t${r.int(1e9)}`,
    name: tabName(),
    displayName: 'Tab',
    iconItem: '',
  }));
  // A tab named as the editors store it or as the assistant may write it: in another case, by
  // its id, by its bare name with blanks; a game tab in another spelling.
  const tabRef = () => {
    if (!r.chance(0.3) || !tabs.length) return r.chance(0.8) ? r.pick(VANILLA_TABS)[0] : spell(r.pick(VANILLA_TABS)[0]);
    const t = r.pick(tabs);
    return r.pick([`custom:${t.name}`, `custom:${t.name.toUpperCase()}`, t.id, t.name.replace(/_/g, ' ')]);
  };
  p.creativeTabs = tabs;
  p.customSounds = Array.from({ length: count(2) }, () => ({
    id: `s${r.int(1e9)}`,
    name: soundName(),
    displayName: 'S',
    oggDataUrl: r.chance(0.5) ? 'data:audio/ogg;base64,T2dnUw==' : '',
  }));
  p.blocks = Array.from({ length: count(4) }, () => {
    const b = {
      ...defaultBlock(),
      id: `b${r.int(1e9)}`,
      name: name(),
      displayName: 'Block',
      hardness: r.number(50),
      resistance: r.number(100),
      lightLevel: r.number(15),
      sound: r.chance(0.2) && p.customSounds?.length ? `custom:${p.customSounds[0].name}` : r.pick(SOUNDS),
      transparent: r.chance(0.3),
      isOre: r.chance(0.3),
      creativeTab: tabRef(),
      textureUrl: r.chance(0.5) ? PNG_URL : '',
      requiresToolToBreak: r.chance(0.3),
    };
    if (r.chance(0.3)) {
      b.textureMode = 'per_face';
      b.faceTextures = { up: PNG_URL };
    }
    if (r.chance(0.4))
      b.blockstateProperties = [
        {
          name: r.pick(['lit', 'powered', 'open', 'glow']),
          type: 'boolean',
          values: ['true', 'false'],
          defaultValue: 'false',
        },
        ...(r.chance(0.5)
          ? [{ name: 'facing', type: 'enum' as const, values: ['north', 'south', 'east', 'west'], defaultValue: 'north' }]
          : []),
        ...(r.chance(0.5)
          ? [{ name: 'level', type: 'int' as const, values: ['0', String(r.int(15) + 1)], defaultValue: '0' }]
          : []),
        ...(r.chance(0.5) ? [{ name: 'mode', type: 'enum' as const, values: ['a', 'b'], defaultValue: 'b' }] : []),
      ];
    if (r.chance(0.3)) b.blockEntity = { inventorySize: r.int(55), hasTicker: r.chance(0.5) };
    return b;
  });
  p.items = Array.from({ length: count(4) }, () => {
    const tool = r.chance(0.3);
    const i = {
      ...defaultItem(),
      id: `i${r.int(1e9)}`,
      name: name(),
      displayName: 'Item',
      stackSize: r.number(64),
      durability: r.number(10000),
      burnTime: r.chance(0.3) ? r.number(32000) : 0,
      rarity: r.pick(['common', 'uncommon', 'rare', 'epic']),
      isFood: r.chance(0.3),
      foodHunger: r.number(20),
      foodSaturation: r.number(20),
      fireResistant: r.chance(0.2),
      isTool: tool,
      toolType: tool ? r.pick(['sword', 'pickaxe', 'axe', 'shovel', 'hoe']) : 'none',
      toolTier: r.pick(['wood', 'stone', 'iron', 'gold', 'diamond', 'netherite']),
      attackDamage: r.number(20),
      attackSpeed: r.number(4),
      isArmor: !tool && r.chance(0.2),
      armorSlot: r.pick(['head', 'chest', 'legs', 'feet']),
      hasGlint: r.chance(0.2),
      customTooltips: r.chance(0.3) ? ['Line "one"', 'Zwei\\n'] : [],
      useAnimation: r.pick(['none', 'eat', 'drink', 'block', 'bow', 'spear', 'crossbow']),
      useDuration: r.number(100),
      creativeTab: tabRef(),
    };
    if (i.isFood)
      i.foodEffects = [
        { effectId: r.pick(FOOD_EFFECTS)[0], duration: r.number(600), amplifier: r.number(5), probability: r.next() },
      ];
    return i;
  });
  const entityNames = new Set<string>();
  // The exporters write the chosen goals and behaviour flags in each loader's names, so every
  // choice is made for every loader.
  p.entities = Array.from({ length: count(3) }, () => {
    const e = {
      ...defaultEntity(),
      id: `e${r.int(1e9)}`,
      name: name(entityNames),
      displayName: 'Mob',
      health: r.number(2048),
      speed: r.number(2),
      attackDamage: r.number(100),
      armor: r.number(30),
      hostile: r.chance(0.5),
      modelType: r.pick(MODELS),
      spawnEgg: r.chance(0.7),
      drops: r.chance(0.5) ? ['minecraft:bone'] : [],
      spawnBiomes: r.chance(0.5) ? ['minecraft:plains'] : [],
      sounds: r.chance(0.5)
        ? { ambient: r.pick(MOB_SOUNDS), ...(p.customSounds?.length ? { hurt: `custom:${p.customSounds[0].name}` } : {}) }
        : {},
      customModelJson: JSON.stringify({
        elements: [
          { name: 'head', from: [4, 16, 4], to: [12, 24, 12] },
          { name: 'leg', from: [4, 0, 4], to: [6, 8, 6] },
        ],
      }),
    };
    e.aiGoals = GOAL_KINDS.filter(() => r.chance(0.3)).map((k) => {
      const g = newGoal(k.kind);
      for (const key of Object.keys(g.params))
        if (typeof g.params[key] === 'number' && r.chance(0.3)) g.params[key] = String(r.number(10));
      return { ...g, priority: r.number(999) };
    });
    e.behaviorFlags = Object.fromEntries(BEHAVIOR_FLAGS.filter(() => r.chance(0.2)).map(([k]) => [k, true]));
    return finishEntity({ ...e, customGoalsRaw: '', customMethodsRaw: '' });
  });
  // The mod's own items: blocks' items, items and (but in NeoForge 1.21.1, which writes no
  // entities) spawn eggs, now and then in another letter case.
  const eggs = loader === 'neoforge' ? [] : p.entities.filter((e) => e.spawnEgg).map((e) => `${e.name}_spawn_egg`);
  const names = [...[...p.blocks, ...p.items].map((e) => e.name), ...eggs];
  const ids = names.map((n) => `${modId}:${n}`);
  const anyId = () => (ids.length && r.chance(0.6) ? (r.chance(0.2) ? spell(r.pick(ids)) : r.pick(ids)) : 'minecraft:stone');
  for (const t of tabs) if (names.length && r.chance(0.5)) t.iconItem = r.chance(0.3) ? spell(r.pick(names)) : r.pick(names);
  for (const e of p.entities) if (r.chance(0.3)) e.drops = [...(e.drops ?? []), anyId()];
  p.recipes = Array.from({ length: count(3) }, () => ({
    ...defaultRecipe(),
    id: `c${r.int(1e9)}`,
    name: recipeName(),
    type: r.pick(['crafting_shaped', 'smelting', 'crafting_shapeless']),
    result: anyId(),
    pattern: ['A A', ' A ', 'A A'],
    key: { A: anyId() },
    ingredients: [anyId()],
  }));
  p.enchantments = Array.from({ length: count(2) }, () => ({
    ...defaultEnchantment(),
    id: `n${r.int(1e9)}`,
    name: enchantmentName(),
    displayName: 'Ench',
    maxLevel: r.number(10),
    target: r.pick(['weapon', 'armor', 'digger', 'bow', 'breakable', 'wearable']),
    incompatible: r.chance(0.5) ? ['minecraft:sharpness'] : [],
  }));
  p.lootTables = Array.from({ length: count(2) }, () => {
    const t = defaultLootTable();
    t.pools[0].entries[0] = { ...t.pools[0].entries[0], name: anyId() };
    return {
      ...t,
      id: `l${r.int(1e9)}`,
      name: r.chance(0.5) && p.blocks.length ? p.blocks[0].name : lootName(),
      type: r.pick(['block', 'entity', 'chest', 'fishing']),
    };
  });
  p.lootTables = p.lootTables.filter((t, i) => p.lootTables.findIndex((x) => x.name === t.name) === i);
  p.advancements = Array.from({ length: count(2) }, () => ({
    ...defaultAdvancement(),
    id: `a${r.int(1e9)}`,
    name: advancementName(),
    displayName: 'Adv',
    icon: anyId(),
    criteriaItem: anyId(),
    rewardExperience: r.number(100),
  }));
  p.guiScreens = Array.from({ length: count(2) }, () => ({
    ...defaultGuiScreen(),
    id: `g${r.int(1e9)}`,
    // Now and then without a name, as a hand-edited or assistant-written document may leave it.
    name: r.chance(0.05) ? (undefined as unknown as string) : guiName(),
    displayName: 'Gui',
    linkedBlock: r.chance(0.6) && p.blocks.length ? r.pick(p.blocks).name : '',
    elements: [
      defaultGuiElement('slot', r.number(150), 10),
      defaultGuiElement('progress_bar', 40, 10),
      { ...defaultGuiElement('label', 8, 60), labelText: 'Hi "x"' },
    ].slice(0, r.int(4)),
  }));
  p.guiScreens = p.guiScreens.filter(
    (g, i) => p.guiScreens!.findIndex((x) => x.linkedBlock && x.linkedBlock === g.linkedBlock) === i || !g.linkedBlock,
  );
  const procedures: Procedure[] = Array.from({ length: count(3) }, (_, k) => ({
    id: `p${seed}-${k}`,
    name: `Proc ${k}`,
    trigger: r.pick(TRIGGER_IDS),
    actions: ACTION_KINDS.filter(() => r.chance(0.4))
      .map(newAction)
      .map((a) => (a.kind === 'give' && r.chance(0.6) ? { ...a, params: { ...a.params, item: anyId() } } : a)),
  }));
  Object.assign(p, procedurePatch(p, procedures));
  asTyped(r, p, seed);
  return p;
}

type Rng = ReturnType<typeof rng>;
const OGG = 'data:audio/ogg;base64,T2dnUw==';

/** A text as a person may type it: capitalised, in capitals, or with blanks around it. */
function typed(r: Rng, text: string): string {
  return r.pick([text, text.toUpperCase(), text.charAt(0).toUpperCase() + text.slice(1), ` ${text} `]);
}

/** A state value as a person may type it: an int with a sign or a leading zero, any other value in another case. */
function typedValue(r: Rng, p: BlockstateProperty, value: string): string {
  if (p.type === 'int') return r.pick([value, `+${value}`, `0${value}`, ` ${value}`]);
  return typed(r, value);
}

/**
 * What a person types and the assistant writes beside what the editors keep: sounds uploaded
 * from files named in other scripts, an emoji inside a name, property values and variant
 * conditions in the case they were typed, properties without a type, variants drawn per face,
 * blanks around an entity's sound references.
 */
function asTyped(r: Rng, p: StudioProject, seed: number): void {
  for (const file of ['Ö.ogg', '音.ogg', 'glow🌟.ogg', 'Boss  Music.ogg', 'ß.ogg']) {
    if (!r.chance(0.25)) continue;
    const sounds = p.customSounds ?? [];
    const name = soundName(file) || freeSoundName(sounds);
    // The upload refuses a name another sound has.
    if (nameTaken(p, 'customSounds', name)) continue;
    p.customSounds = [...sounds, { id: `u${r.int(1e9)}`, name, displayName: file, oggDataUrl: r.chance(0.5) ? OGG : '' }];
  }
  const soundRefs = (p.customSounds ?? []).map((s) => `custom:${s.name}`);
  for (const e of p.entities)
    for (const slot of ['ambient', 'hurt', 'death'] as const) {
      if (soundRefs.length && r.chance(0.2)) e.sounds = { ...e.sounds, [slot]: r.pick(soundRefs) };
      const ref = e.sounds?.[slot];
      if (ref && r.chance(0.3)) e.sounds = { ...e.sounds, [slot]: r.pick([`  ${ref}`, `${ref}\u00a0`, `\t${ref}\n`]) };
    }
  // A block nothing names, with an emoji inside its name.
  const glow = `${r.pick(WORDS)}🌟${r.pick(WORDS)}${seed}`;
  if (r.chance(0.4) && !nameTaken(p, 'blocks', glow))
    p.blocks.push({ ...defaultBlock(), id: `g${r.int(1e9)}`, name: glow, displayName: 'Glow', textureUrl: PNG_URL });
  for (const b of p.blocks) {
    if (!b.blockstateProperties?.length || !r.chance(0.7)) continue;
    b.blockstateProperties = b.blockstateProperties.map((prop) => {
      if (prop.name === 'facing' && r.chance(0.5)) return { ...prop, values: ['North', 'East', 'South', 'West'] };
      // The assistant leaves out the type of a property whose values say it.
      if (prop.type === 'boolean' && r.chance(0.3)) return { ...prop, type: undefined } as unknown as BlockstateProperty;
      return prop;
    });
    if (r.chance(0.4))
      b.blockstateProperties.push({
        name: 'colour',
        values: ['red', 'Green', 'blue'],
        defaultValue: 'red',
      } as unknown as BlockstateProperty);
    b.blockstateVariants = Array.from({ length: 1 + r.int(3) }, () => {
      const condition = b.blockstateProperties
        .map((prop) => {
          const values = prop.type === 'int' ? ['0', '1', '2'] : prop.values;
          return `${r.chance(0.2) ? typed(r, prop.name) : prop.name}=${typedValue(r, prop, r.pick(values))}`;
        })
        .join(',');
      const look = r.pick([
        { textureUrl: PNG_URL },
        { faceTextures: { up: PNG_URL } },
        { textureUrl: PNG_URL, faceTextures: { north: PNG_URL } },
        {},
      ]);
      return { condition, ...look, ...(r.chance(0.4) ? { rotationY: r.pick([0, 90, 180, 270]) } : {}) };
    });
  }
}
