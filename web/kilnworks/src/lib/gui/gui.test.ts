import { describe, expect, it } from 'vitest';
import { defaultGuiElement, defaultGuiScreen } from '../project/defaults';
import type { GuiElement } from '../project/types';
import { GuiHistory, HISTORY_LIMIT } from './history';
import { dragTo, elementName, finishScreen, nudge, placeNew, resizeTo, snap, TEMPLATES } from './layout';

const screen = { width: 176, height: 166 };

describe('snapping and placing', () => {
  it.each<[number, number, number]>([
    [7, 2, 8],
    [5, 2, 6],
    [4.9, 1, 5],
    [13, 9, 9],
    [14, 9, 18],
    [26, 18, 18],
    [28, 18, 36],
  ])('snap(%d, %d) = %d', (v, step, out) => {
    expect(snap(v, step)).toBe(out);
  });

  it.each<[string, number, number]>([
    ['slot', 80, 74],
    ['button', 58, 74],
    ['label', 58, 80],
    ['player_inventory', 8, 166 - 76 - 7],
  ])('a new %s sits at (%d, %d) with step 2', (type, x, y) => {
    expect(placeNew(type, screen, 2)).toMatchObject({ type, x, y });
  });

  it.each<[string, [number, number], number, [number, number]]>([
    ['past the right edge stops at width - 4', [400, 20], 2, [172, 20]],
    ['past the bottom stops at height - 4', [20, 999], 1, [20, 162]],
    ['left of the canvas stops at 0', [-30, -1], 2, [0, 0]],
    ['snapped on the way', [33, 41], 18, [36, 36]],
  ])('dragging %s', (_name, [x, y], step, [ex, ey]) => {
    expect(dragTo(x, y, screen, step)).toEqual({ x: ex, y: ey });
  });

  it('resizing snaps and keeps at least 4', () => {
    expect(resizeTo(1, -10, 2)).toEqual({ width: 4, height: 4 });
    expect(resizeTo(33, 19, 9)).toEqual({ width: 36, height: 18 });
  });

  it.each<[string, number, [number, number] | null]>([
    ['ArrowLeft', 2, [0, 10]],
    ['ArrowUp', 18, [1, 0]],
    ['ArrowRight', 1, [2, 10]],
    ['ArrowDown', 500, [1, 510]],
    ['Enter', 2, null],
  ])('%s by %d', (key, step, out) => {
    const e = { ...defaultGuiElement('slot'), x: 1, y: 10 };
    expect(nudge(e, key, step)).toEqual(out && { x: out[0], y: out[1] });
  });
});

describe('templates and names', () => {
  it('the furnace layout places its slots, arrow, inventory and title', () => {
    const els = TEMPLATES[0][1]('');
    expect(els.map((e) => [e.type, e.x, e.y, e.width, e.height])).toEqual([
      ['slot', 56, 17, 18, 18],
      ['slot', 56, 53, 18, 18],
      ['slot', 116, 35, 26, 26],
      ['progress_bar', 79, 34, 24, 17],
      ['player_inventory', 8, 84, 162, 76],
      ['label', 8, 6, 60, 9],
    ]);
    expect(els.map(elementName)).toEqual([
      'Slot #0',
      'Slot #1',
      'Slot #2',
      'Fortschrittsbalken',
      'Spieler-Inventar',
      'Label "Container"',
    ]);
    expect(new Set(els.map((e) => e.id)).size).toBe(6);
  });

  it('the crafting and chest layouts number their slots row by row', () => {
    const crafting = TEMPLATES[1][1]('Werkbank').filter((e) => e.type === 'slot');
    expect(crafting.map((e) => e.slotIndex)).toEqual([0, 1, 2, 3, 4, 5, 6, 7, 8, 9]);
    expect(crafting[4]).toMatchObject({ x: 48, y: 35 });
    const chest = TEMPLATES[2][1]('');
    expect(chest.filter((e) => e.type === 'slot')[26]).toMatchObject({ x: 8 + 18 * 8, y: 18 + 36, slotIndex: 26 });
    expect(chest.at(-1)).toMatchObject({ labelText: 'Container', width: 80 });
  });

  it('saving keeps the name to [a-z0-9_] and the numbers whole and in range', () => {
    const s = finishScreen({
      ...defaultGuiScreen(),
      name: ' Mein  Ofen-GUI! ',
      width: 'breit' as unknown as number,
      height: 5000,
      elements: [
        {
          ...defaultGuiElement('slot'),
          x: Number.NaN,
          y: '12.6' as unknown as number,
          width: 0,
          slotIndex: 'a' as unknown as number,
        },
      ],
    });
    expect(s).toMatchObject({
      name: '_mein_ofengui_',
      width: 176,
      height: 1024,
      elements: [{ x: 0, y: 12, width: 4, height: 18, slotIndex: 0 }],
    });
  });
});

describe('undo history', () => {
  const list = (n: number): GuiElement[] => [{ ...defaultGuiElement('slot'), x: n }];

  it(`101 recorded changes leave ${HISTORY_LIMIT} states, the oldest dropped`, () => {
    const h = new GuiHistory(list(0));
    for (let i = 1; i <= 101; i++) h.record(list(i));
    expect(h.size).toBe(100);
    let last: GuiElement[] | null = null;
    let steps = 0;
    for (let s = h.undo(); s; s = h.undo()) {
      last = s;
      steps++;
    }
    expect(steps).toBe(99);
    expect(last![0].x).toBe(2);
  });

  it('undo and redo step through the list; recording drops the redo states', () => {
    const h = new GuiHistory(list(0));
    h.record(list(1));
    h.record(list(2));
    expect(h.undo()![0].x).toBe(1);
    expect(h.undo()![0].x).toBe(0);
    expect(h.undo()).toBeNull();
    expect(h.redo()![0].x).toBe(1);
    h.record(list(5));
    expect(h.canRedo).toBe(false);
    expect(h.redo()).toBeNull();
    expect(h.undo()![0].x).toBe(1);
  });
});
