import { get } from 'svelte/store';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { accentVars } from './accent';
import { askConfirm, settleConfirm } from './confirm';
import { badgeText } from './nav';
import { confirmRequest, toasts } from './stores';
import { toast, TOAST_MS } from './toast';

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

describe('toast', () => {
  beforeEach(() => vi.useFakeTimers());
  afterEach(() => {
    vi.runOnlyPendingTimers();
    vi.useRealTimers();
  });

  it('removes each toast 4200 ms after it appeared, independently of the others', () => {
    const a = toast('first');
    vi.advanceTimersByTime(1000);
    const b = toast('second', 'error');
    expect(b).toBe(a + 1);
    expect(get(toasts).map((x) => [x.text, x.kind])).toEqual([['first', 'info'], ['second', 'error']]);
    vi.advanceTimersByTime(TOAST_MS - 1000 - 1);
    expect(get(toasts)).toHaveLength(2);
    vi.advanceTimersByTime(1);
    expect(get(toasts).map((x) => x.text)).toEqual(['second']);
    vi.advanceTimersByTime(1000);
    expect(get(toasts)).toEqual([]);
  });
});

describe('askConfirm', () => {
  it('settles an open request as false when a second one arrives', async () => {
    const first = askConfirm({ title: 'one' });
    const second = askConfirm({ title: 'two', danger: true });
    await expect(first).resolves.toBe(false);
    expect(get(confirmRequest)?.title).toBe('two');
    settleConfirm(true);
    await expect(second).resolves.toBe(true);
    expect(get(confirmRequest)).toBeNull();
  });

  it('ignores an answer meant for an older request', async () => {
    const p = askConfirm({ title: 'one' });
    const id = get(confirmRequest)!.id;
    settleConfirm(true, id - 1);
    expect(get(confirmRequest)?.id).toBe(id);
    settleConfirm(false, id);
    await expect(p).resolves.toBe(false);
  });
});
