// The profile editor's fields and its three conversations with the core: the version lists,
// the look-up of a server's manifest, and the save with its follow-ups for a new profile.

import { attempt, FAILED, toast } from '@quor/shared';
import { api } from './api';
import { t, tn } from './i18n';
import { profiles } from './profiles.svelte';
import { LOADER_CHOICES } from './profileView';
import type { Loader, Profile } from './types';

// The game versions each loader's own metadata lists, asked once per window: they change
// with a loader release, not while the editor is open. Quilt starts from the Fabric loader,
// so it serves what Fabric serves. An answer that fails is forgotten and asked again next time.
const served = new Map<string, Promise<Set<string> | null>>();

function servedBy(loader: string): Promise<Set<string> | null> {
  const key = loader === 'quilt' ? 'fabric' : loader;
  if (key !== 'fabric' && key !== 'forge' && key !== 'neoforge') return Promise.resolve(null);
  let known = served.get(key);
  if (!known) {
    const ask = key === 'fabric' ? api.listFabricGameVersions() : api.listForgeGameVersions({ loader: key });
    known = ask.then(
      (list) => (Array.isArray(list) && list.length > 0 ? new Set(list.map(String)) : null),
      () => {
        served.delete(key);
        return null;
      },
    );
    served.set(key, known);
  }
  return known;
}

// A new profile starts with the record defaults for everything the editor has no field for.
const NEW_PROFILE_BASE: Partial<Profile> = {
  last_pack_version: '',
  icon: 'grass',
  created_at: '',
  last_played: '',
  play_seconds: 0,
};

export class ProfileDraft {
  readonly isNew: boolean;
  private readonly src: Partial<Profile>;

  name = $state('');
  serverAddress = $state('');
  autoJoin = $state(true);
  loader = $state<string>('fabric');
  mcVersion = $state('1.21.1');
  loaderVersion = $state('');
  syncUrl = $state('');
  autoSync = $state(false);
  ramMb = $state(0);
  copyVanilla = $state(true);

  showSnapshots = $state(false);
  versions = $state.raw<{ id: string }[]>([]);
  loaderVersions = $state.raw<string[]>([]);
  lookingUp = $state(false);
  saving = $state(false);

  /** The game versions the chosen loader serves; null while unknown (vanilla, no answer). */
  servedVersions = $state.raw<Set<string> | null>(null);
  /** The version choice: only what the loader serves, once that is known. */
  offeredVersions = $derived(
    this.servedVersions ? this.versions.filter((v) => this.servedVersions!.has(v.id)) : this.versions,
  );
  /** The chosen loader is known not to exist for the chosen game version. */
  loaderNotServed = $derived(!!this.servedVersions && !this.servedVersions.has(this.mcVersion));

  fabricLike = $derived(this.loader === 'fabric' || this.loader === 'quilt');
  forgeLike = $derived(this.loader === 'forge' || this.loader === 'neoforge');

  // Only the answer for the loader and version still chosen is taken: a slow answer for a
  // version the player already left must not fill the list with the wrong loaders.
  private loaderReq = 0;
  private servedReq = 0;

  /** Starts from the stored values of `profile`, or from the new-profile defaults. */
  constructor(profile?: Profile) {
    const src: Partial<Profile> = profile ?? {};
    this.src = src;
    this.isNew = !profile;
    this.name = src.name ?? '';
    this.serverAddress = src.server_address ?? '';
    this.autoJoin = src.auto_join ?? true;
    this.loader = src.loader ?? 'fabric';
    this.mcVersion = src.minecraft_version ?? '1.21.1';
    this.loaderVersion = src.loader_version ?? '';
    this.syncUrl = src.sync_url ?? '';
    this.autoSync = src.auto_sync ?? false;
    this.ramMb = src.ram_mb ?? 0;
  }

  async loadVersions(): Promise<void> {
    const list = await attempt(() => api.listMcVersions({ includeSnapshots: this.showSnapshots }), {
      action: t('fail.versions'),
    });
    if (list !== FAILED) this.versions = list;
  }

  /** What the chosen loader serves; without an answer every version stays on offer. */
  async loadServedVersions(): Promise<void> {
    const req = ++this.servedReq;
    const set = await servedBy(this.loader);
    if (req === this.servedReq) this.servedVersions = set;
  }

