// Launches started from this window. The home view is discarded whenever the player picks
// another sidebar entry, but a launch keeps running in the core; its state lives here so that
// coming back still shows the profile as launching (and never offers Play twice for it).
//
// The core's game events name no profile. They belong to the profile last launched from this
// window, which is recorded here for the profile page to compare against.

import { errorText, listen, showFailure, toast } from '@quor/shared';
import { api } from './api';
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

/** A launch that failed: the core's text, kept on the profile page until the next launch. */
export interface LaunchFailure {
  /** Counts up with every failure, so the page adds each one to its console once. */
  seq: number;
  text: string;
}

export class Launches {
  /** Profile id → last progress payload, for every launch that is still on screen. */
  progress = $state.raw<Record<string, Progress>>({});
  /** The profile whose game output the core's events carry, as far as this window knows. */
  launchedId = $state<string | null>(null);
  /** Profile id → the last failed launch of it, until that profile is launched again. */
  failures = $state.raw<Record<string, LaunchFailure>>({});
  private failureSeq = 0;

  private timers = new Map<string, ReturnType<typeof setTimeout>>();
  // Launches that hold a share of the progress subscription.
  private holding = new Set<string>();
  private progressSub = new SharedSubscription(() => listen('launch://progress', (e) => this.onProgress(e.payload)));
  // The finished game added its play time in the core: show it wherever profiles are drawn.
  // Held for the rest of the run once the first launch took it.
  private exitSub = new SharedSubscription(() => listen('minecraft://exit', () => void profiles.reload()));
  private watchingExits = false;

  isLaunching(id: string): boolean {
    return id in this.progress;
  }

  /** Starts the game of a profile unless a launch of it is already under way. */
  async launch(profile: Profile): Promise<void> {
    const id = profile.id;
    if (this.isLaunching(id)) return;
    this.setEntry(id, { stage: 'prepare', detail: t('launch.preparing'), current: 0, total: 1 });
    this.setFailure(id, null);
    profiles.activeId = id;
    // A launch that fails starts no game, so the output still belongs to the one before it.
    const before = this.launchedId;
    this.launchedId = id;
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
    try {
      await api.launch(id);
    } catch (e) {
      showFailure(e);
      this.setFailure(id, { seq: ++this.failureSeq, text: errorText(e) });
      this.finish(id);
      if (this.launchedId === id) this.launchedId = before;
      return;
    }
    toast(t('toast.launched', { name: profile.name }), 'success');
    // A lost "launched" event must not leave the card up for good.
    this.lingerThenFinish(id);
    await profiles.reload();
  }

  private onProgress(payload: Partial<Progress> | null | undefined): void {
    const id = this.launchedId;
    if (!id || !this.progress[id] || this.timers.has(id)) return;
    const p = payload ?? {};
    this.setEntry(id, {
      stage: String(p.stage ?? ''),
      current: Number(p.current ?? 0),
      total: Number(p.total ?? 0),
      detail: String(p.detail ?? ''),
    });
    if (p.stage === 'launched') this.lingerThenFinish(id);
  }

  private setFailure(id: string, f: LaunchFailure | null): void {
    if (!f && !(id in this.failures)) return;
    const next = { ...this.failures };
    if (f) next[id] = f;
    else delete next[id];
    this.failures = next;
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
    this.timers.set(id, setTimeout(() => this.finish(id), LAUNCHED_LINGER_MS));
  }
}

export const launches = new Launches();
