import { writable } from 'svelte/store';
import { applyAccent } from './accent';
import { api } from './api';
import { setLocale } from './i18n';
import { startSocialPolling } from './social';
import { account, bgTheme, config, profiles } from './stores';
import type { Account, AppConfig, Profile, UpdateCheck } from './types';

export const GREEN_ACCENT = '#1bd96a';

/** True until the three start calls have answered. */
export const booting = writable(true);
/** The update the start found; null hides the banner for the rest of the run. */
export const updateInfo = writable<UpdateCheck | null>(null);

export async function startApp(): Promise<void> {
  // All three are awaited even when one fails early, so no late answer lands after the frame
  // has decided what to show.
  const [acc, profs, cfg] = await Promise.allSettled([api.getActiveAccount(), api.listProfiles(), api.getConfig()]);
  if (acc.status === 'fulfilled' && profs.status === 'fulfilled' && cfg.status === 'fulfilled') {
    applyStart(acc.value, profs.value, cfg.value);
  } else {
    for (const r of [acc, profs, cfg]) if (r.status === 'rejected') console.error(r.reason);
  }
  booting.set(false);
  api
    .checkUpdate()
    .then((u) => {
      if (u && u.available === true) updateInfo.set(u);
    })
    .catch(() => {});
}

function applyStart(acc: Account | null, profs: Profile[], cfg: AppConfig): void {
  account.set(acc ?? null);
  if (acc && acc.kind === 'online') startSocialPolling();
  profiles.set(Array.isArray(profs) ? profs : []);
  config.set(cfg);
  setLocale(cfg?.locale);
  bgTheme.set(cfg?.bg_theme ? cfg.bg_theme : 'website');
  const accent = cfg?.accent;
  if (typeof accent === 'string' && accent !== '') {
    applyAccent(accent);
    api.setAccentIcon(accent === GREEN_ACCENT).catch(() => {});
  }
}
