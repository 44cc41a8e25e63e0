import { describe, expect, it } from 'vitest';
import { newProject } from '../project/defaults';
import type { ModLoader, StudioProject } from '../project/types';
import { FALLBACK_VERSIONS } from '../versions';
import { compileGoals, newGoal } from '../editors/entity';
import { fixture } from '../../../test/fixture';
import { migrateProject } from './migrate';

const project = (modLoader: ModLoader, minecraftVersion: string, extra: Record<string, unknown> = {}) => ({
  ...newProject({ name: 'Gems', modId: 'gems', author: 'A', modLoader, minecraftVersion }),
  ...extra,
});

describe('migration', () => {
  it.each([
    // from, version, to, target version, copy's version, name, messages
    [
      'forge',
      '1.20.1',
      'fabric',
      undefined,
      '1.20.1',
      'Gems (Fabric)',
      [
        'Forge → Fabric: DeferredRegister wird durch Registry.register() ersetzt. mods.toml wird durch fabric.mod.json ersetzt.',
      ],
    ],
    [
      'fabric',
      '1.20.1',
      'forge',
      '1.16.5',
      '1.16.5',
      'Gems (Forge 1.16.5)',
      [
        'Großer Versionssprung: 1.20.1 → 1.16.5. Minecraft-APIs haben sich stark verändert.',
        'Java-Version ändert sich: Java 17 → Java 8.',
        'Fabric → Forge: Registry.register() wird durch DeferredRegister ersetzt. fabric.mod.json wird durch mods.toml ersetzt.',
      ],
    ],
    ['forge', '1.20.1', 'forge', '1.20.4', '1.20.4', 'Gems (1.20.4)', ['MC Version: 1.20.1 → 1.20.4.']],
    [
      'forge',
      '1.19.4',
      'neoforge',
      undefined,
      '1.20.1',
      'Gems (NeoForge)',
      ['MC Version 1.19.4 wird von neoforge nicht unterstützt. Wechsel auf 1.20.1.', 'MC Version: 1.19.4 → 1.20.1.'],
    ],
  ] as const)('%s %s → %s %s', (from, version, to, targetVersion, newVersion, name, messages) => {
    const before = project(from, version);
    const { project: copy, warnings } = migrateProject(before, to, FALLBACK_VERSIONS, targetVersion);
    expect(copy).toMatchObject({ modLoader: to, minecraftVersion: newVersion, name });
    expect(copy.id).not.toBe(before.id);
    expect(warnings.map((w) => w.message)).toEqual(messages);
    expect(before.modLoader).toBe(from); // the original is untouched
  });

  it('the same loader and version change nothing', () => {
    const p = project('forge', '1.20.1');
    const r = migrateProject(p, 'forge', [], '1.20.1');
    expect(r.project).toBe(p);
    expect(r.warnings).toEqual([
      { type: 'info', severity: 'info', message: 'Keine Änderungen nötig — Loader und Version sind identisch.' },
    ]);
  });

  it('no row for the loader is an error and no copy', () => {
    const p = project('forge', '1.20.1');
    const r = migrateProject(
      p,
      'fabric',
      FALLBACK_VERSIONS.filter((v) => !v.supportedLoaders.includes('fabric')),
    );
    expect(r.project).toBe(p);
    expect(r.warnings).toEqual([
      { type: 'version_change', severity: 'error', message: 'Keine kompatible Version für fabric gefunden.' },
    ]);
  });

  it('custom code and entity hooks are named', () => {
    const p = project('forge', '1.20.1', {
      items: [{ id: 'i', name: 'x', customMethods: 'void a() {}' }],
      entities: [{ id: 'e', name: 'e', onTick: 'tick();' }],
    });
    const types = migrateProject(p, 'fabric', []).warnings.map((w) => w.type);
    expect(types).toEqual(['custom_code', 'api_difference', 'api_difference']);
  });

  it('goals chosen in the editor are no hand-written code; goals written by hand are', () => {
    const chosen = { id: 'e', name: 'e', aiGoals: [newGoal('float')], customGoals: compileGoals([newGoal('float')], '') };
    const custom = (entity: object) =>
      migrateProject(project('forge', '1.20.1', { entities: [entity] }), 'fabric', []).warnings.some(
        (w) => w.type === 'custom_code',
      );
    expect(custom(chosen)).toBe(false);
    expect(custom({ ...chosen, customGoals: compileGoals(chosen.aiGoals, 'mine();') })).toBe(true);
  });
});

