import { describe, expect, it } from 'vitest';
import { clampNumbers, keepInRange, readNumber } from './numbers';
import { tooLarge } from './files';
import { workingCopy } from './working-copy';

describe('typed numbers', () => {
  it.each([
    ['12', true, 12],
    ['12.9', true, 12],
    ['-3.5', false, -3.5],
    ['', false, 7],
    ['  ', true, 7],
    ['abc', false, 7],
    ['1e3', true, 1000],
    ['Infinity', false, 7],
  ])('%j (integer %s) reads as %s', (text, integer, n) => expect(readNumber(text, { integer, fallback: 7 })).toBe(n));
});

describe('numbers kept in range on save', () => {
  const range = { min: 0, max: 15, fallback: 0, integer: true };
  it.each([
    [20, 15],
    [-4, 0],
    [3.7, 3],
    [NaN, 0],
    ['9', 9],
    ['x', 0],
    [undefined, 0],
  ])('%j becomes %s', (v, n) => expect(keepInRange(v, range)).toBe(n));

  it('on save walks key paths, keeps what a Java int holds and never creates a missing parent', () => {
    const el = { a: 99, ore: { minY: -3000000000 }, list: [1] };
    const out = clampNumbers(el, {
      a: range,
      'ore.minY': { min: -64, max: 320, fallback: -64, integer: true },
      'missing.x': range,
    });
    expect(out).toEqual({ a: 99, ore: { minY: -2147483648 }, list: [1] });
    expect(el.a).toBe(99);
  });
});

it('a file over the limit is named with its size before anything is read', () => {
  expect(tooLarge({ name: 'a.png', size: 100 }, 1024)).toBeNull();
  expect(tooLarge({ name: 'big.ogg', size: 3 * 1024 * 1024 }, 2 * 1024 * 1024)).toBe(
    'Die Datei "big.ogg" ist zu groß (3,0 MB). Erlaubt sind höchstens 2,0 MB.',
  );
});

it('a working copy fills missing or null keys from the defaults and shares nothing with the stored element', () => {
  const stored = { a: 1, nested: { x: 1 }, b: null } as { a: number; nested: { x: number }; b: number | null; c?: number };
  const copy = workingCopy(stored, () => ({ a: 0, nested: { x: 0 }, b: 5, c: 9 }));
  expect(copy).toEqual({ a: 1, nested: { x: 1 }, b: 5, c: 9 });
  copy.nested.x = 2;
  expect(stored.nested.x).toBe(1);
});
