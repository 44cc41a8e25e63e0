// The blockstate file as the game reads it: every state the block class declares must find
// exactly one entry (a "variants" key or a "multipart" part), else the game draws it as the
// missing-model cube. `entriesFor` does what the game's model loader does with both forms.
import { describe, expect, it } from 'vitest';
import { defaultBlock, newProject } from '../project/defaults';
import type { BlockstateProperty, BlockstateVariant, ModLoader, StudioProject } from '../project/types';
import { exportFiles } from './index';
import { enumValues } from './java';

const PNG =
  'data:image/png;base64,iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAYAAAAfFcSJAAAADUlEQVR42mP8z8BQDwAEhQGAhKmMIQAAAABJRU5ErkJggg==';
type State = Record<string, string>;
interface Entry {
  model: string;
  y?: number;
}
interface File {
  variants?: Record<string, Entry>;
  multipart?: { when?: Record<string, string>; apply: Entry }[];
}

const keyMatches = (key: string, st: State) =>
  key === '' ||
  key.split(',').every((kv) => {
    const at = kv.indexOf('=');
    return st[kv.slice(0, at)] === kv.slice(at + 1);
  });
const whenMatches = (when: Record<string, string>, st: State) =>
  Object.entries(when).every(([name, value]) => {
    const negate = value.startsWith('!');
    const any = (negate ? value.slice(1) : value).split('|').includes(st[name]);
    return name in st && any !== negate;
  });
const show = (e: Entry) => e.model + (e.y !== undefined ? ` ${e.y}` : '');

function entriesFor(file: File, st: State): string[] {
  const keys = Object.entries(file.variants ?? {}).filter(([k]) => keyMatches(k, st));
  const parts = (file.multipart ?? []).filter((p) => !p.when || whenMatches(p.when, st));
  return [...keys.map(([, e]) => show(e)), ...parts.map((p) => show(p.apply))];
}

function everyState(props: [string, string[]][]): State[] {
  return props.reduce<State[]>((out, [name, values]) => out.flatMap((s) => values.map((v) => ({ ...s, [name]: v }))), [{}]);
}
const numbers = (lo: number, hi: number) => Array.from({ length: hi - lo + 1 }, (_, i) => String(lo + i));
const BOOLS = ['true', 'false'];
const FACING = ['north', 'east', 'south', 'west'];

function exported(loader: ModLoader, props: BlockstateProperty[], variants: BlockstateVariant[]): File {
  const p = {
    ...newProject({ name: 'Mo', modId: 'mo', author: 'A', modLoader: loader, minecraftVersion: '1.20.1' }),
    blocks: [{ ...defaultBlock(), name: 'b', blockstateProperties: props, blockstateVariants: variants }],
  } as StudioProject;
  return JSON.parse(exportFiles(p).files['src/main/resources/assets/mo/blockstates/b.json']) as File;
}

