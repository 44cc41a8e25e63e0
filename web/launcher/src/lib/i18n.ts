import { Texts, type TFunction } from '@quor/shared';
import { de } from './i18n/de';
import { en, type TextKey } from './i18n/en';

export type Locale = 'en' | 'de';

export const dictionaries = { en, de };

/** The launcher's language and texts; `t` follows a change of language wherever it is read. */
export const texts = new Texts<TextKey, Locale>(dictionaries, 'en');

export const t: TFunction<TextKey> = (key, params) => texts.t(key, params);

/** A counted text in the form the language uses for `n` (its `_one` key where it has one). */
export const tn = (key: TextKey, n: number, params?: Record<string, unknown>): string => texts.tn(key, n, params);

export function setLocale(code: unknown): void {
  texts.setLocale(code);
}

/** The locale for formatting dates with Intl. */
export function dateLocale(): string {
  return texts.locale === 'de' ? 'de-DE' : 'en-US';
}

/**
 * The label under which the core's own words (always German) wait folded on a page in another
 * language; undefined on the German page, where they are read as they are.
 */
export function coreWordsLabel(): string | undefined {
  return texts.locale === 'de' ? undefined : t('toast.details');
}
