import { afterEach, beforeEach, describe, expect, it, vi, type Mock } from 'vitest';
import { Friends, type FriendsDeps } from './friends.svelte';
import { mergeMessages, pollDelay, socialRequest, unreadOf } from './social';

const steve = { uuid: 'u-steve', name: 'Steve', xuid: '1', kind: 'online' } as const;
const alex = { uuid: 'u-alex', name: 'Alex', xuid: '2', kind: 'online' } as const;
const offline = { uuid: 'u-off', name: 'Off', xuid: '', kind: 'offline' } as const;

const json = (status: number, body: unknown) => new Response(JSON.stringify(body), { status });
const pollBody = (extra: Record<string, unknown> = {}) => ({
  ok: true,
  conversations: [],
  messages: [],
  cursor: 7,
  pending_in: 0,
  ...extra,
});

interface Rig {
  f: Friends;
  fetch: Mock<(url: string, init: RequestInit) => Promise<Response>>;
  session: Mock<() => Promise<string>>;
  notes: string[];
}

function rig(answer: (url: string, init: RequestInit) => Promise<Response> | Response): Rig {
  const notes: string[] = [];
  let n = 0;
  const session = vi.fn(async () => `tok-${++n}`);
  const fetch = vi.fn(async (url: string, init: RequestInit) => answer(url, init));
  const deps: FriendsDeps = { session, base: async () => 'http://svc.test', fetch, notify: (t) => notes.push(t) };
  return { f: new Friends(deps), fetch, session, notes };
}

const polls = (r: Rig) => r.fetch.mock.calls.filter(([u]) => String(u).includes('poll.php')).length;

beforeEach(() => {
  vi.useFakeTimers();
});
afterEach(() => {
  vi.useRealTimers();
});

describe('poll chain', () => {
  it('polls at once, then every 3 s, sending back the cursor it was given', async () => {
    const r = rig(() => json(200, pollBody()));
    r.f.startPolling(steve);
    await vi.advanceTimersByTimeAsync(0);
    expect(polls(r)).toBe(1);
    expect(r.f.ready).toBe(true);
    await vi.advanceTimersByTimeAsync(2999);
    expect(polls(r)).toBe(1);
    await vi.advanceTimersByTimeAsync(1);
    expect(polls(r)).toBe(2);
    expect(r.fetch.mock.calls.map(([u]) => u)).toEqual([
      'http://svc.test/api/poll.php?since=0',
      'http://svc.test/api/poll.php?since=7',
    ]);
    expect(r.session).toHaveBeenCalledTimes(1);
    r.f.stopPolling();
  });

  it('backs off after failures in a row, asks for a new token each time, and recovers', async () => {
    let fail = true;
    const r = rig(() => (fail ? json(500, { error: 'down' }) : json(200, pollBody())));
    r.f.startPolling(steve);
    const times: number[] = [];
    r.fetch.mockImplementation(async () => {
      times.push(Date.now());
      return fail ? json(500, { error: 'down' }) : json(200, pollBody());
    });
    const t0 = Date.now();
    await vi.advanceTimersByTimeAsync(0);
    await vi.advanceTimersByTimeAsync(6000 + 12000 + 24000);
    expect(times.map((t) => t - t0)).toEqual([0, 6000, 18000, 42000]);
    expect([r.f.ready, r.f.failing]).toEqual([false, true]);
    expect(r.session.mock.calls.length).toBe(4);
    fail = false;
    await vi.advanceTimersByTimeAsync(48000);
    expect([r.f.ready, r.f.failing]).toEqual([true, false]);
    const before = times.length;
    await vi.advanceTimersByTimeAsync(3000);
    expect(times.length).toBe(before + 1);
    r.f.stopPolling();
  });

  it('gives up on a poll that never answers and tries again later', async () => {
    const r = rig(
      (_u, init) => new Promise((_, reject) => init.signal!.addEventListener('abort', () => reject(new Error('aborted')))),
    );
    r.f.startPolling(steve);
    await vi.advanceTimersByTimeAsync(10_000);
    expect(r.f.tokenCached()).toBe(false);
    expect(polls(r)).toBe(1);
    await vi.advanceTimersByTimeAsync(6000);
    expect(polls(r)).toBe(2);
    r.f.stopPolling();
  });

  it('drops a poll answer that arrives after the account changed', async () => {
    let release: (r: Response) => void = () => {};
    let first = true;
    const r = rig(() => {
      if (!first) return json(200, pollBody());
      first = false;
      return new Promise<Response>((res) => (release = res));
    });
    r.f.startPolling(steve);
    await vi.advanceTimersByTimeAsync(0);
    r.f.restart(alex);
    const late = pollBody({
      conversations: [{ id: 1, other: { uuid: 'x' }, last_id: 9, last_read_id: 0 }],
      messages: [{ id: 9, conv_id: 1, sender_name: 'Old', body: 'for Steve only' }],
      pending_in: 4,
    });
    release(json(200, late));
    await vi.advanceTimersByTimeAsync(0);
    expect(r.f.messages).toEqual({});
    expect(r.f.unread).toBe(0);
    expect(r.f.pendingIn).toBe(0);
    expect(r.notes).toEqual([]);
    r.f.stopPolling();
  });

  it('drops an overlapping poll answer older than one already applied', async () => {
    const held: ((r: Response) => void)[] = [];
    const r = rig((url) =>
      url.includes('since=0') ? new Promise<Response>((res) => held.push(res)) : json(200, pollBody()),
    );
    r.f.startPolling(steve);
    await vi.advanceTimersByTimeAsync(0);
    r.f.pollNow();
    await vi.advanceTimersByTimeAsync(0);
    const msg = (id: number) => ({ id, conv_id: 1, sender_name: 'A', body: `m${id}` });
    held[1](json(200, pollBody({ messages: [msg(1), msg(2)], cursor: 2 })));
    await vi.advanceTimersByTimeAsync(0);
    held[0](json(200, pollBody({ messages: [msg(1)], cursor: 1 })));
    await vi.advanceTimersByTimeAsync(0);
    expect(r.notes).toEqual(['A: m1', 'A: m2']);
    await vi.advanceTimersByTimeAsync(3000);
    expect(r.fetch.mock.calls.at(-1)![0]).toBe('http://svc.test/api/poll.php?since=2');
    r.f.stopPolling();
  });

  it('clears lists and counts on an account change and does not poll for an offline account', async () => {
    const r = rig(() =>
      json(200, pollBody({ conversations: [{ id: 1, other: { uuid: 'a' }, last_id: 3, last_read_id: 1 }], pending_in: 2 })),
    );
    r.f.startPolling(steve);
    await vi.advanceTimersByTimeAsync(0);
    r.f.friends = [{ uuid: 'a', name: 'A' }];
    expect(r.f.unread).toBe(2);
    r.f.restart(offline);
    expect([r.f.friends, r.f.convs, r.f.messages, r.f.unread, r.f.pendingIn, r.f.ready]).toEqual([[], [], {}, 0, 0, false]);
    await vi.advanceTimersByTimeAsync(10_000);
    expect(polls(r)).toBe(1);
    expect(r.f.pollingRunning()).toBe(false);
  });

  it('announces foreign messages except in the open conversation and marks that one read', async () => {
    const r = rig((url) =>
      url.includes('poll.php')
        ? json(
            200,
            pollBody({
              conversations: [{ id: 1, other: { uuid: 'a' }, last_id: 5, last_read_id: 2 }],
              messages: [
                { id: 4, conv_id: 1, sender_name: 'A', body: 'x'.repeat(100) },
                { id: 5, conv_id: 2, sender_name: 'B', body: 'hi' },
                { id: 3, conv_id: 2, sender_name: 'me', body: 'mine', mine: true },
              ],
            }),
          )
        : json(200, { ok: true }),
    );
    r.f.viewShown = true;
    r.f.openConv = 1;
    r.f.startPolling(steve);
    await vi.advanceTimersByTimeAsync(0);
    expect(r.notes).toEqual(['B: hi']);
    expect(r.f.messages['2'].map((m) => m.id)).toEqual([3, 5]);
    const read = r.fetch.mock.calls.find(([u]) => String(u).endsWith('read.php'))!;
    expect(JSON.parse(String(read[1].body))).toEqual({ conv_id: 1, last_id: 5 });
    r.f.stopPolling();
  });
});

