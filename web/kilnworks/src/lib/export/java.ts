// Pieces of generated Java shared by the exporters.
import { FOOD_EFFECTS } from '../editors/item';
import type { BlockstateProperty, FoodEffect, StudioBlock, StudioEnchantment, StudioItem } from '../project/types';
import { capitalise, gameName, safeName, SOUND_FALLBACK } from './names';
import { packageSegment } from '../project/names';
import { soundEvent } from '../catalogue/sounds';
import { fill } from './template';
import JAVA_LANG from '../../../../../src/kilngen/shared/java_lang.json';
import { javaFloat } from '../editors/numbers';

/** The mod's Java package: a mod id that is a Java keyword ("class") gets a "_" in front there. */
export const pkgOf = (modId: string) => `net.kilnworks.${packageSegment(modId)}`;
const JAVA_LANG_NAMES = new Set<string>(JAVA_LANG);
/**
 * The main class: the capitalised mod id. A mod called "override" or "string" keeps its id; its
 * class takes "Mod" after it (`OverrideMod`), since a class named like one of java.lang's would
 * hide it from the generated code beside it, as in Run.
 */
export const mainClass = (modId: string) => {
  const name = capitalise(modId);
  return JAVA_LANG_NAMES.has(name) ? `${name}Mod` : name;
};
/**
 * The main class as every other generated class names it: in full, since a mod called "item" or
 * "logger" has a main class named like a class of the game or the logger those classes import.
 */
export const mainRef = (modId: string) => `${pkgOf(modId)}.${mainClass(modId)}`;
export const cls = (name: string, suffix: string) => capitalise(name) + suffix;

/**
 * Single-type imports of the classes a file of the mod's package names from a package below it
 * ("blocks", "gui"): a hand-written class of the mod's package of the same name would hide
 * them from an import of the whole package, as classes of a file's own package come first.
 */
export const ownImports = (pkg: string, sub: string, classes: string[]) =>
  [...new Set(classes)].map((c) => `import ${pkg}.${sub}.${c};\n`).join('');
export const CONST = (name: string) => name.toUpperCase();

/** A code field's lines, indented for a method body; empty when there is no code. */
export function body(code: unknown, indent = '        '): string {
  const s = typeof code === 'string' ? code.trim() : '';
  return s
    ? s
        .split('\n')
        .map((l) => indent + l)
        .join('\n') + '\n'
    : '';
}

/**
 * Whether hand-written code ends in its own return: its last line that is neither blank nor a
 * comment begins with the word return. Generated code after it would be unreachable.
 */
export function endsInReturn(code: unknown): boolean {
  const lines = (typeof code === 'string' ? code : '')
    .split('\n')
    .map((l) => l.trim())
    .filter((l) => l && !/^(\/\/|\/\*|\*)/.test(l));
  return /^return\b/.test(lines.at(-1) ?? '');
}

/** The generated statement after hand-written code, left out when the code returns itself. */
export const thenReturn = (code: unknown, statement: string) => (endsInReturn(code) ? '' : statement);

export const imports = (code: unknown) =>
  String(code ?? '')
    .split('\n')
    .map((l) => l.trim())
    .filter((l) => /^import\s+[\w.*]+\s*;$/.test(l))
    .join('\n');

export const num = (v: unknown, d: number) => (typeof v === 'number' && Number.isFinite(v) ? v : d);

const INT_MIN = -2147483648,
  INT_MAX = 2147483647;
/** A whole number as a Java int holds it (within [min, max] when narrower). */
export const int = (v: unknown, d: number, min = INT_MIN, max = INT_MAX) =>
  Math.min(max, Math.max(min, Math.round(num(v, d))));
/** A GUI coordinate: small enough that the generated sums of coordinates stay ints. */
export const gui = (v: unknown, d: number) => int(v, d, -1000000, 1000000);
/** A Java float literal (no value beyond what a float holds). */
export const f = (v: unknown, d = 0) => `${javaFloat(num(v, d))}F`;
/** A Java double literal: a whole number beyond an int's range gets the D that makes it one. */
export function dbl(v: unknown, d: number): string {
  const s = String(num(v, d));
  return /^-?\d+$/.test(s) && Math.abs(Number(s)) > INT_MAX ? `${s}D` : s;
}

/** An enum property's values, nested in the block class. */
const NESTED_ENUM = String.raw`    public enum {{enumName}} implements {{stringRep}} {
        {{constants}};
        private final String id;
        {{enumName}}(String id) { this.id = id; }
        @Override
        public String {{serialName}}() { return id; }
    }
`;

const HORIZONTAL = ['north', 'east', 'south', 'west'];

const GAME_BOOLEANS = ['lit', 'powered', 'open', 'enabled', 'triggered', 'inverted', 'waterlogged'];

export interface PropertyJava {
  kind: PropertyKind;
  field: string;
  declaration: string;
  defaultValue: string;
  nested: string;
}