interface Case {
  what: string;
  props: BlockstateProperty[];
  variants: BlockstateVariant[];
  states: [string, string[]][];
  drawn: [State, string][];
  form: keyof File;
}
const CASES: Case[] = [
  {
    what: 'an int lists only its ends; a state between them is drawn',
    props: [{ name: 'level', type: 'int', values: ['0', '15'], defaultValue: '0' }],
    variants: [{ condition: 'level=3', textureUrl: PNG, rotationY: 90 }],
    states: [['level', numbers(0, 15)]],
    drawn: [[{ level: '3' }, 'mo:block/b_level_3 90']],
    form: 'variants',
  },
  {
    what: 'a boolean lists one value',
    props: [{ name: 'Is Lit', type: 'boolean', values: ['true'], defaultValue: 'true' }],
    variants: [{ condition: 'Is Lit=true', textureUrl: PNG }],
    states: [['is_lit', BOOLS]],
    drawn: [[{ is_lit: 'true' }, 'mo:block/b_is_lit_true']],
    form: 'variants',
  },
  {
    what: 'facing lists two directions; a variant for no state is left out',
    props: [
      { name: 'facing', type: 'enum', values: ['south', 'north'], defaultValue: 'north' },
      { name: 'age', type: 'int', values: ['2', '4'], defaultValue: '2' },
    ],
    variants: [
      { condition: 'facing=west,age=3', rotationY: 180 },
      { condition: 'facing=up,age=3', textureUrl: PNG },
      { condition: 'facing=north,age=-3', textureUrl: PNG },
      { condition: 'facing=north,age=3.0', textureUrl: PNG },
      { condition: 'facing=north', textureUrl: PNG },
      { condition: 'age=3,facing=north', textureUrl: PNG },
      { condition: 'facing=north,age=3,lit=true', textureUrl: PNG },
    ],
    states: [
      ['facing', FACING],
      ['age', numbers(2, 4)],
    ],
    drawn: [[{ facing: 'west', age: '3' }, 'mo:block/b 180']],
    form: 'variants',
  },
  {
    what: "conditions typed as a person types them name the states in the game's names",
    props: [
      { name: 'Facing', type: 'enum', values: ['North', 'East', 'South', 'West'], defaultValue: 'North' },
      { name: 'lit', type: 'boolean', values: ['true', 'false'], defaultValue: 'false' },
      { name: 'level', type: 'int', values: ['0', '+3'], defaultValue: '0' },
    ],
    variants: [
      { condition: 'Facing=East,lit=True,level=+2', textureUrl: PNG, rotationY: 90 },
      { condition: 'facing=SOUTH,Lit=false,level=02', rotationY: 180 },
      { condition: 'Facing=West,lit=true,level= 3 ', textureUrl: PNG },
    ],
    states: [
      ['facing', FACING],
      ['lit', BOOLS],
      ['level', numbers(0, 3)],
    ],
    drawn: [
      [{ facing: 'east', lit: 'true', level: '2' }, 'mo:block/b_facing_east_lit_true_level_2 90'],
      [{ facing: 'south', lit: 'false', level: '2' }, 'mo:block/b 180'],
      [{ facing: 'west', lit: 'true', level: '3' }, 'mo:block/b_facing_west_lit_true_level_3'],
    ],
    form: 'variants',
  },
  {
    what: 'a property without a type whose values are no booleans is an enum of them',
    props: [{ name: 'colour', values: ['red', 'Green', 'blue'], defaultValue: 'red' } as BlockstateProperty],
    variants: [{ condition: 'colour=RED', textureUrl: PNG }],
    states: [['colour', ['red', 'green', 'blue']]],
    drawn: [[{ colour: 'red' }, 'mo:block/b_colour_red']],
    form: 'variants',
  },
  {
    what: 'too many states for a key each: the multipart form',
    props: [
      { name: 'power', type: 'int', values: ['0', '1999'], defaultValue: '0' },
      { name: 'facing', type: 'enum', values: ['north'], defaultValue: 'north' },
      { name: 'lit', type: 'boolean', values: ['false', 'true'], defaultValue: 'false' },
    ],
    variants: [
      { condition: 'power=7,facing=east,lit=true', textureUrl: PNG },
      { condition: 'power=7,facing=east,lit=false', rotationY: 270 },
      { condition: 'power=1999,facing=north,lit=true', textureUrl: PNG },
      { condition: 'power=7,facing=east,lit=true', rotationY: 90 },
      { condition: 'power=2000,facing=north,lit=true', textureUrl: PNG },
    ],
    states: [
      ['power', numbers(0, 1999)],
      ['facing', FACING],
      ['lit', BOOLS],
    ],
    drawn: [
      [{ power: '7', facing: 'east', lit: 'true' }, 'mo:block/b_power_7_facing_east_lit_true'],
      [{ power: '7', facing: 'east', lit: 'false' }, 'mo:block/b 270'],
      [{ power: '1999', facing: 'north', lit: 'true' }, 'mo:block/b_power_1999_facing_north_lit_true'],
    ],
    form: 'multipart',
  },
  {
    what: 'too many states and nothing drawn',
    props: [
      { name: 'a', type: 'int', values: ['0', '40'], defaultValue: '0' },
      { name: 'b', type: 'int', values: ['0', '40'], defaultValue: '0' },
    ],
    variants: [],
    states: [
      ['a', numbers(0, 40)],
      ['b', numbers(0, 40)],
    ],
    drawn: [],
    form: 'multipart',
  },
];

describe('the blockstate file covers every state of the block once', () => {
  for (const loader of ['forge', 'fabric'] as const)
    it.each(CASES)(`$what (${loader})`, (c) => {
      const file = exported(loader, c.props, c.variants);
      expect(file).toHaveProperty(c.form);
      const drawn = new Map(c.drawn.map(([s, e]) => [JSON.stringify(s), e]));
      const wrong = everyState(c.states).filter((st) => {
        const got = entriesFor(file, st);
        return got.length !== 1 || got[0] !== (drawn.get(JSON.stringify(st)) ?? 'mo:block/b');
      });
      expect(wrong).toEqual([]);
    });

  it('a block of 10^12 states gets a file as small as its drawn variants', () => {
    const props = Array.from({ length: 12 }, (_, i) => ({
      name: `p${i}`,
      type: 'int' as const,
      values: ['0', '9'],
      defaultValue: '0',
    }));
    const condition = props.map((p) => `${p.name}=5`).join(',');
    const file = exported('forge', props, [{ condition, textureUrl: PNG }]);
    expect(file.multipart).toHaveLength(13); // one rest per property, one for the drawn state
    const drawn: State = Object.fromEntries(props.map((p) => [p.name, '5']));
    expect(entriesFor(file, drawn)).toEqual([`mo:block/b_${condition.replace(/[,=]/g, '_')}`]);
    expect(entriesFor(file, { ...drawn, p11: '4' })).toEqual(['mo:block/b']);
  });
});

describe('enum values', () => {
  it('texts of one game name make one constant', () => {
    expect(enumValues({ name: 'mode', type: 'enum', values: ['Red', 'red', 'Blue'] } as BlockstateProperty)).toEqual([
      'red',
      'blue',
    ]);
  });
});
