import { describe, expect, it, vi } from 'vitest';
import { newProject } from '../project/defaults';
import { FakeStorage } from '../../../test/fake-storage';
import {
  loadState,
  Persister,
  QUOTA_WARNING,
  serialiseState,
  SET_ASIDE_KEY,
  STORAGE_KEY,
  initialState,
  WRITE_LATEST_MS,
  WRITE_PAUSE_MS,
} from './persisted';
import { DEFAULT_SETTINGS } from './settings';

const stored = (state: unknown) => new FakeStorage({ [STORAGE_KEY]: JSON.stringify({ state, version: 0 }) });
const project = (name: string) => newProject({ name, modId: name.toLowerCase(), author: 'A' });

describe('loading the stored state', () => {
  it('starts from the initial state without a stored one', () => {
    const { state, notices } = loadState(new FakeStorage());
    expect(state).toEqual(initialState());
    expect(notices).toEqual([]);
  });

  it('merges key by key and settings one level deeper', () => {
    const p = project('Ruby');
    const { state } = loadState(
      stored({
        projects: [p],
        currentProject: p,
        currentView: 'project',
        aiPanelPinned: true,
        settings: { aiMode: 'api', aiEffort: 'high' },
      }),
    );
    expect(state.projects).toEqual([p]);
    expect(state.currentProject).toBe(state.projects[0]);
    expect(state.currentView).toBe('project');
    expect(state.aiPanelPinned).toBe(true);
    expect(state.searchQuery).toBe('');
    // A setting added later receives its default; a stored value wins over the default.
    expect(state.settings).toEqual({ ...DEFAULT_SETTINGS, aiMode: 'api', aiEffort: 'high' });
  });

  it('opens the project shown at the start as every opened project: an older sound without a name gets one', () => {
    const old = {
      ...project('Old'),
      customSounds: [{ id: 's', name: '', displayName: 'ö', oggDataUrl: '' }],
      entities: [{ id: 'e', name: 'e', sounds: { ambient: 'custom:' } }],
    };
    const { state } = loadState(stored({ projects: [old], currentProject: old, currentView: 'project' }));
    expect(state.currentProject?.customSounds?.map((s) => s.name)).toEqual(['sound']);
    expect(state.currentProject?.entities[0].sounds).toEqual({ ambient: 'custom:sound' });
    expect(state.projects[0]).toBe(state.currentProject);
  });

  it.each([
    ['not JSON', '{"state":'],
    ['JSON without state', '[1,2]'],
    ['a state that is a text', '{"state":"x","version":0}'],
  ])('sets aside a stored text that is %s and starts afresh', (_, text) => {
    const s = new FakeStorage({ [STORAGE_KEY]: text });
    const { state, notices } = loadState(s);
    expect(state.projects).toEqual([]);
    expect(notices).toHaveLength(1);
    expect(s.json(SET_ASIDE_KEY).map((e: { value: string }) => e.value)).toEqual([text]);
  });

  it('sets aside one broken project, repairs another and keeps the rest', () => {
    const good = project('Good');
    const s = stored({ projects: [good, 'garbage', { ...project('Fixable'), blocks: 'x' }], currentProject: null });
    const { state, notices } = loadState(s);
    expect(state.projects.map((p) => p.name)).toEqual(['Good', 'Fixable']);
    expect(state.projects[1].blocks).toEqual([]);
    expect(notices).toEqual([
      `Ein gespeichertes Projekt war beschädigt und wurde beiseitegelegt. Die Daten liegen unverändert unter „${SET_ASIDE_KEY}“ im Speicher der Seite.`,
    ]);
    expect(s.json(SET_ASIDE_KEY).map((e: { value: string }) => e.value)).toEqual(['garbage']);
  });

  it('ignores ill-typed keys, takes API keys out of the settings and keeps unknown settings', () => {
    const { state, strayKeys } = loadState(
      stored({
        projects: 5,
        currentView: 3,
        aiPanelPinned: 'yes',
        chatHistories: [],
        settings: { aiModel: 7, apiKey: 'sk-old', later: 'x' },
      }),
    );
    expect(state.projects).toEqual([]);
    expect(state.currentView).toBe('home');
    expect(state.aiPanelPinned).toBe(false);
    expect(state.chatHistories).toEqual({});
    expect(state.settings.aiModel).toBe(DEFAULT_SETTINGS.aiModel);
    expect(state.settings.apiKey).toBe('');
    expect((state.settings as unknown as Record<string, unknown>).later).toBe('x');
    expect(strayKeys).toEqual({ apiKey: 'sk-old' });
  });

  it('survives a storage that cannot be read', () => {
    const s = new FakeStorage();
    s.failReads = true;
    expect(loadState(s).state).toEqual(initialState());
  });
});

