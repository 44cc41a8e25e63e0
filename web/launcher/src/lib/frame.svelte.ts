// What the frame itself shows: the start, the update banner, the view in the content area,
// the settings as last read and the background theme.

import { applyAccent } from './accent';
import { accounts } from './accounts.svelte';
import { api } from './api';
import { friends } from './friends.svelte';
import { setLocale } from './i18n';
import { profiles } from './profiles.svelte';
import type { Account, AppConfig, Profile, UpdateCheck, ViewId } from './types';

export const GREEN_ACCENT = '#1bd96a';

export class Frame {
  /** True until the three start calls have answered. */
  booting = $state(true);
  /** The update the start found; null hides the banner for the rest of the run. */
  update = $state.raw<UpdateCheck | null>(null);
  view = $state<ViewId>('home');
  config = $state.raw<AppConfig | null>(null);
  bgTheme = $state('website');
  /** Asked before the shown view is left (unsaved changes); false keeps the player there. */
  leaveGuard: (() => Promise<boolean>) | null = null;
  private going = false;

  /** Shows another view once the shown one lets go. */
  async go(view: ViewId): Promise<void> {
    if (view === this.view || this.going) return;
    const guard = this.leaveGuard;
    if (guard) {
      this.going = true;
      try {
        if (!(await guard())) return;
      } finally {
        this.going = false;
      }
    }
    this.view = view;
  }

  async start(): Promise<void> {
    // All three are awaited even when one fails early, so no late answer lands after the frame
    // has decided what to show.
    const [acc, profs, cfg] = await Promise.allSettled([api.getActiveAccount(), api.listProfiles(), api.getConfig()]);
    if (acc.status === 'fulfilled' && profs.status === 'fulfilled' && cfg.status === 'fulfilled') {
      this.applyStart(acc.value, profs.value, cfg.value);
    } else {
      for (const r of [acc, profs, cfg]) if (r.status === 'rejected') console.error(r.reason);
    }
    this.booting = false;
    api
      .checkUpdate()
      .then((u) => {
        if (u.available) this.update = u;
      })
      // No update check (offline, no manifest) is no news for the player.
      .catch(() => {});
  }

  private applyStart(acc: Account | null, profs: Profile[], cfg: AppConfig): void {
    accounts.active = acc ?? null;
    if (acc && acc.kind === 'online') friends.startPolling(acc);
    profiles.list = profs;
    this.config = cfg;
    setLocale(cfg?.locale);
    this.bgTheme = cfg?.bg_theme ? cfg.bg_theme : 'website';
    const accent = cfg?.accent;
    if (typeof accent === 'string' && accent !== '') {
      applyAccent(accent);
      // The window icon is decoration; the page's colours are set either way.
      api.setAccentIcon({ green: accent === GREEN_ACCENT }).catch(() => {});
    }
  }
}

export const frame = new Frame();
