// Installs from Modrinth, kept per profile outside the views: leaving the mod browser or a
// project page while an install runs neither loses its bar nor lets a second click start it
// again, and coming back shows where it stands.

import { SvelteMap } from 'svelte/reactivity';
import { coreFailure, showFailure, toast } from '@quor/shared';
import { failureAdvice } from './failures';
import { api } from './api';
import type { TextKey } from './i18n/en';
import { t } from './i18n';
import { BAR_LINGER_MS, installLoader, PERF_PACK } from './modBrowse';
import type { Profile } from './types';

export interface InstallBar {
  active: boolean;
  label: { key: TextKey; params?: Record<string, unknown> } | null;
  current: number;
  total: number;
  done: boolean;
  /** At its end: some or all of what it installed failed (no success look). */
  failed?: 'some' | 'all';
}

export const IDLE_BAR: InstallBar = { active: false, label: null, current: 0, total: 0, done: false };

/** What is being installed into one profile. */
export class ProfileInstalls {
  /** Project ids (or slugs) with an install under way. */
  projects = $state<Record<string, true>>({});
  /** Version ids with an install under way. */
  versions = $state<Record<string, true>>({});
  bar = $state.raw<InstallBar>(IDLE_BAR);
  perfRunning = $state(false);

  mark(map: 'projects' | 'versions', id: string, on: boolean): void {
    if (on) this[map] = { ...this[map], [id]: true };
    else {
      const { [id]: _, ...rest } = this[map];
      this[map] = rest;
    }
  }

  /** Each ended install hides the bar after a while, whatever runs beside it. */
  linger(): void {
    setTimeout(() => (this.bar = IDLE_BAR), BAR_LINGER_MS);
  }
}

export type InstallsView = Pick<ProfileInstalls, 'projects' | 'versions' | 'bar' | 'perfRunning'>;

const NOTHING: InstallsView = { projects: {}, versions: {}, bar: IDLE_BAR, perfRunning: false };

export class ModInstalls {
  // Reactive, so a page that looked before the first install of a profile sees it start.
  private readonly byProfile = new SvelteMap<string, ProfileInstalls>();

  /** What runs for a profile, for reading: never creates state while a page draws. */
  view(profileId: string): InstallsView {
    return this.byProfile.get(profileId) ?? NOTHING;
  }

  private of(profileId: string): ProfileInstalls {
    let p = this.byProfile.get(profileId);
    if (!p) {
      p = new ProfileInstalls();
      this.byProfile.set(profileId, p);
    }
    return p;
  }

  /**
   * The latest fitting version of a project with its dependencies. `withBar` shows the bar of
   * the mod browser; `after` runs once the install succeeded.
   */
  async install(target: Profile, projectId: string, title: string, withBar: boolean, after: () => void): Promise<void> {
    const p = this.of(target.id);
    if (p.projects[projectId]) return;
    p.mark('projects', projectId, true);
    if (withBar)
      p.bar = { active: true, label: { key: 'mods.installingLabel', params: { title } }, current: 0, total: 1, done: false };
    try {
      const file = await api.modrinthInstall({
        profileId: target.id,
        projectId,
        loader: installLoader(target.loader),
        gameVersion: target.minecraft_version,
      });
      if (withBar)
        p.bar = { active: true, label: { key: 'mods.installedLabel', params: { title } }, current: 1, total: 1, done: true };
      toast(t('toast.installedInto', { file, profile: target.name }), 'success');
      after();
    } catch (e) {
      if (withBar) p.bar = IDLE_BAR;
      showFailure(e, { action: t('fail.install') });
    } finally {
      p.mark('projects', projectId, false);
      if (withBar) p.linger();
    }
  }

  /** One chosen version with its dependencies. */
  async installVersion(target: Profile, versionId: string, after: () => void): Promise<void> {
    const p = this.of(target.id);
    if (p.versions[versionId]) return;
    p.mark('versions', versionId, true);
    try {
      const file = await api.modrinthInstallVersion({ profileId: target.id, versionId });
      toast(t('toast.installedInto', { file, profile: target.name }), 'success');
      after();
    } catch (e) {
      showFailure(e, { action: t('fail.install') });
    } finally {
      p.mark('versions', versionId, false);
    }
  }

  /**
   * The performance set, one after the other; a member that fails is passed over. The end says
   * what came of it: a success only when every member was installed, else how many were and
   * which were not, with why, until the player closes it.
   */
  async perfPack(target: Profile, after: () => void): Promise<void> {
    const p = this.of(target.id);
    if (p.perfRunning) return;
    p.perfRunning = true;
    const n = PERF_PACK.length;
    p.bar = { active: true, label: { key: 'mods.perfLabel' }, current: 0, total: n, done: false };
    const failed: string[] = [];
    for (const [index, slug] of PERF_PACK.entries()) {
      const i = index + 1;
      p.bar = {
        active: true,
        label: { key: 'mods.perfInstalling', params: { slug, i, n } },
        current: i - 1,
        total: n,
        done: false,
      };
      try {
        await api.modrinthInstall({
          profileId: target.id,
          projectId: slug,
          loader: installLoader(target.loader),
          gameVersion: target.minecraft_version,
        });
      } catch (e) {
        // The set is a convenience: a member without a fitting version is no reason to stop.
        console.warn(`performance pack: ${slug} not installed:`, e);
        // Named with what the player can do about it, in the page's language, where there is such advice.
        const advice = failureAdvice(coreFailure(e));
        failed.push(advice ? `${slug}: ${advice}` : slug);
      }
    }
    const ok = n - failed.length;
    p.perfRunning = false;
    after();
    p.linger();
    if (failed.length === 0) {
      p.bar = { active: true, label: { key: 'mods.perfDone', params: { ok, n } }, current: n, total: n, done: true };
      toast(t('toast.perfInstalled'), 'success');
      return;
    }
    const none = ok === 0;
    p.bar = {
      active: true,
      label: { key: none ? 'mods.perfNone' : 'mods.perfSome', params: { ok, n } },
      current: n,
      total: n,
      done: true,
      failed: none ? 'all' : 'some',
    };
    const text = none ? t('toast.perfNone', { n }) : t('toast.perfSome', { ok, n, failed: failed.length });
    toast(text, none ? 'error' : 'warning', failed.join('\n'), { detailReadable: true, lasting: true });
  }
}

export const modInstalls = new ModInstalls();
