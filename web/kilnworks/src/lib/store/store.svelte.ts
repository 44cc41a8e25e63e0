// The one store of the page: every project, the open one, the view, the settings and the
// assistant's conversations. Projects are replaced, never changed in place, and held without
// deep reactivity, so a large store costs nothing until it changes.
import { newId, newProject, type NewProjectFields } from '../project/defaults';
import { openProject } from '../project/open';
import { isTargetList, renameReferences } from '../project/references';
import { syncTextureLibrary } from '../project/textures';
import { KINDS, LIST_OF, type ElementKind } from '../project/kinds';
import type { StudioProject } from '../project/types';
import { KeyKeeper, type KeyBackend } from './keys';
import {
  EDITING_KEYS,
  initialState,
  loadState,
  Persister,
  type ChatMessage,
  type EditingKey,
  type PersistedState,
  type PersisterOptions,
  type StorageLike,
} from './persisted';
import { SECRET_SETTINGS, type SecretSetting, type StudioSettings } from './settings';
import { nowIso } from '../project/defaults';

const view = (kind: ElementKind) => KINDS[LIST_OF[kind]].editor.view;

export interface StoreDeps {
  storage: StorageLike;
  keys: KeyBackend | null;
  persist?: PersisterOptions;
  warn?: (text: string) => void;
}

export class StudioStore {
  projects = $state.raw<StudioProject[]>([]);
  currentProject = $state.raw<StudioProject | null>(null);
  currentView = $state('home');
  editingBlockId = $state<string | null>(null);
  editingItemId = $state<string | null>(null);
  editingEntityId = $state<string | null>(null);
  editingRecipeId = $state<string | null>(null);
  editingEnchantmentId = $state<string | null>(null);
  editingLootTableId = $state<string | null>(null);
  editingAdvancementId = $state<string | null>(null);
  editingGuiScreenId = $state<string | null>(null);
  searchQuery = $state('');
  aiPanelOpen = $state(false);
  aiPanelPinned = $state(false);
  pendingAiMessage = $state<string | null>(null);
  chatHistories = $state.raw<Record<string, ChatMessage[]>>({});
  settings = $state.raw<StudioSettings>(initialState().settings);
  showSettingsModal = $state(false);

  readonly persister: Persister;
  readonly keys: KeyKeeper;
  /** Resolves once the API keys have been read into the settings. */
  readonly ready: Promise<void>;

  constructor(deps: StoreDeps) {
    const warn = deps.warn ?? (() => {});
    const loaded = loadState(deps.storage);
    this.apply(loaded.state);
    for (const n of loaded.notices) warn(n);
    this.persister = new Persister(deps.storage, () => this.snapshot(), {
      onWarning: (text) => warn(text),
      ...deps.persist,
    });
    this.keys = new KeyKeeper(deps.keys, warn);
    this.ready = this.keys.read(loaded.strayKeys).then((values) => {
      if (Object.keys(values).length) this.settings = { ...this.settings, ...values };
      // Keys an older version left in the page's storage leave it with the next write.
      if (Object.keys(loaded.strayKeys).length) this.persist();
    });
  }

  private apply(s: PersistedState): void {
    this.projects = s.projects;
    this.currentProject = s.currentProject;
    this.currentView = s.currentView;
    for (const k of EDITING_KEYS) this[k] = s[k];
    this.searchQuery = s.searchQuery;
    this.aiPanelPinned = s.aiPanelPinned;
    this.chatHistories = s.chatHistories;
    this.settings = s.settings;
  }

  snapshot(): PersistedState {
    const editing = Object.fromEntries(EDITING_KEYS.map((k) => [k, this[k]])) as Record<EditingKey, string | null>;
    return {
      projects: this.projects,
      currentProject: this.currentProject,
      currentView: this.currentView,
      ...editing,
      searchQuery: this.searchQuery,
      aiPanelPinned: this.aiPanelPinned,
      chatHistories: this.chatHistories,
      settings: this.settings,
    };
  }

  private persist(): void {
    this.persister.request();
  }

  // --- Projects ------------------------------------------------------------------------------

  createProject(fields: NewProjectFields): StudioProject {
    const p = newProject(fields);
    this.projects = [...this.projects, p];
    this.currentProject = p;
    this.currentView = 'project';
    this.persist();
    return p;
  }

  loadProject(id: string): void {
    const listed = this.projects.find((p) => p.id === id);
    if (!listed) return;
    const r = openProject(listed);
    if (!r.ok) return;
    this.replace(r.project);
    this.currentView = 'project';
    this.persist();
  }

  /** Opens a document from a file: replaces the stored project with its id, or adds it. */
  openDocument(raw: unknown): StudioProject {
    const r = openProject(raw);
    if (!r.ok) throw `Keine gültige Projektdatei (${r.reason})`;
    this.replace(r.project);
    this.currentView = 'project';
    this.persist();
    return r.project;
  }

  updateProject(patch: Partial<StudioProject>): void {
    const cur = this.currentProject;
    if (!cur) return;
    const next = syncTextureLibrary({ ...cur, ...patch, lastModified: nowIso() });
    this.replace(next);
    this.persist();
  }

  private replace(p: StudioProject): void {
    const i = this.projects.findIndex((x) => x.id === p.id);
    this.projects = i < 0 ? [...this.projects, p] : this.projects.map((x, j) => (j === i ? p : x));
    this.currentProject = p;
  }