describe('what the target leaves out, said before the move', () => {
  const full = (loader: ModLoader, version: string) => fixture(loader, version);
  const leftOut = (from: StudioProject, to: ModLoader, version?: string) =>
    migrateProject(from, to, FALLBACK_VERSIONS, version)
      .warnings.filter((w) => w.message.startsWith('Nicht im '))
      .map((w) => w.message);

  it.each([
    // from, version, to, target version, named in the warning
    ['forge', '1.20.1', 'fabric', undefined, ['Fabric-Export', 'eigene Creative Tabs', 'GUI-Screens (1)', 'Block-Entities']],
    ['forge', '1.20.1', 'neoforge', '1.21.1', ['NeoForge-Export', 'Entities (3)', 'Enchantments (1)', 'GUI-Screens (1)']],
    ['fabric', '1.20.1', 'neoforge', '1.21.1', ['NeoForge-Export', 'Entities (3)']],
  ] as const)('%s %s → %s %s', (from, version, to, targetVersion, named) => {
    const [message, ...more] = leftOut(full(from, version), to, targetVersion);
    expect(more).toEqual([]);
    for (const n of named) expect(message).toContain(n);
  });

  it.each([
    // Nothing is lost where the target holds all, or where the source already left the same out.
    ['neoforge', '1.21.1', 'forge', '1.20.1'],
    ['forge', '1.20.1', 'forge', '1.20.4'],
  ] as const)('%s %s → %s %s: no warning', (from, version, to, targetVersion) => {
    expect(leftOut(full(from, version), to, targetVersion)).toEqual([]);
  });

  it('a part the source export already leaves out is not named again', () => {
    const message = leftOut(full('neoforge', '1.21.1'), 'fabric')[0] ?? '';
    expect(message).not.toContain('GUI-Screens');
    expect(message).toContain('eigene Creative Tabs');
  });
});

describe('code that follows the project to another loader', () => {
  const withCode = () =>
    project('forge', '1.20.1', {
      customClasses: [
        { id: 'c1', name: 'Events', packageSuffix: '', code: 'import net.minecraftforge.fml.common.Mod;', description: '' },
        { id: 'proc_p1', name: 'ProcOld', packageSuffix: 'procedures', code: '@Mod.EventBusSubscriber', description: '' },
      ],
      procedures: [{ id: 'p1', name: 'Old', trigger: 'playerJoin', actions: [] }],
    });

  it('warns about hand-written classes and compiles the procedures anew for the target', () => {
    const { project: copy, warnings } = migrateProject(withCode(), 'fabric', FALLBACK_VERSIONS);
    const messages = warnings.map((w) => w.message);
    expect(messages).toContain(
      'Eigene Klassen (Events) werden nicht übertragen: Imports, Mod-Annotation und Events von Forge müssen für Fabric von Hand angepasst werden.',
    );
    expect(messages).toContain('Prozeduren werden für Fabric neu erzeugt.');
    expect(warnings.find((w) => w.message.startsWith('Eigene Klassen'))?.severity).toBe('warning');
    const proc = copy.customClasses.find((c) => c.id === 'proc_p1')!;
    expect(proc.code).toContain('ServerPlayConnectionEvents.JOIN');
    expect(copy.customClasses.find((c) => c.id === 'c1')!.code).toBe('import net.minecraftforge.fml.common.Mod;');
  });

  it("a version change within one loader's API leaves the code alone", () => {
    const { project: copy, warnings } = migrateProject(withCode(), 'forge', FALLBACK_VERSIONS, '1.20.4');
    expect(warnings.some((w) => w.message.startsWith('Eigene Klassen'))).toBe(false);
    expect(copy.customClasses[1].code).toBe('@Mod.EventBusSubscriber');
  });
});