describe('authenticated request', () => {
  it('asks for exactly one fresh token after a 401 and fails on a second one', async () => {
    const seen: string[] = [];
    const r = rig((_u, init) => {
      seen.push((init.headers as Record<string, string>).Authorization);
      return json(401, { error: 'session expired' });
    });
    await expect(r.f.request('friends.php')).rejects.toThrow('session expired');
    expect(seen).toEqual(['Bearer tok-1', 'Bearer tok-2']);
  });

  it('shares one renewal between requests refused at the same time', async () => {
    const r = rig((_u, init) => {
      const auth = (init.headers as Record<string, string>).Authorization;
      return auth === 'Bearer tok-1' ? json(401, {}) : json(200, { ok: true });
    });
    await Promise.all([r.f.request('a'), r.f.request('b'), r.f.request('c')]);
    expect(r.session).toHaveBeenCalledTimes(2);
    await r.f.request('d');
    expect(r.session).toHaveBeenCalledTimes(2);
  });

  it.each([
    [200, '{"ok":false,"error":"nope"}', 'nope'],
    [200, '{"ok":false}', 'HTTP 200'],
    [502, '<html>bad gateway</html>', 'HTTP 502'],
  ])('status %i with %s fails with %j', async (status, body, text) => {
    const deps = { base: async () => 'http://s', token: async () => 't', fetch: async () => new Response(body, { status }) };
    await expect(socialRequest(deps, 'x')).rejects.toThrow(text);
  });

  it('sends JSON only with a body', async () => {
    const calls: RequestInit[] = [];
    const deps = {
      base: async () => 'http://s',
      token: async () => 't',
      fetch: async (_u: string, i: RequestInit) => (calls.push(i), new Response('not json')),
    };
    expect(await socialRequest(deps, 'a')).toEqual({});
    await socialRequest(deps, 'b', 'POST', { name: 'x' });
    expect(calls.map((c) => [(c.headers as Record<string, string> | undefined)?.['Content-Type'], c.body])).toEqual([
      [undefined, undefined],
      ['application/json', '{"name":"x"}'],
    ]);
  });
});

describe('helpers', () => {
  it('merges without duplicates, ascending by id', () => {
    const a = mergeMessages({}, [
      { id: 5, conv_id: 1 },
      { id: 2, conv_id: 1 },
    ]);
    const b = mergeMessages(a, [
      { id: 2, conv_id: 1 },
      { id: 3, conv_id: 1 },
    ]);
    expect(b['1'].map((m) => m.id)).toEqual([2, 3, 5]);
    expect(mergeMessages(a, [])).toBe(a);
  });

  it('counts unread per conversation, never below 0', () => {
    expect(
      unreadOf([
        { id: 1, last_id: 5, last_read_id: 2 },
        { id: 2, last_id: 1, last_read_id: 4 },
      ]),
    ).toBe(3);
  });

  it('backs off from 3 s to at most 60 s', () => {
    expect([0, 1, 2, 3, 4, 5, 9].map(pollDelay)).toEqual([3000, 6000, 12000, 24000, 48000, 60000, 60000]);
  });
});
