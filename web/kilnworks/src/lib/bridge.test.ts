import { afterEach, describe, expect, it } from 'vitest';
import { invoke, isDesktop, listen } from './bridge';

type Posted = { cmd: string; args: unknown };

function fakeWindow(reply: (m: Posted) => unknown) {
  const target = new EventTarget();
  const posted: Posted[] = [];
  return Object.assign(target, {
    posted,
    webkit: { messageHandlers: { quor: { postMessage: async (m: Posted) => (posted.push(m), reply(m)) } } },
  });
}

const g = globalThis as any;
afterEach(() => {
  delete g.webkit;
  delete g.window;
  delete g.top;
});

describe('bridge', () => {
  it('without a handler anywhere the studio is in web mode and commands fail plainly', async () => {
    g.window = g;
    g.top = g;
    expect(isDesktop()).toBe(false);
    await expect(invoke('x')).rejects.toBe('Nicht verfügbar in der Web-Version');
  });

  it("in a frame it uses the top window's handler and hears the top window's events", async () => {
    const top = fakeWindow((m) => (m.cmd === 'fails' ? { error: 'Nicht gefunden: x' } : { ok: 42 }));
    g.window = g;
    g.top = top;
    expect(isDesktop()).toBe(true);
    expect(await invoke('kilnworks_environment', { a: 1 })).toBe(42);
    expect(top.posted).toEqual([{ cmd: 'kilnworks_environment', args: { a: 1 } }]);
    await expect(invoke('fails')).rejects.toBe('Nicht gefunden: x');
    const seen: unknown[] = [];
    const stop = await listen('gradle-output', (p) => seen.push(p));
    const fire = (event: string, payload: unknown) => top.dispatchEvent(Object.assign(new Event('quor:event'), { detail: { event, payload } }));
    fire('gradle-output', 'line 1');
    fire('gradle-exit', 'done');
    stop();
    fire('gradle-output', 'line 2');
    expect(seen).toEqual(['line 1']);
  });

  it('its own handler comes first', async () => {
    const own = fakeWindow(() => ({ ok: 'own' }));
    g.webkit = own.webkit;
    g.window = g;
    g.top = fakeWindow(() => ({ ok: 'top' }));
    expect(await invoke('x')).toBe('own');
  });
});