const clamp = (n: number, lo: number, hi: number) => Math.min(hi, Math.max(lo, n));
/** A whole number a state value holds ("4", "+4", 4), else null. */
const whole = (v: unknown) => {
  const n = typeof v === 'number' ? v : typeof v === 'string' && /^[+-]?\d+$/.test(v) ? Number(v) : NaN;
  return Number.isInteger(n) ? n : null;
};

/** What the block class makes of a property: the exporters' Java and blockstate files share it. */
export type PropertyKind = 'boolean' | 'int' | 'facing' | 'enum';
export function propertyKind(p: BlockstateProperty): PropertyKind {
  const values = (Array.isArray(p.values) ? p.values : []).map((v) => gameName(v));
  if (p.type === 'boolean' || (!p.type && values.every((v) => v === 'true' || v === 'false'))) return 'boolean';
  if (p.type === 'int') return 'int';
  return gameName(p.name) === 'facing' ? 'facing' : 'enum';
}

/**
 * An int property's range: from its smallest to its largest value, 0 to 1 when it lists none or
 * a value that is no whole number (Run's generator gives it the same range, so a world tried
 * in Run keeps its states in the exported mod). The game takes 0 <= min < max within an int;
 * anything else would not compile or would stop the game when the block registers.
 */
export function intRange(p: BlockstateProperty): [number, number] {
  const nums = (Array.isArray(p.values) ? p.values : []).map(whole);
  const [lo, hi] = nums.length && nums.every((n) => n !== null) ? [Math.min(...nums), Math.max(...nums)] : [0, 1];
  const min = clamp(lo, 0, INT_MAX - 1);
  return [min, clamp(hi, min + 1, INT_MAX)];
}

/** An enum property's values as the game names them (its constants' ids). */
export function enumValues(p: BlockstateProperty): string[] {
  // "Red" and "red" are one state to the game: one constant, or javac refuses the enum.
  const values = [...new Set((Array.isArray(p.values) ? p.values : []).map((v) => gameName(v)))];
  return values.length ? values : ['none'];
}

/** How a blockstate property is declared and defaulted; `names` gives the flavour's types. */
export function propertyJava(
  p: BlockstateProperty,
  names: {
    booleans: string;
    facing: string;
    bool: string;
    int: string;
    enumP: string;
    stringRep: string;
    serialName: string;
    create: string;
  },
): PropertyJava {
  // The game's names ("level", "1") in the state and the blockstate file; Java-safe ones
  // ("_1") only for the fields and enum constants that need them.
  const name = gameName(p.name);
  const field = CONST(safeName(p.name));
  const values = (Array.isArray(p.values) ? p.values : []).map((v) => gameName(v));
  const def = gameName(p.defaultValue || values[0] || 'false');
  const kind = propertyKind(p);
  if (kind === 'boolean') {
    const decl = GAME_BOOLEANS.includes(name)
      ? `${names.booleans}.${CONST(name)}`
      : `${names.bool}.${names.create}("${name}")`;
    return {
      kind,
      field,
      declaration: `public static final ${names.bool} ${field} = ${decl};`,
      defaultValue: def === 'true' ? 'true' : 'false',
      nested: '',
    };
  }
  if (kind === 'int') {
    const [min, max] = intRange(p);
    const d = whole(p.defaultValue);
    return {
      kind,
      field,
      declaration: `public static final ${names.int} ${field} = ${names.int}.${names.create}("${name}", ${min}, ${max});`,
      defaultValue: String(d === null ? min : clamp(d, min, max)),
      nested: '',
    };
  }
  if (kind === 'facing')
    return {
      kind,
      field,
      declaration: `public static final ${names.facing.split('=')[0]} ${field} = ${names.facing.split('=')[1]};`,
      // A facing holds the four horizontal directions only: another default ("up") would stop
      // the game when the block registers.
      defaultValue: `Direction.${HORIZONTAL.includes(def) ? CONST(def) : 'NORTH'}`,
      nested: '',
    };
  const enumName = capitalise(safeName(p.name).replace(/_([a-z])/g, (_, c: string) => c.toUpperCase())) + 'Value';
  const constants = enumValues(p)
    .map((v) => `${CONST(safeName(v))}("${v}")`)
    .join(', ');
  const nested = fill(NESTED_ENUM, { enumName, stringRep: names.stringRep, constants, serialName: names.serialName });
  return {
    kind,
    field,
    declaration: `public static final ${names.enumP}<${enumName}> ${field} = ${names.enumP}.${names.create}("${name}", ${enumName}.class);`,
    defaultValue: `${enumName}.${CONST(safeName(values.includes(def) ? def : (values[0] ?? 'none')))}`,
    nested,
  };
}

export const blockProps = (b: StudioBlock) =>
  Array.isArray(b.blockstateProperties) ? b.blockstateProperties.filter((p) => p && p.name) : [];

/** Parses a "#RRGGBB" colour into an int, else the default. */
export function colour(text: unknown, d: number): number {
  const m = /^#?([0-9a-fA-F]{6})$/.exec(String(text ?? ''));
  return m ? parseInt(m[1], 16) : d;
}

