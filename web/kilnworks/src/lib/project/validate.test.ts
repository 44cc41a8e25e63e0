import { describe, expect, it } from 'vitest';
import { defaultBlock, defaultEntity, defaultItem, newProject } from './defaults';
import { hasErrors, longNames, NAME_MAX, validateBlock, validateEntity, validateItem } from './validate';
import type { StudioBlock, StudioEntity, StudioItem } from './types';

const block = (p: Partial<StudioBlock>) => ({ ...defaultBlock(), name: 'ruby_block', displayName: 'Ruby Block', ...p });
const item = (p: Partial<StudioItem>) => ({ ...defaultItem(), name: 'ruby', displayName: 'Ruby', ...p });
const entity = (p: Partial<StudioEntity>) => ({ ...defaultEntity(), name: 'golem', displayName: 'Golem', ...p });
const ore = (o: Partial<NonNullable<StudioBlock['oreProperties']>>) => ({ ...defaultBlock().oreProperties!, ...o });

type Row = [string, Record<string, unknown>, [string, string, string][]];

describe('block validation', () => {
  it.each<Row>([
    ['a default block with names', {}, []],
    ['empty name', { name: '' }, [['name', 'Block Name darf nicht leer sein', 'error']]],
    [
      'name starting with a digit',
      { name: '1ruby' },
      [['name', 'Block Name muss ein gültiger Java-Identifier sein (a-z, 0-9, _)', 'error']],
    ],
    [
      'upper case name',
      { name: 'Ruby' },
      [['name', 'Block Name muss ein gültiger Java-Identifier sein (a-z, 0-9, _)', 'error']],
    ],
    ['empty display name', { displayName: '' }, [['displayName', 'Anzeigename darf nicht leer sein', 'error']]],
    ['a name of the longest length', { name: 'b'.repeat(NAME_MAX) }, []],
    [
      'a name one character too long',
      { name: 'b'.repeat(NAME_MAX + 1) },
      [['name', 'Block Name darf höchstens 100 Zeichen lang sein', 'error']],
    ],
    [
      'a state property name one character too long',
      { blockstateProperties: [{ name: 'p'.repeat(NAME_MAX + 1), type: 'boolean', values: [], defaultValue: 'false' }] },
      [
        [
          'blockstateProperties',
          'Eigenschaft „pppppppppppppppppppppppp…pppppppppppppppppppp“: Name darf höchstens 100 Zeichen lang sein',
          'error',
        ],
      ],
    ],
    ['hardness -1 (unbreakable) and 100', { hardness: -1, resistance: 3600000, lightLevel: 15 }, []],
    ['hardness below -1', { hardness: -1.5 }, [['hardness', 'Härte muss zwischen -1 und 100 liegen', 'error']]],
    ['hardness above 100', { hardness: 101 }, [['hardness', 'Härte muss zwischen -1 und 100 liegen', 'error']]],
    ['hardness that is no number', { hardness: 'hart' }, [['hardness', 'Härte muss zwischen -1 und 100 liegen', 'error']]],
    ['negative resistance', { resistance: -1 }, [['resistance', 'Widerstand muss zwischen 0 und 3600000 liegen', 'error']]],
    ['light 16', { lightLevel: 16 }, [['lightLevel', 'Lichtlevel muss zwischen 0 und 15 liegen', 'error']]],
    [
      'ore minY equal to maxY',
      { isOre: true, oreProperties: ore({ minY: 10, maxY: 10 }) },
      [['oreProperties.minY', 'Min Y muss kleiner als Max Y sein', 'error']],
    ],
    [
      'not an ore: the ore checks are skipped',
      { isOre: false, oreProperties: ore({ minY: 10, maxY: 10, veinSize: 0 }) },
      [],
    ],
    [
      'ore vein 0 and 65',
      { isOre: true, oreProperties: ore({ veinSize: 65 }) },
      [['oreProperties.veinSize', 'Erzadergröße muss zwischen 1 und 64 liegen', 'error']],
    ],
    [
      'every rule in order',
      {
        name: '',
        displayName: '',
        hardness: 200,
        resistance: -1,
        lightLevel: -1,
        isOre: true,
        oreProperties: ore({ minY: 5, maxY: 0, veinSize: 0 }),
      },
      [
        ['name', 'Block Name darf nicht leer sein', 'error'],
        ['displayName', 'Anzeigename darf nicht leer sein', 'error'],
        ['hardness', 'Härte muss zwischen -1 und 100 liegen', 'error'],
        ['resistance', 'Widerstand muss zwischen 0 und 3600000 liegen', 'error'],
        ['lightLevel', 'Lichtlevel muss zwischen 0 und 15 liegen', 'error'],
        ['oreProperties.minY', 'Min Y muss kleiner als Max Y sein', 'error'],
        ['oreProperties.veinSize', 'Erzadergröße muss zwischen 1 und 64 liegen', 'error'],
      ],
    ],
  ])('%s', (_, patch, expected) => {
    const issues = validateBlock(block(patch as Partial<StudioBlock>));
    expect(issues.map((i) => [i.field, i.message, i.severity])).toEqual(expected);
  });
});

