import { expect, it } from 'vitest';
import { defaultBlock, defaultItem, defaultRecipe, newProject } from './defaults';
import { nameIssues, nameTaken } from './unique';

const project = () => {
  const p = newProject({ name: 'G', modId: 'g', author: 'a' });
  p.blocks = [{ ...defaultBlock(), id: 'b1', name: 'ruby_ore', displayName: 'Ore' }];
  p.items = [{ ...defaultItem(), id: 'i1', name: 'gem', displayName: 'Gem' }];
  p.recipes = [{ ...defaultRecipe(), id: 'r1', name: 'gem' }];
  return p;
};

it.each([
  ['blocks', 'Ruby-Ore', undefined, 'Block „ruby_ore“'],
  ['items', 'RUBY ORE', undefined, 'Block „ruby_ore“'],
  ['blocks', 'gem', undefined, 'Item „gem“'],
  ['blocks', 'ruby_ore', 'b1', null], // the element itself
  ['recipes', 'ruby_ore', undefined, null], // another kind
  ['recipes', 'Gem', 'new', 'Rezept „gem“'],
  ['blocks', '', undefined, null],
] as const)('a %s name %j (own id %s) is taken by %s', (list, name, own, by) => {
  const taken = nameTaken(project(), list, name, own);
  if (by === null) expect(taken).toBeNull();
  else expect(taken).toContain(by);
});

it('the editors see the name as Save writes it', () => {
  expect(nameIssues(project(), 'items', { id: 'x', name: 'Ruby Ore' })).toEqual([
    {
      field: 'name',
      message: 'Der Name „ruby_ore“ ist schon vergeben: Block „ruby_ore“ ergäbe im Mod denselben Namen „ruby_ore“',
      severity: 'error',
    },
  ]);
});
