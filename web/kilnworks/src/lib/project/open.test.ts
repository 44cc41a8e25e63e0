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

describe('repairing the fields of elements', () => {
  const block = { id: 'b', name: 'lamp' };
  it.each<[string, Record<string, unknown>, Record<string, unknown>, string[]]>([
    [
      'a list of texts that is a text',
      { entities: [{ id: 'e', drops: 'minecraft:bone' }] },
      { drops: [] },
      ['entities[0].drops'],
    ],
    [
      'entries of a text list that are numbers become texts, others go',
      { entities: [{ id: 'e', spawnBiomes: ['plains', 3, null, { x: 1 }] }] },
      { spawnBiomes: ['plains', '3'] },
      ['entities[0].spawnBiomes'],
    ],
    ['a number as text', { blocks: [{ ...block, lightLevel: '12' }] }, { lightLevel: 12 }, ['blocks[0].lightLevel']],
    ['a number that is none', { blocks: [{ ...block, hardness: 'hard' }] }, { hardness: 1.5 }, ['blocks[0].hardness']],
    ['a number where a text belongs', { items: [{ id: 'i', name: 7 }] }, { name: '7' }, ['items[0].name']],
    [
      'a text where a flag belongs',
      { blocks: [{ ...block, transparent: 'yes' }] },
      { transparent: false },
      ['blocks[0].transparent'],
    ],
    [
      'an optional object that is none is dropped',
      { blocks: [{ ...block, blockEntity: 5 }] },
      { blockEntity: undefined },
      ['blocks[0].blockEntity'],
    ],
    [
      'nested lists of objects',
      { blocks: [{ ...block, blockstateProperties: [{ name: 'lit', values: 'true,false' }, 'facing'] }] },
      { blockstateProperties: [{ name: 'lit', values: [] }] },
      ['blocks[0].blockstateProperties[0].values', 'blocks[0].blockstateProperties'],
    ],
    [
      'maps keep their entries of the right type',
      {
        entities: [
          { id: 'e', sounds: { ambient: 'entity.pig.ambient', hurt: 3, death: {} }, behaviorFlags: { silent: 'x' } },
        ],
      },
      { sounds: { ambient: 'entity.pig.ambient', hurt: '3' }, behaviorFlags: {} },
      ['entities[0].sounds', 'entities[0].behaviorFlags'],
    ],
    [
      'goal parameters keep numbers and texts as typed',
      { entities: [{ id: 'e', aiGoals: [{ kind: 'tempt', priority: '4', params: { speed: '1.2', item: ['x'] } }] }] },
      { aiGoals: [{ kind: 'tempt', priority: 4, params: { speed: '1.2' } }] },
      ['entities[0].aiGoals[0].priority', 'entities[0].aiGoals[0].params', 'entities[0].aiGoals'],
    ],
    [
      'loot tables to the last level',
      { lootTables: [{ id: 'l', pools: [{ entries: [{ quantity: { min: 'a', max: 2 }, functions: {} }] }] }] },
      { pools: [{ entries: [{ quantity: { min: 1, max: 2 }, functions: [] }] }] },
      [
        'lootTables[0].pools[0].entries[0].quantity.min',
        'lootTables[0].pools[0].entries[0].quantity',
        'lootTables[0].pools[0].entries[0].functions',
        'lootTables[0].pools[0].entries',
        'lootTables[0].pools',
      ],
    ],
    [
      'missing and repeated ids get new ones',
      { blocks: [{ ...block }, { ...block }, { name: 'x' }, { id: 3, name: 'y' }] },
      {},
      ['blocks[3].id', 'blocks[1].id'],
    ],
  ])('%s', (_, raw, expected, repairs) => {
    const r = repairProject({ id: 'p', ...raw });
    expect(r.ok).toBe(true);
    if (!r.ok) return;
    const [list] = Object.keys(raw);
    const got = (r.project as Record<string, Record<string, unknown>[]>)[list][0];
    for (const [k, v] of Object.entries(expected)) expect(got[k], k).toEqual(v);
    expect(r.repairs.sort()).toEqual(repairs.sort());
  });

  it('gives every element an id of its own', () => {
    const r = repairProject({ id: 'p', blocks: [{ id: 'b' }, { id: 'b' }, {}] });
    const ids = r.ok ? r.project.blocks.map((b) => b.id) : [];
    expect(new Set(ids).size).toBe(3);
    expect(ids[0]).toBe('b');
  });

  it('keeps a list that needs no repair as it is', () => {
    const blocks = [{ ...defaultBlock(), name: 'fine' }];
    const r = repairProject({ id: 'p', blocks });
    expect(r.ok && r.project.blocks).toBe(blocks);
    expect(r.ok && r.repairs).toEqual([]);
  });
});

