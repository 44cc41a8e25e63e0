// What a target cannot hold, found in the normalised document before anything is written:
// names that would meet a generated name, and values that cannot become Java. Each finding
// names the element to change; the native generator refuses the same (RULES.md).
import { gameHasSound } from '../catalogue/sounds';
import { temptItemId, temptItemProblem } from '../editors/entity';
import { writes, type ElementList } from '../project/kinds';
import type { StudioProject } from '../project/types';
import { hasBlockEntity, linkedGui, withoutResultReturns } from './forge-blocks';
import { blockProps, CONST, endsInReturn } from './java';
import { safeName, SOUND_FALLBACK, who } from './names';
import type { Flavour } from './output';

type Named = { name: string };
interface Register {
  /** The kind whose elements the register holds: only a target that writes the kind has it. */
  kind: ElementList;
  list: (p: StudioProject) => Named[];
  field: string;
  owner: (n: string) => string;
  /** The targets that have the register, where not every writer of the kind does. */
  only?: Flavour[];
}

/**
 * The registers whose own field an element's field would meet. Fabric's registers keep no field
 * of their own, but the names are refused alike: a project one loader refuses would otherwise
 * build for another and break when it moves (RULES.md 4).
 */
const REGISTERS: Register[] = [
  { kind: 'blocks', list: (p) => p.blocks, field: 'BLOCKS', owner: who.block },
  { kind: 'items', list: (p) => [...p.blocks, ...p.items], field: 'ITEMS', owner: (n) => who.block(n) },
  { kind: 'entities', list: (p) => p.entities, field: 'ENTITIES', owner: who.entity },
  { kind: 'enchantments', list: (p) => p.enchantments, field: 'ENCHANTMENTS', owner: who.enchantment },
  { kind: 'customSounds', list: (p) => p.customSounds ?? [], field: 'SOUNDS', owner: who.sound },
  { kind: 'creativeTabs', list: (p) => p.creativeTabs ?? [], field: 'CREATIVE_TABS', owner: who.tab },
  {
    kind: 'blocks',
    list: (p) => p.blocks.filter((b) => hasBlockEntity(p, b)),
    field: 'BLOCK_ENTITIES',
    owner: who.block,
    only: ['forge'],
  },
  { kind: 'guiScreens', list: (p) => p.guiScreens ?? [], field: 'MENU_TYPES', owner: who.gui },
];

const registersOf = (flavour: Flavour) =>
  REGISTERS.filter((r) => writes(r.kind, flavour) && (!r.only || r.only.includes(flavour)));

function registerFields(p: StudioProject, flavour: Flavour): string[] {
  const items = new Set(p.items.map((i) => i.name));
  return registersOf(flavour).flatMap(({ list, field, owner }) =>
    list(p)
      .filter((e) => CONST(e.name) === field)
      .map((e) => {
        const named = items.has(e.name) && field === 'ITEMS' ? who.item(e.name) : owner(e.name);
        return `${named} und der erzeugte Code würden beide „${field}“ heißen`;
      }),
  );
}

/** A spawn egg is an item of the mod: no block or item may have its name. */
function eggNames(p: StudioProject, flavour: Flavour): string[] {
  if (flavour === 'neoforge') return [];
  const own = new Map<string, string>([
    ...p.blocks.map((b) => [b.name, who.block(b.name)] as const),
    ...p.items.map((i) => [i.name, who.item(i.name)] as const),
  ]);
  return p.entities
    .filter((e) => e.spawnEgg !== false && own.has(`${e.name}_spawn_egg`))
    .map((e) => `${own.get(`${e.name}_spawn_egg`)} und ${who.egg(e.name)} würden beide „${e.name}_spawn_egg“ heißen`);
}

function propertyNames(p: StudioProject): string[] {
  const found: string[] = [];
  for (const b of p.blocks) {
    const seen = new Set<string>();
    for (const prop of blockProps(b)) {
      const name = safeName(prop.name);
      if (seen.has(name)) found.push(`${who.block(b.name)}: zwei Blockstate-Eigenschaften würden beide „${name}“ heißen`);
      seen.add(name);
    }
  }
  return found;
}

/** A block that opens its screen after the right click: a return left in the click would end before it. */
function returnsBeforeScreen(p: StudioProject, flavour: Flavour): string[] {
  if (flavour !== 'forge') return [];
  return p.blocks
    .filter((b) => linkedGui(p, b) && endsInReturn(withoutResultReturns(String(b.onRightClick ?? ''))))
    .map(
      (b) =>
        `${who.block(b.name)}: „Bei Rechtsklick“ endet mit return, danach öffnet der Block sein GUI „${linkedGui(p, b)!.name}“ – dieser Code würde nie erreicht`,
    );
}

/** A tempt goal's item the field would refuse: a typed text that is no item id cannot become Java. */
function temptItems(p: StudioProject, flavour: Flavour): string[] {
  if (flavour === 'neoforge') return [];
  return p.entities.flatMap((e) =>
    (e.aiGoals ?? [])
      .filter((g) => g.kind === 'tempt' && String(g.params?.item ?? '').trim() && !temptItemId(g.params?.item))
      .map((g) => `${who.entity(e.name)}: ${temptItemProblem(g.params?.item)}`),
  );
}

/** An entity's sounds must exist: the project's own (the export names it) or the game's. */
function entitySounds(p: StudioProject, flavour: Flavour): string[] {
  if (flavour === 'neoforge') return [];
  const own = new Set((p.customSounds ?? []).map((s) => s.name));
  return p.entities.flatMap((e) =>
    (['ambient', 'hurt', 'death'] as const).flatMap((slot) => {
      const ref = String(e.sounds?.[slot] ?? '').trim();
      if (!ref) return [];
      if (ref.startsWith('custom:'))
        return own.has(safeName(ref.slice(7), SOUND_FALLBACK))
          ? []
          : [`${who.entity(e.name)}: der Sound „${ref}“ ist kein Sound des Projekts`];
      return gameHasSound(ref) ? [] : [`${who.entity(e.name)}: den Sound „${ref}“ gibt es im Spiel nicht`];
    }),
  );
}

/** Every reason the target cannot take the normalised document; none when it can. */
export function documentProblems(p: StudioProject, flavour: Flavour): string[] {
  return [
    ...registerFields(p, flavour),
    ...eggNames(p, flavour),
    ...propertyNames(p),
    ...returnsBeforeScreen(p, flavour),
    ...temptItems(p, flavour),
    ...entitySounds(p, flavour),
  ];
}
