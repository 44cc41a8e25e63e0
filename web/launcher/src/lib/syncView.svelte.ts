// The sync view's own state: the chosen profile, the input and the last preview. It goes when
// the view is left; a running sync does not (it lives in `serverSyncs`).

import { showFailure, toast, type ServerManifest } from '@quor/shared';
import { api } from './api';
import { t } from './i18n';
import { profiles } from './profiles.svelte';
import { serverSyncs } from './serverSync.svelte';

export class SyncViewState {
  profileId = $state(profiles.list[0]?.id ?? '');
  input = $state(profiles.list[0]?.sync_url ?? '');
  manifest = $state.raw<ServerManifest | null>(null);
  source = $state<'quorsync' | 'web' | ''>('');
  previewing = $state(false);

  get sync() {
    return this.profileId ? serverSyncs.view(this.profileId) : null;
  }

  /** Which card shows: the progress while syncing, else the result, else the preview. */
  get card(): 'progress' | 'result' | 'preview' | null {
    const s = this.sync;
    if (s?.running && s.progress) return 'progress';
    if (s?.result) return 'result';
    if (this.manifest && !s?.running) return 'preview';
    return null;
  }

  /** Another profile chosen: an empty input takes its sync URL; typed text is kept. */
  choose(profileId: string): void {
    this.profileId = profileId;
    if (this.input !== '') return;
    const url = profiles.list.find((p) => p.id === profileId)?.sync_url;
    if (url) this.input = url;
  }

  async preview(): Promise<void> {
    if (this.input === '' || this.previewing) return;
    this.previewing = true;
    try {
      const found = await api.resolveServer(this.input);
      this.input = found.url;
      this.manifest = found.manifest;
      this.source = found.source;
      toast(t('toast.manifestFound'), 'info');
    } catch (e) {
      showFailure(e);
    } finally {
      this.previewing = false;
    }
  }

  async syncNow(): Promise<void> {
    if (!this.profileId) {
      toast(t('toast.chooseProfileFirst'), 'error');
      return;
    }
    if (this.input === '') {
      toast(t('toast.manifestUrlMissing'), 'error');
      return;
    }
    await serverSyncs.start(this.profileId, this.input);
  }
}
