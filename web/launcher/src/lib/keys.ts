/**
 * Keys for a keyed list whose records should be unique but need not be: a hand-edited
 * profiles.json or accounts.json may hold one id twice, and the core then lists both records.
 * A repeated key would stop the whole page from rendering, so the second and later
 * occurrences get a suffix that no real id carries.
 */
export function distinctKeys<T>(items: readonly T[], key: (item: T) => string): string[] {
  const seen = new Map<string, number>();
  return items.map((item) => {
    const k = String(key(item));
    const n = seen.get(k) ?? 0;
    seen.set(k, n + 1);
    return n === 0 ? k : `${k}\u0000${n}`;
  });
}
