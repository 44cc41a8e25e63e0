import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { setTransport, toasts } from '@quor/shared';
import { newProject } from './project/defaults';
import type { StudioStore } from './store/store.svelte';
import { counted, saveProjectToFile } from './studio';

const g = globalThis as { webkit?: unknown };

describe('saving the open project through the app', () => {
  beforeEach(() => vi.useFakeTimers());
  afterEach(() => {
    delete g.webkit;
    vi.unstubAllGlobals();
    setTransport(null);
    vi.runOnlyPendingTimers();
    vi.useRealTimers();
  });

  const store = { currentProject: newProject({ name: 'Gems', modId: 'gems', author: 'A' }) } as StudioStore;

  it.each([
    [
      'a chosen file is named',
      { ok: '/home/alex/gems.kilnworks' },
      [['success', 'Projekt gespeichert: /home/alex/gems.kilnworks']],
    ],
    ['a cancelled dialog says nothing', { ok: '' }, []],
    [
      'a failure is shown with the core text',
      { error: 'Zugriff verweigert' },
      [['error', 'Fehler beim Speichern: Zugriff verweigert']],
    ],
  ])('%s', async (_name, reply, shown) => {
    const sent: unknown[] = [];
    g.webkit = { messageHandlers: { quor: { postMessage: async (m: unknown) => (sent.push(m), reply) } } };
    vi.stubGlobal('addEventListener', () => {}); // the page's window hears the core's events
    setTransport(null);
    const before = toasts.list.length;
    await saveProjectToFile(store);
    expect(toasts.list.slice(before).map((t) => [t.kind, t.text])).toEqual(shown);
    expect(sent).toEqual([
      { cmd: 'save_project_dialog', args: { projectJson: JSON.stringify(store.currentProject, null, 2) } },
    ]);
  });
});

describe('counted', () => {
  it.each([
    [0, '0 Blöcke'],
    [1, '1 Block'],
    [2, '2 Blöcke'],
    [21, '21 Blöcke'],
  ])('%d reads %s', (n, want) => expect(counted(n, 'Block', 'Blöcke')).toBe(want));
});
