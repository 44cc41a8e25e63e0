import { get } from 'svelte/store';
import { afterEach, describe, expect, it } from 'vitest';
import { dictionaries, dateLocale, fill, locale, makeT, placeholders, setLocale, t } from './i18n';

describe('dictionaries', () => {
  const en = dictionaries.en as Record<string, string>;
  const de = dictionaries.de as Record<string, string>;

  it('hold the same keys', () => {
    expect(Object.keys(de).sort()).toEqual(Object.keys(en).sort());
  });

  it.each(Object.keys(en))('%s has the same placeholders in both languages and no empty text', (key) => {
    expect(en[key]).not.toBe('');
    expect(de[key]).not.toBe('');
    expect(placeholders(de[key]).sort()).toEqual(placeholders(en[key]).sort());
  });

  it('keep the texts that are written with special characters exactly', () => {
    expect(de['win.close']).toBe('Schließen');
    expect(en['boot.starting']).toBe('QuorLauncher is starting …');
    expect(de['login.letsGo']).toBe("Los geht's");
    expect(de['account.add']).toBe('Konto hinzufügen');
  });
});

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
  });
});

describe('setLocale', () => {
  afterEach(() => setLocale('en'));

  it.each([
    ['de', 'de', 'de-DE'],
    ['en', 'en', 'en-US'],
    ['DE', 'en', 'en-US'],
    ['de-DE', 'en', 'en-US'],
    ['', 'en', 'en-US'],
    [null, 'en', 'en-US'],
  ])('%j gives %s', (code, want, date) => {
    setLocale(code);
    expect(get(locale)).toBe(want);
    expect(dateLocale()).toBe(date);
  });

  it('switches the text function at once', () => {
    setLocale('de');
    expect(get(t)('nav.settings')).toBe('Einstellungen');
    setLocale('en');
    expect(get(t)('nav.settings')).toBe('Settings');
  });
});
