// Each profile's game as this window has seen it: whether it runs, its output and how it
// ended. The views come and go with the sidebar, but this lives as long as the window, so a
// visit to another view never loses a running game's console or its exit.
//
// The core's game events carry the game's process id. The launch answers with that id, so
// once a launch of this window has answered, its game's events go to its profile. Events of
// a process id that no launch has claimed yet wait while a launch is under way (the first
// lines and even the exit of a game can arrive before the launch's answer); otherwise they
// belong to the profile launched last, or to the shown profile when the core reports it
// running (a game started before the page was loaded).

import { attempt, FAILED, listen, toast, toasts } from '@quor/shared';
import { api } from './api';
import { CONSOLE_CAP, ConsoleBuffer, toStream, type Stream } from './console';
import { t } from './i18n';
import { runTimeText } from './profileView';

/** How often a shown profile page asks the core whether the game still runs. */
export const POLL_MS = 3000;
/** A failed exit this soon after the launch answered counts as a crash at start. */
export const EARLY_EXIT_MS = 10_000;
/**
 * The "started" news waits this long after the launch answered: a game that dies at once is
 * reported as a crash only, instead of a success toast that flashes and is taken back.
 */
export const STARTED_TOAST_DELAY_MS = 1500;

/** How a game ended, beside its exit code, as the core reports it. */
export interface ExitInfo {
  /** Whole seconds the game ran. */
  seconds?: number;
  /** The player stopped it through the launcher. */
  stopped?: boolean;
}

/** A launch that failed: the core's text, kept on the profile page until the next launch. */
export interface LaunchFailure {
  /** Counts up with every failure, so the page adds each one to its console once. */
  seq: number;
  text: string;
}

export class GameRun {
  running = $state(false);
  exitCode = $state<number | null>(null);
  stopping = $state(false);
  /** The player stopped the game through the launcher (until it is started or cleared again). */
  stopped = $state(false);
  /** How long the stopped game ran, once its exit is reported. */
  ranSeconds = $state<number | null>(null);
  /** Stopped through this page, its exit not reported yet: that exit still belongs here. */
  awaitingExit = false;
  consoleHasError = $state(false);
  /** The console follows new lines; kept while the player looks at the other tab. */
  autoScroll = $state(true);
  /** The profile's last launch failed (and it has not been launched again since). */
  failure = $state.raw<LaunchFailure | undefined>(undefined);
  /** The game ended with a failure right after it started: what the page says about it. */
  crash = $state<string | null>(null);
  /** Counts the requests to show this console (a crash at start asks for it)… */
  consoleWanted = $state(0);
  /** …and how many of them a profile page has answered. */
  consoleShown = 0;
  /**
   * A failed launch, a failed exit, a crash or an error line in the output: the console tab's red
   * dot. A game the player stopped did not crash, whatever it wrote while it ran or was ended.
   */
  errorDot = $derived(
    !this.stopped &&
      ((this.exitCode !== null && this.exitCode !== 0) || this.consoleHasError || !!this.failure || !!this.crash),
  );
  readonly buffer = new ConsoleBuffer();
  private shownFailure = 0;
  // The launch that started the game answered at this time; its success toast is put up a
  // moment later (the timer) unless the game ended first.
  private startedAt = 0;
  private startedTimer: ReturnType<typeof setTimeout> | null = null;
  private startedToast: number | null = null;
  private startedName = '';

  constructor(
    readonly profileId: string,
    private readonly wantConsole: (profileId: string) => void = () => {},
  ) {
    this.buffer.subscribe(() => (this.consoleHasError = this.buffer.hasError));
  }

  line(text: string, stream: Stream): void {
    // A stopped game's last buffered lines may still come: they do not make it run again.
    if (!this.stopped) this.running = true;
    this.buffer.append(text, stream);
  }

  exited(code: number | null, info: ExitInfo = {}): void {
    this.running = false;
    this.awaitingExit = false;
    this.cancelStartedTimer();
    if (info.stopped) {
      // Killed, so there is no exit code to show: the console says what really happened.
      this.stopped = true;
      this.exitCode = null;
      this.ranSeconds = typeof info.seconds === 'number' ? info.seconds : null;
      const time = this.ranSeconds === null ? null : runTimeText(this.ranSeconds);
      this.buffer.append(time ? t('detail.stoppedAfter', { time }) : t('detail.stoppedViaLauncher'), 'stdout');
      this.startedAt = 0;
      this.startedToast = null;
      return;
    }
    this.exitCode = code;
    this.buffer.append(t('detail.processExited', { code: code ?? '?' }), code !== null && code !== 0 ? 'stderr' : 'stdout');
    const early = this.startedAt > 0 && Date.now() - this.startedAt < EARLY_EXIT_MS;
    this.startedAt = 0;
    if (early && code !== null && code !== 0) this.crashedAtStart(code);
    this.startedToast = null;
  }

