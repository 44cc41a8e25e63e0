// The element details a read request gets back in the hidden follow-up message.
import { KINDS } from '../project/kinds';
import { CODE_FIELDS, type StudioProject } from '../project/types';
import type { NamedList } from '../project/unique';

type El = Record<string, unknown>;
const kv = (pairs: [string, unknown][]) => '  ' + pairs.map(([k, v]) => `${k}=${v}`).join(', ');
const code = (el: El, keys: readonly string[]) =>
  keys.filter((k) => typeof el[k] === 'string' && el[k] !== '').map((k) => `  ${k}:\n${el[k]}`);
const list = (v: unknown) => `[${(Array.isArray(v) ? v : []).join(',')}]`;
const head = (kind: string, el: El) => `${kind}: ${el.name} ("${el.displayName ?? ''}")`;

function block(b: El): string[] {
  const lines = [
    head(KINDS.blocks.word, b),
    kv([
      ['hardness', b.hardness],
      ['resistance', b.resistance],
      ['lightLevel', b.lightLevel],
      ['sound', b.sound],
    ]),
    kv([
      ['transparent', !!b.transparent],
      ['requiresToolToBreak', !!b.requiresToolToBreak],
    ]),
  ];
  if (b.isOre) lines.push(`  isOre=true, oreProperties: ${JSON.stringify(b.oreProperties ?? {})}`);
  const be = b.blockEntity as El | undefined;
  if (be)
    lines.push(
      `  blockEntity: ${kv([
        ['inventorySize', be.inventorySize],
        ['hasTicker', !!be.hasTicker],
        ['tickCode', be.tickCode || '(leer)'],
      ]).trim()}`,
    );
  const props = Array.isArray(b.blockstateProperties) ? b.blockstateProperties : [];
  if (props.length) lines.push(`  blockstateProperties: ${JSON.stringify(props)}`);
  const vs = Array.isArray(b.blockstateVariants) ? (b.blockstateVariants as El[]) : [];
  if (vs.length)
    lines.push(
      `  blockstateVariants: ${JSON.stringify(vs.map((v) => ({ condition: v.condition, hasTexture: !!v.textureUrl, rotationY: v.rotationY })))}`,
    );
  lines.push(kv([['creativeTab', b.creativeTab]]), ...code(b, CODE_FIELDS.block));
  if (b.textureUrl) lines.push('  [hat Textur]');
  return lines;
}

function item(i: El): string[] {
  const lines = [
    head(KINDS.items.word, i),
    kv([
      ['stackSize', i.stackSize],
      ['rarity', i.rarity],
      ['durability', i.durability],
    ]),
  ];
  if (i.isTool) lines.push(`  isTool=true, toolType=${i.toolType}, toolTier=${i.toolTier}`);
  if (i.isArmor) lines.push(`  isArmor=true, armorSlot=${i.armorSlot}`);
  if (i.isFood) lines.push(`  isFood=true, hunger=${i.foodHunger}, saturation=${i.foodSaturation}`);
  return [...lines, kv([['creativeTab', i.creativeTab]]), ...code(i, CODE_FIELDS.item)];
}

function entity(e: El): string[] {
  return [
    head(KINDS.entities.word, e),
    kv([
      ['health', e.health],
      ['speed', e.speed],
      ['attackDamage', e.attackDamage],
      ['armor', e.armor],
    ]),
    kv([
      ['hostile', !!e.hostile],
      ['entityType', e.entityType],
    ]),
    kv([
      ['drops', list(e.drops)],
      ['biomes', list(e.spawnBiomes)],
    ]),
    ...code(e, CODE_FIELDS.entity),
  ];
}

function gui(g: El): string[] {
  const els = Array.isArray(g.elements) ? (g.elements as El[]) : [];
  return [
    head(KINDS.guiScreens.word, g),
    kv([
      ['type', g.type],
      ['size', `${g.width}x${g.height}`],
      ['playerInv', g.showPlayerInventory !== false],
    ]),
    kv([['linkedBlock', g.linkedBlock ?? '']]),
    `  Elemente (${els.length}):`,
    ...els.map((e) => {
      let s = `    - ${e.type} at (${e.x},${e.y}) ${e.width}x${e.height}`;
      if (e.type === 'slot') s += ` slot=${e.slotIndex ?? ''}(${e.slotType || 'default'})`;
      if (e.labelText) s += ` "${e.labelText}"`;
      if (e.buttonText) s += ` btn="${e.buttonText}"`;
      if (e.progressDirection) s += ` dir=${e.progressDirection}`;
      return s;
    }),
  ];
}

