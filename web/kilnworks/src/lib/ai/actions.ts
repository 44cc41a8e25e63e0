// What each assistant action does to a project. Every function returns the new project, or
// null when the action does not apply (malformed, or its target is missing); the project
// passed in is never changed.
import {
  defaultAdvancement,
  defaultBlock,
  defaultEnchantment,
  defaultEntity,
  defaultGuiScreen,
  defaultItem,
  newId,
} from '../project/defaults';
import { ELEMENT_LISTS, KINDS, type ElementList, type KindEntry } from '../project/kinds';
import { CODE_FIELDS, type GuiElement, type StudioProject } from '../project/types';
import { pixelsToDataUrl } from '../export/png';
import { nameTaken, type NamedList } from '../project/unique';
import type { ActionData, ActionType } from './protocol';
import { freeName, soundIds } from '../project/sound-names';
import { foldName } from '../project/names';
import { SOUND_FALLBACK } from '../export/names';

type P = StudioProject;
type Apply = (p: P, d: ActionData) => P | null;

const text = (v: unknown, d = '') => (v == null ? d : String(v));
const filled = (v: unknown) => typeof v === 'string' && v !== '';
function number(v: unknown, d: number): number {
  if (v == null || v === '') return d;
  const n = Number(v);
  return Number.isFinite(n) ? n : d;
}
const texts = (v: unknown) => (Array.isArray(v) ? v.map((x) => String(x)) : []);
const pick = (d: ActionData, keys: readonly string[]) =>
  Object.fromEntries(keys.filter((k) => filled(d[k])).map((k) => [k, d[k]]));

/** The fields of each action that hold Java code: the user decides before such code enters the project. */
const CODE_KEYS: Partial<Record<ActionType, readonly string[]>> = {
  add_block: CODE_FIELDS.block,
  add_item: CODE_FIELDS.item,
  add_entity: CODE_FIELDS.entity,
};

/** The code an action would add, or null when it carries none. */
export function codeOf(type: ActionType, d: ActionData): string | null {
  if (type === 'add_custom_class') return text(d.code);
  if (type === 'set_code') {
    const keys = [
      'onRightClick',
      'onBreak',
      'onAttack',
      'onSpawn',
      'onDeath',
      'onTick',
      'onHurt',
      'customGoals',
      'customImports',
      'customMethods',
    ];
    const parts = keys.filter((k) => d[k] != null).map((k) => `// ${k}\n${text(d[k])}`);
    return parts.length ? parts.join('\n') : null;
  }
  const keys = CODE_KEYS[type];
  const parts = (keys ?? []).filter((k) => filled(d[k])).map((k) => `// ${k}\n${d[k]}`);
  const be = d.blockEntity as ActionData | undefined;
  if (type === 'add_block' && be && typeof be === 'object' && filled(be.tickCode)) parts.push(`// tickCode\n${be.tickCode}`);
  return parts.length ? parts.join('\n') : null;
}

function guiElements(v: unknown): GuiElement[] {
  return (Array.isArray(v) ? v : []).map((raw) => {
    const e = (raw && typeof raw === 'object' ? raw : {}) as ActionData;
    const el: GuiElement = {
      id: newId(),
      type: text(e.type, 'slot'),
      x: number(e.x, 0),
      y: number(e.y, 0),
      width: number(e.width, 18),
      height: number(e.height, 18),
    };
    if (e.slotIndex != null) el.slotIndex = number(e.slotIndex, 0);
    for (const k of ['slotType', 'buttonText', 'labelText', 'labelColor', 'progressDirection'])
      if (filled(e[k])) el[k] = e[k];
    return el;
  });
}

/** The project with the element appended; null (a failed action) when its name is already used in its kind. */
function add(p: P, key: NamedList, el: { name?: unknown; [k: string]: unknown }): P | null {
  if (nameTaken(p, key, el.name)) return null;
  return { ...p, [key]: [...((p[key] as unknown[] | undefined) ?? []), el] };
}

