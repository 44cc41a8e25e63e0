import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { askChoice, askConfirm, confirmation, settleConfirm } from './confirm.svelte';
import { attempt, coreFailure, explainFailure, FAILED, readableError, setFailureExplainer } from './failure';
import { clearCorner, clearPlace, cornerBox, cornerStyle, type Box } from './toastPlace';
import { toast, toasts, TOAST_MS } from './toasts.svelte';

describe('toast', () => {
  beforeEach(() => vi.useFakeTimers());
  afterEach(() => {
    vi.runOnlyPendingTimers();
    vi.useRealTimers();
  });

  it('removes each toast 4200 ms after it appeared, independently of the others', () => {
    const a = toast('first');
    vi.advanceTimersByTime(1000);
    const b = toast('second', 'error');
    expect(b).toBe(a + 1);
    expect(toasts.list.map((x) => [x.text, x.kind])).toEqual([
      ['first', 'info'],
      ['second', 'error'],
    ]);
    vi.advanceTimersByTime(TOAST_MS - 1000 - 1);
    expect(toasts.list).toHaveLength(2);
    vi.advanceTimersByTime(1);
    expect(toasts.list.map((x) => x.text)).toEqual(['second']);
    vi.advanceTimersByTime(1000);
    expect(toasts.list).toEqual([]);
  });

  it("keeps each toast for its kind's lifetime where the page chose one", () => {
    const before = toasts.lifetime;
    toasts.lifetime = (kind) => (kind === 'warning' || kind === 'error' ? 9000 : 4000);
    try {
      toast('saved', 'success');
      toast('storage full', 'warning');
      vi.advanceTimersByTime(4000);
      expect(toasts.list.map((x) => x.text)).toEqual(['storage full']);
      vi.advanceTimersByTime(5000);
      expect(toasts.list).toEqual([]);
    } finally {
      toasts.lifetime = before;
    }
  });

  it('keeps a toast the player holds open, and lets it go a lifetime after release', () => {
    const held = toast('failed', 'error', 'core words');
    toast('other');
    vi.advanceTimersByTime(1000);
    toasts.hold(held);
    vi.advanceTimersByTime(TOAST_MS * 3);
    expect(toasts.list.map((x) => x.text)).toEqual(['failed']);
    toasts.release(held);
    vi.advanceTimersByTime(TOAST_MS - 1);
    expect(toasts.list).toHaveLength(1);
    vi.advanceTimersByTime(1);
    expect(toasts.list).toEqual([]);
    // A release after the toast went changes nothing.
    toasts.release(held);
    expect(toasts.list).toEqual([]);
  });

  it('keeps a lasting toast until it is dismissed, through a hold and its release', () => {
    const kept = toast('imported without 2 entries:', 'warning', 'a.jar\nb.jar', { lasting: true, detailReadable: true });
    toasts.hold(kept);
    toasts.release(kept);
    vi.advanceTimersByTime(TOAST_MS * 10);
    expect(toasts.list.map((x) => [x.text, x.lasting, x.detailReadable])).toEqual([
      ['imported without 2 entries:', true, true],
    ]);
    toasts.dismiss(kept);
    expect(toasts.list).toEqual([]);
  });
});

