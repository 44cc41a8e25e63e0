// The page's wiring: one store, one runner, reached by the components through the context.
import { getContext, setContext } from 'svelte';
import {
  attempt,
  invoke,
  isDesktop,
  listenPayloads,
  setWebModeTransport,
  toast,
  toasts,
  webOnlyTransport,
  type ToastKind,
} from '@quor/shared';
import { keyBackend, pageStorage, studioEnvironment } from './env';
import { parseProjectText } from './project/open';
import { Runner } from './run';
import { StudioStore } from './store/store.svelte';

export interface Studio {
  store: StudioStore;
  runner: Runner;
}

const KEY = Symbol('studio');

/** What every command answers in a plain browser, where the studio has no core. */
export const WEB_ONLY = 'Nicht verfügbar in der Web-Version';

// Warnings and failures stay long enough to be read; the rest goes sooner.
const toastLifetime = (kind: ToastKind) => (kind === 'error' || kind === 'warning' ? 9000 : 4000);

export function createStudio(): Studio {
  setWebModeTransport(() => webOnlyTransport(WEB_ONLY));
  toasts.lifetime = toastLifetime;
  const store = new StudioStore({
    storage: pageStorage(),
    keys: keyBackend(),
    warn: (text) => toast(text, 'warning'),
  });
  const runner = new Runner({
    desktop: isDesktop,
    invoke,
    listen: listenPayloads,
    environment: studioEnvironment,
  });
  // A change not yet written (writes wait for a pause in the changes) is still written when
  // the page goes away or out of sight.
  globalThis.addEventListener?.('pagehide', () => store.persister.flush());
  globalThis.document?.addEventListener('visibilitychange', () => {
    if (document.visibilityState === 'hidden') store.persister.flush();
  });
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
  await attempt(
    async () => {
      const text = JSON.stringify(p, null, 2);
      if (isDesktop()) {
        // An empty path: the dialog was cancelled and nothing was saved.
        const path = await invoke('save_project_dialog', { projectJson: text });
        if (path) toast(`Projekt gespeichert: ${path}`, 'success');
        return;
      }
      const url = URL.createObjectURL(new Blob([text], { type: 'application/json' }));
      const a = document.createElement('a');
      a.href = url;
      a.download = `${p.modId}.kilnworks`;
      a.click();
      setTimeout(() => URL.revokeObjectURL(url), 1000);
    },
    { message: (text) => `Fehler beim Speichern: ${text}` },
  );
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

/** The repaired fields, the first few by name: a damaged file may have hundreds. */
export const repairList = (repairs: string[], shown = 8) =>
  repairs.length > shown
    ? `${repairs.slice(0, shown).join(', ')} und ${repairs.length - shown} weitere`
    : repairs.join(', ');

/** Opens a project file; it replaces the stored project with its id or is added. */
export async function loadProjectFromFile(store: StudioStore): Promise<void> {
  await attempt(
    async () => {
      // Empty: the dialog was cancelled.
      const text = isDesktop() ? await invoke('load_project_dialog') : await pickFile();
      if (!text) return;
      const r = parseProjectText(text);
      if (!r.ok) throw `Keine gültige Projektdatei (${r.reason})`;
      store.openDocument(r.project);
      if (r.repairs.length) toast(`Beim Öffnen repariert: ${repairList(r.repairs)}`, 'warning');
    },
    { message: (text) => `Fehler beim Laden: ${text}` },
  );
}

export const elementCount = (p: { [k: string]: unknown }, keys: string[]) =>
  keys.reduce((n, k) => n + (Array.isArray(p[k]) ? (p[k] as unknown[]).length : 0), 0);

const GERMAN_PLURAL = new Intl.PluralRules('de');

/** A count with the word German uses for it: "1 Block", "2 Blöcke", "0 Blöcke". */
export function counted(n: number, one: string, many: string): string {
  return `${n} ${GERMAN_PLURAL.select(n) === 'one' ? one : many}`;
}

/** "dd.mm.yyyy" for a timestamp text; empty for one that is no date. */
export function germanDate(iso: string | undefined): string {
  const d = new Date(iso ?? '');
  if (Number.isNaN(d.getTime())) return '';
  const two = (n: number) => String(n).padStart(2, '0');
  return `${two(d.getDate())}.${two(d.getMonth() + 1)}.${d.getFullYear()}`;
}

export const initials = (modId: string) =>
  String(modId ?? '')
    .slice(0, 2)
    .toUpperCase();