describe('item validation', () => {
  it.each<Row>([
    ['a default item with names', {}, []],
    ['empty name', { name: '' }, [['name', 'Item Name darf nicht leer sein', 'error']]],
    ['stack 0', { stackSize: 0 }, [['stackSize', 'Stapelgröße muss zwischen 1 und 64 liegen', 'error']]],
    ['stack 65', { stackSize: 65 }, [['stackSize', 'Stapelgröße muss zwischen 1 und 64 liegen', 'error']]],
    [
      'durability 20000 only warns',
      { durability: 20000 },
      [['durability', 'Haltbarkeit muss zwischen 0 und 10000 liegen', 'warning']],
    ],
    ['food values checked only for food', { foodHunger: 30, foodSaturation: -1 }, []],
    [
      'food hunger 21',
      { isFood: true, foodHunger: 21 },
      [['foodHunger', 'Hunger-Wert muss zwischen 0 und 20 liegen', 'error']],
    ],
    [
      'food saturation 20.5',
      { isFood: true, foodSaturation: 20.5 },
      [['foodSaturation', 'Sättigung muss zwischen 0 und 20 liegen', 'error']],
    ],
    [
      'armour 31',
      { isArmor: true, armorDefense: 31 },
      [['armorDefense', 'Rüstungspunkte müssen zwischen 0 und 30 liegen', 'error']],
    ],
    ['armour without defence counts as 0', { isArmor: true, armorDefense: undefined }, []],
  ])('%s', (_, patch, expected) => {
    const issues = validateItem(item(patch as Partial<StudioItem>));
    expect(issues.map((i) => [i.field, i.message, i.severity])).toEqual(expected);
  });
});

describe('entity validation', () => {
  it.each<Row>([
    ['a default entity with names', {}, []],
    [
      'name with a blank',
      { name: 'big golem' },
      [['name', 'Entity Name muss ein gültiger Java-Identifier sein (a-z, 0-9, _)', 'error']],
    ],
    ['health 0', { health: 0 }, [['health', 'Gesundheit muss zwischen 1 und 2048 liegen', 'error']]],
    ['health 2049', { health: 2049 }, [['health', 'Gesundheit muss zwischen 1 und 2048 liegen', 'error']]],
    ['speed 10.5', { speed: 10.5 }, [['speed', 'Geschwindigkeit muss zwischen 0 und 10 liegen', 'error']]],
    [
      'attack 150 only warns',
      { attackDamage: 150 },
      [['attackDamage', 'Angriffschaden muss zwischen 0 und 100 liegen', 'warning']],
    ],
  ])('%s', (_, patch, expected) => {
    const issues = validateEntity(entity(patch as Partial<StudioEntity>));
    expect(issues.map((i) => [i.field, i.message, i.severity])).toEqual(expected);
  });
});

it('warnings never block a save, errors do', () => {
  expect(hasErrors(validateItem(item({ durability: 20000 })))).toBe(false);
  expect(hasErrors(validateEntity(entity({ attackDamage: 150 })))).toBe(false);
  expect(hasErrors(validateEntity(entity({ health: 0 })))).toBe(true);
});

// Export, Run and Build JAR hold a document from anywhere (the assistant's, a file) to the
// editors' limit, so no name builds on one side and not on another.
describe('names longer than the studio takes, in a whole document', () => {
  it('names each element and state property past the limit, by its name as the game reads it', () => {
    const p = newProject({ name: 'R', modId: 'r', author: 'A', modLoader: 'forge', minecraftVersion: '1.20.1' });
    p.blocks = [
      block({ name: 'b'.repeat(NAME_MAX) }),
      block({
        name: 'lamp',
        blockstateProperties: [{ name: 'P'.repeat(NAME_MAX + 1), type: 'boolean', values: [], defaultValue: 'false' }],
      }),
    ];
    p.items = [item({ name: ` ${'i'.repeat(NAME_MAX)} ` })];
    p.creativeTabs = [{ id: 't', name: 't'.repeat(NAME_MAX + 1), displayName: 'T', iconItem: '' }];
    // Read as the game reads it: each "Ö" is one "_" between the letters.
    p.customSounds = [{ id: 's', name: `a${'Ö'.repeat(NAME_MAX - 1)}b`, displayName: 's', oggDataUrl: '' }];
    expect(longNames(p)).toEqual([
      `Sound „a${'Ö'.repeat(23)}…${'Ö'.repeat(19)}b“: Name darf höchstens 100 Zeichen lang sein`,
      `Creative Tab „${'t'.repeat(24)}…${'t'.repeat(20)}“: Name darf höchstens 100 Zeichen lang sein`,
      `Block „lamp“ Eigenschaft „${'P'.repeat(24)}…${'P'.repeat(20)}“: Name darf höchstens 100 Zeichen lang sein`,
    ]);
  });
});
