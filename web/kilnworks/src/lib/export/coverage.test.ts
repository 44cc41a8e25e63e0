import { describe, expect, it } from 'vitest';
import type { ModLoader, StudioProject } from '../project/types';
import { heldParts, leftOutParts } from './coverage';
import { fixture } from '../../../test/fixture';
import { exporterOf, exportFiles } from './index';
import { normalise } from './names';

// Where each counted element lands in the archive (by its export name), so what the export
// dialog counts is held against what the zip holds.
const FILE: Record<string, [keyof StudioProject, (name: string) => RegExp]> = {
  Blöcke: ['blocks', (n) => new RegExp(`/blockstates/${n}\\.json$`)],
  Items: ['items', (n) => new RegExp(`/models/item/${n}\\.json$`)],
  Entities: ['entities', (n) => new RegExp(`/entities/${n[0].toUpperCase()}${n.slice(1)}Entity\\.java$`)],
  Rezepte: ['recipes', (n) => new RegExp(`/recipes?/${n}\\.json$`)],
  Enchantments: ['enchantments', (n) => new RegExp(`/enchantments/${n[0].toUpperCase()}${n.slice(1)}Enchantment\\.java$`)],
  'Loot Tables': ['lootTables', (n) => new RegExp(`/loot_tables?/(chests|entities|gameplay|blocks)/${n}\\.json$`)],
  Advancements: ['advancements', (n) => new RegExp(`/advancements?/${n}\\.json$`)],
};

describe.each([
  ['forge', '1.20.1'],
  ['neoforge', '1.20.1'],
  ['neoforge', '1.21.1'],
  ['fabric', '1.20.1'],
] as [ModLoader, string][])('what the %s %s export holds', (loader, version) => {
  const p = fixture(loader, version);
  const kind = exporterOf(p);
  const names = normalise(p, kind === 'neoforge');
  const files = Object.keys(exportFiles(p).files);
  const held = new Map(heldParts(p, kind).map((x) => [x.label, x.count]));
  const left = new Set(leftOutParts(p, kind).map((x) => x.label));

  it.each(Object.entries(FILE))('%s: counted if and only if the zip holds each one', (label, [key, file]) => {
    const list = names[key] as { name: string }[];
    const inZip = list.filter((e) => files.some((f) => file(e.name).test(f)));
    if (held.has(label)) {
      expect(held.get(label)).toBe(list.length);
      expect(inZip.map((e) => e.name)).toEqual(list.map((e) => e.name));
    } else {
      expect(inZip).toEqual([]);
      expect(left.has(label)).toBe(true);
    }
  });

  it('screens, block entities and own tabs it leaves out are named', () => {
    const has = (re: RegExp) => files.some((f) => re.test(f));
    expect(has(/\/gui\/\w+Menu\.java$/)).toBe(!left.has('GUI-Screens'));
    expect(has(/\/blockentities\//)).toBe(!left.has('Block-Entities (Inventar, Tick-Code)'));
    expect(has(/\/ModCreativeTabs\.java$/)).toBe(![...left].some((l) => l.startsWith('eigene Creative Tabs')));
  });
});
