// The page's wiring: one store, one runner, reached by the components through the context.
import { getContext, setContext } from 'svelte';
import { invoke, isDesktop, listen } from './bridge';
import { keyBackend, pageStorage, studioEnvironment } from './env';
import { notices } from './notices.svelte';
import { parseProjectText } from './project/open';
import { Runner } from './run';
import { StudioStore } from './store/store.svelte';

export interface Studio {
  store: StudioStore;
  runner: Runner;
}

const KEY = Symbol('studio');

export function createStudio(): Studio {
  const store = new StudioStore({
    storage: pageStorage(),
    keys: keyBackend(),
    warn: (text) => notices.show(text, 'warning'),
  });
  const runner = new Runner({
    desktop: isDesktop,
    invoke: (cmd, args) => invoke(cmd, args ?? {}),
    listen,
    environment: studioEnvironment,
  });
  // A change made in the last frame before the page goes away is still written.
  globalThis.addEventListener?.('pagehide', () => store.persister.flush());
  return { store, runner };
}

export function provideStudio(s: Studio): void {
  setContext(KEY, s);
}

export function useStudio(): Studio {
  return getContext<Studio>(KEY);
}

/** Saves the open project to a file the user picks (desktop) or as a download (web). */
export async function saveProjectToFile(store: StudioStore): Promise<void> {
  const p = store.currentProject;
  if (!p) return;
  try {
    const text = JSON.stringify(p, null, 2);
    if (isDesktop()) {
      const path = await invoke<string | null>('save_project_dialog', { projectJson: text });
      if (path === null) return;
      notices.show(`Projekt gespeichert: ${path}`, 'success');
      return;
    }
    const url = URL.createObjectURL(new Blob([text], { type: 'application/json' }));
    const a = document.createElement('a');
    a.href = url;
    a.download = `${p.modId}.kilnworks`;
    a.click();
    setTimeout(() => URL.revokeObjectURL(url), 1000);
  } catch (e) {
    console.error('Projekt speichern fehlgeschlagen:', e);
    notices.show(`Fehler beim Speichern: ${String(e)}`, 'error');
  }
}

function pickFile(): Promise<string> {
  return new Promise((resolve, reject) => {
    const input = document.createElement('input');
    input.type = 'file';
    input.accept = '.kilnworks,.json';
    input.onchange = () => {
      const file = input.files?.[0];
      if (!file) return resolve('');
      file.text().then(resolve, reject);
    };
    input.oncancel = () => resolve('');
    input.click();
  });
}

/** Opens a project file; it replaces the stored project with its id or is added. */
export async function loadProjectFromFile(store: StudioStore): Promise<void> {
  try {
    const text = isDesktop() ? await invoke<string | null>('load_project_dialog') : await pickFile();
    if (!text) return;
    const r = parseProjectText(text);
    if (!r.ok) throw `Keine gültige Projektdatei (${r.reason})`;
    store.openDocument(r.project);
    if (r.repairs.length) notices.show(`Beim Öffnen repariert: ${r.repairs.join(', ')}`, 'warning');
  } catch (e) {
    console.error('Projekt laden fehlgeschlagen:', e);
    notices.show(`Fehler beim Laden: ${e instanceof Error ? e.message : String(e)}`, 'error');
  }
}

export const elementCount = (p: { [k: string]: unknown }, keys: string[]) =>
  keys.reduce((n, k) => n + (Array.isArray(p[k]) ? (p[k] as unknown[]).length : 0), 0);

/** "dd.mm.yyyy" for a timestamp text; empty for one that is no date. */
export function germanDate(iso: string | undefined): string {
  const d = new Date(iso ?? '');
  if (Number.isNaN(d.getTime())) return '';
  const two = (n: number) => String(n).padStart(2, '0');
  return `${two(d.getDate())}.${two(d.getMonth() + 1)}.${d.getFullYear()}`;
}

export const initials = (modId: string) => String(modId ?? '').slice(0, 2).toUpperCase();
