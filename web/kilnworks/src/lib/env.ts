// What the app tells the studio about its surroundings, asked once per page.
import { invoke, isDesktop } from '@quor/shared';
import type { KeyBackend } from './store/keys';
import { DEFAULT_SOURCES, type VersionSources } from './versions';

export interface StudioEnvironment {
  dataDir: string | null;
  pathSeparator: string;
  sources: VersionSources;
}

let asked: Promise<StudioEnvironment> | null = null;

export function studioEnvironment(): Promise<StudioEnvironment> {
  if (!isDesktop()) return Promise.resolve({ dataDir: null, pathSeparator: '/', sources: DEFAULT_SOURCES });
  asked ??= invoke('kilnworks_environment')
    .then((e) => ({
      dataDir: e.dataDir,
      pathSeparator: e.pathSeparator,
      sources: { ...DEFAULT_SOURCES, ...e.sources },
    }))
    .catch(() => ({ dataDir: null, pathSeparator: '/', sources: DEFAULT_SOURCES }));
  return asked;
}

/** The credential store through the core; null in web mode (keys then live in memory only). */
export function keyBackend(): KeyBackend | null {
  if (!isDesktop()) return null;
  return {
    load: () => invoke('kilnworks_load_api_keys'),
    store: async (provider, key) => {
      await invoke('kilnworks_store_api_key', { provider, key });
    },
  };
}

/** The page's storage, or a memory stand-in where the page may not use it. */
export function pageStorage(): { getItem(k: string): string | null; setItem(k: string, v: string): void } {
  try {
    const s = globalThis.localStorage;
    void s.length; // throws where the page may not use its storage, without reading a value
    return s;
  } catch {
    const m = new Map<string, string>();
    return { getItem: (k) => m.get(k) ?? null, setItem: (k, v) => void m.set(k, v) };
  }
}

export async function fetchJson(url: string): Promise<unknown> {
  const res = await fetch(url, { method: 'GET', credentials: 'omit' });
  if (!res.ok) throw new Error(`HTTP ${res.status}`);
  return res.json();
}