describe('where the toasts stand', () => {
  const area: Box = { left: 218, top: 44, right: 940, bottom: 620 };
  const inset = { gap: 22, bottom: 22 };
  // A stack of 340 × 200: bottom right it spans x 578–918, y 398–598.
  const at = (left: number, top: number): Box => ({ left, top, right: left + 80, bottom: top + 30 });
  it.each([
    ['nothing under it', [], 'bottom-right'],
    ['a button under the bottom right', [at(700, 500)], 'top-right'],
    ['buttons under both right corners', [at(700, 500), at(700, 100)], 'bottom-left'],
    ['one left free', [at(700, 500), at(700, 100), at(300, 500)], 'top-left'],
    // Nowhere free: the corner that covers least (half a button at the top left).
    ['none free', [at(700, 500), at(700, 100), at(300, 500), at(560, 236)], 'top-left'],
    ['a button beside it, not under', [at(480, 500), at(700, 360)], 'bottom-right'],
  ] as const)('%s: %s', (_name, controls, want) => {
    expect(clearCorner(area, 340, 200, controls, inset)).toBe(want);
  });

  // Along the right edge (else the left), as low as the stack fits between controls; in the
  // tallest gap when it fits nowhere (its oldest toasts give way); a corner only when no gap
  // of a toast's height is left.
  const view = { width: 940, height: 620 };
  const row = (top: number, left = 218, right = 940): Box => ({ left, top, right, bottom: top + 40 });
  it.each([
    ['nothing in the way: the bottom right', [], 200, 'right:22px;bottom:22px;max-height:532px'],
    ['a button at the bottom right: above it', [at(700, 500)], 200, 'right:22px;bottom:126px;max-height:428px'],
    [
      'a button at the top right too: between them',
      [at(700, 500), at(700, 100)],
      200,
      'right:22px;bottom:126px;max-height:358px',
    ],
    [
      'the right side full: the left',
      [row(150, 600), row(300, 600), row(450, 600)],
      200,
      'left:240px;right:auto;align-items:flex-start;bottom:22px;max-height:532px',
    ],
    ['too tall for any gap: the tallest, clipped', [row(300), row(420)], 300, 'right:22px;bottom:326px;max-height:228px'],
    [
      'no gap of a toast left: the corner that covers least',
      [row(70), row(150), row(230), row(310), row(390), row(470), row(550)],
      200,
      'right:22px;bottom:22px',
    ],
  ] as const)('%s', (_name, controls, height, want) => {
    expect(clearPlace(area, view, 340, height, controls, inset)).toBe(want);
  });

  it('stands in the area, lifted above a bar along the bottom', () => {
    const view = { width: 940, height: 620 };
    expect(cornerStyle('bottom-right', area, view, inset)).toBe('right:22px;bottom:22px');
    expect(cornerStyle('top-left', area, view, { gap: 22, bottom: 80 })).toBe(
      'left:240px;right:auto;align-items:flex-start;top:66px;bottom:auto;justify-content:flex-start;max-height:532px',
    );
    expect(cornerBox('bottom-right', area, 340, 200, { gap: 22, bottom: 80 })).toEqual({
      left: 578,
      top: 340,
      right: 918,
      bottom: 540,
    });
  });
});

describe('askConfirm', () => {
  it('settles an open request as false when a second one arrives', async () => {
    const first = askConfirm({ title: 'one' });
    const second = askConfirm({ title: 'two', danger: true });
    await expect(first).resolves.toBe(false);
    expect(confirmation.request?.title).toBe('two');
    settleConfirm(true);
    await expect(second).resolves.toBe(true);
    expect(confirmation.request).toBeNull();
  });

  it('ignores an answer meant for an older request', async () => {
    const p = askConfirm({ title: 'one' });
    const id = confirmation.request!.id;
    settleConfirm(true, id - 1);
    expect(confirmation.request?.id).toBe(id);
    settleConfirm(false, id);
    await expect(p).resolves.toBe(false);
  });

  it('a three-way question answers which button; a plain question never offers the third', async () => {
    for (const [answer, want] of [
      [true, 'confirm'],
      ['other', 'other'],
      [false, 'cancel'],
    ] as const) {
      const p = askChoice({ title: 'leave?', otherText: 'Discard' });
      expect(confirmation.request?.otherText).toBe('Discard');
      settleConfirm(answer);
      await expect(p).resolves.toBe(want);
    }
    const plain = askConfirm({ title: 'x', otherText: 'ignored' });
    expect(confirmation.request?.otherText).toBeUndefined();
    settleConfirm(true);
    await expect(plain).resolves.toBe(true);
  });
});

describe('attempt', () => {
  beforeEach(() => vi.useFakeTimers());
  afterEach(() => {
    vi.runOnlyPendingTimers();
    vi.useRealTimers();
  });

  const errors = () => toasts.list.filter((x) => x.kind === 'error').map((x) => x.text);

  it.each([
    ['a core text', () => Promise.reject('Nicht gefunden: Profil p'), undefined, 'Nicht gefunden: Profil p'],
    ['an Error', () => Promise.reject(new Error('gone')), undefined, 'gone'],
    [
      'a throw before any await',
      () => {
        throw 'sofort';
      },
      undefined,
      'sofort',
    ],
    ['a wrapped text', () => Promise.reject('404'), (t: string) => `No manifest: ${t}`, 'No manifest: 404'],
  ] as const)('shows %s as one error toast and answers FAILED', async (_name, work, message, shown) => {
    const before = errors().length;
    const busy: boolean[] = [];
    const r = await attempt(work as () => Promise<unknown>, { busy: (on) => busy.push(on), message });
    expect(r).toBe(FAILED);
    expect(errors().slice(before)).toEqual([shown]);
    expect(busy).toEqual([true, false]);
  });

  it('answers the value of work that succeeds, null included, and shows nothing', async () => {
    const before = toasts.list.length;
    await expect(attempt(async () => null)).resolves.toBeNull();
    await expect(attempt(async () => 3)).resolves.toBe(3);
    expect(toasts.list).toHaveLength(before);
  });
});

