// Technical names as the editors keep them while typing and on save.

/** Lower case, every run of white space one "_" (blocks, items, entities and the like). */
export function technicalName(text: string): string {
  return text.toLowerCase().replace(/\s+/g, '_');
}

/** As technicalName, then only [a-z0-9_] (creative tabs, sounds, GUI screens on save). */
export function strictName(text: string): string {
  return technicalName(text).replace(/[^a-z0-9_]/g, '');
}

/**
 * A name as the game reads it, without a fallback: lower case (the full Unicode mapping), every
 * character outside [a-z0-9_] one "_", no "_" at either end. One "_" per character, not per
 * UTF-16 unit: an emoji is one character, as it is to Run's generator, so "glow🌟stone" is
 * `glow_stone` on both sides (the shared cases: tests/kilnworks/name_folding.json).
 */
export function foldName(text: unknown): string {
  return String(text ?? '')
    .toLowerCase()
    .replace(/[^a-z0-9_]/gu, '_')
    .replace(/^_+|_+$/g, '');
}

/**
 * The mod id a loader accepts (^[a-z][a-z0-9_]{1,63}$) from what the modder typed: lower case,
 * every other character one "_", no "_" at either end, `fallback` when nothing is left; then
 * "mod_" in front of a leading digit, "_mod" after a single character, at most 64 characters.
 * The exported and the generated mod, and the procedures' subscriptions, all use it.
 */
export function loaderModId(text: unknown, fallback = 'kilnworks_mod'): string {
  let id = foldName(text) || fallback;
  if (/^[0-9]/.test(id)) id = `mod_${id}`;
  if (id.length === 1) id += '_mod';
  return id.slice(0, 64);
}

const JAVA_RESERVED = new Set(
  (
    'abstract assert boolean break byte case catch char class const continue default do double else enum extends ' +
    'final finally float for goto if implements import instanceof int interface long native new package private ' +
    'protected public return short static strictfp super switch synchronized this throw throws transient try void ' +
    'volatile while true false null _'
  ).split(' '),
);

/** A part of a Java package name: "_" in front of a keyword, a literal or a leading digit ("new" -> "_new"). */
export const packageSegment = (s: string) => (JAVA_RESERVED.has(s) || /^[0-9]/.test(s) ? `_${s}` : s);
