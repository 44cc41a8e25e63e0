/// <reference types="node" />
// The exported trees compile: every exporter's fixture (with a procedure per trigger using
// every action, and a new class from the loader's template) and a few hundred seeded random
// documents are written to disk and compiled against the compile-only stand-ins of each
// loader's API in tests/javastubs. Each tree is compiled on its own with flow analysis kept on
// after an error (tests/kilnworks/java/JavacEach.java, all trees in one JVM), so no tree's
// fault hides another's and unreachable code is found. A failing random document is printed
// with its seed. Runs when QUOR_JAVAC is set (the ctest entry sets it); QUOR_JAVAC_OUT keeps
// the trees, QUOR_JAVAC_RANDOM and QUOR_JAVAC_SEED choose the documents.
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { describe, expect, it } from 'vitest';
import { classTemplate } from '../code/classes';
import { codeLoader } from '../code/loader';
import { compileGoals, newGoal } from '../editors/entity';
import { ACTION_KINDS, newAction, procedurePatch, TRIGGER_IDS } from '../code/procedures';
import type { ModLoader, StudioProject } from '../project/types';
import { fixture } from '../../../test/fixture';
import { exportFiles } from './index';
import { randomProject } from '../../../test/random-project';
import { javacEach, QUICK_JVM } from '../../../test/javac-each';

const env = process.env;
const STUBS = fileURLToPath(new URL('../../../../../tests/javastubs/', import.meta.url));
const THREADS = Number(env.QUOR_JAVAC_THREADS ?? 2);
// The compiler's own code is hot for seconds, not minutes: the optimising JIT and the parallel
// collector cost more CPU than they save here (about a third of the time without them).
const RANDOM = Number(env.QUOR_JAVAC_RANDOM ?? 150);
const FIRST_SEED = Number(env.QUOR_JAVAC_SEED ?? 1);

const CASES: [ModLoader, string, string][] = [
  ['forge', '1.20.1', 'forge-1.20.1'],
  ['neoforge', '1.20.1', 'forge-1.20.1'], // the legacy build compiles against Forge's API
  ['neoforge', '1.21.1', 'neoforge-1.21.1'],
  ['fabric', '1.20.1', 'fabric-1.20.1'],
];

/**
 * The fixture with one procedure per trigger, using every action, a class from the template,
 * and a pig tempted by the project's own item as the item picker names it (the mod id as typed).
 */
function withCode(p: StudioProject): StudioProject {
  const tempt = { ...newGoal('tempt'), params: { speed: 1.2, item: `${p.modId}:ruby` } };
  p.entities = p.entities.map((e) =>
    e.name === 'piggy' ? { ...e, aiGoals: [tempt], customGoals: compileGoals([tempt], '') } : e,
  );
  const procedures = TRIGGER_IDS.map((trigger, i) => ({
    id: `p${i}`,
    name: `All ${trigger}`,
    trigger,
    actions: ACTION_KINDS.map(newAction),
  }));
  const tmpl = classTemplate(codeLoader(p)).replace('public class NewClass', 'public class Template');
  const q = {
    ...p,
    customClasses: [
      ...p.customClasses,
      { id: 'tmpl', name: 'Template', packageSuffix: 'util', code: tmpl, description: '' },
    ],
  };
  return { ...q, ...procedurePatch(q, procedures) };
}

/** Names that meet Java's or the game's: a keyword mod id and package, an item "armor", entities named like game models. */
function awkward(loader: ModLoader, version: string): StudioProject {
  const p = fixture(loader, version);
  p.modId = 'class';
  p.customClasses[0].packageSuffix = 'new.int';
  p.items[0].name = 'armor'; // a plain item, beside the armour item "helm"
  p.entities[0].name = 'mob';
  p.entities[1].name = 'pig'; // its own model, beside "piggy" on the game's pig model
  // Hand-written code that returns itself: nothing generated may follow it.
  const fabric = loader === 'fabric';
  p.blocks[0].onRightClick = fabric ? 'return ActionResult.CONSUME;' : 'return InteractionResult.CONSUME;\n// done';
  p.items[1].onRightClick = fabric
    ? 'return TypedActionResult.fail(user.getStackInHand(hand));'
    : 'return InteractionResultHolder.fail(player.getItemInHand(hand));';
  p.items[1].onAttack = 'return true;';
  p.entities[0].onTick = `if (this.${fabric ? 'age' : 'tickCount'} > 0) return;\nreturn;`;
  p.entities[0].onHurt = 'return false;';
  if (!fabric) p.entities[0].onSpawn = 'return data;';
  // Sounds the game holds as holders of an event, where the event is wanted.
  p.entities[0].sounds = { ambient: 'block.note_block.pling', hurt: 'entity.creeper.hurt' };
  const sounds = ['NOTE_BLOCK_PLING', 'GENERIC_EXPLODE', 'AMBIENT_CAVE', 'EXPERIENCE_ORB_PICKUP'];
  const procedures = sounds.map((s, i) => ({
    id: `s${i}`,
    name: `Sound ${s}`,
    trigger: 'rightClickBlock',
    actions: [{ kind: 'sound', params: { sound: `net.minecraft.sounds.SoundEvents.${s}` } }],
  }));
  numbersJavaRefuses(p, fabric);
  return { ...p, ...procedurePatch(p, [...procedures, ...tinyProcedure]) };
}

/** A procedure whose decimal is too small for a float literal. */
const tinyProcedure = [
  { id: 'tiny', name: 'Tiny', trigger: 'rightClickBlock', actions: [{ kind: 'heal', params: { amount: 5e-324 } }] },
];

/**
 * Values a document may hold that Java does not write as they are: a "facing" that is a number
 * or a flag (no direction to place by), decimals too small for a float, goal priorities that
 * are no whole int (stored, as an older studio compiled them, in the goal code too), and a class
 * named like one of java.lang in a package of its own.
 */
