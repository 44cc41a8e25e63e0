// Technical names as the editors keep them while typing and on save.

/** Lower case, every run of white space one "_" (blocks, items, entities and the like). */
export function technicalName(text: string): string {
  return text.toLowerCase().replace(/\s+/g, '_');
}

/** As technicalName, then only [a-z0-9_] (creative tabs, sounds, GUI screens on save). */
export function strictName(text: string): string {
  return technicalName(text).replace(/[^a-z0-9_]/g, '');
}
