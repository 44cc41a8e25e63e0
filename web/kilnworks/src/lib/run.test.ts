import { GeneratorRefused } from './generator-refusal';
import { describe, expect, it } from 'vitest';
import { defaultGuiScreen, defaultItem, newProject } from './project/defaults';
import {
  aiFixMessage,
  ALREADY_RUNNING,
  exitFailed,
  generatorDocument,
  Runner,
  runFolderName,
  stageOf,
  startFailed,
} from './run';

it.each([
  ['ruby', 'ruby'],
  ['Ruby-Mod', 'ruby_mod'],
  ['../../etc', '______etc'],
  ['C:\\Windows', 'c__windows'],
  ['', 'kilnworks_mod'],
])('run folder of %j is %j', (modId, name) => expect(runFolderName(modId)).toBe(name));

it.each([
  ['> Task :compileJava', [60, 'Kompiliere Mod...']],
  ['BUILD SUCCESSFUL in 3s', [80, 'Build erfolgreich! Minecraft startet...']],
  ['BUILD FAILED in 3s', [50, 'Build fehlgeschlagen!']],
  ['  Downloading https://x/y.jar  ', [40, 'Downloading https://x/y.jar']],
  ['> Task :runClient', [70, 'Starte Minecraft Client...']],
  ['[main] Launching target forgeclient', [90, 'Minecraft wird gestartet...']],
  ['Mod ruby loaded!', [95, 'Mod ruby loaded!']],
  ['plain output', null],
])('stage of %j', (line, stage) => expect(stageOf(line)).toEqual(stage));

it.each([
  ['Minecraft beendet (Exit: exit code: 0)', false, false],
  ['Minecraft beendet (Exit: exit code: 1)', false, true],
  ['Start fehlgeschlagen: Java wurde nicht gefunden (Exit: exit code: 0). Das erzeugte Projekt liegt in: /p', true, true],
  ['Start abgebrochen, bevor Minecraft lief (Exit: signal 9)', false, false],
])('end text %j: start failed %j, run failed %j', (payload, start, run) => {
  expect(startFailed(payload)).toBe(start);
  expect(exitFailed(payload)).toBe(run);
});

it("the generator's document holds the procedures' classes in Forge's names, whatever the project's loader", () => {
  for (const modLoader of ['fabric', 'neoforge', 'forge'] as const) {
    const p = { ...newProject({ name: 'N', modId: 'ruby', author: 'A', modLoader, minecraftVersion: '1.21.1' }) };
    p.procedures = [{ id: 'p1', name: 'Hi', trigger: 'rightClickBlock', actions: [] }];
    const sent = JSON.parse(generatorDocument(p));
    expect(sent.customClasses.map((c: { code: string }) => c.code.split('\n')[0])).toEqual([
      'import net.minecraftforge.fml.common.Mod;',
    ]);
    expect(sent.modLoader).toBe(modLoader);
  }
});

it('the generator gets names stored as numbers as their texts, as the export reads them', () => {
  const p = newProject({ name: 'N', modId: 'ruby', author: 'A', modLoader: 'forge', minecraftVersion: '1.20.1' });
  p.items = [{ ...defaultItem(), name: 42 as unknown as string }];
  p.guiScreens = [{ ...defaultGuiScreen(), name: 5 as unknown as string }];
  const sent = JSON.parse(generatorDocument(p));
  expect([sent.items[0].name, sent.guiScreens[0].name]).toEqual(['42', '5']);
});