function recipe(r: El): string[] {
  const lines = [`${KINDS.recipes.word}: ${r.name} (${r.type})`, kv([['result', `${r.result} x${r.resultCount ?? 1}`]])];
  for (const k of ['pattern', 'key', 'ingredients']) if (r[k] !== undefined) lines.push(`  ${k}=${JSON.stringify(r[k])}`);
  return lines;
}

function advancement(a: El): string[] {
  let criteria = String(a.criteriaType ?? '');
  if (a.criteriaItem) criteria += ` item=${a.criteriaItem}`;
  if (a.criteriaEntity) criteria += ` entity=${a.criteriaEntity}`;
  return [
    head(KINDS.advancements.word, a),
    kv([
      ['description', `"${a.description ?? ''}"`],
      ['icon', a.icon],
      ['frame', a.frame],
    ]),
    kv([
      ['criteria', criteria],
      ['parent', a.parent ?? ''],
    ]),
    kv([
      ['announce', a.announceToChat !== false],
      ['toast', a.showToast !== false],
      ['hidden', !!a.hidden],
      ['xp', a.rewardExperience ?? 0],
    ]),
  ];
}

function enchantment(e: El): string[] {
  return [
    head(KINDS.enchantments.word, e),
    kv([
      ['maxLevel', e.maxLevel],
      ['rarity', e.rarity],
      ['target', e.target],
    ]),
    kv([
      ['treasure', !!e.isTreasure],
      ['curse', !!e.isCurse],
      ['tradeable', e.isTradeable !== false],
      ['discoverable', e.isDiscoverable !== false],
    ]),
    kv([
      ['incompatible', list(e.incompatible)],
      ['effect', `"${e.effectDescription ?? ''}"`],
    ]),
  ];
}

function lootTable(t: El): string[] {
  const pools = Array.isArray(t.pools) ? (t.pools as El[]) : [];
  return [
    `${KINDS.lootTables.word}: ${t.name} (${t.type})`,
    ...pools.flatMap((pool, n) => {
      const entries = Array.isArray(pool.entries) ? (pool.entries as El[]) : [];
      const conds = Array.isArray(pool.conditions) ? pool.conditions : [];
      return [
        `  Pool ${n}: rolls=${pool.rolls}, bonusRolls=${pool.bonusRolls}`,
        ...entries.map((e) => {
          const q = (e.quantity ?? {}) as El;
          return `    - ${e.type}: ${e.name} w=${e.weight} qty=${q.min}-${q.max}`;
        }),
        ...(conds.length ? [`  conditions: ${JSON.stringify(conds)}`] : []),
      ];
    }),
  ];
}

const SHOW = {
  blocks: block,
  items: item,
  entities: entity,
  guiScreens: gui,
  recipes: recipe,
  advancements: advancement,
  enchantments: enchantment,
  lootTables: lootTable,
  creativeTabs: (t) => [`${KINDS.creativeTabs.word}: ${t.name} ("${t.displayName ?? ''}"), icon=${t.iconItem ?? ''}`],
  customSounds: (s) => [`${KINDS.customSounds.word}: ${s.name} ("${s.displayName ?? ''}"), hasData=${!!s.oggDataUrl}`],
} satisfies Record<NamedList, (el: El) => string[]>;

/** The described lists by the assistant's word for their kind ("loot_table"). */
const BY_TYPE = new Map<string, NamedList>((Object.keys(SHOW) as NamedList[]).map((l) => [KINDS[l].assistant, l]));

/** The details of one element for a read request. */
export function elementDetails(p: StudioProject, type: string, name: string): string {
  const list = BY_TYPE.get(type);
  if (!list) return `Unbekannter Typ: ${type}`;
  const el = ((p[list] as El[] | undefined) ?? []).find((e) => e.name === name);
  return el ? SHOW[list](el).join('\n') : `${KINDS[list].word} "${name}" nicht gefunden.`;
}