const ADD: Partial<Record<ActionType, Apply>> = {
  add_block: (p, d) => {
    const name = text(d.name, 'new_block');
    const b = {
      ...defaultBlock(),
      name,
      displayName: text(d.displayName, d.name != null ? name : 'New Block'),
      hardness: number(d.hardness, 3),
      resistance: number(d.resistance, 3),
      lightLevel: number(d.lightLevel, 0),
      sound: text(d.sound, 'stone'),
      transparent: !!d.transparent,
      ...pick(d, CODE_FIELDS.block),
    };
    if (Array.isArray(d.blockstateProperties)) b.blockstateProperties = d.blockstateProperties as never;
    if (Array.isArray(d.blockstateVariants)) b.blockstateVariants = d.blockstateVariants as never;
    const be = d.blockEntity as ActionData | undefined;
    if (be && typeof be === 'object')
      b.blockEntity = {
        inventorySize: number(be.inventorySize, 0),
        hasTicker: !!be.hasTicker,
        ...(typeof be.tickCode === 'string' ? { tickCode: be.tickCode } : {}),
      };
    return add(p, 'blocks', b);
  },
  add_item: (p, d) => {
    const name = text(d.name, 'new_item');
    return add(p, 'items', {
      ...defaultItem(),
      name,
      displayName: text(d.displayName, d.name != null ? name : 'New Item'),
      stackSize: number(d.stackSize, 64),
      rarity: text(d.rarity, 'common'),
      durability: number(d.durability, 0),
      isFood: !!d.isFood,
      foodHunger: number(d.foodHunger, 0),
      foodSaturation: number(d.foodSaturation, 0),
      isTool: !!d.isTool,
      toolType: text(d.toolType, 'none'),
      toolTier: text(d.toolTier, 'iron'),
      ...pick(d, CODE_FIELDS.item),
    });
  },
  add_entity: (p, d) => {
    const name = text(d.name, 'new_entity');
    return add(p, 'entities', {
      ...defaultEntity(),
      name,
      displayName: text(d.displayName, d.name != null ? name : 'New Entity'),
      health: number(d.health, 20),
      speed: number(d.speed, 0.3),
      attackDamage: number(d.attackDamage, 3),
      armor: number(d.armor, 0),
      hostile: !!d.hostile,
      entityType: text(d.entityType, 'animal'),
      drops: texts(d.drops),
      spawnBiomes: texts(d.spawnBiomes),
      ...pick(d, ['modelType', 'customModelJson', ...CODE_FIELDS.entity]),
    });
  },
  add_recipe: (p, d) => {
    const r: Record<string, unknown> = {
      id: newId(),
      name: text(d.name, 'new_recipe'),
      type: text(d.type, 'crafting_shaped'),
      result: text(d.result),
      resultCount: number(d.resultCount, 1),
    };
    if (Array.isArray(d.pattern)) r.pattern = texts(d.pattern);
    if (d.key !== undefined) r.key = d.key;
    if (Array.isArray(d.ingredients)) r.ingredients = texts(d.ingredients);
    return add(p, 'recipes', r);
  },
  add_creative_tab: (p, d) =>
    add(p, 'creativeTabs', {
      id: newId(),
      name: text(d.name, 'custom_tab'),
      displayName: text(d.displayName, 'Custom Tab'),
      iconItem: text(d.iconItem),
    }),
  add_gui: (p, d) => {
    const g = {
      ...defaultGuiScreen(),
      name: text(d.name, 'new_gui'),
      displayName: text(d.displayName, 'New GUI'),
      type: text(d.type, 'container') as 'container',
      width: number(d.width, 176),
      height: number(d.height, 166),
      elements: guiElements(d.elements),
      showPlayerInventory: d.showPlayerInventory !== false,
    };
    if (filled(d.linkedBlock)) g.linkedBlock = d.linkedBlock as string;
    return add(p, 'guiScreens', g);
  },
  set_gui: (p, d) => {
    const list = p.guiScreens ?? [];
    if (!list.some((g) => g.name === d.name)) return null;
    return {
      ...p,
      guiScreens: list.map((g) => {
        if (g.name !== d.name) return g;
        const n = { ...g };
        if ('displayName' in d) n.displayName = text(d.displayName);
        if ('width' in d) n.width = number(d.width, g.width);
        if ('height' in d) n.height = number(d.height, g.height);
        if ('linkedBlock' in d) n.linkedBlock = filled(d.linkedBlock) ? (d.linkedBlock as string) : undefined;
        if ('showPlayerInventory' in d) n.showPlayerInventory = !!d.showPlayerInventory;
        if (Array.isArray(d.elements)) n.elements = guiElements(d.elements);
        return n;
      }),
    };
  },
  add_advancement: (p, d) => {
    if (!filled(d.name)) return null;
    const a = {
      ...defaultAdvancement(),
      name: text(d.name),
      displayName: text(d.displayName, text(d.name)),
      description: text(d.description),
      icon: text(d.icon, 'minecraft:stone'),
      frame: text(d.frame, 'task'),
      ...pick(d, ['background', 'parent', 'criteriaItem', 'criteriaEntity', 'criteriaBiome']),
      criteriaType: text(d.criteriaType, 'inventory_changed'),
      announceToChat: d.announceToChat !== false,
      showToast: d.showToast !== false,
      hidden: !!d.hidden,
      rewardExperience: number(d.rewardExperience, 0),
      rewardRecipes: texts(d.rewardRecipes),
      rewardLoot: texts(d.rewardLoot),
    };
    return add(p, 'advancements', a);
  },
  add_enchantment: (p, d) => {
    if (!filled(d.name)) return null;
    return add(p, 'enchantments', {
      ...defaultEnchantment(),
      name: text(d.name),
      displayName: text(d.displayName, text(d.name)),
      maxLevel: number(d.maxLevel, 1),
      rarity: text(d.rarity, 'common'),
      target: text(d.target, 'weapon'),
      isTreasure: !!d.isTreasure,
      isCurse: !!d.isCurse,
      isTradeable: d.isTradeable !== false,
      isDiscoverable: d.isDiscoverable !== false,
      incompatible: texts(d.incompatible),
      effectDescription: text(d.effectDescription),
    });
  },
  add_loot_table: (p, d) => {
    if (!filled(d.name)) return null;
    const obj = (v: unknown) => (v && typeof v === 'object' ? (v as ActionData) : {});
    const pools = (Array.isArray(d.pools) ? d.pools : []).map((raw) => {
      const pool = obj(raw);
      return {
        rolls: number(pool.rolls, 1),
        bonusRolls: number(pool.bonusRolls, 0),
        entries: (Array.isArray(pool.entries) ? pool.entries : []).map((r) => {
          const e = obj(r),
            q = obj(e.quantity);
          return {
            type: text(e.type, 'item'),
            name: text(e.name),
            weight: number(e.weight, 1),
            quantity: { min: number(q.min, 1), max: number(q.max, 1) },
            functions: Array.isArray(e.functions) ? e.functions : [],
          };
        }),
        conditions: Array.isArray(pool.conditions) ? pool.conditions : [],
      };
    });
    return add(p, 'lootTables', { id: newId(), name: text(d.name), type: text(d.type, 'block'), pools });
  },
  add_sound: (p, d) => {
    if (!filled(d.name)) return null;
    // Named as an upload is: the name stays when it folds to an id of its own; one that folds to
    // nothing ("ö") or onto another sound's ("äl" beside "öl") takes the next free name, so the
    // mod never holds two sounds of one id or one without a name (sound-names.ts).
    const ids = soundIds(p.customSounds ?? []);
    const folded = foldName(text(d.name));
    const name = folded && !ids.has(folded) ? text(d.name) : freeName(folded || SOUND_FALLBACK, ids);
    return add(p, 'customSounds', {
      id: newId(),
      name,
      displayName: text(d.displayName, text(d.name)),
      oggDataUrl: text(d.oggDataUrl),
    });
  },
  add_custom_class: (p, d) => {
    if (!filled(d.name) || !filled(d.code)) return null;
    const c = {
      name: text(d.name),
      code: text(d.code),
      packageSuffix: text(d.packageSuffix),
      description: text(d.description),
    };
    const list = p.customClasses ?? [];
    const i = list.findIndex((x) => x.name === c.name && (x.packageSuffix ?? '') === c.packageSuffix);
    return {
      ...p,
      customClasses: i < 0 ? [...list, { id: newId(), ...c }] : list.map((x, j) => (j === i ? { ...x, ...c } : x)),
    };
  },
};

