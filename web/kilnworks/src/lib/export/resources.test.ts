// Client resources the exports write as the game reads them (and as the native generator
// writes them): state names, model render types, the language file.
import { describe, expect, it } from 'vitest';
import { defaultBlock, defaultEntity, newProject } from '../project/defaults';
import type { ModLoader, StudioBlock, StudioProject } from '../project/types';
import { exportFiles } from './index';

const PNG =
  'data:image/png;base64,iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAYAAAAfFcSJAAAADUlEQVR42mP8z8BQDwAEhQGAhKmMIQAAAABJRU5ErkJggg==';
const A = 'src/main/resources/assets/mo';

function project(loader: ModLoader, extra: Partial<StudioProject>): StudioProject {
  const version = loader === 'neoforge' ? '1.21.1' : '1.20.1';
  return {
    ...newProject({ name: 'Mo', modId: 'mo', author: 'A', modLoader: loader, minecraftVersion: version }),
    ...extra,
  } as StudioProject;
}
const block = (b: Partial<StudioBlock>): StudioBlock => ({ ...defaultBlock(), name: 'lamp', ...b });

describe('block states carry the names the game gives them', () => {
  const lamp = block({
    blockstateProperties: [
      { name: 'Level', type: 'int', values: ['0', '3'], defaultValue: '1' },
      { name: 'tier', type: 'enum', values: ['1', 'two'], defaultValue: '1' },
    ],
    blockstateVariants: [{ condition: 'level=0,tier=1', textureUrl: PNG }],
  });

  it.each<ModLoader>(['forge', 'fabric'])('a number stays a number in states and file names (%s)', (loader) => {
    const files = exportFiles(project(loader, { blocks: [lamp] }));
    const states = JSON.parse(files.files[`${A}/blockstates/lamp.json`]).variants;
    // The numbers between the listed ones are states of the block too.
    expect(Object.keys(states)).toEqual([0, 1, 2, 3].flatMap((n) => [`level=${n},tier=1`, `level=${n},tier=two`]));
    expect(states['level=0,tier=1'].model).toBe('mo:block/lamp_level_0_tier_1');
    expect(files.files).toHaveProperty([`${A}/models/block/lamp_level_0_tier_1.json`]);
    expect(files.binaryFiles).toHaveProperty([`${A}/textures/block/lamp_level_0_tier_1.png`]);
    // Java keeps its own names: an enum constant cannot begin with a digit, its state name can.
    const java = Object.entries(files.files).find(([n]) => n.endsWith('LampBlock.java'))![1];
    expect(java).toContain('_1("1"), TWO("two")');
    expect(java).toMatch(/\.(create|of)\("level", 0, 3\)/);
  });

  it.each<[unknown[], string]>([
    [['-5', '9223372036854775807'], '0, 2147483647'],
    [[4, '+2'], '2, 4'],
    [['7'], '7, 8'],
    // Without whole numbers to go by, Run's range: the block keeps its states in both.
    [[4, '2', 'x'], '0, 1'],
    [['0', '2.5', '4'], '0, 1'],
    [[], '0, 1'],
  ])('an int property of %j ranges over %s, as the game takes it', (values, range) => {
    const b = block({
      blockstateProperties: [{ name: 'level', type: 'int', values: values as string[], defaultValue: '99' }],
    });
    const java = Object.entries(exportFiles(project('forge', { blocks: [b] })).files).find(([n]) =>
      n.endsWith('LampBlock.java'),
    )![1];
    expect(java).toContain(`IntegerProperty.create("level", ${range});`);
  });
});

describe('a block is what the game can register', () => {
  const javaOf = (files: Record<string, string>, end: string) =>
    Object.entries(files).find(([n]) => n.endsWith(end))?.[1] ?? '';

  it('a "Facing" that lists up is the horizontal facing and starts in a direction it takes', () => {
    const b = block({
      blockstateProperties: [{ name: 'Facing', type: 'enum', values: ['north', 'up', 'south'], defaultValue: 'up' }],
    });
    const java = javaOf(exportFiles(project('forge', { blocks: [b] })).files, 'LampBlock.java');
    expect(java).toContain('BlockStateProperties.HORIZONTAL_FACING');
    expect(java).toContain('.setValue(FACING, Direction.NORTH)');
  });

  it.each<[string, StudioBlock['blockEntity'], boolean]>([
    ['a ticker with nothing to tick', { inventorySize: 0, hasTicker: true, tickCode: '' }, false],
    ['no inventory and no ticker', { inventorySize: 0, hasTicker: false }, false],
    ['a ticker with code', { inventorySize: 0, hasTicker: true, tickCode: 'int x = 1;' }, true],
    ['an inventory', { inventorySize: 3, hasTicker: false }, true],
  ])('%s: a block entity %s', (_, blockEntity, registered) => {
    const files = exportFiles(project('forge', { blocks: [block({ blockEntity })] })).files;
    expect(javaOf(files, 'ModBlockEntities.java') !== '').toBe(registered);
  });
});