  async loadLoaderVersions(): Promise<void> {
    const req = ++this.loaderReq;
    if (!(this.loader === 'fabric' || this.loader === 'quilt')) {
      this.loaderVersions = [];
      return;
    }
    let list: string[];
    try {
      const answer = await api.listFabricLoaders({ mc: this.mcVersion });
      list = Array.isArray(answer) ? answer : [];
    } catch {
      // No loader list (offline, unknown version) leaves "latest recommended" as the choice.
      list = [];
    }
    if (req === this.loaderReq) this.loaderVersions = list;
  }

  changeLoader(v: string): void {
    // A loader version belongs to one loader; carried over, a Fabric version would be handed to
    // the Forge installer at launch and fail there.
    if (v !== this.loader) this.loaderVersion = '';
    this.loader = v;
    void this.loadLoaderVersions();
    void this.loadServedVersions();
  }

  changeVersion(v: string): void {
    this.mcVersion = v;
    void this.loadLoaderVersions();
  }

  toggleSnapshots(on: boolean): void {
    this.showSnapshots = on;
    void this.loadVersions();
  }

  async fromServer(): Promise<void> {
    const address = this.serverAddress.trim();
    if (!address) {
      toast(t('toast.enterAddressFirst'), 'error');
      return;
    }
    await attempt(
      async () => {
        // A manifest may leave out what the player fills in by hand anyway: the core answers
        // those fields empty.
        const answer = await api.resolveServer({ input: address });
        const m = answer.manifest;
        const type = m.loader.type.toLowerCase();
        if (m.minecraft) {
          if (!this.versions.some((v) => v.id === m.minecraft)) {
            this.showSnapshots = true;
            await this.loadVersions();
          }
          this.mcVersion = m.minecraft;
        }
        if (LOADER_CHOICES.some((c) => c.value === type)) this.loader = type;
        this.loaderVersion = m.loader.version;
        this.syncUrl = answer.url;
        this.autoSync = true;
        if (!this.name.trim()) this.name = m.server_name;
        await this.loadLoaderVersions();
        toast(t('toast.serverDetected', { mc: m.minecraft, loader: m.loader.type || '?' }), 'success');
      },
      { busy: (on) => (this.lookingUp = on), message: (err) => t('toast.noManifest', { err }) },
    );
  }

  /** Saves the profile; true when it was stored and the editor may close. */
  async save(): Promise<boolean> {
    const trimmed = this.name.trim();
    if (!trimmed) {
      toast(t('toast.enterName'), 'error');
      return false;
    }
    this.saving = true;
    try {
      const fields: Partial<Profile> = {
        id: this.src.id ?? '',
        name: trimmed,
        minecraft_version: this.mcVersion,
        loader: this.loader as Loader,
        loader_version: this.loaderVersion,
        ram_mb: Number(this.ramMb) || 0,
        sync_url: this.syncUrl.trim(),
        server_address: this.serverAddress.trim(),
        auto_sync: this.autoSync,
        auto_join: this.autoJoin,
      };
      const base = this.isNew ? NEW_PROFILE_BASE : this.src;
      const stored = await attempt(() => profiles.saveFields(base, fields), { action: t('fail.save') });
      if (stored === FAILED) return false;
      if (this.isNew && this.copyVanilla) await this.copyVanillaFiles(stored);
      if (this.isNew && stored.auto_sync) await this.syncMods(stored);
      toast(t('toast.profileSaved'), 'success');
      return true;
    } finally {
      this.saving = false;
    }
  }

  private async copyVanillaFiles(stored: Profile): Promise<void> {
    const copied = await attempt(() => api.importVanilla({ profileId: stored.id, includeWorlds: false }), {
      message: (err) => t('toast.vanillaSkipped', { err }),
    });
    if (copied !== FAILED && copied.length > 0) {
      toast(tn('toast.vanillaCopied', copied.length), 'success');
    }
  }

  private async syncMods(stored: Profile): Promise<void> {
    const target = stored.sync_url || stored.server_address;
    if (!target) return;
    toast(t('toast.loadingMods'), 'info');
    const r = await attempt(() => api.syncServer({ profileId: stored.id, url: target }), {
      message: (err) => t('toast.modSyncSkipped', { err }),
    });
    if (r !== FAILED) {
      const counts: { downloaded?: number; kept?: number } = r ?? {};
      toast(t('toast.modsLoaded', { downloaded: counts.downloaded ?? 0, kept: counts.kept ?? 0 }), 'success');
    }
  }
}