describe('readableError', () => {
  it.each([
    [
      'HTTP-Fehler: HTTP status server error (500 Internal Server Error) for url (http://127.0.0.1:4100/v2/search?query=so%20dium&facets=%5B%5B%22project_type%3Amod%22%5D%5D)',
      'HTTP-Fehler: HTTP status server error (500 Internal Server Error) for url (http://127.0.0.1:4100/v2/search)',
    ],
    [
      'Nicht gefunden: https://cdn.example/mods/M%C3%BChle%20Mod.jar#x',
      'Nicht gefunden: https://cdn.example/mods/Mühle Mod.jar',
    ],
    ['a broken escape stays: https://x.example/a%E0%A4', 'a broken escape stays: https://x.example/a%E0%A4'],
    ['Keine laufende Instanz', 'Keine laufende Instanz'],
  ])('%s', (text, want) => expect(readableError(text)).toBe(want));
});

describe('coreFailure', () => {
  it.each([
    [
      'HTTP-Fehler: HTTP status server error (500 Internal Server Error) for url (http://127.0.0.1:4100/v2/project/x)',
      { kind: 'http', status: 500 },
    ],
    [
      'HTTP-Fehler: HTTP status client error (404 Not Found) for url (https://a.example/b.jar)',
      { kind: 'http', status: 404 },
    ],
    [
      'HTTP-Fehler: error sending request for url (https://api.modrinth.com/v2/search): Could not resolve host: api.modrinth.com',
      { kind: 'http', unreachable: true },
    ],
    ['HTTP-Fehler: error decoding response body: expected value', { kind: 'http', unreachable: false }],
    [
      "Keyring-Fehler: Couldn't access platform secure storage: Cannot autolaunch D-Bus without X11 $DISPLAY",
      { kind: 'keyring', detail: "Couldn't access platform secure storage: Cannot autolaunch D-Bus without X11 $DISPLAY" },
    ],
    ['IO-Fehler: No space left on device (os error 28)', { kind: 'io' }],
    ['Authentifizierung fehlgeschlagen: Code abgelaufen.', { kind: 'auth', detail: 'Code abgelaufen.' }],
    ['Hash-Verifikation fehlgeschlagen fuer sodium.jar', { kind: 'hash', detail: 'sodium.jar' }],
    ['Nicht gefunden: Keine laufende Instanz', { kind: 'notFound' }],
    ['Java nicht gefunden. Bitte in den Einstellungen einen Java-Pfad setzen.', { kind: 'javaNotFound' }],
    ['2 Mod(s) konnten nicht geladen werden: a.jar, b.jar', { kind: 'other' }],
    // A kind's word somewhere in the middle is no kind.
    ['Sync: HTTP-Fehler: x', { kind: 'other' }],
  ])('%s', (text, want) => expect(coreFailure(text)).toMatchObject(want));
});

describe('explained failures', () => {
  beforeEach(() => vi.useFakeTimers());
  afterEach(() => {
    setFailureExplainer(null);
    vi.runOnlyPendingTimers();
    vi.useRealTimers();
  });
  const last = () => toasts.list[toasts.list.length - 1];

  it('show the core text as it is without an explainer, under the action when one is named', () => {
    expect(explainFailure('IO-Fehler: x')).toEqual({ text: 'IO-Fehler: x' });
    expect(explainFailure('IO-Fehler: x', 'Export failed.')).toEqual({ text: 'Export failed.', detail: 'IO-Fehler: x' });
  });

  it("go through the page's explainer and keep the core's words as the toast's detail", async () => {
    setFailureExplainer((f, action) => ({ text: `${action ?? ''} [${f.kind} ${f.status ?? ''}]`.trim(), detail: f.text }));
    const core = 'HTTP-Fehler: HTTP status server error (500 Internal Server Error) for url (http://x.example/a?b=c)';
    await attempt(() => Promise.reject(core), { action: 'Install failed.' });
    expect(last()).toMatchObject({
      kind: 'error',
      text: 'Install failed. [http 500]',
      detail: 'HTTP-Fehler: HTTP status server error (500 Internal Server Error) for url (http://x.example/a)',
    });
    // A screen's own sentence takes the explanation in its place; the core's words stay beneath.
    await attempt(() => Promise.reject('IO-Fehler: voll'), { message: (t) => `Skipped: ${t}`, action: 'unused' });
    expect(last()).toMatchObject({ text: 'Skipped: [io ]', detail: 'IO-Fehler: voll' });
  });
});
