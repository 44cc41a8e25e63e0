// Server syncs, kept per profile outside the sync view: leaving the view while a sync runs
// neither loses its progress nor lets a second click start the same profile's sync again.

import { SvelteMap } from 'svelte/reactivity';
import { explainFailure, listen, showFailure, toast, type Explained, type SyncResult } from '@quor/shared';
import { api } from './api';
import { t } from './i18n';
import { profiles } from './profiles.svelte';
import type { Progress } from './profileView';

export class ProfileSync {
  running = $state(false);
  progress = $state.raw<Progress | null>(null);
  result = $state.raw<SyncResult | null>(null);
  /** The address the last sync was started with: its result belongs to that address. */
  address = $state('');
  /** Why the last sync did not finish, kept until the next one (a toast is gone too soon). */
  failure = $state.raw<SyncFailure | null>(null);
}

/** A sync that did not finish: the explanation, and the files the core could not load. */
export interface SyncFailure extends Explained {
  files: string[];
}

// The core names the files it could not load after its German count ("2 Mod(s) konnten nicht
// geladen werden: a.jar, b.jar"); the page lists them in its own language.
const FAILED_FILES = /Mod\(s\) konnten nicht geladen werden: (.+)$/;

export function syncFailure(error: unknown): SyncFailure {
  const said = explainFailure(error, t('fail.sync'));
  const named = FAILED_FILES.exec(said.detail ?? said.text);
  return { ...said, files: named ? named[1].split(', ').filter(Boolean) : [] };
}

const IDLE = { running: false, progress: null, result: null, address: '', failure: null };

export class ServerSyncs {
  // Reactive, so a view that looked before the first sync of a profile sees it start.
  private readonly byProfile = new SvelteMap<string, ProfileSync>();
  private unlisten: Promise<() => void> | null = null;

  /** A profile's sync for reading: never creates state while a view draws. */
  view(profileId: string): Pick<ProfileSync, 'running' | 'progress' | 'result' | 'address' | 'failure'> {
    return this.byProfile.get(profileId) ?? IDLE;
  }

  private of(profileId: string): ProfileSync {
    let s = this.byProfile.get(profileId);
    if (!s) {
      s = new ProfileSync();
      this.byProfile.set(profileId, s);
    }
    return s;
  }

  async start(profileId: string, url: string): Promise<void> {
    const s = this.of(profileId);
    if (s.running) return;
    s.running = true;
    s.result = null;
    s.failure = null;
    s.address = url;
    s.progress = { stage: 'start', detail: t('sync.starting'), current: 0, total: 1 };
    this.follow();
    try {
      const result = await api.syncServer({ profileId, url });
      s.result = result;
      // The sync has changed the profile's version, loader, sync URL and pack version.
      await profiles.reload();
      toast(t('toast.syncFinished', { downloaded: result.downloaded, removed: result.removed }), 'success');
    } catch (e) {
      s.failure = syncFailure(e);
      showFailure(e, { action: t('fail.sync') });
    } finally {
      s.running = false;
      s.progress = null;
      this.unfollowWhenIdle();
    }
  }

  /** A left view forgets the results and failures of the syncs that have ended. */
  forgetResults(): void {
    for (const s of this.byProfile.values()) {
      if (s.running) continue;
      s.result = null;
      s.failure = null;
    }
  }

  // The progress event names no profile: it belongs to whatever sync runs now.
  private follow(): void {
    this.unlisten ??= listen('modsync://progress', (e) => {
      for (const s of this.byProfile.values()) if (s.running) s.progress = e.payload;
    });
  }

  private unfollowWhenIdle(): void {
    if ([...this.byProfile.values()].some((s) => s.running) || !this.unlisten) return;
    const stop = this.unlisten;
    this.unlisten = null;
    void stop.then((off) => off());
  }
}

export const serverSyncs = new ServerSyncs();
