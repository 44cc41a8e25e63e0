// The content area's views by the id the sidebar sets; the shell shows the one chosen.
import type { Component } from 'svelte';
import StudioView from '../components/StudioView.svelte';
import type { ViewId } from '../lib/types';
import FriendsView from './FriendsView.svelte';
import HomeView from './HomeView.svelte';
import ModsView from './ModsView.svelte';
import SettingsView from './SettingsView.svelte';
import SyncView from './SyncView.svelte';

export const VIEWS: Record<ViewId, Component> = {
  home: HomeView,
  mods: ModsView,
  sync: SyncView,
  friends: FriendsView,
  kilnworks: StudioView,
  settings: SettingsView,
};