/** What each remove action takes the element from: "remove_" and the assistant's word for the kind. */
const REMOVE = new Map<string, ElementList>(
  ELEMENT_LISTS.flatMap((l) => {
    const word = (KINDS[l] as KindEntry).assistant;
    return word ? [[`remove_${word}`, l] as [string, ElementList]] : [];
  }),
);

const KIND_LIST: Record<string, 'blocks' | 'items' | 'entities'> = { block: 'blocks', item: 'items', entity: 'entities' };

function setTextureUrl(p: P, target: string, type: string, url: string): P | null {
  const key = KIND_LIST[type];
  if (!key) return null;
  const sep = type === 'block' ? target.indexOf(':') : -1;
  if (sep > 0) {
    const [name, condition] = [target.slice(0, sep), target.slice(sep + 1)];
    if (!p.blocks.some((b) => b.name === name)) return null;
    return {
      ...p,
      blocks: p.blocks.map((b) => {
        if (b.name !== name) return b;
        const vs = b.blockstateVariants ?? [];
        const has = vs.some((v) => v.condition === condition);
        return {
          ...b,
          blockstateVariants: has
            ? vs.map((v) => (v.condition === condition ? { ...v, textureUrl: url } : v))
            : [...vs, { condition, textureUrl: url }],
        };
      }),
    };
  }
  const list = p[key] as { name: string; textureUrl: string }[];
  if (!list.some((e) => e.name === target)) return null;
  return { ...p, [key]: list.map((e) => (e.name === target ? { ...e, textureUrl: url } : e)) };
}