/**
 * A sound event reference: the mod's own registry for "custom:" names, else the game's
 * constant. Yarn names the constant after the whole sound id ("entity.zombie.ambient" is
 * ENTITY_ZOMBIE_AMBIENT); Mojang's names leave out the entity, block or item group (ZOMBIE_AMBIENT).
 */
export function soundRef(
  name: unknown,
  own: (n: string) => string,
  game: (n: string) => string,
  names: 'mojang' | 'yarn' = 'yarn',
): string | null {
  const s = String(name ?? '').trim();
  if (!s) return null;
  if (s.startsWith('custom:')) return own(CONST(safeName(s.slice(7), SOUND_FALLBACK)));
  // A name no sound id can have ("a.b\"c") names no sound of the game: no getter, so the entity
  // keeps its default sound, as in Run, where a constant made of it would not compile.
  if (!/^([a-z0-9_.-]+:)?[a-z0-9_./-]+$/.test(s)) return null;
  let id = s.replace(/^minecraft:/, '');
  if (names === 'mojang') id = id.replace(/^(entity|block|item)\./, '');
  const constant = CONST(id.replace(/\./g, '_').replace(/[^A-Za-z0-9_]/g, '_'));
  // Entities' sound getters want the event: a constant that holds one gives its value.
  return soundEvent(game(constant), constant, names === 'yarn' ? 'fabric' : 'forge');
}

const TOOLS: Record<string, string> = {
  sword: 'SwordItem',
  pickaxe: 'PickaxeItem',
  axe: 'AxeItem',
  shovel: 'ShovelItem',
  hoe: 'HoeItem',
};
const TIER: Record<string, string> = {
  wood: 'WOOD',
  stone: 'STONE',
  iron: 'IRON',
  gold: 'GOLD',
  diamond: 'DIAMOND',
  netherite: 'NETHERITE',
};
const ARMOUR: Record<string, string> = {
  diamond: 'DIAMOND',
  netherite: 'NETHERITE',
  gold: 'GOLD',
  iron: 'IRON',
  wood: 'LEATHER',
  stone: 'CHAIN',
};
const SLOTS: Record<string, string> = {
  head: 'HELMET',
  helmet: 'HELMET',
  chest: 'CHESTPLATE',
  chestplate: 'CHESTPLATE',
  legs: 'LEGGINGS',
  leggings: 'LEGGINGS',
  feet: 'BOOTS',
  boots: 'BOOTS',
};
const RARITY = ['common', 'uncommon', 'rare', 'epic'];
const ENCHANTMENT_RARITY: Record<string, string> = {
  common: 'COMMON',
  uncommon: 'UNCOMMON',
  rare: 'RARE',
  very_rare: 'VERY_RARE',
};

/** The values of an item's class that Forge and Fabric write alike; only the names around them differ. */
export function itemValues(i: StudioItem) {
  return {
    stackSize: int(i.stackSize, 64, 1, 64),
    rarity: CONST(RARITY.includes(String(i.rarity)) ? String(i.rarity) : 'common'),
    toolClass: TOOLS[String(i.toolType)] as string | undefined,
    tier: TIER[String(i.toolTier)] ?? 'IRON',
    armourMaterial: ARMOUR[String(i.toolTier)] ?? 'IRON',
    armourSlot: SLOTS[String(i.armorSlot)] ?? 'CHESTPLATE',
    damage: int(Math.floor(num(i.attackDamage, 3)), 3) || 3,
    speed: javaFloat(num(i.attackSpeed, -2.4)) || -2.4,
  };
}

/** Effects whose constant in Mojang's names (Forge, NeoForge) is not their id upper-cased. */
const MOJANG_EFFECTS: Record<string, string> = {
  SPEED: 'MOVEMENT_SPEED',
  SLOWNESS: 'MOVEMENT_SLOWDOWN',
  HASTE: 'DIG_SPEED',
  MINING_FATIGUE: 'DIG_SLOWDOWN',
  STRENGTH: 'DAMAGE_BOOST',
  INSTANT_HEALTH: 'HEAL',
  INSTANT_DAMAGE: 'HARM',
  JUMP_BOOST: 'JUMP',
  NAUSEA: 'CONFUSION',
  RESISTANCE: 'DAMAGE_RESISTANCE',
};

const EFFECT_IDS = new Set(FOOD_EFFECTS.map(([id]) => id));

/**
 * The game's constant of a food effect: "minecraft:speed" is SPEED in yarn names, MOVEMENT_SPEED
 * in Mojang's. An id that is none of the effects the editor offers is speed, as in Run: the
 * game has no constant of that name.
 */
export function effectConstant(e: FoodEffect, names: 'mojang' | 'yarn'): string {
  const typed = String(e.effectId ?? '').replace(/^minecraft:/, '');
  const id = CONST(EFFECT_IDS.has(typed) ? typed : 'speed');
  return names === 'mojang' ? (MOJANG_EFFECTS[id] ?? id) : id;
}

export const enchantmentRarity = (e: StudioEnchantment) => ENCHANTMENT_RARITY[String(e.rarity)] ?? 'COMMON';
