// The store's persisted part in the page's storage ("kilnworks-storage"): how a stored state is
// merged over the initial one, how the state is written, and what happens when the storage
// refuses a write. Free of any framework so it can be tested with a fake storage.
import { EDITED_KINDS, type ElementKind } from '../project/kinds';
import { openProject, repairProject } from '../project/open';
import type { StudioProject } from '../project/types';
import { DEFAULT_SETTINGS, SECRET_SETTINGS, type StudioSettings } from './settings';

export const STORAGE_KEY = 'kilnworks-storage';
/** Where stored text that could not be used is kept, so nothing the user had is lost. */
export const SET_ASIDE_KEY = 'kilnworks-set-aside';

export interface ChatMessage {
  role: string;
  content: string;
  images?: string[];
  [key: string]: unknown;
}

/** The id of the element each kind's editor has open, by the store's field. */
export type EditingKey = `editing${ElementKind}Id`;
export const EDITING_KEYS = EDITED_KINDS.map((k) => `editing${k}Id` as EditingKey);

export interface PersistedState extends Record<EditingKey, string | null> {
  projects: StudioProject[];
  currentProject: StudioProject | null;
  currentView: string;
  searchQuery: string;
  aiPanelPinned: boolean;
  chatHistories: Record<string, ChatMessage[]>;
  settings: StudioSettings;
}

export function initialState(): PersistedState {
  const editing = Object.fromEntries(EDITING_KEYS.map((k) => [k, null])) as Record<EditingKey, null>;
  return {
    projects: [],
    currentProject: null,
    currentView: 'home',
    ...editing,
    searchQuery: '',
    aiPanelPinned: false,
    chatHistories: {},
    settings: { ...DEFAULT_SETTINGS },
  };
}

export interface StorageLike {
  getItem(key: string): string | null;
  setItem(key: string, value: string): void;
}

export interface Loaded {
  state: PersistedState;
  /** Messages for the user about what had to be repaired or set aside. */
  notices: string[];
  /** API keys an older version left in the page's storage, to move to the credential store. */
  strayKeys: Partial<Record<(typeof SECRET_SETTINGS)[number], string>>;
}

function isRecord(v: unknown): v is Record<string, unknown> {
  return typeof v === 'object' && v !== null && !Array.isArray(v);
}

function setAside(storage: StorageLike, what: unknown): boolean {
  try {
    const before = storage.getItem(SET_ASIDE_KEY);
    let list: unknown[] = [];
    try {
      const parsed: unknown = before ? JSON.parse(before) : [];
      list = Array.isArray(parsed) ? parsed : [parsed];
    } catch {
      list = [before];
    }
    list.push({ at: new Date().toISOString(), value: what });
    storage.setItem(SET_ASIDE_KEY, JSON.stringify(list));
    return true;
  } catch {
    return false;
  }
}

const asideText = (saved: boolean) =>
  saved
    ? ` Die Daten liegen unverändert unter „${SET_ASIDE_KEY}“ im Speicher der Seite.`
    : ' Die Daten konnten nicht gesichert werden.';

function loadProjects(raw: unknown, storage: StorageLike, notices: string[]): StudioProject[] {
  if (raw === undefined) return [];
  const list = Array.isArray(raw) ? raw : isRecord(raw) ? Object.values(raw) : null;
  if (!list) {
    notices.push(
      `Die gespeicherte Projektliste war beschädigt und wurde beiseitegelegt.${asideText(setAside(storage, raw))}`,
    );
    return [];
  }
  const out: StudioProject[] = [];
  let broken = 0;
  let saved = true;
  for (const entry of list) {
    // Only what the list shows; each project is checked whole when it opens (openProject).
    const r = repairProject(entry, false);
    if (r.ok) out.push(r.project);
    else {
      broken++;
      saved = setAside(storage, entry) && saved;
    }
  }
  if (broken) {
    const what = broken === 1 ? 'Ein gespeichertes Projekt war' : `${broken} gespeicherte Projekte waren`;
    notices.push(`${what} beschädigt und wurde${broken === 1 ? '' : 'n'} beiseitegelegt.${asideText(saved)}`);
  }
  return out;
}

