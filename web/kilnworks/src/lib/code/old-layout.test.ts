import { describe, expect, it } from 'vitest';
import { exportFiles } from '../export/index';
import { generatorDocument } from '../run';
import { defaultBlock, defaultEntity, defaultItem, newProject } from '../project/defaults';
import { procedurePatch } from './procedures';
import type { Target } from '../project/kinds';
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

// The same older Java in an element's code field: the generators copy it into the block's, the
// item's or the entity's class (a block entity's tick into its own), where it compiles no more
// than in a class of its own. Each target names the fields it writes, and only those: Fabric
// and NeoForge write no block entities, NeoForge no entities, Fabric no spawn hook, and only
// Run an entity's own full class.
describe("an element whose code field names the main class's former fields", () => {
  const ALL: Target[] = ['run', 'forge', 'neoforge', 'fabric'];
  const ENTITIES: Target[] = ['run', 'forge', 'fabric'];
  const gem = 'RubyMod.GEM.get()';
  type Case = [field: string, list: 'blocks' | 'items' | 'entities', patch: Record<string, unknown>, named: Target[]];
  const cases: Case[] = [
    ['Bei Rechtsklick', 'blocks', { onRightClick: `player.addItem(new ItemStack(${gem}));` }, ALL],
    ['Beim Abbauen', 'blocks', { onBreak: `Object x = ${gem};` }, ALL],
    [
      'Tick-Code',
      'blocks',
      { blockEntity: { inventorySize: 1, hasTicker: true, tickCode: `Object x = ${gem};` } },
      ['run', 'forge'],
    ],
    ['Zusätzliche Imports', 'blocks', { customImports: 'import static net.kilnworks.ruby_mod.RubyMod.GEM;' }, ALL],
    ['Zusätzliche Methoden', 'blocks', { customMethods: `Object gem() { return ${gem}; }` }, ALL],
    ['Bei Rechtsklick', 'items', { onRightClick: `Object x = ${gem};` }, ALL],
    ['Bei Angriff', 'items', { onAttack: `Object x = ${gem};` }, ALL],
    ['Zusätzliche Imports', 'items', { customImports: 'import static net.kilnworks.ruby_mod.RubyMod.GEM;' }, ALL],
    ['Zusätzliche Methoden', 'items', { customMethods: `Object gem() { return ${gem}; }` }, ALL],
    ['Bei Spawn', 'entities', { onSpawn: `Object x = ${gem};` }, ['run', 'forge']],
    ['Bei Tod', 'entities', { onDeath: `Object x = ${gem};` }, ENTITIES],
    ['Bei Tick', 'entities', { onTick: `Object x = ${gem};` }, ENTITIES],
    ['Bei Schaden', 'entities', { onHurt: `Object x = ${gem};` }, ENTITIES],
    ['Zusätzliche Goals (Java, manuell)', 'entities', { customGoals: `Object x = ${gem};` }, ENTITIES],
    ['Zusätzliche Methoden', 'entities', { customMethods: `Object gem() { return ${gem}; }` }, ENTITIES],
    ['Zusätzliche Imports', 'entities', { customImports: 'import static net.kilnworks.ruby_mod.RubyMod.GEM;' }, ENTITIES],
    [
      'Voller Java-Code der Entity-Klasse',
      'entities',
      { fullJavaOverride: `class GolemEntity { Object x = ${gem}; }` },
      ['run'],
    ],
  ];
  const owner = { blocks: 'Block „ruby“', items: 'Item „gem“', entities: 'Entity „golem“' };
  const LOADERS = { forge: ['forge', '1.20.1'], neoforge: ['neoforge', '1.21.1'], fabric: ['fabric', '1.20.1'] } as const;

  /** What the target answers the project: Run's refusal, or the export's for a project of that loader. */
  const answer = (p: StudioProject, target: Target) => {
    if (target === 'run') return refusal(() => generatorDocument(p));
    const [modLoader, minecraftVersion] = LOADERS[target];
    return refusal(() => exportFiles({ ...p, modLoader, minecraftVersion }));
  };
  const withField = (list: Case[1], patch: Record<string, unknown>) => {
    const p = project('public class Helper {}');
    p[list] = [{ ...p[list][0], ...patch }] as never;
    return p;
  };

  it.each(cases)(
    '„%s“ of the %s: named by each target that writes it, with the element, the field and the register in full',
    (field, list, patch, named) => {
      const p = withField(list, patch);
      const written = String(Object.values(patch)[0]).includes('import')
        ? 'net.kilnworks.ruby_mod.RubyMod.GEM'
        : 'RubyMod.GEM';
      const text = `${owner[list]}, Feld „${field}“: „${written}“ nennt das Item „gem“ über die Hauptklasse, wie ältere Versionen es hielten – schreibe „net.kilnworks.ruby_mod.ModItems.GEM“`;
      for (const target of ALL)
        expect({ target, said: answer(p, target) }).toEqual({
          target,
          said: named.includes(target) ? expect.stringContaining(text) : 'not refused',
        });
    },
  );

  // Where a target writes nothing of a field, its Java is no fault there.
  it.each<[string, 'items' | 'entities', Record<string, unknown>, Target[]]>([
    [
      'an item whose use animation takes the right click',
      'items',
      { useAnimation: 'eat', useDuration: 32, onRightClick: `Object x = ${gem};` },
      ['fabric'],
    ],
    [
      'an entity whose own class replaces its snippets in Run',
      'entities',
      { fullJavaOverride: 'class GolemEntity {}', onTick: `Object x = ${gem};` },
      ENTITIES.filter((t) => t !== 'run'),
    ],
  ])('%s: named only where the field is written', (_, list, patch, named) => {
    const p = withField(list, patch);
    for (const target of ALL)
      expect({ target, named: answer(p, target).includes('RubyMod.GEM') }).toEqual({
        target,
        named: named.includes(target),
      });
  });

  it("Run leads a field's older Java in with its own words, the field named once per reference", () => {
    const p = withField('items', { onRightClick: `Object a = ${gem}; Object b = ${gem}; Object c = RubyMod.RUBY.get();` });
    expect(answer(p, 'run')).toBe(
      'Das Projekt enthält Java älterer Versionen: ' +
        [
          'Item „gem“, Feld „Bei Rechtsklick“: „RubyMod.GEM“ nennt das Item „gem“ über die Hauptklasse, wie ältere Versionen es hielten – schreibe „net.kilnworks.ruby_mod.ModItems.GEM“',
          'Item „gem“, Feld „Bei Rechtsklick“: „RubyMod.RUBY“ nennt den Block „ruby“ über die Hauptklasse, wie ältere Versionen es hielten – schreibe „net.kilnworks.ruby_mod.ModBlocks.RUBY“',
        ].join('; '),
    );
  });
});

