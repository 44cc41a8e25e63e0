// The sync view's own state: the chosen profile, the input and the last preview. It goes when
// the view is left; a running sync does not (it lives in `serverSyncs`).

import { explainFailure, toast, type ServerManifest } from '@quor/shared';
import { api } from './api';
import { t } from './i18n';
import { profiles } from './profiles.svelte';
import { serverSyncs } from './serverSync.svelte';

/** A preview that found no manifest: for which input, and what the core said. */
export interface PreviewFailure {
  input: string;
  /** What to do about the kind of failure, where the page knows more than the core said. */
  advice?: string;
  /** The core's own text. */
  core: string;
}

function runningAddress(profileId: string | undefined): string | undefined {
  const s = profileId ? serverSyncs.view(profileId) : null;
  return s?.running ? s.address : undefined;
}

export class SyncViewState {
  profileId = $state(profiles.list[0]?.id ?? '');
  // A sync still running since the view was left comes back with the address it runs for.
  input = $state(runningAddress(profiles.list[0]?.id) ?? profiles.list[0]?.sync_url ?? '');
  manifest = $state.raw<ServerManifest | null>(null);
  /** The address the shown manifest was found at. */
  manifestUrl = $state('');
  source = $state<'quorsync' | 'web' | ''>('');
  previewing = $state(false);
  failure = $state.raw<PreviewFailure | null>(null);

  get sync() {
    return this.profileId ? serverSyncs.view(this.profileId) : null;
  }

  /** Why the last sync to the address in the field did not finish; shown above the cards. */
  get syncFailure() {
    const s = this.sync;
    return s?.failure && !s.running && s.address.trim() === this.input.trim() ? s.failure : null;
  }

  /**
   * Which card shows: the progress while syncing, else a failed preview, else the result,
   * else the preview. A card about another address than the one in the field is not shown:
   * a changed address leaves no answer of the old one beside it.
   */
  get card(): 'progress' | 'failure' | 'result' | 'preview' | null {
    const s = this.sync;
    const input = this.input.trim();
    if (s?.running && s.progress) return 'progress';
    if (s?.running) return null;
    if (this.failure && this.failure.input === input) return 'failure';
    if (s?.result && s.address.trim() === input) return 'result';
    if (this.manifest && this.manifestUrl.trim() === input) return 'preview';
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
    const asked = this.input;
    try {
      const found = await api.resolveServer({ input: asked });
      this.failure = null;
      this.input = found.url;
      this.manifest = found.manifest;
      this.manifestUrl = found.url;
      this.source = found.source;
      toast(t('toast.manifestFound'), 'info');
    } catch (e) {
      // Shown in place of the result, with a retry, until the address changes.
      const said = explainFailure(e);
      this.failure = { input: asked.trim(), core: said.detail ?? said.text, advice: said.detail ? said.text : undefined };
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
    const address = this.input;
    await serverSyncs.start(this.profileId, address);
    // After a failed sync the preview shows again, so the player sees what the server asks
    // for beside what failed; without one yet the view fetches it for the same address.
    if (this.syncFailure && !(this.manifest && this.manifestUrl.trim() === address.trim())) await this.quietPreview(address);
  }

  private async quietPreview(address: string): Promise<void> {
    try {
      const found = await api.resolveServer({ input: address });
      if (this.input !== address) return;
      this.manifest = found.manifest;
      this.manifestUrl = address;
      this.source = found.source;
    } catch {
      // The failed sync already says what went wrong; no preview is shown.
    }
  }
}
