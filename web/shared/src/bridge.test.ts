import { afterEach, describe, expect, it, vi } from 'vitest';
import {
  frameTransport,
  httpTransport,
  invoke,
  isDesktop,
  listen,
  openUrl,
  setTransport,
  setWebModeTransport,
  webkitTransport,
  webOnlyTransport,
  type PageWindow,
} from './bridge';

describe('webkit transport', () => {
  const make = (reply: (m: unknown) => unknown) => {
    const sent: unknown[] = [];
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
    const t = webkitTransport(
      {
        postMessage: async () => {
          throw new Error('gone');
        },
      },
      new EventTarget(),
    );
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

  it("passes the request id the core sent beside an event's payload", async () => {
    const { t, target } = make(() => ({ ok: null }));
    const got: unknown[] = [];
    await t.listen('ai-output', (e) => got.push([e.payload, e.request]));
    for (const detail of [
      { event: 'ai-output', payload: 'a', request: 'r1' },
      { event: 'ai-output', payload: 'b' },
      { event: 'ai-output', payload: 'c', request: 7 },
    ])
      target.dispatchEvent(new CustomEvent('quor:event', { detail }));
    expect(got).toEqual([
      ['a', 'r1'],
      ['b', undefined],
      ['c', undefined],
    ]);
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

// A window of the app's page or of a page in its frame: an event target with an optional
// message handler that records what it was sent.
function fakeWindow(answer?: (m: { cmd?: string }) => unknown) {
  const posted: unknown[] = [];
  const w = Object.assign(new EventTarget(), { posted } as {
    posted: unknown[];
    webkit?: unknown;
    top?: unknown;
    window?: unknown;
  });
  if (answer)
    w.webkit = { messageHandlers: { quor: { postMessage: async (m: { cmd?: string }) => (posted.push(m), answer(m)) } } };
  w.window = w;
  return w;
}

const framed = (own: ReturnType<typeof fakeWindow>, top: unknown) => Object.assign(own, { top });
const fire = (target: EventTarget, event: string, payload: unknown) =>
  target.dispatchEvent(Object.assign(new Event('quor:event'), { detail: { event, payload } }));

describe('frame transport', () => {
  it('is absent in a plain browser, in a frame or not', () => {
    const plain = fakeWindow();
    expect(frameTransport(framed(plain, plain))).toBeNull();
    expect(frameTransport(framed(fakeWindow(), fakeWindow()))).toBeNull();
  });

  it("in a frame takes the top window's handler and hears the top window's events", async () => {
    const top = fakeWindow((m) => (m.cmd === 'fails' ? { error: 'Nicht gefunden: x' } : { ok: 42 }));
    const own = framed(fakeWindow(), top);
    const t = frameTransport(own)!;
    await expect(t.invoke('kilnworks_environment', { a: 1 })).resolves.toBe(42);
    expect(top.posted).toEqual([{ cmd: 'kilnworks_environment', args: { a: 1 } }]);
    await expect(t.invoke('fails', {})).rejects.toBe('Nicht gefunden: x');
    const seen: unknown[] = [];
    const stop = await t.listen('gradle-output', (e) => seen.push(e.payload));
    fire(top, 'gradle-output', 'line 1');
    fire(own, 'gradle-output', 'not from the core');
    fire(top, 'gradle-exit', 'done');
    stop();
    fire(top, 'gradle-output', 'line 2');
    expect(seen).toEqual(['line 1']);
  });

  it("prefers its own window's handler to the top window's", async () => {
    const own = framed(
      fakeWindow(() => ({ ok: 'own' })),
      fakeWindow(() => ({ ok: 'top' })),
    );
    await expect(frameTransport(own)!.invoke('greet', {})).resolves.toBe('own');
  });

  it('treats a top window it may not read as absent', async () => {
    const foreign = new Proxy(
      {},
      {
        get: () => {
          throw new DOMException('blocked', 'SecurityError');
        },
      },
    );
    expect(frameTransport(framed(fakeWindow(), foreign))).toBeNull();
    const own = framed(
      fakeWindow(() => ({ ok: 'own' })),
      foreign,
    );
    const t = frameTransport(own)!;
    const seen: unknown[] = [];
    await t.listen('gradle-exit', (e) => seen.push(e.payload));
    fire(own, 'gradle-exit', 'done');
    expect(seen).toEqual(['done']);
  });
});

describe('web mode', () => {
  const g = globalThis as PageWindow & { webkit?: unknown };
  afterEach(() => {
    delete g.webkit;
    setWebModeTransport(() => httpTransport());
    vi.unstubAllGlobals();
  });

  it('is told apart from desktop mode afresh on every call', () => {
    expect(isDesktop()).toBe(false);
    g.webkit = fakeWindow(() => ({ ok: null })).webkit;
    expect(isDesktop()).toBe(true);
  });

  it('without a core fails every call with the given text and opens only web addresses', async () => {
    const open = vi.fn();
    vi.stubGlobal('open', open);
    setWebModeTransport(() => webOnlyTransport('Nicht verfügbar in der Web-Version'));
    await expect(invoke('check_claude_cli')).rejects.toBe('Nicht verfügbar in der Web-Version');
    await expect(listen('gradle-exit', () => {})).resolves.toBeTypeOf('function');
    await openUrl('https://example.org/a');
    expect(open).toHaveBeenCalledWith('https://example.org/a', '_blank', 'noopener');
  });

  it.each([
    ['file:///etc/passwd', 'Adresse nicht erlaubt: file:///etc/passwd'],
    ['javascript:alert(1)', 'Adresse nicht erlaubt: javascript:alert(1)'],
    ['not a url', 'Ungültige Adresse: not a url'],
  ])('refuses to open %s before any transport sees it', async (url, text) => {
    const shell = vi.fn();
    setTransport({ invoke: async () => null, listen: async () => () => {}, shell });
    await expect(openUrl(url)).rejects.toBe(text);
    expect(shell).not.toHaveBeenCalled();
  });
});