function loadChats(raw: unknown): Record<string, ChatMessage[]> {
  if (!isRecord(raw)) return {};
  const out: Record<string, ChatMessage[]> = {};
  for (const [id, list] of Object.entries(raw)) {
    if (Array.isArray(list)) out[id] = list.filter((m): m is ChatMessage => isRecord(m) && typeof m.content === 'string');
  }
  return out;
}

function loadSettings(raw: unknown, stray: Loaded['strayKeys']): StudioSettings {
  const settings = { ...DEFAULT_SETTINGS } as StudioSettings;
  if (!isRecord(raw)) return settings;
  const target = settings as unknown as Record<string, unknown>;
  for (const [key, value] of Object.entries(raw)) {
    if ((SECRET_SETTINGS as readonly string[]).includes(key)) {
      if (typeof value === 'string' && value) stray[key as keyof Loaded['strayKeys']] = value;
      continue;
    }
    // A stored value wins over the default, as long as it has the default's type; settings
    // this version does not know are kept for the version that does.
    if (!(key in DEFAULT_SETTINGS) || typeof value === typeof target[key]) target[key] = value;
  }
  return settings;
}

/** Reads the stored state; never throws, whatever the storage holds. */
export function loadState(storage: StorageLike): Loaded {
  const state = initialState();
  const notices: string[] = [];
  const strayKeys: Loaded['strayKeys'] = {};
  let text: string | null = null;
  try {
    text = storage.getItem(STORAGE_KEY);
  } catch (e) {
    notices.push(`Der Speicher der Seite ist nicht lesbar: ${String(e)}`);
  }
  if (text === null) return { state, notices, strayKeys };
  let stored: unknown;
  try {
    stored = JSON.parse(text);
  } catch {
    stored = undefined;
  }
  const inner = isRecord(stored) ? stored.state : undefined;
  if (!isRecord(inner)) {
    notices.push(`Der gespeicherte Zustand war nicht lesbar und wurde beiseitegelegt.${asideText(setAside(storage, text))}`);
    return { state, notices, strayKeys };
  }
  state.projects = loadProjects(inner.projects, storage, notices);
  const cur = inner.currentProject;
  if (isRecord(cur)) {
    // The open project is the listed one when it is listed, opened whole as it is shown at once
    // (an older studio's store holds it as that studio left it).
    const at = typeof cur.id === 'string' ? state.projects.findIndex((p) => p.id === cur.id) : -1;
    const r = openProject(at < 0 ? cur : state.projects[at]);
    if (r.ok && at >= 0) state.projects[at] = r.project;
    state.currentProject = r.ok ? r.project : null;
  }
  if (typeof inner.currentView === 'string') state.currentView = inner.currentView;
  for (const k of EDITING_KEYS) if (typeof inner[k] === 'string') state[k] = inner[k] as string;
  if (typeof inner.searchQuery === 'string') state.searchQuery = inner.searchQuery;
  if (typeof inner.aiPanelPinned === 'boolean') state.aiPanelPinned = inner.aiPanelPinned;
  state.chatHistories = loadChats(inner.chatHistories);
  state.settings = loadSettings(inner.settings, strayKeys);
  return { state, notices, strayKeys };
}

// Projects change by replacement, never in place, so a project's JSON text can be kept for as
// long as the object lives: a write after typing in one project serialises only that one.
const projectText = new WeakMap<object, string>();

function projectJson(p: StudioProject): string {
  let s = projectText.get(p);
  if (s === undefined) {
    s = JSON.stringify(p);
    projectText.set(p, s);
  }
  return s;
}

function chatsWithoutImages(chats: Record<string, ChatMessage[]>): Record<string, ChatMessage[]> {
  const out: Record<string, ChatMessage[]> = {};
  for (const [id, list] of Object.entries(chats)) {
    out[id] = list.map((m) => {
      if (!('images' in m)) return m;
      const { images: _images, ...rest } = m;
      return rest;
    });
  }
  return out;
}

