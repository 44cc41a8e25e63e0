import { describe, expect, it, vi } from 'vitest';
import { defaultBlock, newProject } from '../project/defaults';
import { FakeStorage } from '../../../test/fake-storage';
import type { KeyBackend } from './keys';
import { STORAGE_KEY } from './persisted';
import { StudioStore } from './store.svelte';

function keyBackend(initial = { apiKey: '', openrouterKey: '' }) {
  let release!: () => void;
  const gate = new Promise<void>((r) => (release = r));
  const stored = { ...initial };
  const writes: [string, string][] = [];
  const backend: KeyBackend = {
    load: async () => {
      await gate;
      return { ...stored };
    },
    store: async (provider, key) => {
      writes.push([provider, key]);
    },
  };
  return { backend, release, writes };
}

function make(storage = new FakeStorage(), keys: KeyBackend | null = null) {
  return new StudioStore({ storage, keys, persist: { schedule: (run) => run() } });
}

const fields = { name: 'Ruby Mod', modId: 'ruby', author: 'Alex' };

describe('projects', () => {
  it('creating, switching, renaming and deleting', () => {
    const s = make();
    const a = s.createProject(fields);
    expect([s.currentView, s.currentProject?.id]).toEqual(['project', a.id]);
    const b = s.createProject({ ...fields, name: 'Second', modId: 'second' });
    s.loadProject(a.id);
    expect(s.currentProject?.name).toBe('Ruby Mod');
    s.renameProject(a.id, '  Gems  ');
    expect([s.projects[0].name, s.currentProject?.name]).toEqual(['Gems', 'Gems']);
    s.setChatHistory(a.id, [{ role: 'user', content: 'hi' }]);
    s.deleteProject(a.id);
    expect(s.projects.map((p) => p.id)).toEqual([b.id]);
    expect([s.currentProject, s.currentView, s.chatHistories]).toEqual([null, 'home', {}]);
  });

  it('an ill-typed element field is repaired in the open project at start and in another when it opens', () => {
    const block = { ...defaultBlock(), id: 'b1', name: 'b', hardness: '2.5' };
    const other = { ...newProject(fields), id: 'other', blocks: [block] };
    const open = { ...newProject({ ...fields, modId: 'open' }), id: 'open', blocks: [block] };
    const storage = new FakeStorage({
      [STORAGE_KEY]: JSON.stringify({ state: { projects: [other, open], currentProject: open }, version: 0 }),
    });
    const s = make(storage);
    expect(s.currentProject?.blocks[0].hardness).toBe(2.5);
    expect(s.projects[1]).toBe(s.currentProject);
    s.loadProject('other');
    expect(s.currentProject?.blocks[0].hardness).toBe(2.5);
  });

  it('an update replaces the list entry, stamps the time and fills the texture library', async () => {
    const s = make();
    const p = s.createProject(fields);
    await new Promise((r) => setTimeout(r, 2));
    s.updateProject({
      blocks: [{ ...defaultBlock(), name: 'b', displayName: 'B', textureUrl: 'data:image/png;base64,QQ' }],
    });
    expect(s.projects[0]).toBe(s.currentProject);
    expect(s.currentProject!.lastModified > p.lastModified).toBe(true);
    expect(s.currentProject!.textures.map((t) => t.name)).toEqual(['B']);
    expect(p.blocks).toEqual([]); // the old document is untouched
  });

  it('deleting and reordering elements, editing ids', () => {
    const s = make();
    s.createProject(fields);
    const blocks = ['a', 'b', 'c'].map((n) => ({ ...defaultBlock(), name: n }));
    s.updateProject({ blocks });
    s.reorder('Block', 0, 2);
    expect(s.currentProject!.blocks.map((b) => b.name)).toEqual(['b', 'c', 'a']);
    s.deleteElement('Block', blocks[2].id);
    expect(s.currentProject!.blocks.map((b) => b.name)).toEqual(['b', 'a']);
    s.edit('Item', 'i1');
    s.edit('Block', blocks[0].id);
    expect([s.editingItemId, s.editingBlockId, s.currentView]).toEqual([null, blocks[0].id, 'block-editor']);
  });

  it('opening a file whose id is stored replaces that project', () => {
    const s = make();
    const p = s.createProject(fields);
    s.openDocument({ ...p, name: 'From file' });
    s.openDocument({ name: 'Other' });
    expect(s.projects.map((x) => x.name)).toEqual(['From file', 'Other']);
    expect(() => s.openDocument([1])).toThrow();
  });

  it('a reload restores projects, view and docked panel, but not the open panel or a pending message', () => {
    const storage = new FakeStorage();
    const s = make(storage);
    s.createProject(fields);
    s.setAiPanelPinned(true);
    s.sendAiMessage('fix it');
    s.setSettings({ aiEffort: 'high' });
    const again = make(storage);
    expect(again.projects).toEqual(s.projects);
    expect([again.currentProject?.id, again.currentView, again.aiPanelPinned]).toEqual([
      s.currentProject?.id,
      'project',
      true,
    ]);
    expect([again.aiPanelOpen, again.pendingAiMessage, again.settings.aiEffort]).toEqual([false, null, 'high']);
  });
});

describe('API keys', () => {
  it('are read from the credential store and never written to the page storage', async () => {
    const storage = new FakeStorage();
    const k = keyBackend({ apiKey: 'sk-stored', openrouterKey: '' });
    const s = make(storage, k.backend);
    k.release();
    await s.ready;
    expect(s.settings.apiKey).toBe('sk-stored');
    s.setSettings({ openrouterKey: 'or-new' });
    await s.keys.settled();
    expect(k.writes).toEqual([['openrouter', 'or-new']]);
    expect(storage.map.get(STORAGE_KEY)).not.toMatch(/sk-stored|or-new/);
  });

  it('an empty key before the first read has answered never replaces the stored one', async () => {
    const k = keyBackend({ apiKey: 'sk-stored', openrouterKey: 'or-stored' });
    const s = make(new FakeStorage(), k.backend);
    s.setSettings({ apiKey: '' });
    s.setSettings({ openrouterKey: 'or-typed' });
    expect(k.writes).toEqual([]);
    k.release();
    await s.ready;
    await s.keys.settled();
    expect(k.writes).toEqual([['openrouter', 'or-typed']]);
    expect([s.settings.apiKey, s.settings.openrouterKey]).toEqual(['sk-stored', 'or-typed']);
  });

  it('after a failed read an emptied field erases nothing; a key left in page storage moves over', async () => {
    const warn = vi.fn();
    const failing: KeyBackend = { load: async () => Promise.reject('Keyring-Fehler: gone'), store: vi.fn(async () => {}) };
    const s = new StudioStore({ storage: new FakeStorage(), keys: failing, warn, persist: { schedule: (r) => r() } });
    await s.ready;
    s.setSettings({ apiKey: '' });
    expect(failing.store).not.toHaveBeenCalled();
    expect(warn).toHaveBeenCalledWith('API-Schlüssel konnten nicht gelesen werden: Keyring-Fehler: gone');

    const storage = new FakeStorage({
      [STORAGE_KEY]: JSON.stringify({ state: { settings: { apiKey: 'sk-old' } }, version: 0 }),
    });
    const k = keyBackend();
    const moved = make(storage, k.backend);
    k.release();
    await moved.ready;
    await moved.keys.settled();
    expect(k.writes).toEqual([['anthropic', 'sk-old']]);
    expect(storage.map.get(STORAGE_KEY)).not.toContain('sk-old');
  });
});
