// The checks the block, item and entity editors run before they save. Messages are shown to
// the user as they are.
import type { StudioBlock, StudioEntity, StudioItem, ValidationIssue } from './types';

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

function nameRules<T extends { name?: unknown; displayName?: unknown }>(kind: Kind): Rule<T>[] {
  return [
    (el) => {
      const name = typeof el.name === 'string' ? el.name : '';
      if (name === '') return error('name', `${kind} Name darf nicht leer sein`);
      if (!IDENTIFIER.test(name)) return error('name', `${kind} Name muss ein gültiger Java-Identifier sein (a-z, 0-9, _)`);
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

export function hasErrors(issues: ValidationIssue[]): boolean {
  return issues.some((i) => i.severity === 'error');
}

/** The heading above the list of issues in an editor. */
export const ISSUES_HEADING = 'Bitte korrigiere folgende Fehler:';