  /** The launch reached the stage that creates the process: a new run begins. */
  starting(): void {
    this.running = true;
    this.exitCode = null;
    this.crash = null;
    this.stopped = false;
    this.ranSeconds = null;
  }

  /** The launch answered: the game runs, unless it already ended with a failure. */
  started(name: string): void {
    this.startedName = name;
    if (this.crash !== null) return;
    if (!this.running && this.exitCode !== null && this.exitCode !== 0) {
      this.crashedAtStart(this.exitCode);
      return;
    }
    this.startedAt = Date.now();
    this.cancelStartedTimer();
    this.startedTimer = setTimeout(() => {
      this.startedTimer = null;
      this.startedToast = toast(t('toast.launched', { name }), 'success');
    }, STARTED_TOAST_DELAY_MS);
  }

  private cancelStartedTimer(): void {
    if (this.startedTimer !== null) clearTimeout(this.startedTimer);
    this.startedTimer = null;
  }

  // No "started" news for a game that is already gone: the player reads why, and the console
  // that shows the game's last words comes up.
  private crashedAtStart(code: number): void {
    // A game slower to die than the toast's wait takes its news along.
    if (this.startedToast !== null) toasts.dismiss(this.startedToast);
    this.startedToast = null;
    this.cancelStartedTimer();
    this.crash = t('launch.crashedAtStart', { code });
    toast(t('toast.crashedAtStart', { name: this.startedName, code }), 'error');
    this.consoleWanted++;
    this.wantConsole(this.profileId);
  }

  async poll(): Promise<void> {
    try {
      this.running = !!(await api.isRunning({ profileId: this.profileId }));
    } catch {
      /* the next poll tries again */
    }
  }

  async stop(): Promise<void> {
    const done = await attempt(() => api.killInstance({ profileId: this.profileId }), {
      busy: (on) => (this.stopping = on),
      action: t('fail.stop'),
    });
    if (done === FAILED) return;
    // The console's line comes with the exit the core reports next, which says how long the
    // game ran; the status says "stopped" at once.
    this.running = false;
    this.exitCode = null;
    this.stopped = true;
    this.awaitingExit = true;
    this.startedAt = 0;
    this.cancelStartedTimer();
    toast(t('toast.instanceStopped'), 'info');
  }

  setFailure(f: LaunchFailure | undefined): void {
    this.failure = f;
    if (f) this.crash = null;
  }

  /** Puts a failed launch into the console once, as marked error lines. */
  showFailure(): void {
    const f = this.failure;
    if (!f || f.seq === this.shownFailure) return;
    this.shownFailure = f.seq;
    this.buffer.append(t('detail.launchFailedLine'), 'stderr');
    for (const line of f.text.split(/\r?\n/)) if (line.trim()) this.buffer.append(line, 'stderr');
  }

  clearConsole(): void {
    this.buffer.clear();
    // The buffer tells its listeners on the next frame; the tab's dot goes with the status now.
    this.consoleHasError = false;
    this.exitCode = null;
    this.crash = null;
    this.stopped = false;
    this.ranSeconds = null;
  }
}

/** The console tab's status: its text, its tone and the full failure as the tooltip. */
export function consoleStatus(
  run: Pick<GameRun, 'running' | 'exitCode' | 'failure' | 'stopped' | 'ranSeconds'>,
  tr: typeof t,
): { text: string; tone: '' | 'ok' | 'bad' | 'stopped'; title?: string } {
  if (run.running) return { text: tr('detail.statusRunning'), tone: 'ok' };
  if (run.stopped) {
    const text =
      run.ranSeconds === null
        ? tr('detail.statusStopped')
        : tr('detail.statusStoppedAfter', { time: runTimeText(run.ranSeconds) });
    return { text, tone: 'stopped' };
  }
  if (run.exitCode === null && run.failure) return { text: tr('detail.launchFailed'), tone: 'bad', title: run.failure.text };
  if (run.exitCode === null) return { text: tr('detail.statusNotStarted'), tone: '' };
  if (run.exitCode === 0) return { text: tr('detail.statusExited'), tone: 'ok' };
  return { text: tr('detail.statusExit', { code: run.exitCode }), tone: 'bad' };
}

interface Parked {
  lines: [string, Stream][];
  exit?: { code: number | null; info: ExitInfo };
}

