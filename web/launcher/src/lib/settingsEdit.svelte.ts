// The settings view's edited copy of the settings record and its two ways of saving: the Save
// bar for most fields, at once for the language and the background.
//
// Both ways write over a copy of the record read afresh from the core, and only the fields the
// player actually changed here: a key another part of the program wrote meanwhile, or one this
// view has no control for, is kept as stored. Nothing is saved before the record has loaded,
// so the defaults shown meanwhile never replace the player's file.

import { askChoice, attempt, FAILED, toast } from '@quor/shared';
import { applyAccent } from './accent';
import { api } from './api';
import { frame, GREEN_ACCENT } from './frame.svelte';
import { setLocale, t } from './i18n';
import type { AppConfig } from './types';

export const DEFAULT_EDITED: AppConfig = {
  ram_mb: 4096,
  java_path: '',
  jvm_args: '',
  accent: '#1bd96a',
  close_on_launch: false,
  curseforge_api_key: '',
  locale: 'en',
  bg_theme: 'website',
  discord_rpc: true,
  discord_app_id: '',
  discord_show_ip: true,
};

export const ACCENTS = ['#1bd96a', '#3b82f6', '#a855f7', '#f59e0b', '#ef4444', '#06b6d4'];

type Key = keyof AppConfig;

/** Picked and stored at once, never waiting for the Save bar. */
const AT_ONCE: Key[] = ['locale', 'bg_theme'];

/** The keys whose value differs between two records. */
export function changedKeys(before: AppConfig, after: AppConfig): Key[] {
  return (Object.keys(after) as Key[]).filter((k) => JSON.stringify(before[k]) !== JSON.stringify(after[k]));
}

/** `fresh` with the given keys taken from `edited`. */
export function overlay(fresh: AppConfig, edited: AppConfig, keys: Key[]): AppConfig {
  const out = { ...fresh } as Record<Key, unknown>;
  for (const k of keys) out[k] = edited[k];
  return out as AppConfig;
}

export class SettingsEdit {
  edited = $state<AppConfig>({ ...DEFAULT_EDITED });
  /** The record's JSON text as last loaded or saved; empty until loaded. */
  saved = $state('');
  loaded = $derived(this.saved !== '');
  // A language or background still being stored is no unsaved change: leaving the view right
  // after picking one must not ask to save it.
  dirty = $derived(this.saved !== '' && changedKeys(this.lastSaved(), this.edited).some((k) => !AT_ONCE.includes(k)));
  saving = $state(false);

  async load(): Promise<void> {
    const cfg = await attempt(() => api.getConfig(), { action: t('fail.settingsLoad') });
    if (cfg === FAILED) return;
    const e = { ...cfg };
    if (!e.locale) e.locale = 'en';
    if (!e.bg_theme) e.bg_theme = 'website';
    this.edited = e;
    this.saved = JSON.stringify(e);
  }

  private lastSaved(): AppConfig {
    return JSON.parse(this.saved) as AppConfig;
  }

  /** Save bar: the changed fields over a fresh copy. True once they are stored. */
  async save(): Promise<boolean> {
    if (!this.loaded || this.saving) return false;
    const edited = $state.snapshot(this.edited) as AppConfig;
    const keys = changedKeys(this.lastSaved(), edited);
    const ok = await attempt(
      async () => {
        const rec = overlay(await api.getConfig(), edited, keys);
        await api.setConfig({ cfg: rec });
        return rec;
      },
      { busy: (b) => (this.saving = b), action: t('fail.settings') },
    );
    if (ok === FAILED) return false;
    frame.config = ok;
    // The view shows what is stored now, including any key another writer changed meanwhile.
    this.edited = { ...ok, ...pick(this.edited, changedKeys(edited, this.edited)) };
    this.saved = JSON.stringify(ok);
    applyAccent(ok.accent);
    setLocale(ok.locale);
    frame.bgTheme = ok.bg_theme === 'classic' ? 'classic' : 'website';
    // The window icon is decoration: the colours are already set either way.
    api.setAccentIcon({ green: ok.accent === GREEN_ACCENT }).catch(() => {});
    toast(t('toast.settingsSaved'), 'success');
    return true;
  }

  /** Leaving with unsaved changes asks first: save, discard or stay. True lets the view go. */
  async mayLeave(): Promise<boolean> {
    if (!this.dirty) return true;
    const answer = await askChoice({
      title: t('settings.leaveTitle'),
      body: t('settings.leaveBody'),
      confirmText: t('common.save'),
      otherText: t('settings.discard'),
      cancelText: t('settings.stay'),
    });
    if (answer === 'other') return true;
    if (answer === 'cancel') return false;
    return this.save();
  }

  /** Language or background: applied and stored at once, other unsaved changes stay unsaved. */
  async saveAtOnce(key: 'locale' | 'bg_theme', value: string): Promise<void> {
    if (!this.loaded) return;
    const apply = (v: string) => {
      this.edited[key] = v;
      if (key === 'locale') setLocale(v);
      else frame.bgTheme = v;
    };
    const before = this.lastSaved()[key];
    apply(value);
    const ok = await attempt(
      async () => {
        const rec = { ...(await api.getConfig()), [key]: value } as AppConfig;
        await api.setConfig({ cfg: rec });
        return rec;
      },
      { action: t('fail.settings') },
    );
    // Not stored: the view goes back to what is stored (the failure is already shown).
    if (ok === FAILED) return apply(before);
    frame.config = ok;
    this.saved = JSON.stringify({ ...this.lastSaved(), [key]: value });
  }
}

function pick(from: AppConfig, keys: Key[]): Partial<AppConfig> {
  const out: Record<string, unknown> = {};
  for (const k of keys) out[k] = from[k];
  return out as Partial<AppConfig>;
}
