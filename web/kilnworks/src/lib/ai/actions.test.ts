import { describe, expect, it } from 'vitest';
import { defaultBlock, defaultItem, newProject } from '../project/defaults';
import type { StudioProject } from '../project/types';
import { applyAction, codeOf } from './actions';
import { exportFiles } from '../export/index';
import { elementDetails } from './details';
import { blocks, inline } from './markdown';
import type { ActionData, ActionType } from './protocol';

function project(): StudioProject {
  const p = newProject({ name: 'G', modId: 'g', author: 'a' });
  p.blocks = [{ ...defaultBlock(), name: 'ore', displayName: 'Ore' }];
  p.items = [{ ...defaultItem(), name: 'gem', displayName: 'Gem' }];
  p.textures = [{ id: 't', name: 'Stein', dataUrl: 'data:image/png;base64,AAAA', createdAt: '' }];
  p.guiScreens = [];
  p.customClasses = [{ id: 'keep', name: 'Util', packageSuffix: '', code: 'old', description: '' }];
  return p;
}

const row16 = Array(16).fill('#ff0000');

describe('actions', () => {
  // type, data, what the project then shows (null: not applied)
  const CASES: [ActionType, ActionData, ((p: StudioProject) => unknown) | null, unknown][] = [
    [
      'add_block',
      { name: 'ruby' },
      (p) => p.blocks[1] && [p.blocks[1].displayName, p.blocks[1].hardness, p.blocks[1].resistance],
      ['ruby', 3, 3],
    ],
    ['add_block', {}, (p) => p.blocks[1].displayName, 'New Block'],
    ['add_item', { name: 'x', stackSize: '16' }, (p) => p.items[1].stackSize, 16],
    ['remove_item', { name: 'nothing' }, null, null],
    // A name already used in the kind (blocks and items share one) is refused, case and separators aside.
    ['add_block', { name: 'GEM' }, null, null],
    ['add_item', { name: 'Ore' }, null, null],
    ['add_entity', { name: 'ore' }, (p) => p.entities[0].name, 'ore'],
    ['add_creative_tab', {}, (p) => p.creativeTabs?.length, 1],
    ['remove_block', { name: '' }, null, null],
    ['remove_block', { name: 'ore' }, (p) => p.blocks.length, 0],
    ['add_advancement', { displayName: 'no name' }, null, null],
    ['set_gui', { name: 'missing', width: 10 }, null, null],
    [
      'set_texture',
      { target: 'ore:lit=true', pixels: [row16] },
      (p) => p.blocks[0].blockstateVariants[0].condition,
      'lit=true',
    ],
    ['set_texture', { target: 'nope:lit=true', pixels: [row16] }, null, null],
    ['set_texture', { target: 'gem', targetType: 'item', pixels: [['#zz']] }, null, null],
    ['set_texture', { target: 'gem', targetType: 'sound', pixels: [row16] }, null, null],
    [
      'assign_texture',
      { textureName: 'Stein', target: 'gem', targetType: 'item' },
      (p) => p.items[0].textureUrl,
      'data:image/png;base64,AAAA',
    ],
    ['assign_texture', { textureName: 'Fehlt', target: 'gem', targetType: 'item' }, null, null],
    [
      'set_code',
      { target: 'gem', targetType: 'item', onAttack: 'hit();', onBreak: 'ignored' },
      (p) => [p.items[0].onAttack, 'onBreak' in p.items[0]],
      ['hit();', false],
    ],
    ['set_code', { target: 'gem', targetType: 'item' }, null, null],
    [
      'add_custom_class',
      { name: 'Util', code: 'new' },
      (p) => p.customClasses.map((c) => [c.id, c.code]),
      [['keep', 'new']],
    ],
    ['add_custom_class', { name: 'Other' }, null, null],
  ];

  it.each(CASES)('%s %j', (type, data, show, want) => {
    const before = project();
    const frozen = JSON.stringify(before);
    const after = applyAction(before, type, data);
    expect(JSON.stringify(before)).toBe(frozen);
    if (!show) expect(after).toBeNull();
    else expect(show(after!)).toEqual(want);
  });

  it('knows which actions carry code', () => {
    expect(codeOf('add_block', { name: 'x' })).toBeNull();
    expect(codeOf('add_block', { name: 'x', blockEntity: { tickCode: 'tick();' } })).toContain('tick();');
    expect(codeOf('add_entity', { customGoals: 'goal();' })).toContain('goal();');
    expect(codeOf('set_code', { target: 'x', onRightClick: '' })).not.toBeNull();
    expect(codeOf('add_custom_class', { name: 'X' })).toBe('');
    expect(codeOf('add_item', { name: 'x', displayName: 'void' })).toBeNull();
  });

  it('reads elements for the follow-up', () => {
    const p = project();
    expect(elementDetails(p, 'block', 'ore').split('\n')[0]).toBe('Block: ore ("Ore")');
    expect(elementDetails(p, 'gui', 'x')).toBe('GUI "x" nicht gefunden.');
    expect(elementDetails(p, 'dimension', 'x')).toBe('Unbekannter Typ: dimension');
  });
});

describe('answer markdown', () => {
  it('keeps markup as text and lets only web addresses be links', () => {
    expect(inline('<b>x</b> [a](javascript:alert(1)) [b](https://e.org/p) `c` **d** *e*')).toEqual([
      { kind: 'text', text: '<b>x</b> ' },
      { kind: 'text', text: 'a' },
      { kind: 'text', text: ') ' },
      { kind: 'link', text: 'b', url: 'https://e.org/p' },
      { kind: 'text', text: ' ' },
      { kind: 'code', text: 'c' },
      { kind: 'text', text: ' ' },
      { kind: 'bold', text: 'd' },
      { kind: 'text', text: ' ' },
      { kind: 'em', text: 'e' },
    ]);
  });

  it('reads lines into blocks', () => {
    const kinds = blocks('# T\n\n\n- a\n- b\n1. c\n---\n```java\nint x;\n```\nend').map((b) => b.kind);
    expect(kinds).toEqual(['heading', 'space', 'ul', 'ol', 'rule', 'code', 'p']);
  });
});

// Sounds the assistant adds take a name of their own as the game reads it, as uploads do: one
// whose name folds to nothing is "sound", one that folds onto another sound's the next free
// name; so Export and Run never meet two sounds of one name or a sound without one.
it.each<[string, string[], string[], string[]]>([
  ['a plain name', [], ['boom'], ['boom']],
  ['a name that folds to nothing, twice', [], ['ö', '音'], ['sound', 'sound_2']],
  ['names that fold onto one', [], ['öl', 'äl'], ['öl', 'l_2']],
  ['the name an older nameless sound has in the mod', [''], ['sound'], ['sound_2']],
])('the assistant adds sounds of %s beside %j: named as uploads are, and the export builds', (_, before, names, want) => {
  let p: StudioProject = {
    ...project(),
    customSounds: before.map((name, i) => ({ id: `old${i}`, name, displayName: 'alt', oggDataUrl: '' })),
  };
  for (const name of names) p = applyAction(p, 'add_sound', { name }) ?? p;
  const added = (p.customSounds ?? []).slice(before.length);
  expect(added.map((s) => [s.name, s.displayName])).toEqual(want.map((w, i) => [w, names[i]]));
  expect(() => exportFiles({ ...p, modLoader: 'forge', minecraftVersion: '1.20.1' })).not.toThrow();
});
