// Whose console a game event lands in, and what a crash right after the start says: the
// events name only a process id, and the launch's answer (which names it) can come after the
// game's first lines or even after its exit.
import { setTransport, toasts, type EventHandler } from '@quor/shared';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { consoleStatus, EARLY_EXIT_MS, GameRuns, STARTED_TOAST_DELAY_MS } from './gameRuns.svelte';
import { t } from './i18n';

function events() {
  const handlers = new Map<string, EventHandler<unknown>>();
  setTransport({
    invoke: async () => false,
    listen: async (event, handler) => {
      handlers.set(event, handler);
      return () => handlers.delete(event);
    },
    shell: async () => null,
  });
  return (event: string, payload: unknown) => handlers.get(event)?.({ event, payload } as never);
}

const texts = (runs: GameRuns, id: string) => {
  const b = runs.of(id).buffer;
  b.flush();
  return b.snapshot().map((l) => l.text);
};
const log = (line: string, pid?: number) => ({ line, stream: 'stdout', pid });

describe('game events', () => {
  let emit: ReturnType<typeof events>;
  let runs: GameRuns;
  beforeEach(async () => {
    vi.useFakeTimers();
    emit = events();
    runs = new GameRuns();
    await runs.follow();
  });
  afterEach(() => {
    vi.useRealTimers();
    toasts.list = [];
  });

  it('go to the profile whose launch answered with their process id, also when they came first', () => {
    runs.launchBegun('a');
    emit('minecraft://log', log('early a', 10));
    runs.launchBegun('b');
    emit('minecraft://log', log('early b', 20));
    runs.launchEnded('a', 10);
    runs.launchEnded('b', 20);
    emit('minecraft://log', log('late a', 10));
    emit('minecraft://exit', { code: 0, pid: 20 });
    expect(texts(runs, 'a')).toEqual(['early a', 'late a']);
    expect(texts(runs, 'b')).toEqual(['early b', '— process exited (exit code 0) —']);
    expect(runs.of('a').running).toBe(true);
    expect(runs.of('b').running).toBe(false);
  });

  it('without a claimed id, go to the profile launched last, else to the shown page of a running game', async () => {
    runs.launchBegun('a');
    runs.launchEnded('a', 10);
    emit('minecraft://log', log('no pid'));
    emit('minecraft://log', log('unknown pid', 99));
    expect(texts(runs, 'a')).toEqual(['no pid', 'unknown pid']);

    // A page loaded while a game it did not start runs.
    const fresh = new GameRuns();
    await fresh.follow();
    fresh.shownId = 'c';
    emit('minecraft://log', log('nobody takes this', 5));
    fresh.of('c').running = true;
    emit('minecraft://log', log('the shown game', 5));
    expect(texts(fresh, 'c')).toEqual(['the shown game']);
  });

  it('a failed launch hands what waited for it to the profile launched before', () => {
    runs.launchBegun('a');
    runs.launchEnded('a', 10);
    runs.launchBegun('b');
    emit('minecraft://log', log('from the running game', 11));
    runs.launchedId = 'a';
    runs.launchEnded('b', null);
    expect(texts(runs, 'a')).toEqual(['from the running game']);
    expect(texts(runs, 'b')).toEqual([]);
  });

  it('clearing the console takes the red dot away with the status, before the next frame', () => {
    runs.launchBegun('a');
    runs.launchEnded('a', 10);
    emit('minecraft://log', log('java.lang.IllegalStateException: boom', 10));
    emit('minecraft://exit', { code: 0, pid: 10 });
    const run = runs.of('a');
    run.buffer.flush();
    expect(run.errorDot).toBe(true);
    run.clearConsole();
    expect(run.exitCode).toBeNull();
    expect(run.errorDot).toBe(false);
  });

  it.each([
    ['exit 1 within the first seconds, after the answer', 1, 'after', 1000, true],
    ['exit 1 before the answer', 1, 'before', 0, true],
    ['exit 0 at once', 0, 'after', 1000, false],
    ['exit 1 after a while', 1, 'after', EARLY_EXIT_MS + 1000, false],
  ])('%s', (_what, code, when, after, crash) => {
    const kinds = () => toasts.list.map((x) => `${x.kind}: ${x.text}`);
    runs.launchBegun('a');
    const run = runs.of('a');
    run.starting();
    if (when === 'before') emit('minecraft://exit', { code, pid: 10 });
    runs.launchEnded('a', 10);
    run.started('Alpha');
    vi.advanceTimersByTime(after);
    if (when === 'after') emit('minecraft://exit', { code, pid: 10 });
    if (crash) {
      expect(kinds()).toEqual(['error: Alpha ended right after starting (exit code 1) — see the console.']);
      expect(run.crash).toBe('The game ended right after starting (exit code 1).');
      expect(run.consoleWanted).toBe(1);
      expect(runs.consoleRequest).toEqual({ profileId: 'a', seq: 1 });
      expect(run.errorDot).toBe(true);
      run.clearConsole();
      expect(run.crash).toBeNull();
    } else {
      expect(run.crash).toBeNull();
      expect(run.consoleWanted).toBe(0);
      expect(kinds().filter((k) => k.startsWith('error'))).toEqual([]);
    }
  });

  it('say "started" only once the game has outlived its first moment', () => {
    const successes = () => toasts.list.filter((x) => x.kind === 'success').map((x) => x.text);
    runs.launchBegun('a');
    runs.of('a').starting();
    runs.launchEnded('a', 10);
    runs.of('a').started('Alpha');
    vi.advanceTimersByTime(STARTED_TOAST_DELAY_MS - 1);
    expect(successes()).toEqual([]);
    vi.advanceTimersByTime(1);
    expect(successes()).toEqual(['Alpha started.']);

    // A game that ends within that moment never was "started" on screen.
    runs.launchBegun('b');
    runs.of('b').starting();
    runs.launchEnded('b', 20);
    runs.of('b').started('Beta');
    emit('minecraft://exit', { code: 1, pid: 20, seconds: 0, stopped: false });
    vi.advanceTimersByTime(STARTED_TOAST_DELAY_MS * 2);
    expect(successes()).toEqual(['Alpha started.']);

    // One slower to die takes its news along when it goes.
    emit('minecraft://exit', { code: 1, pid: 10, seconds: 3, stopped: false });
    expect(successes()).toEqual([]);
  });

  it('a game the player stopped says so, with how long it ran, and late output does not revive it', async () => {
    runs.launchBegun('a');
    runs.launchEnded('a', 10);
    const run = runs.of('a');
    run.starting();
    emit('minecraft://log', log('[Render thread/INFO]: playing', 10));
    // A game that logged an error while it ran, then was stopped on purpose, did not crash.
    emit('minecraft://log', log('[Render thread/ERROR]: Missing texture', 10));
    await run.stop();
    const status = () => consoleStatus(run, t).text;
    expect(status()).toBe('■ stopped');
    emit('minecraft://log', log('[Server thread/INFO]: Stopping server', 10));
    expect(run.running).toBe(false);
    emit('minecraft://exit', { code: null, pid: 10, seconds: 125, stopped: true });
    expect(status()).toBe('■ stopped after 2m 5s');
    expect(texts(runs, 'a')).toEqual([
      '[Render thread/INFO]: playing',
      '[Render thread/ERROR]: Missing texture',
      '[Server thread/INFO]: Stopping server',
      '— instance stopped via the launcher after 2m 5s —',
    ]);
    run.buffer.flush();
    expect(run.consoleHasError).toBe(true);
    expect(run.errorDot).toBe(false);
    // A new start, or clearing, leaves "stopped" behind.
    run.clearConsole();
    expect(status()).toBe('○ not started');
  });
});