describe('goals an older studio wrote', () => {
  it('the tempt item as a constant becomes its id, and the stored goal code is compiled anew', () => {
    const old =
      'this.goalSelector.addGoal(4, new net.minecraft.world.entity.ai.goal.TemptGoal(this, 1.1, net.minecraft.world.item.crafting.Ingredient.of(gluehmod:glow_gem), false));';
    const r = openProject({
      id: 'p',
      entities: [
        {
          id: 'e',
          aiGoals: [{ kind: 'tempt', priority: 4, params: { speed: 1.1, item: 'net.minecraft.world.item.Items.CARROT' } }],
          customGoals: `${old}\nmine();`,
        },
      ],
    });
    const e = r.ok ? r.project.entities[0] : null;
    expect(e?.aiGoals[0].params.item).toBe('minecraft:carrot');
    expect(e?.customGoals).toContain('new net.minecraft.resources.ResourceLocation("minecraft", "carrot")');
    expect(e?.customGoals).not.toContain('gluehmod:glow_gem)');
    expect(e?.customGoals.endsWith('\nmine();')).toBe(true);
  });
});

describe('sounds an older studio stored without a usable name', () => {
  const sound = (name: string, displayName = name) => ({ id: `s-${displayName}`, name, displayName, oggDataUrl: '' });
  type Case = [string, ReturnType<typeof sound>[], Record<string, string>, string[], Record<string, string>];
  it.each<Case>([
    [
      'two nameless sounds become "sound" and "sound_2"; "custom:" keeps meaning the first',
      [sound('', 'ö'), sound('', '音')],
      { ambient: 'custom:', hurt: ' custom:ö ', death: 'entity.pig.death' },
      ['sound', 'sound_2'],
      { ambient: 'custom:sound', hurt: 'custom:sound', death: 'entity.pig.death' },
    ],
    [
      'a sound the modder named "sound" keeps its name ahead of a nameless one',
      [sound('', 'ö'), sound('sound')],
      { ambient: 'custom:', hurt: 'custom:sound' },
      ['sound_2', 'sound'],
      { ambient: 'custom:sound_2', hurt: 'custom:sound' },
    ],
    [
      'names that fold to one: the first keeps it and what names it',
      [sound('Boom'), sound('boom'), sound('l', 'öl'), sound('l', 'äl')],
      { ambient: 'custom:boom', hurt: 'custom:l' },
      ['Boom', 'boom_2', 'l', 'l_2'],
      { ambient: 'custom:boom', hurt: 'custom:l' },
    ],
    [
      'usable names stay as they are',
      [sound('boom'), sound('1_up')],
      { ambient: 'custom:', hurt: 'custom:boom' },
      ['boom', '1_up'],
      { ambient: 'custom:', hurt: 'custom:boom' },
    ],
  ])('%s', (_, customSounds, sounds, names, after) => {
    const r = openProject({
      id: 'p',
      customSounds,
      entities: [{ id: 'e', name: 'e', sounds }],
      blocks: [{ id: 'b', name: 'b', sound: sounds.ambient }],
    });
    if (!r.ok) throw new Error(r.reason);
    expect(r.project.customSounds!.map((s) => s.name)).toEqual(names);
    expect(r.project.customSounds!.map((s) => s.displayName)).toEqual(customSounds.map((s) => s.displayName));
    expect(r.project.entities[0].sounds).toEqual(after);
    expect(r.project.blocks[0].sound).toBe(after.ambient);
    const renamed = names.flatMap((n, i) => (n === customSounds[i].name ? [] : [`customSounds[${i}].name`]));
    expect(r.repairs).toEqual(renamed);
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
