// The text machinery both front ends use; each brings its own dictionaries.

export type Dictionary = Partial<Record<string, string>>;
export type TextParams = Record<string, unknown>;
export type TFunction<K extends string = string> = (key: K | (string & {}), params?: TextParams) => string;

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

const own = (dict: Dictionary, key: string) => (Object.prototype.hasOwnProperty.call(dict, key) ? dict[key] : undefined);

/**
 * The text function of one language: its own entry, else the English one, else the key, so a
 * text that one language lacks still reads sensibly instead of vanishing.
 */
export function makeT<K extends string = string>(locale: string, dicts: Record<string, Dictionary>): TFunction<K> {
  const dict = dicts[locale] ?? dicts.en ?? {};
  const fallback = dicts.en ?? {};
  return (key, params) => fill(own(dict, key) ?? own(fallback, key) ?? key, params);
}

/**
 * The key of a counted text in one language: `KEY_one` (or `KEY_two`, …) where the language's
 * plural rules give that form for `n` and `has` knows the key, else `KEY` itself (the form for
 * most numbers). So "{n} mods" gets its "{n} mod" only where a dictionary spells it out.
 */
export function pluralKey(locale: string, key: string, n: number, has: (key: string) => boolean): string {
  let form: string;
  try {
    form = new Intl.PluralRules(locale || 'en').select(n);
  } catch {
    form = n === 1 ? 'one' : 'other';
  }
  const specific = `${key}_${form}`;
  return form !== 'other' && has(specific) ? specific : key;
}

/**
 * The current language and its text function. Reading `t` inside a template or an effect makes
 * it follow a change of language.
 */
export class Texts<K extends string, L extends string> {
  locale = $state<L>('' as L);
  readonly dictionaries: Record<L, Dictionary>;
  readonly #fallback: L;
  #t = $derived.by(() => makeT<K>(this.locale, this.dictionaries));

  constructor(dictionaries: Record<L, Dictionary>, fallback: NoInfer<L>) {
    this.dictionaries = dictionaries;
    this.#fallback = fallback;
    this.locale = fallback;
  }

  t: TFunction<K> = (key, params) => this.#t(key, params);

  /** A counted text: the form the language uses for `n`, with `n` as its placeholder {n}. */
  tn = (key: K, n: number, params?: TextParams): string => {
    // Only the current language's own forms: another language's "one" form would read foreign.
    const dict = this.dictionaries[this.locale] ?? {};
    const chosen = pluralKey(this.locale, key, n, (k) => own(dict, k) !== undefined);
    return this.#t(chosen, { n, ...params });
  };

  /** A language the dictionaries hold, exactly as written; anything else gives the fallback. */
  setLocale(code: unknown): void {
    const known = typeof code === 'string' && Object.prototype.hasOwnProperty.call(this.dictionaries, code);
    this.locale = known ? (code as L) : this.#fallback;
  }
}