  deleteProject(id: string): void {
    this.projects = this.projects.filter((p) => p.id !== id);
    if (id in this.chatHistories) {
      const { [id]: _gone, ...rest } = this.chatHistories;
      this.chatHistories = rest;
    }
    if (this.currentProject?.id === id) {
      this.currentProject = null;
      if (this.currentView !== 'home') this.currentView = 'home';
    }
    this.persist();
  }

  renameProject(id: string, name: string): void {
    const p = this.projects.find((x) => x.id === id);
    if (!p || !name.trim()) return;
    const next = { ...p, name: name.trim(), lastModified: nowIso() };
    this.projects = this.projects.map((x) => (x.id === id ? next : x));
    if (this.currentProject?.id === id) this.currentProject = next;
    this.persist();
  }

  // --- Elements ------------------------------------------------------------------------------

  deleteElement(kind: ElementKind, id: string): void {
    const key = LIST_OF[kind];
    const list = (this.currentProject?.[key] as { id: string }[] | undefined) ?? [];
    this.updateProject({ [key]: list.filter((e) => e.id !== id) } as Partial<StudioProject>);
  }

  reorder(kind: 'Block' | 'Item' | 'Entity' | 'Recipe', from: number, to: number): void {
    const key = LIST_OF[kind];
    const list = [...((this.currentProject?.[key] as unknown[] | undefined) ?? [])];
    if (from < 0 || from >= list.length || to < 0 || to >= list.length || from === to) return;
    const [moved] = list.splice(from, 1);
    list.splice(to, 0, moved);
    this.updateProject({ [key]: list } as Partial<StudioProject>);
  }

  /** Opens an element's editor; null opens it for a new element. */
  edit(kind: ElementKind, id: string | null): void {
    for (const k of EDITING_KEYS) this[k] = null;
    this[`editing${kind}Id` as EditingKey] = id;
    this.currentView = view(kind);
    this.persist();
  }

  /** Leaves an element's editor without writing: its editing id is reset, the project shown. */
  closeEditor(kind: ElementKind): void {
    this[`editing${kind}Id` as EditingKey] = null;
    this.currentView = 'project';
    this.persist();
  }

  /**
   * Writes an editor's element in one update: it replaces the element with its id, or is
   * appended with a new id when the list has none; then the editor closes.
   */
  saveElement(kind: ElementKind, element: { id?: string; [k: string]: unknown }): void {
    const key = LIST_OF[kind];
    const list = (this.currentProject?.[key] as { id: string; name?: unknown }[] | undefined) ?? [];
    const before = typeof element.id === 'string' ? list.find((e) => e.id === element.id) : undefined;
    const next = before ? list.map((e) => (e === before ? element : e)) : [...list, { ...element, id: newId() }];
    // A new name is followed by every reference to the element, in the same update.
    const target = String(key);
    const follow =
      before && this.currentProject && isTargetList(target)
        ? renameReferences(
            { ...this.currentProject, [key]: next } as StudioProject,
            target,
            before.name,
            String(element.name ?? ''),
          )
        : {};
    this.updateProject({ [key]: next, ...follow } as Partial<StudioProject>);
    this.closeEditor(kind);
  }

  /** The stored element an editor of this kind opens, or null for a new one. */
  editingElement<T>(kind: ElementKind): T | null {
    const id = this[`editing${kind}Id` as EditingKey];
    if (id === null) return null;
    const list = (this.currentProject?.[LIST_OF[kind]] as { id: string }[] | undefined) ?? [];
    return (list.find((e) => e.id === id) as T | undefined) ?? null;
  }

  // --- View and settings ---------------------------------------------------------------------

  setCurrentView(view: string): void {
    this.currentView = view;
    this.persist();
  }

  setSearchQuery(q: string): void {
    this.searchQuery = q;
    this.persist();
  }

  setSettings(patch: Partial<StudioSettings>): void {
    const before = this.settings;
    this.settings = { ...before, ...patch };
    // A key is written to the credential store only when it really changed.
    for (const k of SECRET_SETTINGS)
      if (k in patch && patch[k] !== before[k]) this.keys.changed(k as SecretSetting, String(patch[k] ?? ''));
    this.persist();
  }

  setShowSettingsModal(show: boolean): void {
    this.showSettingsModal = show;
  }

  // --- Assistant panel -----------------------------------------------------------------------

  setAiPanelOpen(open: boolean): void {
    this.aiPanelOpen = open;
  }
  toggleAiPanel(): void {
    this.aiPanelOpen = !this.aiPanelOpen;
  }
  setAiPanelPinned(pinned: boolean): void {
    this.aiPanelPinned = pinned;
    this.aiPanelOpen = true;
    this.persist();
  }
  toggleAiPanelPinned(): void {
    this.setAiPanelPinned(!this.aiPanelPinned);
  }
  sendAiMessage(text: string): void {
    this.pendingAiMessage = text;
    this.aiPanelOpen = true;
  }
  setChatHistory(projectId: string, list: ChatMessage[]): void {
    this.chatHistories = { ...this.chatHistories, [projectId]: list };
    this.persist();
  }
  clearChatHistory(projectId: string): void {
    const { [projectId]: _gone, ...rest } = this.chatHistories;
    this.chatHistories = rest;
    this.persist();
  }
}
