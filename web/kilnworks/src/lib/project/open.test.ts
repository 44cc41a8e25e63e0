import { describe, expect, it } from 'vitest';
import { defaultBlock, defaultItem, newProject } from './defaults';
import { openProject, parseProjectText, repairProject } from './open';
import { syncTextureLibrary } from './textures';
import type { StudioProject } from './types';

const PNG = (n: number) => `data:image/png;base64,AAA${n}`;

describe('opening a document', () => {
  it('fills loader, version and the lists of a bare document', () => {
    const r = openProject({ id: 'p1', name: 'Bare', modId: 'bare' });
    expect(r.ok).toBe(true);
    if (!r.ok) return;
    const p = r.project;
    expect([p.modLoader, p.minecraftVersion]).toEqual(['forge', '1.20.1']);
    for (const k of [
      'blocks',
      'items',
      'entities',
      'recipes',
      'enchantments',
      'lootTables',
      'advancements',
      'textures',
      'customClasses',
    ])
      expect(p[k], k).toEqual([]);
    // Lists a project may lack stay absent; keys the studio does not know travel along.
    expect(p.guiScreens).toBeUndefined();
    const opened = openProject({ id: 'x', future: { a: 1 } });
    expect(opened.ok && (opened.project as unknown as Record<string, unknown>).future).toEqual({ a: 1 });
  });

  it('gives a document without id a new one', () => {
    const r = parseProjectText('{"name":"No id"}');
    expect(r.ok && r.project.id).toMatch(/^[0-9a-f-]{36}$/);
  });

  it('refuses text that is not JSON with the parser message', () => {
    expect(() => parseProjectText('{nope')).toThrow();
  });
});

describe('repairing a stored document', () => {
  it.each([
    ['null', null, 'null'],
    ['a list', [1, 2], 'Liste'],
    ['a text', 'project', 'string'],
    ['a number', 7, 'number'],
  ])('%s is no project', (_, raw, reason) => {
    expect(repairProject(raw)).toEqual({ ok: false, reason });
  });

  it.each<[string, Record<string, unknown>, Record<string, unknown>, string[]]>([
    ['a list stored as an object keeps its elements', { blocks: { 0: { id: 'b' } } }, { blocks: [{ id: 'b' }] }, ['blocks']],
    ['a list that is a text becomes empty', { items: 'oops' }, { items: [] }, ['items']],
    [
      'entries that are no objects are dropped',
      { entities: [{ id: 'e' }, null, 3] },
      { entities: [{ id: 'e' }] },
      ['entities'],
    ],
    ['a number as name becomes text', { name: 42 }, { name: '42' }, ['name']],
    ['an object as mod id becomes empty', { modId: { x: 1 } }, { modId: '' }, ['modId']],
    ['an ill-typed loader is dropped (and defaulted on opening)', { modLoader: 3 }, { modLoader: undefined }, ['modLoader']],
    ['a sound document is not touched', { blocks: [], name: 'ok' }, { blocks: [], name: 'ok' }, []],
  ])('%s', (_, raw, expected, repairs) => {
    const r = repairProject({ id: 'p', ...raw });
    expect(r.ok).toBe(true);
    if (!r.ok) return;
    for (const [k, v] of Object.entries(expected)) expect(r.project[k], k).toEqual(v);
    expect(r.repairs).toEqual(repairs);
  });
});

describe('texture library', () => {
  const base = () => newProject({ name: 'T', modId: 't', author: 'a' });

  it('adds one entry per distinct image, in walk order, named after the element and face', () => {
    const p: StudioProject = {
      ...base(),
      blocks: [
        { ...defaultBlock(), displayName: 'Ruby', textureUrl: PNG(1) },
        { ...defaultBlock(), displayName: 'Twin', textureUrl: PNG(1) },
        {
          ...defaultBlock(),
          displayName: 'Log',
          textureMode: 'per_face',
          faceTextures: { up: PNG(2), north: PNG(3), west: PNG(2), odd: PNG(4) },
        },
      ],
      items: [{ ...defaultItem(), displayName: 'Gem', textureUrl: PNG(5) }],
    };
    const t = syncTextureLibrary(p).textures;
    expect(t.map((e) => [e.name, e.dataUrl, e.sourceType, e.sourceName])).toEqual([
      ['Ruby', PNG(1), 'block', 'Ruby'],
      ['Log (Oben)', PNG(2), 'block', 'Log'],
      ['Log (Vorne)', PNG(3), 'block', 'Log'],
      ['Log (odd)', PNG(4), 'block', 'Log'],
      ['Gem', PNG(5), 'item', 'Gem'],
    ]);
  });

  it('keeps existing entries and their names, and never removes one', () => {
    const lib = [{ id: 'x', name: 'Mine', dataUrl: PNG(1), createdAt: '2026-01-01T00:00:00.000Z' }];
    const p = { ...base(), textures: lib, blocks: [{ ...defaultBlock(), displayName: 'Ruby', textureUrl: PNG(1) }] };
    const same = syncTextureLibrary(p);
    expect(same).toBe(p);
    const changed = syncTextureLibrary({ ...p, blocks: [{ ...p.blocks[0], textureUrl: PNG(9) }] });
    expect(changed.textures.map((e) => e.name)).toEqual(['Mine', 'Ruby']);
  });
});