describe('a variant drawn per face is a cube of its own faces', () => {
  // Images told apart by their bytes.
  const img = (tag: string) => `data:image/png;base64,${btoa(tag)}`;
  const lit = { name: 'lit', type: 'boolean' as const, values: ['true', 'false'], defaultValue: 'false' };
  const FACES = ['up', 'down', 'north', 'south', 'east', 'west'] as const;
  type Faces = Record<(typeof FACES)[number], string>;
  const all = (tag: string, more: Partial<Faces> = {}): Faces => ({
    ...(Object.fromEntries(FACES.map((f) => [f, tag])) as Faces),
    ...more,
  });

  // Each face: the variant's own image, else its texture, else what the block shows there, else the placeholder.
  it.each<[string, Partial<StudioBlock>, StudioBlock['blockstateVariants'][number], Faces]>([
    [
      'a block drawn per face, its variant with a texture and a top',
      { textureMode: 'per_face', textureUrl: img('block'), faceTextures: { up: img('block up'), north: img('block n') } },
      { condition: 'lit=true', textureUrl: img('variant'), faceTextures: { up: img('variant up') } },
      all('variant', { up: 'variant up' }),
    ],
    [
      'a block of one texture, its variant with face images only',
      { textureUrl: img('block') },
      { condition: 'lit=true', faceTextures: { north: img('variant n'), east: '' } },
      all('block', { north: 'variant n' }),
    ],
    [
      'a block drawn per face without a texture, its variant with one face',
      { textureMode: 'per_face', faceTextures: { up: img('block up') } },
      { condition: 'lit=true', faceTextures: { down: img('variant down') } },
      all('placeholder', { up: 'block up', down: 'variant down' }),
    ],
  ])('%s', (_, look, variant, faces) => {
    for (const loader of ['forge', 'fabric'] as const) {
      const b = block({ ...look, blockstateProperties: [lit], blockstateVariants: [variant] });
      const out = exportFiles(project(loader, { blocks: [b] }));
      const model = JSON.parse(out.files[`${A}/models/block/lamp_lit_true.json`]);
      expect(model.parent).toBe('minecraft:block/cube');
      const shown = Object.fromEntries(
        FACES.map((f) => {
          expect(model.textures[f]).toBe(`mo:block/lamp_lit_true_${f}`);
          const bytes = out.binaryFiles[`${A}/textures/block/lamp_lit_true_${f}.png`]();
          return [f, bytes[0] === 0x89 ? 'placeholder' : new TextDecoder().decode(bytes)];
        }),
      );
      expect(shown).toEqual(faces);
    }
  });

  it('a variant with only a texture shows it on every face, on a block drawn per face too', () => {
    const b = block({
      textureMode: 'per_face',
      faceTextures: { up: img('block up') },
      blockstateProperties: [lit],
      blockstateVariants: [{ condition: 'lit=true', textureUrl: img('variant') }],
    });
    const out = exportFiles(project('forge', { blocks: [b] }));
    expect(JSON.parse(out.files[`${A}/models/block/lamp_lit_true.json`])).toEqual({
      parent: 'minecraft:block/cube_all',
      textures: { all: 'mo:block/lamp_lit_true' },
    });
    expect(new TextDecoder().decode(out.binaryFiles[`${A}/textures/block/lamp_lit_true.png`]())).toBe('variant');
  });
});

describe("a see-through block's model asks to be drawn cut out", () => {
  it.each<[ModLoader, boolean, boolean]>([
    ['forge', true, true],
    ['neoforge', true, true],
    ['fabric', true, false], // Fabric's client class sets the render layer instead
    ['forge', false, false],
  ])('%s, transparent %s: render type %s', (loader, transparent, cutout) => {
    const b = block({
      transparent,
      blockstateProperties: [{ name: 'lit', type: 'boolean', values: ['true', 'false'], defaultValue: 'false' }],
      blockstateVariants: [{ condition: 'lit=true', textureUrl: PNG }],
    });
    const files = exportFiles(project(loader, { blocks: [b] })).files;
    const model = JSON.parse(files[`${A}/models/block/lamp.json`]);
    expect(model.render_type).toBe(cutout ? 'minecraft:cutout' : undefined);
    if (loader !== 'neoforge')
      expect(JSON.parse(files[`${A}/models/block/lamp_lit_true.json`])).not.toHaveProperty('render_type');
  });

  it('a hand-written model is written as it is', () => {
    const custom = '{"parent":"minecraft:block/glass"}';
    const files = exportFiles(project('forge', { blocks: [block({ transparent: true, customModelJson: custom })] })).files;
    expect(files[`${A}/models/block/lamp.json`]).toBe(custom);
  });
});

it.each<ModLoader>(['forge', 'fabric'])('the language file names only the spawn eggs there are (%s)', (loader) => {
  const entities = [
    { ...defaultEntity(), name: 'egged', displayName: 'Egged' },
    { ...defaultEntity(), name: 'plain', displayName: 'Plain', spawnEgg: false },
  ];
  const lang = JSON.parse(exportFiles(project(loader, { entities })).files[`${A}/lang/en_us.json`]);
  expect(lang['item.mo.egged_spawn_egg']).toBe('Egged Spawn Egg');
  expect(lang).not.toHaveProperty(['item.mo.plain_spawn_egg']);
  expect(lang['entity.mo.plain']).toBe('Plain');
});
