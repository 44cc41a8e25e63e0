import { placeholders } from '@quor/shared';
import { afterEach, describe, expect, it } from 'vitest';
import { dictionaries, dateLocale, setLocale, t, texts } from './i18n';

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
    expect(texts.locale).toBe(want);
    expect(dateLocale()).toBe(date);
  });

  it('switches the text function at once', () => {
    setLocale('de');
    expect(t('nav.settings')).toBe('Einstellungen');
    setLocale('en');
    expect(t('nav.settings')).toBe('Settings');
  });
});
