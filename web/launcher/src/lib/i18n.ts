import { derived, get, writable } from 'svelte/store';
import { de } from './i18n/de';
import { en, type TextKey } from './i18n/en';

export type Locale = 'en' | 'de';
export type Dictionary = Partial<Record<string, string>>;
export type TextParams = Record<string, unknown>;
export type TFunction = (key: TextKey | (string & {}), params?: TextParams) => string;

export const dictionaries: Record<Locale, Dictionary> = { en, de };

const PLACEHOLDER = /\{([A-Za-z0-9_]+)\}/g;

/** Names of the placeholders a text holds, in order of appearance. */
export function placeholders(text: string): string[] {
  return [...text.matchAll(PLACEHOLDER)].map((m) => m[1]);
}

export function fill(text: string, params?: TextParams): string {
  if (!params) return text;
  return text.replace(PLACEHOLDER, (whole, name: string) => {
    const v = Object.prototype.hasOwnProperty.call(params, name) ? params[name] : undefined;
    return v === undefined || v === null ? whole : String(v);
  });
}

/**
 * The text function of one language: its own entry, else the English one, else the key, so a
 * text that one language lacks still reads sensibly instead of vanishing.
 */
export function makeT(locale: string, dicts: Record<string, Dictionary> = dictionaries): TFunction {
  const dict = dicts[locale] ?? dicts.en ?? {};
  const fallback = dicts.en ?? {};
  return (key, params) => {
    const own = Object.prototype.hasOwnProperty.call(dict, key) ? dict[key] : undefined;
    const eng = Object.prototype.hasOwnProperty.call(fallback, key) ? fallback[key] : undefined;
    return fill(own ?? eng ?? key, params);
  };
}

export const locale = writable<Locale>('en');
export const t = derived(locale, (l) => makeT(l));

export function setLocale(code: unknown): void {
  locale.set(code === 'de' ? 'de' : 'en');
}

/** The locale for formatting dates with Intl. */
export function dateLocale(): string {
  return get(locale) === 'de' ? 'de-DE' : 'en-US';
}
