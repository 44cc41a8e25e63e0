import { describe, expect, it } from 'vitest';
import { ELEMENT_LISTS, KINDS, type ElementList } from '../project/kinds';
import {
  defaultAdvancement,
  defaultBlock,
  defaultEnchantment,
  defaultEntity,
  defaultGuiScreen,
  defaultItem,
  defaultLootTable,
  defaultRecipe,
  newProject,
} from '../project/defaults';
import type { ModLoader, StudioProject } from '../project/types';
import { heldParts, leftOutParts, OWN_ENTITY_CLASS } from './coverage';
import { fixture, PNG_URL } from '../../../test/fixture';
import { exporterOf, exportFiles } from './index';
import { normalise } from './names';

// The name every lone element below carries, found again in whatever the zip holds of it.
const TOKEN = 'zorblax';

// One element of each kind, keyed by the kind table itself: a kind the table gains without an
// entry here fails the type check.
const ONE: Record<ElementList, (p: StudioProject) => void> = {
  blocks: (p) => p.blocks.push({ ...defaultBlock(), name: TOKEN, displayName: 'Z' }),
  items: (p) => p.items.push({ ...defaultItem(), name: TOKEN, displayName: 'Z' }),
  entities: (p) => p.entities.push({ ...defaultEntity(), name: TOKEN, displayName: 'Z' }),
  recipes: (p) =>
    p.recipes.push({ ...defaultRecipe(), name: TOKEN, result: 'minecraft:stone', ingredients: ['minecraft:dirt'] }),
  enchantments: (p) => p.enchantments.push({ ...defaultEnchantment(), name: TOKEN, displayName: 'Z' }),
  lootTables: (p) => p.lootTables.push({ ...defaultLootTable(), name: TOKEN }),
  advancements: (p) => p.advancements.push({ ...defaultAdvancement(), name: TOKEN, displayName: 'Z' }),
  guiScreens: (p) => (p.guiScreens = [{ ...defaultGuiScreen(), name: TOKEN, displayName: 'Z' }]),
  customSounds: (p) =>
    (p.customSounds = [{ id: 's', name: TOKEN, displayName: 'Z', oggDataUrl: 'data:audio/ogg;base64,T2dnUw==' }]),
  creativeTabs: (p) => (p.creativeTabs = [{ id: 't', name: TOKEN, displayName: 'Z', iconItem: 'minecraft:stone' }]),
  textures: (p) => p.textures.push({ id: 'x', name: TOKEN, dataUrl: PNG_URL, createdAt: '2024-01-01T00:00:00Z' }),
  customClasses: (p) =>
    p.customClasses.push({ id: 'c', name: TOKEN, packageSuffix: '', code: `public class ${TOKEN} {\n}\n`, description: '' }),
  procedures: (p) =>
    (p.procedures = [{ id: 'p1', name: TOKEN, trigger: 'playerJoin', actions: [{ kind: 'chat', params: { text: 'hi' } }] }]),
};

// What the export carries for every project alike: the project's own copy names everything.
const ALWAYS = new Set(['kilnworks-project.json']);

const EXPORTERS: [ModLoader, string][] = [
  ['forge', '1.20.1'],
  ['neoforge', '1.21.1'],
  ['fabric', '1.20.1'],
];

describe.each(EXPORTERS)('what the %s %s exporter writes of each kind', (loader, version) => {
  it.each(ELEMENT_LISTS)('%s: the kind table says so exactly when the zip holds something of one', (list) => {
    const p = newProject({ name: 'Probe', modId: 'probe', author: 'A', modLoader: loader, minecraftVersion: version });
    ONE[list](p);
    const target = exporterOf(p);
    const { files } = exportFiles(p);
    const holding = Object.entries(files)
      .filter(([path, text]) => !ALWAYS.has(path) && `${path}\n${text}`.toLowerCase().includes(TOKEN))
      .map(([path]) => path);
    expect({ list, target, holds: holding.length > 0, holding }).toMatchObject({
      holds: KINDS[list].writes[target],
    });
  });
});

// The counted kinds, the ones the export dialog names with their numbers.
type CountedList = { [L in ElementList]: (typeof KINDS)[L]['counted'] extends true ? L : never }[ElementList];

// Where each counted element lands in the archive (by its export name), so what the export
// dialog counts is held against what the zip holds element by element.
const FILE: Record<CountedList, (name: string) => RegExp> = {
  blocks: (n) => new RegExp(`/blockstates/${n}\\.json$`),
  items: (n) => new RegExp(`/models/item/${n}\\.json$`),
  entities: (n) => new RegExp(`/entities/${n[0].toUpperCase()}${n.slice(1)}Entity\\.java$`),
  recipes: (n) => new RegExp(`/recipes?/${n}\\.json$`),
  enchantments: (n) => new RegExp(`/enchantments/${n[0].toUpperCase()}${n.slice(1)}Enchantment\\.java$`),
  lootTables: (n) => new RegExp(`/loot_tables?/(chests|entities|gameplay|blocks)/${n}\\.json$`),
  advancements: (n) => new RegExp(`/advancements?/${n}\\.json$`),
};

describe.each([...EXPORTERS, ['neoforge', '1.20.1']] as [ModLoader, string][])(
  'what the %s %s export dialog counts',
  (loader, version) => {
    const p = fixture(loader, version);
    const kind = exporterOf(p);
    const names = normalise(p, kind === 'neoforge');
    const files = Object.keys(exportFiles(p).files);
    const held = new Map(heldParts(p, kind).map((x) => [x.label, x.count]));
    const left = new Set(leftOutParts(p, kind).map((x) => x.label));

    it.each(Object.keys(FILE) as CountedList[])('%s: counted if and only if the zip holds each one', (list) => {
      const label = KINDS[list].label;
      const elements = names[list] as { name: string }[];
      const inZip = elements.filter((e) => files.some((f) => FILE[list](e.name).test(f)));
      if (held.has(label)) {
        expect(held.get(label)).toBe(elements.length);
        expect(inZip.map((e) => e.name)).toEqual(elements.map((e) => e.name));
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
  },
);

// Only Run builds an entity's own full class; an export that writes the entity writes the
// generated class instead, and its dialog must say so rather than drop the modder's class.
describe.each([...EXPORTERS, ['neoforge', '1.20.1']] as [ModLoader, string][])(
  "an entity's own full class in the %s %s export",
  (loader, version) => {
    it('is named as left out, and the zip holds the generated class', () => {
      const p = fixture(loader, version);
      p.entities = [{ ...defaultEntity(), name: TOKEN, displayName: 'Z', fullJavaOverride: 'class OwnMarker {}' }];
      const kind = exporterOf(p);
      const left = leftOutParts(p, kind).find((x) => x.label === OWN_ENTITY_CLASS);
      expect(left?.count ?? 0).toBe(KINDS.entities.writes[kind] ? 1 : 0);
      const java = Object.entries(exportFiles(p).files).filter(([path]) => path.endsWith('.java'));
      expect(java.filter(([, text]) => String(text).includes('OwnMarker')).map(([path]) => path)).toEqual([]);
    });
  },
);