const OTHER: Partial<Record<ActionType, Apply>> = {
  set_texture: (p, d) => {
    if (!filled(d.target) || !Array.isArray(d.pixels)) return null;
    const url = pixelsToDataUrl(d.pixels);
    return url ? setTextureUrl(p, text(d.target), text(d.targetType, 'block'), url) : null;
  },
  assign_texture: (p, d) => {
    if (!filled(d.textureName) || !filled(d.target)) return null;
    const t = p.textures.find((x) => x.name === d.textureName);
    return t ? setTextureUrl(p, text(d.target), text(d.targetType, 'block'), t.dataUrl) : null;
  },
  set_code: (p, d) => {
    const type = text(d.targetType, 'block');
    const kind = type === 'block' || type === 'item' ? type : 'entity';
    const keys = CODE_FIELDS[kind].filter((k) => k in d);
    const list = p[KIND_LIST[kind]] as { name: string }[];
    if (!filled(d.target) || !keys.length || !list.some((e) => e.name === d.target)) return null;
    const patch = Object.fromEntries(keys.map((k) => [k, text(d[k])]));
    return { ...p, [KIND_LIST[kind]]: list.map((e) => (e.name === d.target ? { ...e, ...patch } : e)) };
  },
};

/** The project after the action, or null when it does not apply. Read requests are not handled here. */
export function applyAction(p: P, type: ActionType, d: ActionData): P | null {
  const key = REMOVE.get(type);
  if (key) {
    const list = (p[key] as { name: string }[] | undefined) ?? [];
    if (!filled(d.name) || !list.some((e) => e.name === d.name)) return null;
    return { ...p, [key]: list.filter((e) => e.name !== d.name) };
  }
  const f = ADD[type] ?? OTHER[type];
  return f ? f(p, d) : null;
}
