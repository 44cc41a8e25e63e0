// The checks the block, item and entity editors run before they save, and the one limit on
// name lengths that Export, Run and Build JAR hold every document to. Messages are shown to the
// user as they are.
import NAME_LIMIT from '../../../../../src/kilngen/shared/name_limit.json';
import { shown, who } from '../export/names';
import { foldName } from './names';
import type { StudioBlock, StudioEntity, StudioItem, StudioProject, ValidationIssue } from './types';

/**
 * The longest name, as the game reads it, of an element, a block-state property or a
 * hand-written class. Names become parts of file names, which file systems keep to 255 bytes,
 * and Run nests the classes it makes: a block's state enum is the class file
 * "ModBlocks$<Block>Block$<Property>Value.class" (two names and 27 bytes), an entity's model
 * "ModEntities$<Entity>EntityModel$1.class" (a name and 31 bytes). At 100 every file of every
 * side fits with room to spare (the export's "_" before a digit, "_2" after a repeated name),
 * so no name builds on one side and not on the other. The native generator reads the same file.
 */
export const NAME_MAX: number = NAME_LIMIT.longestName;
export const NAME_TOO_LONG = `Name darf höchstens ${NAME_MAX} Zeichen lang sein`;

const IDENTIFIER = /^[a-z][a-z0-9_]*$/;

type Kind = 'Block' | 'Item' | 'Entity';
type Rule<T> = (el: T) => ValidationIssue | null;

const error = (field: string, message: string): ValidationIssue => ({ field, message, severity: 'error' });
const warning = (field: string, message: string): ValidationIssue => ({ field, message, severity: 'warning' });

function num(v: unknown, absent = 0): number {
  if (v === undefined || v === null || v === '') return absent;
  return typeof v === 'number' ? v : Number(v);
}

/** True when the value is outside [min, max]; a value that is no number is outside too. */
function outside(v: unknown, min: number, max: number, absent = 0): boolean {
  const n = num(v, absent);
  return !(n >= min && n <= max);
}

const tooLong = (name: unknown) => foldName(name).length > NAME_MAX;

function nameRules<T extends { name?: unknown; displayName?: unknown }>(kind: Kind): Rule<T>[] {
  return [
    (el) => {
      const name = typeof el.name === 'string' ? el.name : '';
      if (name === '') return error('name', `${kind} Name darf nicht leer sein`);
      if (!IDENTIFIER.test(name)) return error('name', `${kind} Name muss ein gültiger Java-Identifier sein (a-z, 0-9, _)`);
      if (name.length > NAME_MAX) return error('name', `${kind} ${NAME_TOO_LONG}`);
      return null;
    },
    (el) =>
      typeof el.displayName === 'string' && el.displayName !== ''
        ? null
        : error('displayName', 'Anzeigename darf nicht leer sein'),
  ];
}

const range =
  <T>(field: keyof T & string, min: number, max: number, message: string, sev = error): Rule<T> =>
  (el) =>
    outside(el[field], min, max) ? sev(field, message) : null;

const BLOCK_RULES: Rule<StudioBlock>[] = [
  ...nameRules<StudioBlock>('Block'),
  (b) => {
    const long = (b.blockstateProperties ?? []).find((prop) => tooLong(prop?.name));
    return long ? error('blockstateProperties', `Eigenschaft „${shown(long.name)}“: ${NAME_TOO_LONG}`) : null;
  },
  range('hardness', -1, 100, 'Härte muss zwischen -1 und 100 liegen'),
  range('resistance', 0, 3600000, 'Widerstand muss zwischen 0 und 3600000 liegen'),
  range('lightLevel', 0, 15, 'Lichtlevel muss zwischen 0 und 15 liegen'),
  (b) => {
    const o = b.isOre ? b.oreProperties : undefined;
    // Comparisons that are not true for non-numbers would let a broken pair pass.
    return o && !(num(o.minY) < num(o.maxY)) ? error('oreProperties.minY', 'Min Y muss kleiner als Max Y sein') : null;
  },
  (b) => {
    const o = b.isOre ? b.oreProperties : undefined;
    return o && outside(o.veinSize, 1, 64)
      ? error('oreProperties.veinSize', 'Erzadergröße muss zwischen 1 und 64 liegen')
      : null;
  },
];

