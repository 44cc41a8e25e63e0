import { describe, expect, it } from 'vitest';
import { edgeIndex, matchIndex, placeList, shifted, stepIndex, TypeAhead, type SelectOption } from './listbox';
import { parseNumber, stepNumber } from './number';
import { placeTip } from './tips';

const opts = (labels: string[], disabled: number[] = []): SelectOption[] =>
  labels.map((label, i) => ({ value: String(i), label, disabled: disabled.includes(i) }));

describe('choice box keys', () => {
  const list = opts(['Anvil', 'Birch', 'Blaze', 'Cow', 'Creeper', 'Ärger'], [2]);

  it.each([
    ['down from the first', 0, 1, 1],
    ['down over a disabled option', 1, 1, 3],
    ['up over a disabled option', 3, -1, 1],
    ['down at the end stays', 5, 1, 5],
    ['up at the start stays', 0, -1, 0],
    ['a page down stops at the last', 1, 10, 5],
    ['a page up stops at the first', 4, -10, 0],
    ['down from nothing chosen', -1, 1, 0],
    ['up from nothing chosen', -1, -1, 5],
  ])('%s', (_, from, by, want) => expect(stepIndex(list, from, by)).toBe(want));

  it('finds the first and last enabled options, and none in a list without any', () => {
    const ends = opts(['a', 'b', 'c', 'd'], [0, 3]);
    expect([edgeIndex(ends, 'first'), edgeIndex(ends, 'last')]).toEqual([1, 2]);
    expect(stepIndex(opts(['a'], [0]), 0, 1)).toBe(-1);
    expect(edgeIndex([], 'first')).toBe(-1);
  });

  it.each([
    ['a letter moves to the next match after the current one', 'c', 0, 3],
    ['the same letter again steps on', 'cc', 3, 4],
    ['and wraps round', 'ccc', 4, 3],
    ['a longer text stays on a current match', 'cr', 4, 4],
    ['a longer text finds its match', 'cre', 0, 4],
    ['case and accents do not matter', 'ar', 0, 5],
    ['disabled options are passed over', 'bl', 0, -1],
    ['no match', 'x', 0, -1],
  ])('type-ahead: %s', (_, text, from, want) => expect(matchIndex(list, text, from)).toBe(want));

  it('collects typed letters until the typing pauses, and knows when a space is typed text', () => {
    const t = new TypeAhead(600);
    expect(t.push('c', 1000)).toBe('c');
    expect(t.typing(1500)).toBe(true);
    expect(t.push('r', 1500)).toBe('cr');
    expect(t.typing(2200)).toBe(false);
    expect(t.push('a', 2200)).toBe('a');
  });
});

describe('open list placement', () => {
  const view = { width: 940, height: 620 };

  it('opens below with at least the box width, kept inside the window', () => {
    expect(placeList({ left: 800, top: 100, width: 200, height: 36 }, { width: 120, height: 200 }, view)).toEqual({
      left: 732,
      top: 140,
      width: 200,
      maxHeight: 472,
      above: false,
    });
  });

  it('opens above when the room below is short and above is larger', () => {
    const p = placeList({ left: 10, top: 500, width: 200, height: 36 }, { width: 300, height: 300 }, view);
    expect(p).toMatchObject({ above: true, width: 300, maxHeight: 488, top: 196 });
  });

  it('never grows wider or taller than the window', () => {
    const p = placeList({ left: 0, top: 0, width: 2000, height: 20 }, { width: 3000, height: 5000 }, view);
    expect(p.width).toBe(924);
    expect(p.left).toBe(8);
    expect(p.top + p.maxHeight).toBeLessThanOrEqual(612);
  });
});

describe('open list and a moving page', () => {
  const at = { left: 120, top: 300, width: 200, height: 36 };
  // A click scrolls its box into view first; the engine reports that scroll after the list
  // opened, with the box where the list was placed for it: the list stays open.
  it.each([
    ['a scroll reported late, nothing moved', at, false],
    ['rounding below half a pixel', { ...at, top: 300.4, left: 119.7 }, false],
    ['scrolled up by a pixel', { ...at, top: 299 }, true],
    ['moved sideways', { ...at, left: 140 }, true],
    ['the box grew wider', { ...at, width: 260 }, true],
  ])('%s', (_, now, want) => expect(shifted(at, now)).toBe(want));
});

describe('tooltip placement', () => {
  const view = { width: 940, height: 620 };
  it.each([
    ['under the element, centred', { left: 100, top: 100, width: 40, height: 20 }, { left: 70, top: 126 }],
    ['kept off the right edge', { left: 920, top: 100, width: 20, height: 20 }, { left: 834, top: 126 }],
    ['above when there is no room below', { left: 100, top: 590, width: 40, height: 20 }, { left: 70, top: 554 }],
  ])('%s', (_, anchor, want) => expect(placeTip(anchor, { width: 100, height: 30 }, view)).toEqual(want));
});

describe('number field', () => {
  it.each([
    ['12', false, 12],
    [' -3.5 ', false, -3.5],
    ['1,5', false, 1.5],
    ['7.9', true, 7],
    ['', false, null],
    ['abc', false, null],
    ['1e400', false, null],
    ['1,2,3', false, null],
  ])('reads %j', (text, integer, want) => expect(parseNumber(text, integer)).toBe(want));

  it.each([
    ['one step up', 1, 1, 1, undefined, undefined, 2],
    ['decimal steps without float noise', 0.2, 0.1, 1, 0, 50, 0.3],
    ['kept at the maximum', 14.5, 1, 10, 0, 15, 15],
    ['kept at the minimum', -60, 1, -10, -64, 320, -64],
    ['a value that is no number starts from the minimum', Number.NaN, 1, 1, 5, 10, 6],
  ])('steps %s', (_, value, step, times, min, max, want) => expect(stepNumber(value, step, times, min, max)).toBe(want));
});
