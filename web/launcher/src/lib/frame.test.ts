import { describe, expect, it } from 'vitest';
import { accentVars } from './accent';
import { badgeText } from './nav';

describe('accentVars', () => {
  it.each([
    ['#1bd96a', '#16ae55', 'rgba(27, 217, 106, 0.32)'],
    ['#3b82f6', '#2f68c5', 'rgba(59, 130, 246, 0.32)'],
    ['#FFFFFF', '#cccccc', 'rgba(255, 255, 255, 0.32)'],
    ['#000000', '#000000', 'rgba(0, 0, 0, 0.32)'],
    // 10 * 0.8 and 5 * 0.8 are whole; 3 * 0.8 = 2.4 rounds down (246 * 0.8 = 196.8 above rounds up)
    ['#0a0503', '#080402', 'rgba(10, 5, 3, 0.32)'],
    ['1bd96a', '#16ae55', 'rgba(27, 217, 106, 0.32)'],
  ])('%s', (color, accent2, glow) => {
    expect(accentVars(color)).toEqual({ accent: color, accent2, glow });
  });

  it.each(['#fff', '#1bd96a00', '', 'red', '#zzzzzz', '#1z2z3z'])('%j passes through unchanged', (color) => {
    expect(accentVars(color)).toEqual({ accent: color, accent2: color, glow: color });
  });
});

describe('badgeText', () => {
  it.each([
    [0, 0, ''],
    [1, 0, '1'],
    [40, 59, '99'],
    [50, 50, '99+'],
    [0, 250, '99+'],
  ])('%d + %d → %j', (a, b, want) => expect(badgeText(a, b)).toBe(want));
});