const ITEM_RULES: Rule<StudioItem>[] = [
  ...nameRules<StudioItem>('Item'),
  range('stackSize', 1, 64, 'Stapelgröße muss zwischen 1 und 64 liegen'),
  range('durability', 0, 10000, 'Haltbarkeit muss zwischen 0 und 10000 liegen', warning),
  (i) =>
    i.isFood && outside(i.foodHunger, 0, 20) ? error('foodHunger', 'Hunger-Wert muss zwischen 0 und 20 liegen') : null,
  (i) =>
    i.isFood && outside(i.foodSaturation, 0, 20) ? error('foodSaturation', 'Sättigung muss zwischen 0 und 20 liegen') : null,
  (i) =>
    i.isArmor && outside(i.armorDefense, 0, 30)
      ? error('armorDefense', 'Rüstungspunkte müssen zwischen 0 und 30 liegen')
      : null,
];

const ENTITY_RULES: Rule<StudioEntity>[] = [
  ...nameRules<StudioEntity>('Entity'),
  range('health', 1, 2048, 'Gesundheit muss zwischen 1 und 2048 liegen'),
  range('speed', 0, 10, 'Geschwindigkeit muss zwischen 0 und 10 liegen'),
  range('attackDamage', 0, 100, 'Angriffschaden muss zwischen 0 und 100 liegen', warning),
];

function run<T>(rules: Rule<T>[], el: T): ValidationIssue[] {
  return rules.map((r) => r(el)).filter((i): i is ValidationIssue => i !== null);
}

export const validateBlock = (b: StudioBlock) => run(BLOCK_RULES, b);
export const validateItem = (i: StudioItem) => run(ITEM_RULES, i);
export const validateEntity = (e: StudioEntity) => run(ENTITY_RULES, e);

type Named = { name?: unknown };
const LISTS: [(p: StudioProject) => Named[] | undefined, (name: string) => string][] = [
  [(p) => p.blocks, who.block],
  [(p) => p.items, who.item],
  [(p) => p.entities, who.entity],
  [(p) => p.recipes, who.recipe],
  [(p) => p.enchantments, who.enchantment],
  [(p) => p.lootTables, who.lootTable],
  [(p) => p.advancements, who.advancement],
  [(p) => p.guiScreens, who.gui],
  [(p) => p.customSounds, who.sound],
  [(p) => p.creativeTabs, who.tab],
  [(p) => p.customClasses, who.customClass],
];

/**
 * Every name of a document longer than NAME_MAX, each with its element: a document from the
 * assistant or from a file reaches Export, Run and Build JAR without an editor's check, and each
 * refuses it before it builds anything.
 */
export function longNames(p: StudioProject): string[] {
  const found: string[] = [];
  for (const [list, label] of LISTS)
    for (const el of list(p) ?? []) if (el && tooLong(el.name)) found.push(`${label(shown(el.name))}: ${NAME_TOO_LONG}`);
  for (const b of p.blocks ?? [])
    for (const prop of b?.blockstateProperties ?? [])
      if (prop && tooLong(prop.name))
        found.push(`${who.block(shown(b.name))} Eigenschaft „${shown(prop.name)}“: ${NAME_TOO_LONG}`);
  return found;
}

export function hasErrors(issues: ValidationIssue[]): boolean {
  return issues.some((i) => i.severity === 'error');
}

/** The heading above the list of issues in an editor. */
export const ISSUES_HEADING = 'Bitte korrigiere folgende Fehler:';