describe('runner', () => {
  function fake(launch: () => Promise<unknown>) {
    const handlers = new Map<string, (p: unknown) => void>();
    const calls: [string, unknown][] = [];
    const runner = new Runner({
      desktop: () => true,
      environment: async () => ({ dataDir: 'C:\\Users\\a\\.quorlauncher', pathSeparator: '\\' }),
      invoke: async (cmd, args?) => {
        calls.push([cmd, args]);
        return cmd === 'launch_minecraft' ? launch() : null;
      },
      listen: async (event, h) => {
        handlers.set(event, h as (p: unknown) => void);
        return () => handlers.delete(event);
      },
    });
    return { runner, handlers, calls };
  }
  const project = { ...newProject({ name: 'R', modId: 'x', author: 'a' }), modId: 'Ruby Mod' };

  it('reports the stages, refuses a second start and ends with the exit event', async () => {
    const f = fake(async () => 'PID 42');
    const seen: [number, string][] = [];
    const echoes: string[] = [];
    await f.runner.start(project, 99, (p, t, echo) => (seen.push([p, t]), echo && echoes.push(t)));
    expect(f.calls[0]).toEqual([
      'launch_minecraft',
      {
        projectPath: 'C:\\Users\\a\\.quorlauncher\\Kilnworks\\temp\\ruby_mod',
        gradleCommand: 'gradlew.bat',
        projectData: JSON.stringify(project),
        ramGb: 16,
      },
    ]);
    await expect(f.runner.start(project, 4, () => {})).rejects.toBe(ALREADY_RUNNING);
    f.handlers.get('gradle-output')!('BUILD SUCCESSFUL');
    f.handlers.get('gradle-output')!('Mod x loaded!');
    f.handlers.get('gradle-exit')!('Process finished, exit code: 0');
    expect(seen).toEqual([
      [10, 'Erstelle Mod-Projekt...'],
      [20, 'Generiere Mod-Dateien...'],
      [30, 'Starte Gradle Build...'],
      [50, 'PID 42'],
      [80, 'Build erfolgreich! Minecraft startet...'],
      [95, 'Mod x loaded!'],
      [100, 'Process finished, exit code: 0'],
    ]);
    expect([f.runner.running, f.handlers.size]).toEqual([false, 0]);
    // What Gradle said is marked, so the run log (which follows Gradle itself) shows each line once.
    expect(echoes).toEqual(['Mod x loaded!', 'Process finished, exit code: 0']);
  });

  it('a failed start no longer counts as running; stop ignores a failure', async () => {
    const f = fake(async () => Promise.reject('Command launch_minecraft not found'));
    await expect(f.runner.start(project, 4, () => {})).rejects.toBe('Command launch_minecraft not found');
    expect([f.runner.running, f.handlers.size]).toEqual([false, 0]);
    await f.runner.stop();
    expect(f.calls.at(-1)).toEqual(['stop_minecraft', undefined]);
  });

  it("a document the generator refuses is said in the studio's words, with the project's folder", async () => {
    const f = fake(async () =>
      Promise.reject(
        "Failed to generate: item 'Ol' and item 'ol' would both be named OL in class ModItems; give one of them another name",
      ),
    );
    const refused = await f.runner.start(project, 4, () => {}).catch((e: unknown) => e);
    expect(refused).toBeInstanceOf(GeneratorRefused);
    expect((refused as Error).message).toBe(
      'Start nicht möglich: Item „Ol“ und Item „ol“ würden beide „OL“ heißen (in der Klasse ModItems); benenne einen ' +
        'von beiden um. Das Projekt liegt in: C:\\Users\\a\\.quorlauncher\\Kilnworks\\temp\\ruby_mod',
    );
    expect(f.runner.running).toBe(false);
  });

  it('a project that names an element it no longer holds is refused before the generator is asked', async () => {
    const f = fake(async () => 'PID 42');
    const recipe = {
      id: 'r1',
      name: 'gem_block',
      type: 'crafting_shapeless',
      result: 'x:gem',
      ingredients: ['minecraft:diamond'],
    };
    const refused = await f.runner
      .start({ ...project, modId: 'x', recipes: [recipe] } as typeof project, 4, () => {})
      .catch((e: unknown) => e);
    expect(refused).toBeInstanceOf(GeneratorRefused);
    expect((refused as Error).message).toMatch(
      /^Das Projekt verweist auf Fehlendes: Rezept „gem_block“ verweist bei „Ergebnis“ auf „x:gem“/,
    );
    expect(f.calls.map(([cmd]) => cmd)).not.toContain('launch_minecraft');
    expect(f.runner.running).toBe(false);
  });
});

it('the assistant fix message carries the last faulty lines, else the last five', () => {
  const log = ['a', 'b', 'error: x', 'c', 'Exception in y', 'd'];
  expect(aiFixMessage(log)).toBe(
    'Build/Run-Fehler beheben:\n```\nerror: x\nException in y\n```\nBitte analysiere den Fehler und behebe ihn mit den passenden Actions.',
  );
  expect(aiFixMessage(['1', '2', '3', '4', '5', '6']).split('\n').slice(2, 7)).toEqual(['2', '3', '4', '5', '6']);
});
