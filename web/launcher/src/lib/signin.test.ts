import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { pollDelayMs, SignInFlow, type SignInApi } from './signin.svelte';
import type { Account, DeviceCodeInfo } from './types';

const code = (interval: number): DeviceCodeInfo => ({
  user_code: 'ABCD-1234',
  verification_uri: 'https://login.example/device',
  device_code: 'dev-1',
  expires_in: 900,
  interval,
  message: '',
});
const steve: Account = { uuid: 'u1', name: 'Steve', xuid: 'x', kind: 'online' };

// A fake core whose poll answers are handed out one per call; each call is recorded with the
// fake clock's time so the schedule can be read back.
function harness(
  opts: { interval?: number; polls?: Array<Account | null | Error>; deviceCode?: Error; microsoft?: boolean | Error } = {},
) {
  const times: number[] = [];
  const polls = [...(opts.polls ?? [])];
  const resolvers: Array<(v: Account | null) => void> = [];
  const api: SignInApi = {
    microsoftAvailable: vi.fn(async () => {
      if (opts.microsoft instanceof Error) throw opts.microsoft.message;
      return opts.microsoft ?? true;
    }),
    requestDeviceCode: vi.fn(async () => {
      if (opts.deviceCode) throw opts.deviceCode.message;
      return code(opts.interval ?? 2);
    }),
    authPoll: vi.fn(async () => {
      times.push(Date.now());
      const next = polls.shift();
      if (next instanceof Error) throw next.message;
      if (next === undefined) return new Promise<Account | null>((r) => resolvers.push(r));
      return next;
    }),
    authOffline: vi.fn(async ({ name }: { name: string }) => ({ uuid: 'off', name, xuid: '', kind: 'offline' })),
  };
  const authed: Account[] = [];
  const flow = new SignInFlow(api, (a) => authed.push(a), { nameTooShort: () => 'too short' });
  return { api, flow, authed, times, resolvers, state: () => flow.state };
}

describe('poll timing', () => {
  beforeEach(() => {
    vi.useFakeTimers();
    vi.setSystemTime(0);
  });
  afterEach(() => vi.useRealTimers());

  it.each([
    [2, 2000],
    [7, 7000],
    [0, 5000],
  ])('interval %d: first poll at once, then every %d ms until an account arrives', async (interval, step) => {
    const h = harness({ interval, polls: [null, null, steve] });
    await h.flow.startMicrosoft();
    await vi.advanceTimersByTimeAsync(step * 5);
    expect(h.times).toEqual([0, step, 2 * step]);
    expect(h.authed).toEqual([steve]);
    expect(h.state().waiting).toBe(false);
  });

  it('sends the next poll only after the previous answer', async () => {
    const h = harness({ interval: 1 });
    await h.flow.startMicrosoft();
    await vi.advanceTimersByTimeAsync(10_000);
    expect(h.times).toEqual([0]);
    h.resolvers[0](null);
    await vi.advanceTimersByTimeAsync(999);
    expect(h.times).toEqual([0]);
    await vi.advanceTimersByTimeAsync(1);
    expect(h.times).toEqual([0, 11_000]);
  });

  it('stops at a failed poll and keeps the code on screen', async () => {
    const h = harness({ polls: [null, new Error('Authentifizierung fehlgeschlagen: Code abgelaufen.')] });
    await h.flow.startMicrosoft();
    await vi.advanceTimersByTimeAsync(60_000);
    expect(h.times).toHaveLength(2);
    expect(h.state()).toMatchObject({
      step: 'ms',
      waiting: false,
      error: 'Authentifizierung fehlgeschlagen: Code abgelaufen.',
      code: { user_code: 'ABCD-1234' },
    });
    expect(h.authed).toEqual([]);
  });

  it('a device-code failure returns to the first step with the error', async () => {
    const h = harness({ deviceCode: new Error('HTTP-Fehler: offline') });
    await h.flow.startMicrosoft();
    expect(h.state()).toMatchObject({ step: 'choose', error: 'HTTP-Fehler: offline', code: null, microsoft: true });
    expect(h.api.authPoll).not.toHaveBeenCalled();
  });

  // A copy without a client id: the failed start is no error to retry but the lack of the
  // sign-in itself, whatever the core's words; a question that fails leaves the offer standing.
  it.each([
    ['none', false, { microsoft: false, error: '' }],
    ['the question fails', new Error('Command auth_microsoft_available not found'), { microsoft: null, error: 'no id' }],
  ] as const)('a start that fails in a copy without sign-in (%s)', async (_name, microsoft, want) => {
    const h = harness({ deviceCode: new Error('no id'), microsoft });
    await h.flow.startMicrosoft();
    expect(h.state()).toMatchObject({ step: 'choose', code: null, ...want });
  });

  it('asks once whether the sign-in exists', async () => {
    const h = harness({ microsoft: false });
    expect(await h.flow.checkMicrosoft()).toBe(false);
    expect(h.state().microsoft).toBe(false);
  });

  it.each([
    ['back', (f: SignInFlow) => f.back()],
    ['removal', (f: SignInFlow) => f.dispose()],
  ])('after %s no poll is sent and a late answer is ignored', async (_name, leave) => {
    const h = harness({ interval: 1, polls: [null] });
    await h.flow.startMicrosoft();
    await vi.advanceTimersByTimeAsync(1000); // second poll is now on its way, unanswered
    expect(h.times).toHaveLength(2);
    leave(h.flow);
    h.resolvers[0](steve);
    await vi.advanceTimersByTimeAsync(60_000);
    expect(h.times).toHaveLength(2);
    expect(h.authed).toEqual([]);
  });

  it('back clears the flow but keeps the typed name', async () => {
    const h = harness({ polls: [new Error('boom')] });
    h.flow.setName('Alex');
    await h.flow.startMicrosoft();
    await vi.advanceTimersByTimeAsync(0);
    h.flow.back();
    expect(h.state()).toEqual({
      step: 'choose',
      code: null,
      waiting: false,
      name: 'Alex',
      error: '',
      errorDetail: '',
      busy: false,
      microsoft: null,
    });
  });
});

describe('pollDelayMs', () => {
  it.each([
    [5, 5000],
    [1, 1000],
    [0, 5000],
    [-3, 5000],
    [Number.NaN, 5000],
    ['7', 5000],
  ])('%j → %d', (interval, ms) => expect(pollDelayMs(interval)).toBe(ms));
});

describe('offline name', () => {
  it.each([
    ['  ab  ', null],
    ['', null],
    ['abc', 'abc'],
    ['  Al ex  ', 'Al ex'],
    ['ä_ö-ü!', 'ä_ö-ü!'],
    // Counted in characters: each of these emoji takes two UTF-16 units.
    ['😀😀', null],
    ['😀😀😀', '😀😀😀'],
  ])('%j signs in as %j', async (typed, want) => {
    const h = harness();
    h.flow.chooseOffline();
    h.flow.setName(typed);
    await h.flow.submitOffline();
    if (want === null) {
      expect(h.state().error).toBe('too short');
      expect(h.api.authOffline).not.toHaveBeenCalled();
    } else {
      expect(h.api.authOffline).toHaveBeenCalledWith({ name: want });
      expect(h.authed.map((a) => a.name)).toEqual([want]);
    }
  });
});