function settingsWithoutSecrets(s: StudioSettings): Partial<StudioSettings> {
  const out: Record<string, unknown> = { ...s };
  for (const k of SECRET_SETTINGS) delete out[k];
  return out as Partial<StudioSettings>;
}

/** The text written to the storage: {state, version 0}, without keys, images or page-only flags. */
export function serialiseState(s: PersistedState): string {
  const rest: Record<string, unknown> = { currentView: s.currentView };
  for (const k of EDITING_KEYS) rest[k] = s[k];
  rest.searchQuery = s.searchQuery;
  rest.aiPanelPinned = s.aiPanelPinned;
  rest.chatHistories = chatsWithoutImages(s.chatHistories);
  rest.settings = settingsWithoutSecrets(s.settings);
  const projects = s.projects.map(projectJson).join(',');
  const current = s.currentProject ? projectJson(s.currentProject) : 'null';
  return `{"state":{"projects":[${projects}],"currentProject":${current},${JSON.stringify(rest).slice(1)},"version":0}`;
}

export const QUOTA_WARNING =
  'Der Speicher der Seite ist voll: Die letzten Änderungen konnten nicht gesichert werden. Sie bleiben erhalten, solange die Seite offen ist. Speichere deine Projekte als Datei und lösche nicht mehr benötigte Projekte.';
export const QUOTA_RECOVERED = 'Die Änderungen werden wieder gespeichert.';

export interface PersisterOptions {
  /** Runs the write of a burst of changes (by default once the changes pause). */
  schedule?: (run: () => void) => void;
  onWarning?: (text: string, error: unknown) => void;
  onRecovered?: (text: string) => void;
}

/** A burst of changes is written once they pause this long... */
export const WRITE_PAUSE_MS = 250;
/** ...and at the latest this long after its first change, while typing goes on. */
export const WRITE_LATEST_MS = 1000;

/**
 * Runs `run` once no change came for `WRITE_PAUSE_MS`, or `WRITE_LATEST_MS` after the burst
 * began. Writing the whole state (all projects, their pictures as data addresses) costs tens of
 * milliseconds in the app window; written at every key press it made the page fall behind the
 * keyboard, and the window then delivered a click before the keys still waiting, so the rest of
 * what was typed went to the clicked control. A timer also fires in a hidden frame.
 */
export function afterPause(run: () => void, lastChange: () => number, now: () => number = Date.now): void {
  const first = now();
  const check = () => {
    const t = now();
    const quiet = t - lastChange();
    if (quiet >= WRITE_PAUSE_MS || t - first >= WRITE_LATEST_MS) return run();
    setTimeout(check, Math.min(WRITE_PAUSE_MS - quiet, WRITE_LATEST_MS - (t - first)));
  };
  setTimeout(check, WRITE_PAUSE_MS);
}

/**
 * Writes the state after changes, coalesced: however many changes a burst brings, one write.
 * A refused write (storage full) leaves the stored text as it was and the state in memory
 * untouched; the user is warned once until a write succeeds again.
 */
export class Persister {
  private pending = false;
  private failing = false;
  private lastChange = 0;
  writes = 0;

  constructor(
    private storage: StorageLike,
    private snapshot: () => PersistedState,
    private options: PersisterOptions = {},
  ) {}

  request(): void {
    this.lastChange = Date.now();
    if (this.pending) return;
    this.pending = true;
    const run = () => this.flush();
    if (this.options.schedule) this.options.schedule(run);
    else afterPause(run, () => this.lastChange);
  }

  /** Writes now when a change is waiting (also used when the page goes away). */
  flush(): void {
    if (!this.pending) return;
    this.pending = false;
    this.writes++;
    let text: string;
    try {
      text = serialiseState(this.snapshot());
      this.storage.setItem(STORAGE_KEY, text);
    } catch (e) {
      if (!this.failing) this.options.onWarning?.(QUOTA_WARNING, e);
      this.failing = true;
      return;
    }
    if (this.failing) {
      this.failing = false;
      this.options.onRecovered?.(QUOTA_RECOVERED);
    }
  }

  get isFailing(): boolean {
    return this.failing;
  }
}