describe('writing the state', () => {
  it('writes the persisted keys only: no panel flags, no images, no API keys', () => {
    const st = initialState();
    st.projects = [project('A')];
    st.chatHistories = {
      a: [
        { role: 'user', content: 'hi', images: ['data:image/png;base64,x'] },
        { role: 'ai', content: 'ok' },
      ],
    };
    st.settings = { ...st.settings, apiKey: 'sk-secret', openrouterKey: 'or-secret' };
    const text = serialiseState(st);
    expect(text).not.toContain('secret');
    const parsed = JSON.parse(text);
    expect(parsed.version).toBe(0);
    expect(Object.keys(parsed.state).sort()).toEqual([
      'aiPanelPinned',
      'chatHistories',
      'currentProject',
      'currentView',
      'editingAdvancementId',
      'editingBlockId',
      'editingEnchantmentId',
      'editingEntityId',
      'editingGuiScreenId',
      'editingItemId',
      'editingLootTableId',
      'editingRecipeId',
      'projects',
      'searchQuery',
      'settings',
    ]);
    expect(parsed.state.chatHistories).toEqual({
      a: [
        { role: 'user', content: 'hi' },
        { role: 'ai', content: 'ok' },
      ],
    });
    expect(loadState(new FakeStorage({ [STORAGE_KEY]: text })).state.projects).toEqual(st.projects);
  });

  it('writes once however many changes come before the frame', () => {
    const s = new FakeStorage();
    const frames: (() => void)[] = [];
    const st = initialState();
    const p = new Persister(s, () => st, { schedule: (run) => frames.push(run) });
    for (let i = 0; i < 50; i++) p.request();
    expect(frames).toHaveLength(1);
    frames[0]();
    expect(s.writes).toEqual([STORAGE_KEY]);
  });

  it('by default writes once the changes pause, and at the latest a second after a burst began', () => {
    vi.useFakeTimers();
    try {
      const s = new FakeStorage();
      const p = new Persister(s, () => initialState());
      // Typing at ten keys a second: one write a second, not one per key.
      for (let i = 0; i < 25; i++) {
        p.request();
        vi.advanceTimersByTime(100);
      }
      expect(s.writes).toHaveLength(2);
      vi.advanceTimersByTime(WRITE_PAUSE_MS);
      expect(s.writes).toHaveLength(3);
      // One change alone is written after the pause.
      p.request();
      vi.advanceTimersByTime(WRITE_PAUSE_MS - 1);
      expect(s.writes).toHaveLength(3);
      vi.advanceTimersByTime(1);
      expect(s.writes).toHaveLength(4);
      // A change waiting when the page goes away is written at once.
      p.request();
      p.flush();
      expect(s.writes).toHaveLength(5);
      vi.advanceTimersByTime(WRITE_LATEST_MS);
      expect(s.writes).toHaveLength(5);
    } finally {
      vi.useRealTimers();
    }
  });

  it('on a full storage warns once, keeps what was stored and writes again once there is room', () => {
    const s = new FakeStorage();
    const st = initialState();
    st.projects = [project('Small')];
    const warn = vi.fn();
    const recovered = vi.fn();
    const p = new Persister(s, () => st, { schedule: (run) => run(), onWarning: warn, onRecovered: recovered });
    p.request();
    const before = s.map.get(STORAGE_KEY);
    s.limit = before!.length + 100;
    st.projects = [...st.projects, { ...project('Big'), description: 'x'.repeat(1000) }];
    p.request();
    p.request();
    expect(warn).toHaveBeenCalledTimes(1);
    expect(warn.mock.calls[0][0]).toBe(QUOTA_WARNING);
    expect(s.map.get(STORAGE_KEY)).toBe(before);
    expect(st.projects).toHaveLength(2);
    s.limit = Infinity;
    p.request();
    expect(recovered).toHaveBeenCalledTimes(1);
    expect(JSON.parse(s.map.get(STORAGE_KEY)!).state.projects).toHaveLength(2);
  });
});
