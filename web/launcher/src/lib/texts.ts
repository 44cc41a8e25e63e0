// Small rules for texts put together from pieces: a sentence gets one full stop, numbers are
// written as the page's language writes them.

/** " is available — NOTES." with the full stop left out where the notes already end a sentence. */
export function bannerRest(isAvailable: string, notes: string | null | undefined): string {
  const text = ' ' + isAvailable + (notes ? ' — ' + notes.trim() : '');
  return /[.!?…]$/.test(text) ? text : text + '.';
}

/** A number with one decimal in the language's form: 4.0 in English, 4,0 in German. */
export function oneDecimal(value: number, locale: string): string {
  return new Intl.NumberFormat(locale, { minimumFractionDigits: 1, maximumFractionDigits: 1 }).format(value);
}