export class GameRuns {
  /** The last profile whose console asked to be shown, counted so each request is told once. */
  consoleRequest = $state.raw<{ profileId: string; seq: number } | null>(null);
  /** The profile whose game output unclaimed events carry, as far as this window knows. */
  launchedId: string | null = null;
  /** The profile whose page is shown, if any. */
  shownId: string | null = null;
  private runs = new Map<string, GameRun>();
  private owners = new Map<number, string>();
  private parked = new Map<number, Parked>();
  private pending = 0;
  private following: Promise<() => void> | null = null;

  of(profileId: string): GameRun {
    let run = this.runs.get(profileId);
    if (!run) {
      run = new GameRun(
        profileId,
        (id) => (this.consoleRequest = { profileId: id, seq: (this.consoleRequest?.seq ?? 0) + 1 }),
      );
      this.runs.set(profileId, run);
    }
    return run;
  }

  /** Takes the game events for the rest of the window's life (once; later calls share it). */
  follow(): Promise<() => void> {
    if (!this.following) {
      const subs = [
        listen('minecraft://log', (e) => {
          const p: Partial<typeof e.payload> = e.payload ?? {};
          this.onLine(p.pid, typeof p.line === 'string' ? p.line : '', toStream(p.stream));
        }),
        listen('minecraft://exit', (e) => {
          const p: Partial<typeof e.payload> = e.payload ?? {};
          const info: ExitInfo = {
            seconds: typeof p.seconds === 'number' ? p.seconds : undefined,
            stopped: p.stopped === true,
          };
          this.onExit(p.pid, typeof p.code === 'number' ? p.code : null, info);
        }),
      ];
      const all = Promise.all(subs).then((stops) => () => stops.forEach((s) => s()));
      this.following = all;
      all.catch((e) => {
        console.error(e);
        if (this.following === all) this.following = null;
      });
    }
    return this.following;
  }

  /** A launch of this window is under way: unclaimed output waits for its answer. */
  launchBegun(profileId: string): void {
    this.pending++;
    this.launchedId = profileId;
  }

  /** The launch answered with its game's process id (or failed: none). */
  launchEnded(profileId: string, pid: number | null): void {
    this.pending = Math.max(0, this.pending - 1);
    if (pid !== null) {
      this.owners.set(pid, profileId);
      this.release(pid, profileId);
    }
    if (this.pending === 0) for (const waiting of [...this.parked.keys()]) this.release(waiting, this.fallbackOwner());
  }

  private onLine(pid: unknown, text: string, stream: Stream): void {
    const owner = this.ownerOf(pid);
    if (owner === undefined) {
      // The console keeps no more than this anyway.
      const lines = this.park(pid as number).lines;
      lines.push([text, stream]);
      if (lines.length > CONSOLE_CAP) lines.shift();
    } else if (owner) this.of(owner).line(text, stream);
  }

  private onExit(pid: unknown, code: number | null, info: ExitInfo): void {
    const owner = this.ownerOf(pid);
    if (owner === undefined) this.park(pid as number).exit = { code, info };
    else if (owner) this.ended(owner, code, info);
    if (typeof pid === 'number') this.owners.delete(pid);
  }

  /** Called with the profile whose game ended, after its console has taken the exit. */
  readonly onEnded = new Set<(profileId: string) => void>();

  private ended(owner: string, code: number | null, info: ExitInfo): void {
    this.of(owner).exited(code, info);
    for (const fn of [...this.onEnded]) fn(owner);
  }

  // The profile an event belongs to; undefined while it must wait, null when it is nobody's.
  private ownerOf(pid: unknown): string | null | undefined {
    if (typeof pid === 'number') {
      const known = this.owners.get(pid);
      if (known) return known;
      if (this.pending > 0) return undefined;
    }
    return this.fallbackOwner();
  }

  private fallbackOwner(): string | null {
    if (this.launchedId) return this.launchedId;
    const shown = this.shownId ? this.runs.get(this.shownId) : undefined;
    return shown?.running || shown?.awaitingExit ? shown.profileId : null;
  }

  private park(pid: number): Parked {
    let p = this.parked.get(pid);
    if (!p) {
      p = { lines: [] };
      this.parked.set(pid, p);
    }
    return p;
  }

  private release(pid: number, owner: string | null): void {
    const p = this.parked.get(pid);
    this.parked.delete(pid);
    if (!p || !owner) return;
    const run = this.of(owner);
    for (const [text, stream] of p.lines) run.line(text, stream);
    if (p.exit) {
      this.ended(owner, p.exit.code, p.exit.info);
      this.owners.delete(pid);
    }
  }
}

export const gameRuns = new GameRuns();
