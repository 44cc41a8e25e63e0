// Launches started from this window. The home view is discarded whenever the player picks
// another sidebar entry, but a launch keeps running in the core; its state lives here so that
// coming back still shows the profile as launching (and never offers Play twice for it).
//
// A progress event names the profile it belongs to; one without a name (from a core before
// it named one) belongs to the profile last launched from this window. The game's own output
// is sorted by `gameRuns`.

import { errorText, explainFailure, listen, showFailure, toast, type LaunchProgress } from '@quor/shared';
import { api } from './api';
import { gameRuns } from './gameRuns.svelte';
import { t } from './i18n';
import { profiles } from './profiles.svelte';
import type { Profile } from './types';
import type { Progress } from './profileView';

/** How long the finished progress card stays after the "launched" stage. */
export const LAUNCHED_LINGER_MS = 1500;

// One shared subscription to an event, taken on first use and kept until the last user lets
// go. Two launches started in the same moment must not subscribe twice, so the pending
// subscription itself is shared; one that failed is forgotten so the next user tries again.
class SharedSubscription {
  private sub: Promise<() => void> | null = null;
  private users = 0;

  constructor(private readonly subscribe: () => Promise<() => void>) {}

  async acquire(): Promise<void> {
    this.users++;
    if (!this.sub) {
      const sub = this.subscribe();
      this.sub = sub;
      sub.catch(() => {
        if (this.sub === sub) this.sub = null;
      });
    }
    await this.sub;
  }

  release(): void {
    this.users = Math.max(0, this.users - 1);
    if (this.users === 0 && this.sub) {
      const sub = this.sub;
      this.sub = null;
      // A subscription that never came about has nothing to stop.
      sub.then((stop) => stop()).catch(() => {});
    }
  }
}

// The Java runtime a failed launch was setting up: named by the runtime service's address in
// the failure (its path holds the major version), or by the "java" step's line.
const RUNTIME_ADDRESS = /\/v3\/(?:assets|binary)\/latest\/(\d+)\//;

export function javaBeingSetUp(p: Progress | undefined, failure: string): string | undefined {
  const fromAddress = RUNTIME_ADDRESS.exec(failure)?.[1];
  if (fromAddress) return fromAddress;
  return p?.stage === 'java' ? /Java (\d+)/.exec(p.detail)?.[1] : undefined;
}

export class Launches {
  /** Profile id → last progress payload, for every launch that is still on screen. */
  progress = $state.raw<Record<string, Progress>>({});
  /** The profile a progress event without a profile id belongs to. */
  private launchedId: string | null = null;
  private failureSeq = 0;

  private timers = new Map<string, ReturnType<typeof setTimeout>>();
  // Launches that hold a share of the progress subscription.
  private holding = new Set<string>();
  private progressSub = new SharedSubscription(() => listen('launch://progress', (e) => this.onProgress(e.payload)));
  // The finished game added its play time in the core: show it wherever profiles are drawn.
  // Held for the rest of the run once the first launch took it.
  private exitSub = new SharedSubscription(() => listen('minecraft://exit', () => void profiles.reload()));
  private watchingExits = false;

  constructor() {
    // A game that ended while its progress card still showed "Running" takes the card along.
    gameRuns.onEnded.add((id) => {
      const p = this.progress[id];
      if (p && (this.timers.has(id) || p.stage === 'starting' || p.stage === 'launched')) this.finish(id);
    });
  }

  isLaunching(id: string): boolean {
    return id in this.progress;
  }

  /** Starts the game of a profile unless a launch of it is already under way. */
  async launch(profile: Profile): Promise<void> {
    const id = profile.id;
    if (this.isLaunching(id)) return;
    this.setEntry(id, { stage: 'prepare', detail: t('launch.preparing'), current: 0, total: 1 });
    const run = gameRuns.of(id);
    run.setFailure(undefined);
    profiles.activeId = id;
    // A launch that fails starts no game, so the output still belongs to the one before it.
    const before = gameRuns.launchedId;
    this.launchedId = id;
    gameRuns.launchBegun(id);
    try {
      this.holding.add(id);
      await this.progressSub.acquire();
      if (!this.watchingExits) {
        await this.exitSub.acquire();
        this.watchingExits = true;
      }
    } catch (e) {
      console.error(e);
    }
    let pid: number;
    try {
      pid = await api.launch({ profileId: id });
    } catch (e) {
      this.showLaunchFailure(id, e);
      run.setFailure({ seq: ++this.failureSeq, text: errorText(e) });
      this.finish(id);
      if (gameRuns.launchedId === id) gameRuns.launchedId = before;
      gameRuns.launchEnded(id, null);
      return;
    }
    gameRuns.launchEnded(id, typeof pid === 'number' ? pid : null);
    run.started(profile.name);
    // A lost "launched" event must not leave the card up for good.
    this.lingerThenFinish(id);
    await profiles.reload();
  }

  // A launch that failed while setting up Java names the runtime and the way round it (a Java
  // of the player's own) instead of only the download's status.
  private showLaunchFailure(id: string, e: unknown): void {
    const major = javaBeingSetUp(this.progress[id], errorText(e));
    if (!major) {
      showFailure(e, { action: t('fail.launch') });
      return;
    }
    const said = explainFailure(e, t('fail.javaDownload', { major }));
    toast(`${said.text} ${t('fail.javaPath', { major })}`, 'error', said.detail);
  }

  private onProgress(p: LaunchProgress): void {
    const id = p.profile_id ?? this.launchedId;
    if (!id || !this.progress[id] || this.timers.has(id)) return;
    const entry: Progress = { stage: p.stage, current: p.current, total: p.total, detail: p.detail };
    // The loader's installer runs for minutes: the card says which loader and which step.
    if (p.loader) {
      entry.loader = p.loader;
      entry.loader_version = p.loader_version ?? '';
      entry.loader_step = p.loader_step ?? '';
    }
    this.setEntry(id, entry);
    if (p.stage === 'starting') gameRuns.of(id).starting();
    if (p.stage === 'launched') this.lingerThenFinish(id);
  }

  private setEntry(id: string, p: Progress | null): void {
    const next = { ...this.progress };
    if (p) next[id] = p;
    else delete next[id];
    this.progress = next;
  }

  private finish(id: string): void {
    const timer = this.timers.get(id);
    if (timer) clearTimeout(timer);
    this.timers.delete(id);
    this.setEntry(id, null);
    if (this.holding.delete(id)) this.progressSub.release();
  }

  private lingerThenFinish(id: string): void {
    if (this.timers.has(id)) return;
    this.timers.set(
      id,
      setTimeout(() => this.finish(id), LAUNCHED_LINGER_MS),
    );
  }
}

export const launches = new Launches();