const renamed = (ref: string, what: string, instead: string) =>
  `Klasse „Helper“: „${ref}“ nennt ${what} mit dem Namen älterer Versionen – schreibe „${instead}“`;

// The registers' own fields were upper case (ModItems.ITEMS) in every export and in Run; they are
// lower camel case now. A hand-written class that still names the old field is named before any
// build, with the field to write; an element that now owns such a name (an item "items") is
// that element, and no message.
it.each<[string, string, (p: StudioProject) => void, string | null]>([
  ['the item register', 'ModItems.ITEMS', () => {}, renamed('ModItems.ITEMS', 'das Item-Register', 'ModItems.items')],
  [
    'the tab register, named in full',
    'net.kilnworks.ruby_mod.ModCreativeTabs.CREATIVE_TABS',
    () => {},
    renamed(
      'net.kilnworks.ruby_mod.ModCreativeTabs.CREATIVE_TABS',
      'das Register der Creative Tabs',
      'net.kilnworks.ruby_mod.ModCreativeTabs.creativeTabs',
    ),
  ],
  [
    "the first layout's register in the main class",
    'RubyMod.SOUND_EVENTS',
    () => {},
    renamed('RubyMod.SOUND_EVENTS', 'das Sound-Register', 'ModSounds.sounds'),
  ],
  ['the register as it is now', 'ModBlocks.blocks', () => {}, null],
  [
    'an item now named like the old register',
    'ModItems.ITEMS',
    (p) => p.items.push({ ...defaultItem(), id: 'x', name: 'items' }),
    null,
  ],
])('a hand-written class naming %s: the check before Export and Run says %j', (_, java, change, text) => {
  const p = project(`public class Helper {\n    Object x() { return ${java}; }\n}\n`);
  change(p);
  expect(refusal(() => exportFiles(p))).toContain(text ?? 'not refused');
  expect(refusal(() => generatorDocument(p))).toContain(text ?? 'not refused');
});
