// The copy an editor works on: nothing reaches the project until Save.

/**
 * A new element's defaults overlaid with the stored element's keys (a key the stored element
 * lacks, or holds as null, keeps its default). The result shares nothing with the store.
 */
export function workingCopy<T extends object>(stored: T | null | undefined, defaults: () => T): T {
  const base = defaults();
  if (!stored) return base;
  const out = { ...base } as Record<string, unknown>;
  for (const [k, v] of Object.entries(stored)) if (v !== undefined && v !== null) out[k] = v;
  return structuredClone(out) as T;
}
