// Installs and syncs kept per profile: a second start of the same work is refused while the
// first runs, other profiles go ahead, and the progress event reaches only running syncs.
import { setTransport, toasts, type EventHandler } from '@quor/shared';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { BAR_LINGER_MS } from './modBrowse';
import { IDLE_BAR, ModInstalls } from './modInstalls.svelte';
import { ServerSyncs } from './serverSync.svelte';
import type { Profile } from './types';

type Pending = { cmd: string; args: Record<string, unknown>; resolve: (v: unknown) => void; reject: (e: unknown) => void };

function fakeCore() {
  const pending: Pending[] = [];
  const handlers = new Map<string, EventHandler<unknown>>();
  let unlistened = 0;
  setTransport({
    invoke: (cmd, args) => new Promise((resolve, reject) => pending.push({ cmd, args, resolve, reject })),
    listen: async (event, handler) => {
      handlers.set(event, handler);
      return () => {
        handlers.delete(event);
        unlistened++;
      };
    },
    shell: async () => null,
  });
  return {
    pending,
    calls: (cmd: string) => pending.filter((p) => p.cmd === cmd).map((p) => p.args),
    take: (cmd: string) => pending.find((p) => p.cmd === cmd)!,
    emit: (event: string, payload: unknown) => handlers.get(event)?.({ event, payload } as never),
    listening: (event: string) => handlers.has(event),
    unlistened: () => unlistened,
  };
}

const profile = (id: string, loader = 'vanilla'): Profile =>
  ({ id, name: `P-${id}`, loader, minecraft_version: '1.21.1' }) as Profile;

const settle = () => vi.advanceTimersByTimeAsync(0);

beforeEach(() => vi.useFakeTimers());
afterEach(() => {
  setTransport(null);
  vi.useRealTimers();
});

describe('installs', () => {
  it('refuses a second install of a running project into the same profile, not into another', async () => {
    const core = fakeCore();
    const installs = new ModInstalls();
    const after = vi.fn();
    void installs.install(profile('a'), 'sodium', 'Sodium', true, after);
    void installs.install(profile('a'), 'sodium', 'Sodium', true, after);
    void installs.install(profile('b', 'quilt'), 'sodium', 'Sodium', true, after);
    await settle();
    expect(core.calls('modrinth_install')).toEqual([
      { profileId: 'a', projectId: 'sodium', loader: 'fabric', gameVersion: '1.21.1' },
      { profileId: 'b', projectId: 'sodium', loader: 'quilt', gameVersion: '1.21.1' },
    ]);
    expect(installs.view('a').projects).toEqual({ sodium: true });

    core.take('modrinth_install').resolve('sodium.jar');
    await settle();
    expect(installs.view('a').projects).toEqual({});
    expect(installs.view('a').bar).toMatchObject({
      label: { key: 'mods.installedLabel' },
      current: 1,
      total: 1,
      done: true,
    });
    expect(after).toHaveBeenCalledTimes(1);
    await vi.advanceTimersByTimeAsync(BAR_LINGER_MS);
    expect(installs.view('a').bar).toEqual(IDLE_BAR);
    expect(installs.view('b').bar.active).toBe(true);
  });

  it('a failed install hides the bar at once and says what failed, with the core text', async () => {
    const core = fakeCore();
    const installs = new ModInstalls();
    const after = vi.fn();
    void installs.install(profile('a'), 'x', 'X', true, after);
    await settle();
    core.take('modrinth_install').reject('Keine passende Mod-Version');
    await settle();
    expect(installs.view('a').bar).toEqual(IDLE_BAR);
    expect(after).not.toHaveBeenCalled();
    expect(toasts.list.at(-1)).toMatchObject({
      kind: 'error',
      text: 'The mod could not be installed.',
      detail: 'Keine passende Mod-Version',
    });
  });

  // The end of the set never looks like a success when a member failed: the bar and a toast
  // that stays until closed say how many were installed and name the others.
  it.each([
    ['none fail', [], 'mods.perfDone', undefined, 'success: Performance mods installed.', undefined],
    [
      'two fail',
      [2, 5],
      'mods.perfSome',
      'some',
      'warning: 5 of 7 performance mods installed. Not installed (2):',
      'ferrite-core: The server does not have what was asked for (HTTP 404).\nimmediatelyfast',
    ],
    [
      'all fail',
      [0, 1, 2, 3, 4, 5, 6],
      'mods.perfNone',
      'all',
      'error: None of the 7 performance mods could be installed:',
      undefined,
    ],
  ] as const)('runs the performance set once at a time: %s', async (_name, failing, key, failed, said, detail) => {
    const core = fakeCore();
    toasts.list = [];
    const installs = new ModInstalls();
    const after = vi.fn();
    void installs.perfPack(profile('a', 'fabric'), after);
    void installs.perfPack(profile('a', 'fabric'), after);
    for (let i = 0; i < 7; i++) {
      await settle();
      const next = core.pending.filter((p) => p.cmd === 'modrinth_install')[i];
      expect(installs.view('a').bar).toMatchObject({
        current: i,
        total: 7,
        label: { params: { slug: next.args.projectId, i: i + 1, n: 7 } },
      });
      if (!(failing as readonly number[]).includes(i)) next.resolve(`${next.args.projectId}.jar`);
      else if (i === 5) next.reject('Keine passende Mod-Version');
      else next.reject('HTTP-Fehler: HTTP status client error (404 Not Found) for url (x)');
    }
    await settle();
    expect(core.calls('modrinth_install')).toHaveLength(7);
    const ok = 7 - failing.length;
    expect(installs.view('a').bar).toEqual({
      active: true,
      label: { key, params: { ok, n: 7 } },
      current: 7,
      total: 7,
      done: true,
      ...(failed ? { failed } : {}),
    });
    const [shown] = toasts.list;
    expect(toasts.list).toHaveLength(1);
    expect(`${shown.kind}: ${shown.text}`).toBe(said);
    if (detail) expect(shown.detail).toBe(detail);
    // What failed stays until the player closes it; a success goes by itself.
    expect(!!shown.lasting).toBe(failing.length > 0);
    expect(installs.view('a').perfRunning).toBe(false);
    expect(after).toHaveBeenCalledTimes(1);
  });
});

describe('server syncs', () => {
  it('refuses a second sync of a syncing profile and follows progress only while syncs run', async () => {
    const core = fakeCore();
    const syncs = new ServerSyncs();
    void syncs.start('a', 'play.a.net');
    void syncs.start('a', 'play.a.net');
    await settle();
    expect(core.calls('sync_server')).toEqual([{ profileId: 'a', url: 'play.a.net' }]);
    expect(syncs.view('a')).toMatchObject({ running: true, progress: { stage: 'start', current: 0, total: 1 } });
    expect(core.listening('modsync://progress')).toBe(true);

    core.emit('modsync://progress', { stage: 'hash', current: 2, total: 5, detail: 'Lokale Mods werden geprüft …' });
    expect(syncs.view('a').progress).toMatchObject({ stage: 'hash', current: 2 });
    expect(syncs.view('b').progress).toBeNull();

    core.take('sync_server').resolve({ downloaded: 1, removed: 0, kept: 3 });
    await settle();
    core.take('list_profiles').resolve([]);
    await settle();
    expect(syncs.view('a')).toMatchObject({ running: false, progress: null, result: { downloaded: 1 } });
    expect(core.unlistened()).toBe(1);

    syncs.forgetResults();
    expect(syncs.view('a').result).toBeNull();
  });
});
