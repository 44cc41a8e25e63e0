import { describe, expect, it } from 'vitest';
import {
  daysSince,
  lastPlayedText,
  nextSort,
  pictureSrc,
  playTimeText,
  progressPercent,
  namesList,
  packFileName,
  runTimeText,
  sizeText,
  visibleMods,
  type InstalledMod,
} from './profileView';

describe('formats', () => {
  it.each([
    [0, '<1m'],
    [59, '<1m'],
    [60, '1m'],
    [600, '10m'],
    [3599, '59m'],
    [3600, '1h 0m'],
    [3725, '1h 2m'],
    [90061, '25h 1m'],
  ])('play time %d s reads %s', (s, want) => {
    expect(playTimeText(s)).toBe(want);
  });

  it.each([
    ['My World', 'My World.quorpack'],
    ['Survival 1/2', 'Survival 1-2.quorpack'],
    ['..\\evil:name', '..-evil-name.quorpack'],
    ['  ', 'profile.quorpack'],
  ])('pack file name of %j is %s', (name, want) => {
    expect(packFileName(name)).toBe(want);
  });

  it.each([
    [['a'], 'a'],
    [['a', 'b', 'c'], 'a, b, c'],
    [['a', 'b', 'c', 'd', 'e'], 'a, b, c … (+2)'],
  ])('names %j read %s', (names, want) => {
    expect(namesList(names, 3)).toBe(want);
  });

  it.each([
    [0, '0s'],
    [45, '45s'],
    [125, '2m 5s'],
    [3599, '59m 59s'],
    [3725, '1h 2m'],
    [-3, '0s'],
  ])('one run of %d s reads %s', (s, want) => {
    expect(runTimeText(s)).toBe(want);
  });

  it.each([
    [0, '0 B'],
    [999, '999 B'],
    [1000, '1 KB'],
    [1499, '1 KB'],
    [999_499, '999 KB'],
    [1_000_000, '1.0 MB'],
    [12_345_678, '12.3 MB'],
  ])('size %d reads %s', (b, want) => {
    expect(sizeText(b)).toBe(want);
  });

  it.each([
    [null, 0],
    [{ stage: 'prepare', current: 0, total: 0, detail: '' }, 0],
    [{ stage: 'assets', current: 1, total: 3, detail: '' }, 33],
    [{ stage: 'assets', current: 2, total: 3, detail: '' }, 67],
    [{ stage: 'assets', current: 7, total: 3, detail: '' }, 100],
    [{ current: 3, total: 7 }, 43],
    [{ current: 7, total: 7 }, 100],
    [{ current: 9, total: 7 }, 100],
    [{ current: -1, total: 7 }, 0],
  ])('progress %j is %d %%', (p, want) => {
    expect(progressPercent(p)).toBe(want);
  });

  it.each([
    ['grass', '/default-profile.webp'],
    ['star', '/default-profile.webp'],
    ['', '/default-profile.webp'],
    ['https://x/y.png', '/default-profile.webp'],
    ['data:image/png;base64,AA==', 'data:image/png;base64,AA=='],
  ])('picture of icon %s', (icon, want) => {
    expect(pictureSrc(icon)).toBe(want);
  });
});

describe('last played', () => {
  const t = (key: string, p?: Record<string, unknown>) => (p ? `${key}:${p.n}` : key);
  const now = new Date(2026, 2, 10, 0, 1); // 00:01 local time

  it.each([
    ['yesterday 23:59', new Date(2026, 2, 9, 23, 59), 'detail.yesterday'],
    ['later today', new Date(2026, 2, 10, 22, 0), 'detail.today'],
    ['in the future', new Date(2026, 2, 14), 'detail.today'],
    ['six days', new Date(2026, 2, 4, 12), 'detail.daysAgo:6'],
  ])('%s', (_n, when, want) => {
    expect(lastPlayedText(when.toISOString(), t, now)).toBe(want);
  });

  it('eight days ago shows a date, not words', () => {
    const when = new Date(2026, 2, 2, 12);
    expect(lastPlayedText(when.toISOString(), t, now)).toBe(when.toLocaleDateString());
  });

  it.each([[''], ['not a date'], [null]])('%s gives no text', (v) => {
    expect(lastPlayedText(v as string, t, now)).toBe('');
  });

  it('reads the core timestamp form with nine fraction digits and +00:00', () => {
    expect(daysSince('2026-03-09T12:00:00.123456789+00:00', new Date(2026, 2, 10, 12))).toBe(1);
  });
});

describe('mods table rows', () => {
  const mod = (name: string, enabled: boolean, extra: Partial<InstalledMod> = {}): InstalledMod => ({
    filename: `${name.toLowerCase()}.jar${enabled ? '' : '.disabled'}`,
    name,
    version: '',
    authors: '',
    description: '',
    enabled,
    size: 0,
    icon: '',
    source: 'fabric',
    mod_id: '',
    sha1: '',
    ...extra,
  });
  const mods = [
    mod('sodium', false, { authors: 'jellysquid' }),
    mod('Apple', true),
    mod('Zeta', true, { filename: 'zz-special.jar' }),
    mod('lithium', true, { authors: 'CaffeineMC' }),
  ];
  const names = (m: InstalledMod[]) => m.map((x) => x.name);

  it.each([
    ['name asc', '', 'name', 'asc', ['Apple', 'lithium', 'sodium', 'Zeta']],
    ['name desc', '', 'name', 'desc', ['Zeta', 'sodium', 'lithium', 'Apple']],
    ['active asc', '', 'active', 'asc', ['Apple', 'lithium', 'Zeta', 'sodium']],
    ['active desc', '', 'active', 'desc', ['sodium', 'Zeta', 'lithium', 'Apple']],
    ['filter by author, trimmed and any case', '  CAFFEINE ', 'name', 'asc', ['lithium']],
    ['filter by file name', 'special', 'name', 'asc', ['Zeta']],
    ['filter matching nothing', 'nope', 'name', 'asc', []],
  ] as const)('%s', (_n, filter, key, dir, want) => {
    expect(names(visibleMods(mods, filter, key, dir))).toEqual(want);
  });

  it.each([
    ['en', ['Mod 1', 'mod 2', 'Mod 10', 'Mod 12', 'Ölmühle', 'Zeta']],
    ['de', ['Mod 1', 'mod 2', 'Mod 10', 'Mod 12', 'Ölmühle', 'Zeta']],
  ])('sorts names as people do (%s): numbers by value, case and accents aside', (locale, want) => {
    const list = ['Mod 12', 'Zeta', 'Mod 10', 'Ölmühle', 'mod 2', 'Mod 1'].map((n) => mod(n, true));
    expect(names(visibleMods(list, '', 'name', 'asc', locale))).toEqual(want);
  });

  it('does not reorder the list it was given', () => {
    visibleMods(mods, '', 'name', 'desc');
    expect(names(mods)).toEqual(['sodium', 'Apple', 'Zeta', 'lithium']);
  });

  it.each([
    [{ key: 'name', dir: 'asc' }, 'name', { key: 'name', dir: 'desc' }],
    [{ key: 'name', dir: 'desc' }, 'name', { key: 'name', dir: 'asc' }],
    [{ key: 'name', dir: 'desc' }, 'active', { key: 'active', dir: 'asc' }],
  ] as const)('header click from %j on %s', (from, clicked, want) => {
    expect(nextSort(from, clicked)).toEqual(want);
  });
});
