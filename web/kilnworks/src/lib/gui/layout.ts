// Placing, moving and describing the elements of a GUI screen, in GUI pixels.
import { defaultGuiElement } from '../project/defaults';
import { strictName } from '../project/names';
import type { GuiElement, GuiScreen } from '../project/types';
import { keepInRange } from '../editors/numbers';

export const ELEMENT_TYPES: readonly [string, string][] = [
  ['slot', 'Slot'],
  ['button', 'Button'],
  ['label', 'Label'],
  ['progress_bar', 'Fortschrittsbalken'],
  ['image', 'Bild'],
  ['fluid_tank', 'Flüssigkeitstank'],
  ['player_inventory', 'Spieler-Inventar'],
];
export const SNAP_STEPS: readonly [number, string][] = [
  [1, '1px'],
  [2, '2px'],
  [4, '4px'],
  [9, '9px (Slot/2)'],
  [18, '18px (Slot)'],
];
export const SLOT_TYPES: readonly [string, string][] = [
  ['input', 'Input'],
  ['output', 'Output'],
  ['fuel', 'Fuel'],
  ['display', 'Display'],
];
export const DIRECTIONS: readonly [string, string][] = [
  ['right', 'Rechts'],
  ['down', 'Runter'],
  ['left', 'Links'],
  ['up', 'Hoch'],
];

/** v to the nearest multiple of the step. */
export const snap = (v: number, step: number) => Math.round(v / step) * step;

/** A new element of the type, centred (snapped) on the screen; the player inventory sits at the bottom. */
export function placeNew(type: string, screen: Pick<GuiScreen, 'width' | 'height'>, step: number): GuiElement {
  const e = defaultGuiElement(type);
  e.x = snap(Math.round(screen.width / 2 - e.width / 2), step);
  e.y = type === 'player_inventory' ? screen.height - 76 - 7 : snap(Math.round(screen.height / 2 - e.height / 2), step);
  return e;
}

/** Where a dragged element lands: snapped, then held inside 0..size - 4. */
export function dragTo(
  x: number,
  y: number,
  screen: Pick<GuiScreen, 'width' | 'height'>,
  step: number,
): { x: number; y: number } {
  const hold = (v: number, size: number) => Math.min(Math.max(0, size - 4), Math.max(0, v));
  return { x: hold(snap(x, step), screen.width), y: hold(snap(y, step), screen.height) };
}

/** The size a resize handle gives: snapped, at least 4. */
export const resizeTo = (w: number, h: number, step: number) => ({
  width: Math.max(4, snap(w, step)),
  height: Math.max(4, snap(h, step)),
});

/** Arrow keys: by the step (1 with Shift); left and up stop at 0, right and down do not. */
export function nudge(e: GuiElement, key: string, step: number): { x: number; y: number } | null {
  const d = { ArrowLeft: [-1, 0], ArrowRight: [1, 0], ArrowUp: [0, -1], ArrowDown: [0, 1] }[key];
  if (!d) return null;
  return { x: Math.max(0, e.x + d[0] * step), y: Math.max(0, e.y + d[1] * step) };
}

export function duplicate(e: GuiElement): GuiElement {
  return { ...structuredClone(e), id: crypto.randomUUID(), x: e.x + 4, y: e.y + 4 };
}

export const typeLabel = (type: string) => ELEMENT_TYPES.find(([t]) => t === type)?.[1] ?? type;

/** The element list's name of an element: type label, slot index, or the quoted text. */
export function elementName(e: GuiElement): string {
  const label = typeLabel(e.type);
  if (e.type === 'slot') return `${label} #${String(e.slotIndex ?? 0)}`;
  if (e.type === 'label') return `${label} "${String(e.labelText ?? '')}"`;
  if (e.type === 'button') return `${label} "${String(e.buttonText ?? '')}"`;
  return label;
}

/** Caption drawn in a slot. */
export function slotCaption(e: GuiElement): string {
  if (e.slotType === 'output') return 'OUT';
  if (e.slotType === 'fuel') return 'F';
  return String(e.slotIndex ?? 0);
}

function at(type: string, x: number, y: number, extra: Record<string, unknown> = {}): GuiElement {
  return { ...defaultGuiElement(type), x, y, ...extra };
}
const slot = (x: number, y: number, slotIndex: number, slotType = 'input', size = 18) =>
  at('slot', x, y, { slotIndex, slotType, width: size, height: size });
const label = (text: string, width = 60) => at('label', 8, 6, { width, height: 9, labelText: text, labelColor: '#404040' });

export const TEMPLATES: readonly [string, (displayName: string) => GuiElement[]][] = [
  [
    'Ofen-Layout',
    (name) => [
      slot(56, 17, 0),
      slot(56, 53, 1, 'fuel'),
      slot(116, 35, 2, 'output', 26),
      at('progress_bar', 79, 34, { width: 24, height: 17, progressDirection: 'right' }),
      at('player_inventory', 8, 84),
      label(name || 'Container'),
    ],
  ],
  [
    'Crafting-Layout',
    (name) => [
      ...[0, 1, 2].flatMap((row) => [0, 1, 2].map((col) => slot(30 + 18 * col, 17 + 18 * row, row * 3 + col))),
      at('progress_bar', 90, 34, { width: 24, height: 17 }),
      slot(124, 35, 9, 'output', 26),
      at('player_inventory', 8, 84),
      label(name || 'Crafting'),
    ],
  ],
  [
    'Kisten-Layout (27 Slots)',
    (name) => [
      ...[0, 1, 2].flatMap((row) => Array.from({ length: 9 }, (_, col) => slot(8 + 18 * col, 18 + 18 * row, row * 9 + col))),
      at('player_inventory', 8, 84),
      label(name || 'Container', 80),
    ],
  ],
];

const INT = (fallback: number, min = 0) => ({ min, max: 100000, fallback, integer: true });

/** The stored screen: name rule, and every number a whole number in range (never NaN or text). */
export function finishScreen(s: GuiScreen): GuiScreen {
  return {
    ...s,
    name: strictName(s.name),
    width: keepInRange(s.width, { ...INT(176), min: 4, max: 1024 }),
    height: keepInRange(s.height, { ...INT(166), min: 4, max: 1024 }),
    elements: s.elements.map((e) => {
      const out: GuiElement = {
        ...e,
        x: keepInRange(e.x, INT(0)),
        y: keepInRange(e.y, INT(0)),
        width: keepInRange(e.width, INT(4, 4)),
        height: keepInRange(e.height, INT(4, 4)),
      };
      if (e.type === 'slot') out.slotIndex = keepInRange(e.slotIndex, INT(0));
      return out;
    }),
  };
}

/** The list with the screen replacing the one of the same id, or appended. */
export function replaceOrAppend<T extends { id: string }>(list: readonly T[] | undefined, el: T): T[] {
  const l = list ?? [];
  return l.some((x) => x.id === el.id) ? l.map((x) => (x.id === el.id ? el : x)) : [...l, el];
}
