// The mod browser's own state: the query, the results, the target profile with what it holds,
// and the project page that is open. All of it goes when the view is left; installs do not
// (they live in `modInstalls`).

import { explainFailure, toast, type SearchHit } from '@quor/shared';
import { api } from './api';
import { t } from './i18n';
import { countsAsInstalled, installedSet, searchLoader } from './modBrowse';
import { modInstalls } from './modInstalls.svelte';
import { profiles } from './profiles.svelte';
import type { Profile } from './types';

export interface SearchFailure {
  advice?: string;
  core: string;
}

export class ModBrowser {
  query = $state('');
  /** The profile last opened or launched while it still exists, else the first one. */
  targetId = $state(profiles.list.find((p) => p.id === profiles.activeId)?.id ?? profiles.list[0]?.id ?? '');
  results = $state.raw<SearchHit[]>([]);
  searching = $state(false);
  searched = $state(false);
  /** Why the last search failed (shown in place of the results), or null. */
  /** A failed search: what to do about it, where the page knows, and the core's text. */
  error = $state.raw<SearchFailure | null>(null);
  installed = $state.raw<Set<string>>(new Set());
  selected = $state.raw<SearchHit | null>(null);
  private loadedFor = '';
  private installedCounter = 0;

  get target(): Profile | undefined {
    return profiles.list.find((p) => p.id === this.targetId);
  }

  get installs() {
    return this.target ? modInstalls.view(this.target.id) : null;
  }

  isInstalled(hit: { slug?: string | null; title?: string | null }): boolean {
    return countsAsInstalled(this.installed, hit);
  }

  /** Called whenever the target may have changed: loads what a newly chosen profile holds. */
  targetChanged(): void {
    const id = this.target?.id ?? '';
    if (id === '') {
      this.installed = new Set();
      this.loadedFor = '';
      return;
    }
    if (id === this.loadedFor) return;
    void this.loadInstalled();
  }

  // Only the newest answer counts, so a slow list of the previous target never lands here.
  async loadInstalled(): Promise<void> {
    const target = this.target;
    const mine = ++this.installedCounter;
    if (!target) return;
    this.loadedFor = target.id;
    try {
      const mods = await api.listMods({ profileId: target.id });
      if (mine === this.installedCounter) this.installed = installedSet(mods);
    } catch (e) {
      // Without the list nothing is marked installed; the install buttons still work.
      console.warn('installed mods not listed:', e);
      if (mine === this.installedCounter) this.installed = new Set();
    }
  }

  async search(): Promise<void> {
    const target = this.target;
    if (!target) {
      toast(t('toast.needProfileFirst'), 'error');
      return;
    }
    this.searching = true;
    this.searched = true;
    this.error = null;
    try {
      const answer = await api.modrinthSearch({
        query: this.query,
        loader: searchLoader(target.loader),
        gameVersion: target.minecraft_version,
      });
      this.results = answer.hits;
    } catch (e) {
      // Said where the results would be, with a way to try again; "no results" would be untrue.
      this.results = [];
      const said = explainFailure(e);
      this.error = { core: said.detail ?? said.text, advice: said.detail ? said.text : undefined };
    } finally {
      this.searching = false;
    }
  }

  install(hit: SearchHit): void {
    const target = this.target;
    if (!target) return;
    void modInstalls.install(target, hit.project_id, hit.title, true, () => this.reloadIf(target.id));
  }

  perfPack(): void {
    this.query = '';
    const target = this.target;
    if (!target) return;
    void modInstalls.perfPack(target, () => this.reloadIf(target.id));
  }

  /** After an install into `profileId`: its list again, when it is still the target. */
  reloadIf(profileId: string): void {
    if (this.target?.id === profileId) void this.loadInstalled();
  }
}