function numbersJavaRefuses(p: StudioProject, fabric: boolean): void {
  p.blocks[0].blockstateProperties = [{ name: 'facing', type: 'int', values: ['0', '3'], defaultValue: '1' }];
  p.blocks[1].blockstateProperties = [{ name: 'Facing', type: 'boolean', values: ['true', 'false'], defaultValue: 'true' }];
  p.items[1].attackSpeed = 5e-324;
  p.items[2].foodSaturation = 1e-50;
  const goals = [
    { ...newGoal('lookAtPlayer'), priority: 1.5, params: { range: 5e-324 } },
    { ...newGoal('randomLook'), priority: 1e12 },
  ];
  const older =
    'this.goalSelector.addGoal(1.5, new net.minecraft.world.entity.ai.goal.LookAtPlayerGoal(this, net.minecraft.world.entity.player.Player.class, 5e-324f));';
  p.entities[1] = { ...p.entities[1], aiGoals: goals, customGoals: fabric ? older : `${older}\n${compileGoals(goals, '')}` };
  p.customClasses.push({
    id: 'm',
    name: 'Math',
    packageSuffix: 'util.math',
    code: 'public class Math {\n}\n',
    description: '',
  });
}

function write(root: string, project: StudioProject): string[] {
  const files = exportFiles(project).files;
  const java = Object.keys(files).filter((n) => n.endsWith('.java'));
  for (const n of java) {
    fs.mkdirSync(path.join(root, path.dirname(n)), { recursive: true });
    fs.writeFileSync(path.join(root, n), files[n]);
  }
  return java.map((n) => path.join(root, n));
}

function javac(args: string[]): string {
  try {
    execFileSync(
      'javac',
      [...QUICK_JVM.map((o) => `-J${o}`), '-nowarn', '-Xmaxerrs', '100', '-encoding', 'UTF-8', ...args],
      {
        stdio: 'pipe',
        maxBuffer: 64 << 20,
      },
    );
    return '';
  } catch (e) {
    return String((e as { stderr?: Buffer }).stderr ?? e);
  }
}

describe.skipIf(!env.QUOR_JAVAC).each(CASES)('the %s %s export compiles against %s', (loader, version, stubs) => {
  it('fixture and random documents, each tree on its own', () => {
    const base = env.QUOR_JAVAC_OUT
      ? path.join(env.QUOR_JAVAC_OUT, `${loader}-${version}`)
      : fs.mkdtempSync(path.join(os.tmpdir(), 'kiln-javac-'));
    fs.rmSync(base, { recursive: true, force: true });
    const stubDir = path.join(STUBS, stubs);
    const stubFiles = fs
      .readdirSync(stubDir, { recursive: true })
      .map(String)
      .filter((f) => f.endsWith('.java'))
      .map((f) => path.join(stubDir, f));
    const classes = path.join(base, 'stubs');
    expect(javac(['-d', classes, ...stubFiles])).toBe('');
    const trees = path.join(base, 'trees');
    const docs = new Map<string, StudioProject>();
    for (const [name, doc] of [
      ['fixture', withCode(fixture(loader, version))],
      ['awkward', awkward(loader, version)],
    ] as const) {
      docs.set(name, doc);
      write(path.join(trees, name), doc);
    }
    for (let seed = FIRST_SEED; seed < FIRST_SEED + RANDOM; seed++) {
      const doc = randomProject(seed, loader);
      if (loader === 'neoforge') doc.minecraftVersion = version;
      docs.set(`r${seed}`, doc);
      write(path.join(trees, `r${seed}`), doc);
    }
    const failed = javacEach(classes, trees, THREADS);
    if (failed.size) {
      const shown = [...failed]
        .slice(0, 3)
        .map(
          ([name, errors]) =>
            `${name.startsWith('r') ? `seed ${name.slice(1)}` : `the ${name} document`} (${loader} ${version}):\n` +
            `${errors.slice(0, 30).join('\n')}\n${JSON.stringify(docs.get(name))}`,
        );
      throw new Error(`${failed.size} of ${docs.size} trees do not compile:\n${shown.join('\n\n')}`);
    }
    if (!env.QUOR_JAVAC_OUT) fs.rmSync(base, { recursive: true, force: true });
  }, 1_200_000);
});

// What the driver must still see: a parse error in one tree leaves the others checked, and flow
// analysis runs in a tree that has other errors too.
describe.skipIf(!env.QUOR_JAVAC)('the compile driver', () => {
  it('reports each tree on its own, with flow errors beside other errors', () => {
    const root = fs.mkdtempSync(path.join(os.tmpdir(), 'kiln-driver-'));
    const put = (tree: string, name: string, text: string) => {
      fs.mkdirSync(path.join(root, tree), { recursive: true });
      fs.writeFileSync(path.join(root, tree, name), text);
    };
    try {
      put('broken', 'A.java', 'class A { void f() { int x = ; } }\n');
      put('flow', 'B.java', 'class B {\n  int f() { return 1; f(); }\n  Missing m;\n}\n');
      put('fine', 'C.java', 'class C { int f() { return 1; } }\n');
      fs.mkdirSync(path.join(root, 'classes'));
      const failed = javacEach(path.join(root, 'classes'), root, THREADS);
      expect([...failed.keys()].sort()).toEqual(['broken', 'flow']);
      expect(failed.get('flow')?.join('\n')).toMatch(/B\.java:2: error: unreachable statement/);
      expect(failed.get('flow')?.join('\n')).toMatch(/B\.java:3: error: cannot find symbol/);
    } finally {
      fs.rmSync(root, { recursive: true, force: true });
    }
  }, 120_000);
});
