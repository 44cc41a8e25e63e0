// The two API keys go to and come from the credential store through the core. Until the first
// read has answered, nothing is written that could replace a stored key with an empty one: a
// key typed meanwhile is written once the read is done, an emptied one is not written at all.
import type { AiProvider } from '@quor/shared';
import { SECRET_PROVIDER, SECRET_SETTINGS, type SecretSetting } from './settings';

export interface KeyBackend {
  load(): Promise<Record<SecretSetting, string>>;
  store(provider: AiProvider, key: string): Promise<void>;
}

export type KeyState = 'reading' | 'read' | 'failed' | 'unavailable';

export class KeyKeeper {
  state: KeyState = 'reading';
  private typed: Partial<Record<SecretSetting, string>> = {};
  private chain: Promise<unknown> = Promise.resolve();

  constructor(
    private backend: KeyBackend | null,
    private onError: (text: string) => void,
  ) {
    if (!backend) this.state = 'unavailable';
  }

  /**
   * Reads both keys; answers the values the settings should show: the stored ones, or the one
   * typed while reading. Keys left behind in the page's storage by an older version are moved
   * over when the store has none.
   */
  async read(stray: Partial<Record<SecretSetting, string>> = {}): Promise<Partial<Record<SecretSetting, string>>> {
    if (!this.backend) return {};
    let stored: Record<SecretSetting, string>;
    try {
      stored = await this.backend.load();
      this.state = 'read';
    } catch (e) {
      this.state = 'failed';
      this.onError(`API-Schlüssel konnten nicht gelesen werden: ${String(e)}`);
      stored = { apiKey: '', openrouterKey: '' };
    }
    const out: Partial<Record<SecretSetting, string>> = {};
    for (const k of SECRET_SETTINGS) {
      const typed = this.typed[k];
      const value = typed ? typed : stored[k] || stray[k] || '';
      out[k] = value;
      if (value && value !== stored[k]) this.write(k, value);
    }
    this.typed = {};
    return out;
  }

  /** A key setting changed. */
  changed(k: SecretSetting, value: string): void {
    if (!this.backend) return;
    if (this.state === 'reading') {
      this.typed[k] = value;
      return;
    }
    // A store that could not be read may still hold the key: an empty field must not erase it.
    if (this.state === 'failed' && !value) return;
    this.write(k, value);
  }

  private write(k: SecretSetting, value: string): void {
    const backend = this.backend!;
    // One write after the other, so the last change is the one that stays.
    this.chain = this.chain
      .then(() => backend.store(SECRET_PROVIDER[k], value))
      .catch((e) => this.onError(`API-Schlüssel konnte nicht gespeichert werden: ${String(e)}`));
  }

  /** Resolves when every write so far has finished (tests). */
  settled(): Promise<unknown> {
    return this.chain;
  }
}
