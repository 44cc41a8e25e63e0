// The project page's state: the project record, the tab, the versions (asked for once, when the
// Versions tab is first opened), the enlarged picture and which changelogs are open.

import { showFailure, type ModrinthProject, type ProjectVersion } from '@quor/shared';
import { api } from './api';
import { t } from './i18n';
import { searchLoader } from './modBrowse';
import type { Profile } from './types';

export type DetailTab = 'desc' | 'gallery' | 'versions';

export class ModDetail {
  project = $state.raw<ModrinthProject | null>(null);
  loading = $state(true);
  tab = $state<DetailTab>('desc');
  versions = $state.raw<ProjectVersion[] | null>(null);
  picture = $state.raw<{ url: string; title: string } | null>(null);
  changelogOpen = $state<Record<string, boolean>>({});
  private projectId = '';
  private versionsRequested = false;

  async open(projectId: string): Promise<void> {
    if (!projectId || projectId === this.projectId) return;
    this.projectId = projectId;
    this.project = null;
    this.versions = null;
    this.versionsRequested = false;
    this.changelogOpen = {};
    this.tab = 'desc';
    this.loading = true;
    try {
      const project = await api.modrinthProject({ id: projectId });
      if (this.projectId === projectId) this.project = project && typeof project === 'object' ? project : null;
    } catch (e) {
      if (this.projectId === projectId) showFailure(e, { action: t('fail.modPage') });
    } finally {
      if (this.projectId === projectId) this.loading = false;
    }
  }

  show(tab: DetailTab, profile: Profile): void {
    this.tab = tab;
    if (tab === 'versions' && !this.versionsRequested) void this.loadVersions(profile);
  }

  // A failed list reads as "no versions" and is not asked for again for this project.
  private async loadVersions(profile: Profile): Promise<void> {
    const id = this.projectId;
    this.versionsRequested = true;
    try {
      const list = await api.modrinthVersions({
        id,
        loader: searchLoader(profile.loader),
        gameVersion: profile.minecraft_version,
      });
      if (this.projectId === id) this.versions = list;
    } catch (e) {
      if (this.projectId !== id) return;
      this.versions = [];
      showFailure(e, { action: t('fail.modPage') });
    }
  }

  toggleChangelog(versionId: string): void {
    this.changelogOpen = { ...this.changelogOpen, [versionId]: !this.changelogOpen[versionId] };
  }
}
