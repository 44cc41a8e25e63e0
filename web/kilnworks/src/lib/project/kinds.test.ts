import { describe, expect, it } from 'vitest';
import { ACTION_LABELS } from '../ai/protocol';
import { GENERATOR_KEYS } from './generator-keys.generated';
import { ELEMENT_LISTS, KINDS, kindsWhere, type KindEntry } from './kinds';

describe('the kind table', () => {
  // The generated key list is written from the native generator's own field lists and checked
  // against them by its own test, so this holds the table against what Run really sends on.
  it('says Run writes exactly the lists the native generator reads', () => {
    const read = GENERATOR_KEYS.StudioProject.filter((k) => (ELEMENT_LISTS as string[]).includes(k));
    expect(kindsWhere((k) => k.writes.run).sort()).toEqual([...read].sort());
  });

  it.each(ELEMENT_LISTS.filter((l) => (KINDS[l] as KindEntry).assistant))(
    "names %s by a word the assistant's add and remove actions use",
    (list) => {
      const word = (KINDS[list] as KindEntry).assistant;
      expect(Object.keys(ACTION_LABELS)).toEqual(expect.arrayContaining([`add_${word}`, `remove_${word}`]));
    },
  );

  it('gives every editor a view and a store name of its own', () => {
    const editors = ELEMENT_LISTS.flatMap((l) => (KINDS[l] as KindEntry).editor ?? []);
    expect(new Set(editors.map((e) => e.view)).size).toBe(editors.length);
    expect(new Set(editors.map((e) => e.kind)).size).toBe(editors.length);
  });
});
