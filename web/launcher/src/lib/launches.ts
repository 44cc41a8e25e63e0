// Launches started from this window. The home view is discarded whenever the player picks
// another sidebar entry, but a launch keeps running in the core; its state lives here so that
// coming back still shows the profile as launching (and never offers Play twice for it).
//
// The core's game events name no profile. They belong to the profile last launched from this
// window, which is recorded here for the profile page to compare against.

import { get, writable } from 'svelte/store';
import { api, listen } from './api';
import { activeProfileId, profiles, t } from './stores';
import { toast } from './toast';
import type { Profile } from './types';
import type { Progress } from './profileView';

/** Profile id → last progress payload, for every launch that is still on screen. */
export const launches = writable<Record<string, Progress>>({});

/** The profile whose game output the core's events carry, as far as this window knows. */
export const launchedProfileId = writable<string | null>(null);

/** How long the finished progress card stays after the "launched" stage. */
export const LAUNCHED_LINGER_MS = 1500;

const timers = new Map<string, ReturnType<typeof setTimeout>>();
// Launches that hold a share of the progress subscription.
const holding = new Set<string>();
let progressUsers = 0;

function setEntry(id: string, p: Progress | null): void {
  launches.update((m) => {
    const next = { ...m };
    if (p) next[id] = p;
    else delete next[id];
    return next;
  });
}

function finish(id: string): void {
  const timer = timers.get(id);
  if (timer) clearTimeout(timer);
  timers.delete(id);
  setEntry(id, null);
  if (holding.delete(id)) releaseProgress();
}

function lingerThenFinish(id: string): void {
  if (timers.has(id)) return;
  timers.set(id, setTimeout(() => finish(id), LAUNCHED_LINGER_MS));
}

// One subscription serves every launch under way; two launches started in the same moment
// must not subscribe twice, so the pending subscription itself is shared.
let progressSub: Promise<() => void> | null = null;

async function acquireProgress(): Promise<void> {
  progressUsers++;
  if (!progressSub) {
    const sub = listen<Progress>('launch://progress', (e) => {
      const id = get(launchedProfileId);
      if (!id || !get(launches)[id] || timers.has(id)) return;
      const p = e.payload ?? ({} as Progress);
      setEntry(id, {
        stage: String(p.stage ?? ''),
        current: Number(p.current ?? 0),
        total: Number(p.total ?? 0),
        detail: String(p.detail ?? ''),
      });
      if (p.stage === 'launched') lingerThenFinish(id);
    });
    progressSub = sub;
    sub.catch(() => {
      if (progressSub === sub) progressSub = null;
    });
  }
  await progressSub;
}

function releaseProgress(): void {
  progressUsers = Math.max(0, progressUsers - 1);
  if (progressUsers === 0 && progressSub) {
    const sub = progressSub;
    progressSub = null;
    sub.then((stop) => stop()).catch(() => {});
  }
}

let exitSub: Promise<() => void> | null = null;

/** The finished game added its play time in the core: show it wherever profiles are drawn. */
async function watchExits(): Promise<void> {
  if (!exitSub) {
    const sub = listen('minecraft://exit', () => {
      reloadProfiles();
    });
    exitSub = sub;
    sub.catch(() => {
      if (exitSub === sub) exitSub = null;
    });
  }
  await exitSub;
}

export async function reloadProfiles(): Promise<Profile[] | null> {
  try {
    const list = await api.listProfiles();
    profiles.set(list);
    return list;
  } catch (e) {
    toast(String(e), 'error');
    return null;
  }
}

export function isLaunching(id: string): boolean {
  return id in get(launches);
}

/** Starts the game of a profile unless a launch of it is already under way. */
export async function launchProfile(profile: Profile): Promise<void> {
  const id = profile.id;
  if (isLaunching(id)) return;
  setEntry(id, { stage: 'prepare', detail: get(t)('launch.preparing'), current: 0, total: 1 });
  activeProfileId.set(id);
  // A launch that fails starts no game, so the output still belongs to the one before it.
  const before = get(launchedProfileId);
  launchedProfileId.set(id);
  try {
    holding.add(id);
    await acquireProgress();
    await watchExits();
  } catch (e) {
    console.error(e);
  }
  try {
    await api.launch(id);
    toast(get(t)('toast.launched', { name: profile.name }), 'success');
    // A lost "launched" event must not leave the card up for good.
    lingerThenFinish(id);
    await reloadProfiles();
  } catch (e) {
    toast(String(e), 'error');
    finish(id);
    if (get(launchedProfileId) === id) launchedProfileId.set(before);
  }
}
