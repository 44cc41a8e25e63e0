import { afterEach, describe, expect, it, vi } from 'vitest';
import { httpTransport, invoke, listen, setTransport, webkitTransport } from './bridge';

describe('webkit transport', () => {
  const make = (reply: (m: any) => unknown) => {
    const sent: any[] = [];
    const target = new EventTarget();
    const t = webkitTransport({ postMessage: async (m) => (sent.push(m), reply(m)) }, target);
    return { t, sent, target };
  };

  it.each([
    ['ok value', { ok: { a: 1 } }, { resolves: { a: 1 } }],
    ['ok null', { ok: null }, { resolves: null }],
    ['error text', { error: 'Command x not found' }, { rejects: 'Command x not found' }],
    ['garbage', 42, { rejects: 'Ungültige Antwort des Kerns' }],
  ])('%s', async (_name, reply, want) => {
    const { t, sent } = make(() => reply);
    const p = t.invoke('get_config', { k: 1 });
    if ('resolves' in want) await expect(p).resolves.toEqual(want.resolves);
    else await expect(p).rejects.toBe(want.rejects);
    expect(sent).toEqual([{ cmd: 'get_config', args: { k: 1 } }]);
  });

  it('rejects with a plain string when posting throws', async () => {
    const t = webkitTransport({ postMessage: async () => { throw new Error('gone'); } }, new EventTarget());
    await expect(t.invoke('x', {})).rejects.toBe('gone');
  });

  it('delivers events in order to the right listeners and stops after unlisten', async () => {
    const { t, target } = make(() => ({ ok: null }));
    const got: unknown[] = [];
    const un = await t.listen('a', (e) => got.push(e.payload));
    await t.listen('b', () => got.push('wrong'));
    const fire = (event: string, payload: unknown) =>
      target.dispatchEvent(new CustomEvent('quor:event', { detail: { event, payload } }));
    fire('a', 1);
    fire('a', 2);
    un();
    fire('a', 3);
    expect(got).toEqual([1, 2]);
  });

  it('sends shell calls with the call name and fields', async () => {
    const { t, sent } = make(() => ({ ok: '0.5.4' }));
    await expect(t.shell('appVersion', {})).resolves.toBe('0.5.4');
    await t.shell('openUrl', { url: 'https://x' });
    expect(sent).toEqual([{ shell: 'appVersion' }, { shell: 'openUrl', url: 'https://x' }]);
  });
});

describe('http transport', () => {
  afterEach(() => vi.unstubAllGlobals());

  it('posts with the token and unwraps the answer', async () => {
    const fetch = vi.fn(async () => new Response(JSON.stringify({ error: 'Nicht gefunden: p' })));
    vi.stubGlobal('fetch', fetch);
    const t = httpTransport('tok');
    await expect(t.invoke('get_profile', { id: 'p' })).rejects.toBe('Nicht gefunden: p');
    const [url, init] = fetch.mock.calls[0] as unknown as [string, RequestInit];
    expect(url).toBe('/__quor/invoke/get_profile');
    expect((init.headers as Record<string, string>)['X-Quor-Token']).toBe('tok');
    expect(JSON.parse(init.body as string)).toEqual({ id: 'p' });
  });

  it.each(['file:///etc/passwd', 'javascript:alert(1)', 'not a url'])('refuses to open %s', async (url) => {
    const open = vi.fn();
    vi.stubGlobal('open', open);
    await expect(httpTransport('t').shell('openUrl', { url })).rejects.toMatch(/Adresse/);
    expect(open).not.toHaveBeenCalled();
  });
});

describe('module functions', () => {
  afterEach(() => setTransport(null));

  it('go through the transport that was set', async () => {
    const calls: unknown[] = [];
    setTransport({
      invoke: async (cmd, args) => (calls.push([cmd, args]), 'r'),
      listen: async () => () => {},
      shell: async () => null,
    });
    await expect(invoke('list_profiles')).resolves.toBe('r');
    await listen('minecraft://exit', () => {});
    expect(calls).toEqual([['list_profiles', {}]]);
  });
});
