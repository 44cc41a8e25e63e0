// The content area's views by the id the sidebar sets; the shell shows the one chosen.
// Home is what every start shows, so it is part of the start bundle. The others are fetched on
// their first visit: a page that never opens them never parses, compiles or keeps their code
// (the studio view would otherwise hold its frame's code from the first moment).
import type { Component } from 'svelte';
import type { ViewId } from '../lib/types';
import HomeView from './HomeView.svelte';

type Module = { default: Component };

const LOADERS: Record<Exclude<ViewId, 'home'>, () => Promise<Module>> = {
  mods: () => import('./ModsView.svelte'),
  sync: () => import('./SyncView.svelte'),
  friends: () => import('./FriendsView.svelte'),
  kilnworks: () => import('../components/StudioView.svelte'),
  settings: () => import('./SettingsView.svelte'),
};

const loaded = new Map<ViewId, Component>([['home', HomeView]]);

/** The view's component: at once when it is already here, otherwise once its code arrived. */
export function viewFor(id: ViewId): Component | Promise<Component> {
  const have = loaded.get(id);
  if (have) return have;
  return LOADERS[id as Exclude<ViewId, 'home'>]().then((m) => {
    loaded.set(id, m.default);
    return m.default;
  });
}
