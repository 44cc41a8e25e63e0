import { describe, expect, it } from 'vitest';
import { fill, makeT, placeholders, Texts } from './i18n.svelte';

describe('t', () => {
  const dicts = {
    en: { only_en: 'English only', greet: 'Hello {name}, {n} new', both: 'both en' },
    de: { greet: 'Hallo {name}, {n} neu', both: 'beide' },
  };

  it.each([
    ['de', 'both', undefined, 'beide'],
    ['de', 'only_en', undefined, 'English only'],
    ['de', 'missing.key', undefined, 'missing.key'],
    ['fr', 'both', undefined, 'both en'],
    ['de', 'greet', undefined, 'Hallo {name}, {n} neu'],
    ['de', 'greet', { name: 'Alex', n: 3 }, 'Hallo Alex, 3 neu'],
    ['en', 'greet', { name: 'Alex' }, 'Hello Alex, {n} new'],
    ['en', 'greet', { name: null, n: 0 }, 'Hello {name}, 0 new'],
    ['en', 'greet', { name: '<b>x</b>', n: '{n}' }, 'Hello <b>x</b>, {n} new'],
  ] as const)('%s %s %j → %s', (loc, key, params, want) => {
    expect(makeT(loc, dicts)(key, params as Record<string, unknown> | undefined)).toBe(want);
  });

  it('does not take a value from the object prototype for a placeholder', () => {
    expect(fill('{constructor} {toString}', {})).toBe('{constructor} {toString}');
    expect(makeT('en', { en: {} })('constructor')).toBe('constructor');
  });

  it('lists placeholders in order of appearance', () => {
    expect(placeholders('{a} and {b_2}, {a} {no-dash}')).toEqual(['a', 'b_2', 'a']);
  });
});

describe('Texts', () => {
  const texts = () => new Texts({ en: { hi: 'Hi' }, de: { hi: 'Hallo' } }, 'en');

  it.each([
    ['de', 'de'],
    ['en', 'en'],
    ['DE', 'en'],
    ['de-DE', 'en'],
    ['constructor', 'en'],
    ['', 'en'],
    [null, 'en'],
  ])('setLocale(%j) gives %s', (code, want) => {
    const x = texts();
    x.setLocale('de');
    x.setLocale(code);
    expect(x.locale).toBe(want);
  });

  it('switches the text function at once', () => {
    const x = texts();
    expect(x.t('hi')).toBe('Hi');
    x.setLocale('de');
    expect(x.t('hi')).toBe('Hallo');
    x.setLocale('en');
    expect(x.t('hi')).toBe('Hi');
  });
});

describe('counted texts', () => {
  const texts = new Texts(
    {
      en: { mods: '{n} mods', mods_one: '{n} mod', files: '{n} files in {where}' },
      de: { mods: '{n} Mods', mods_one: '{n} Mod', files: '{n} Dateien in {where}' },
    },
    'en',
  );

  it.each([
    ['en', 'mods', 1, '1 mod'],
    ['en', 'mods', 0, '0 mods'],
    ['en', 'mods', 2, '2 mods'],
    ['de', 'mods', 1, '1 Mod'],
    ['de', 'mods', 12, '12 Mods'],
    // A text without a form for one keeps its only form.
    ['de', 'files', 1, '1 Dateien in x'],
  ] as const)('%s %s %d → %s', (loc, key, n, want) => {
    texts.setLocale(loc);
    expect(texts.tn(key, n, { where: 'x' })).toBe(want);
  });
});
