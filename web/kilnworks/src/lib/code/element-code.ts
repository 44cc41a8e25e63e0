// The Java an element carries in its code fields, as each target copies it into the classes it
// writes: Run's native generator and the three exports. A field a target leaves out (a block
// entity's tick on Fabric, an entity's whole class on the exports) or writes nothing of (the
// snippets an entity's own full class replaces in Run, a right click an item's use animation
// takes) holds no Java for that target. The labels are the editors' own.
import { handWrittenGoals, handWrittenMethods } from '../editors/entity';
import { hasUseAnimation } from '../export/coverage';
import { who } from '../export/names';
import { KINDS, type Target } from '../project/kinds';
import type { StudioBlock, StudioEntity, StudioItem, StudioProject } from '../project/types';

/** One code field of one element: who holds it, the field's label and the Java in it. */
export interface ElementCode {
  owner: string;
  field: string;
  code: string;
}

/** A code field: its label and the Java a target writes of it (nothing where it writes none). */
type Field<E> = [label: string, code: (e: E, target: Target) => unknown];

const filled = (v: unknown) => typeof v === 'string' && v.trim() !== '';

/**
 * A block entity's tick as each target reads it: the Forge export while the ticker is on; Run
 * the same, or an older document's `tick` where the switch is absent; no other export writes
 * block entities.
 */
function tickCode(b: StudioBlock, target: Target): unknown {
  const be: Record<string, unknown> | undefined = b.blockEntity as Record<string, unknown> | undefined;
  if (!be || typeof be !== 'object') return '';
  if (target === 'forge') return be.hasTicker === true ? be.tickCode : '';
  if (target !== 'run') return '';
  return typeof be.hasTicker === 'boolean' ? (be.hasTicker ? be.tickCode : '') : be.tick;
}

const BLOCK: Field<StudioBlock>[] = [
  ['Bei Rechtsklick', (b) => b.onRightClick],
  ['Beim Abbauen', (b) => b.onBreak],
  ['Tick-Code', tickCode],
  ['Zusätzliche Imports', (b) => b.customImports],
  ['Zusätzliche Methoden', (b) => b.customMethods],
];

const ITEM: Field<StudioItem>[] = [
  // A use animation takes the right click's place, except on Fabric, which writes no animation.
  ['Bei Rechtsklick', (i, t) => (t === 'fabric' || !hasUseAnimation(i) ? i.onRightClick : '')],
  ['Bei Angriff', (i) => i.onAttack],
  ['Zusätzliche Imports', (i) => i.customImports],
  ['Zusätzliche Methoden', (i) => i.customMethods],
];

/** A snippet of the generated entity class: Run writes none where the entity's own class replaces it. */
const inClass =
  (code: (e: StudioEntity) => unknown) =>
  (e: StudioEntity, t: Target): unknown =>
    t === 'run' && filled(e.fullJavaOverride) ? '' : code(e);

const ENTITY: Field<StudioEntity>[] = [
  ['Bei Spawn', (e, t) => (t === 'fabric' ? '' : inClass((x) => x.onSpawn)(e, t))],
  ['Bei Tod', inClass((e) => e.onDeath)],
  ['Bei Tick', inClass((e) => e.onTick)],
  ['Bei Schaden', inClass((e) => e.onHurt)],
  // The stored goals and members begin with what the goal choices and flags compiled to.
  ['Zusätzliche Goals (Java, manuell)', inClass(handWrittenGoals)],
  ['Zusätzliche Methoden', inClass(handWrittenMethods)],
  ['Zusätzliche Imports', (e) => e.customImports],
  // Only Run reads an entity's own class; the exports write the generated one.
  ['Voller Java-Code der Entity-Klasse', (e, t) => (t === 'run' ? e.fullJavaOverride : '')],
];

const objects = <T>(list: unknown): T[] =>
  Array.isArray(list) ? list.filter((e): e is T => !!e && typeof e === 'object') : [];

function codeOf<E extends { name?: unknown }>(
  list: unknown,
  fields: Field<E>[],
  owner: (name: string) => string,
  target: Target,
): ElementCode[] {
  return objects<E>(list).flatMap((e) =>
    fields.flatMap(([field, read]) => {
      const code = read(e, target);
      return filled(code) ? [{ owner: owner(String(e.name ?? '')), field, code: code as string }] : [];
    }),
  );
}

/** Every code field of the project's blocks, items and entities that holds Java the target writes. */
export function elementCode(p: StudioProject, target: Target): ElementCode[] {
  return [
    ...codeOf(p.blocks, BLOCK, who.block, target),
    ...codeOf(p.items, ITEM, who.item, target),
    ...(KINDS.entities.writes[target] ? codeOf(p.entities, ENTITY, who.entity, target) : []),
  ];
}
