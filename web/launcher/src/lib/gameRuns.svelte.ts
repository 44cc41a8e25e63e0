// The game of the profile on the profile page: whether it runs, how it ended, and its output.
//
// The core's game events name no profile: they belong to the profile this window launched
// last, or, when this window launched none, to a profile the core reports as running.

import { attempt, FAILED, listen, toast } from '@quor/shared';
import { api } from './api';
import { ConsoleBuffer, toStream } from './console';
import { t } from './i18n';
import { launches, type LaunchFailure } from './launches.svelte';

/** How often the page asks the core whether the game still runs. */
export const POLL_MS = 3000;

export class ProfileRun {
  running = $state(false);
  exitCode = $state<number | null>(null);
  stopping = $state(false);
  consoleHasError = $state(false);
  /** The console follows new lines; kept while the player looks at the other tab. */
  autoScroll = $state(true);
  /** The profile's last launch failed (and it has not been launched again since). */
  get failure(): LaunchFailure | undefined {
    return launches.failures[this.profileId()];
  }
  /** A crash, a failed exit, a failed launch or an error line in the output: the console tab's red dot. */
  errorDot = $derived((this.exitCode !== null && this.exitCode !== 0) || this.consoleHasError || !!this.failure);
  readonly buffer = new ConsoleBuffer();
  private shownFailure = 0;

  /** `profileId` reads the id of the profile the page shows now. */
  constructor(private readonly profileId: () => string) {}

  private mine(): boolean {
    const launched = launches.launchedId;
    return launched ? launched === this.profileId() : this.running;
  }

  async poll(): Promise<void> {
    const id = this.profileId();
    try {
      const r = await api.isRunning(id);
      if (id === this.profileId()) this.running = !!r;
    } catch {
      /* the next poll tries again */
    }
  }

  /** Follows the game's events and polls; the answer stops all of it. */
  follow(): () => void {
    const stops: (() => void)[] = [];
    let gone = false;
    const keep = (sub: Promise<() => void>) =>
      sub.then((stop) => (gone ? stop() : stops.push(stop))).catch(console.error);
    const timer = setInterval(() => void this.poll(), POLL_MS);
    const unsubscribeBuffer = this.buffer.subscribe(() => (this.consoleHasError = this.buffer.hasError));

    keep(listen('minecraft://log', (e) => {
      const p: Partial<typeof e.payload> = e.payload ?? {};
      if (!this.mine()) return;
      this.running = true;
      this.buffer.append(typeof p.line === 'string' ? p.line : '', toStream(p.stream));
    }));
    keep(listen('minecraft://exit', (e) => {
      const p: Partial<typeof e.payload> = e.payload ?? {};
      if (!this.mine()) return;
      const code = typeof p.code === 'number' ? p.code : null;
      this.running = false;
      this.exitCode = code;
      this.buffer.append(t('detail.processExited', { code: code ?? '?' }), code !== null && code !== 0 ? 'stderr' : 'stdout');
    }));
    keep(listen('launch://progress', (e) => {
      if (launches.launchedId !== this.profileId()) return;
      if (e.payload?.stage === 'starting') {
        this.running = true;
        this.exitCode = null;
      }
    }));

    return () => {
      gone = true;
      clearInterval(timer);
      for (const s of stops) s();
      unsubscribeBuffer();
    };
  }

  async stop(): Promise<void> {
    const done = await attempt(() => api.killInstance(this.profileId()), { busy: (on) => (this.stopping = on) });
    if (done === FAILED) return;
    this.running = false;
    this.exitCode = null;
    this.buffer.append(t('detail.stoppedViaLauncher'), 'stdout');
    toast(t('toast.instanceStopped'), 'info');
  }

  /** Puts a failed launch into the console once, as marked error lines. */
  showFailure(f: LaunchFailure | undefined): void {
    if (!f || f.seq === this.shownFailure) return;
    this.shownFailure = f.seq;
    this.buffer.append(t('detail.launchFailedLine'), 'stderr');
    for (const line of f.text.split(/\r?\n/)) if (line.trim()) this.buffer.append(line, 'stderr');
  }

  clearConsole(): void {
    this.buffer.clear();
    this.exitCode = null;
  }
}
