import { expect, it } from 'vitest';
import { exportFiles } from '../export/index';
import { generatorDocument } from '../run';
import { defaultBlock, defaultEntity, defaultItem, newProject } from '../project/defaults';
import { procedurePatch } from './procedures';
import type { StudioProject } from '../project/types';

/** The mod "Ruby-Mod" (main class RubyMod) with a block, an item, an entity and a sound, and one hand-written class. */
function project(code: string): StudioProject {
  const p = newProject({ name: 'Rubin', modId: 'ruby', author: 'A', modLoader: 'forge', minecraftVersion: '1.20.1' });
  p.modId = 'Ruby-Mod';
  p.blocks = [{ ...defaultBlock(), id: 'b', name: 'ruby' }];
  p.items = [{ ...defaultItem(), id: 'i', name: 'gem' }];
  p.entities = [{ ...defaultEntity(), id: 'e', name: 'golem' }];
  p.customSounds = [{ id: 's', name: 'boom', displayName: 'Boom', oggDataUrl: '' }];
  p.customClasses = [{ id: 'c', name: 'Helper', packageSuffix: 'util', code, description: '' }];
  return p;
}

const refusal = (run: () => unknown) => {
  try {
    run();
  } catch (e) {
    return e instanceof Error ? e.message : String(e);
  }
  return 'not refused';
};

const said = (ref: string, what: string, instead: string, holder: string) =>
  `Klasse „Helper“: „${ref}“ nennt ${what} über die Hauptklasse, wie ältere Versionen es hielten – schreibe „${instead}“ (mit „import net.kilnworks.ruby_mod.${holder};“)`;

// A hand-written class naming an element where Run's main class held it before the elements
// moved to ModBlocks, ModItems, ModEntities and ModSounds: named before any build, with what
// to write instead. Only such fields count: MODID, the registers as they are now, comments,
// other classes and fields no element had stay unnamed.
it.each<[string, string, string | null]>([
  ['a block', 'RubyMod.RUBY.get()', said('RubyMod.RUBY', 'den Block „ruby“', 'ModBlocks.RUBY', 'ModBlocks')],
  [
    "a block's item",
    'new ItemStack(RubyMod.RUBY_ITEM.get())',
    said('RubyMod.RUBY_ITEM', 'das Item des Blocks „ruby“', 'ModItems.RUBY', 'ModItems'),
  ],
  ['an item', 'RubyMod.GEM.get()', said('RubyMod.GEM', 'das Item „gem“', 'ModItems.GEM', 'ModItems')],
  ['an entity', 'RubyMod . GOLEM.get()', said('RubyMod.GOLEM', 'die Entity „golem“', 'ModEntities.GOLEM', 'ModEntities')],
  [
    'a spawn egg, named in full',
    'net.kilnworks.ruby_mod.RubyMod.GOLEM_SPAWN_EGG.get()',
    said('RubyMod.GOLEM_SPAWN_EGG', 'das Spawn-Ei der Entity „golem“', 'ModItems.GOLEM_SPAWN_EGG', 'ModItems'),
  ],
  ['a sound', 'RubyMod.BOOM.get()', said('RubyMod.BOOM', 'den Sound „boom“', 'ModSounds.BOOM', 'ModSounds')],
  ['the mod id', 'RubyMod.MODID', null],
  ['the registers as they are', 'ModItems.GEM.get(); ModBlocks.RUBY.get()', null],
  ['a field no element had', 'RubyMod.DIAMOND', null],
  ['another class of the same field', 'OtherMod.GEM.get()', null],
  ['a comment', '// was RubyMod.GEM.get()\n/* RubyMod.RUBY */', null],
])('a hand-written class naming %s: the check before Export and Run says %j', (_, java, text) => {
  const p = project(`public class Helper {\n    Object x() { return ${java}; }\n}\n`);
  expect(refusal(() => exportFiles(p))).toContain(text ?? 'not refused');
  expect(refusal(() => generatorDocument(p))).toContain(text ?? 'not refused');
});

// Run leads older Java in with its own words (it is no missing element), after what is missing.
it('Run names older Java as such, after what the project misses', () => {
  const p = project('public class Helper { Object x() { return RubyMod.GEM.get(); } }');
  expect(refusal(() => generatorDocument(p))).toMatch(
    /^Das Projekt enthält Java älterer Versionen: Klasse „Helper“: „RubyMod\.GEM“/,
  );
  const gift = { kind: 'give', params: { item: 'ModItems.GEM.get() // alt', count: 1 } };
  const both = { ...p, recipes: [] };
  Object.assign(both, procedurePatch(both, [{ id: 'p', name: 'Gabe', trigger: 'playerJoin', actions: [gift] }]));
  both.items = [...both.items, { ...defaultItem(), id: 'j', name: 'pearl', repairItem: 'ruby_mod:gone' }];
  const text = refusal(() => generatorDocument(both));
  expect(text).toMatch(
    /^Das Projekt verweist auf Fehlendes: Item „pearl“ .* – Das Projekt enthält Java älterer Versionen: /,
  );
  expect(text).toContain('Prozedur „Gabe“: „Item geben“ nennt das Item als Java älterer Versionen über „ModItems“');
  expect(text).not.toMatch(/Fehlendes: Prozedur/);
});
