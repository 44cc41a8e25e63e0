// A fake core for the home view and profile page tests, behind the page's WebKit bridge.
// Unlike the frame's scripted steps, every command the page sends is answered here, in the
// test process: a small in-memory profile store answers the profile commands the way the
// real store does (so create, edit and delete show their effect in the grid), and the test
// scripts the rest, holds answers back while it fires events, and changes the stored records
// behind the page's back. Nothing leaves the loopback interface.
import type { Browser, BrowserContext, Page } from 'playwright-core';
import { afterEach, expect } from 'vitest';
import { fenceOffline, launchBrowser, pageSuite, servePage } from './lib/browser';

export { launchBrowser, servePage };

// The record as the page itself types it, so a field the page gains is a field the fake must fill.
import type { Profile } from '../../web/launcher/src/lib/types';
export type { Profile };

export function profile(fields: Partial<Profile>): Profile {
  return {
    id: 'p-1',
    name: 'Neues Profil',
    minecraft_version: '1.21.1',
    loader: 'vanilla',
    loader_version: '',
    ram_mb: 0,
    sync_url: '',
    last_pack_version: '',
    server_address: '',
    auto_sync: false,
    auto_join: true,
    icon: 'grass',
    created_at: '2026-01-01T00:00:00.000+00:00',
    last_played: '',
    play_seconds: 0,
    folder: fields.name ?? 'Neues Profil',
    ...fields,
  };
}

type Answer = unknown | Promise<unknown>;
type Handler = (args: Record<string, unknown>) => Answer;

export interface Call {
  cmd: string;
  args: Record<string, unknown>;
}

/** Thrown by a handler (or rejected) to answer the command with this error text. */
export class CoreError {
  constructor(public text: string) {}
}

export class FakeCore {
  profiles: Profile[] = [];
  calls: Call[] = [];
  shellCalls: Record<string, unknown>[] = [];
  private handlers = new Map<string, Handler>();
  private nextId = 1;

  constructor(public page: Page) {
    this.on('get_active_account', () => ({ uuid: 'u-1', name: 'Steve', xuid: '', kind: 'offline' }));
    this.on('get_config', () => ({ locale: 'en', accent: '', bg_theme: 'website', ram_mb: 4096 }));
    this.on('check_update', () => ({ available: false, current: '0.5.4', latest: '0.5.4', notes: '' }));
    this.on('list_profiles', () => structuredClone(this.profiles));
    this.on('save_profile', (a) => this.save(a.profile as Profile));
    this.on('update_profile_fields', (a) => this.update(a.profileId as string, a.fields as Partial<Profile>));
    this.on('delete_profile', (a) => {
      this.profiles = this.profiles.filter((p) => p.id !== a.id);
      return null;
    });
    this.on('list_mc_versions', (a) =>
      a.includeSnapshots
        ? [{ id: '24w14a', type: 'snapshot' }, { id: '1.21.1', type: 'release' }, { id: '1.20.4', type: 'release' }]
        : [{ id: '1.21.1', type: 'release' }, { id: '1.20.4', type: 'release' }],
    );
    this.on('list_fabric_loaders', () => ['0.16.5', '0.16.4']);
    this.on('is_running', () => false);
    this.on('list_mods', () => []);
    this.on('import_vanilla', () => []);
    this.on('set_accent_icon', () => null);
  }

  on(cmd: string, handler: Handler): this {
    this.handlers.set(cmd, handler);
    return this;
  }

  save(p: Profile): Profile {
    const stored = { ...profile({}), ...p };
    if (!stored.id) {
      stored.id = `p-new-${this.nextId++}`;
      stored.created_at = new Date().toISOString();
    }
    if (!p.folder) stored.folder = this.profiles.find((x) => x.id === stored.id)?.folder || stored.name;
    const i = this.profiles.findIndex((x) => x.id === stored.id);
    if (i >= 0) this.profiles[i] = stored;
    else this.profiles.push(stored);
    return structuredClone(stored);
  }

  /** The core's partial save: the named fields over the record as stored. */
  update(id: string, fields: Partial<Profile>): Profile {
    const i = this.profiles.findIndex((x) => x.id === id);
    if (i < 0) throw new CoreError(`Nicht gefunden: Profil ${id}`);
    this.profiles[i] = { ...this.profiles[i], ...fields, id };
    return structuredClone(this.profiles[i]);
  }

  callsOf(cmd: string): Record<string, unknown>[] {
    return this.calls.filter((c) => c.cmd === cmd).map((c) => c.args);
  }

  async answer(message: Record<string, unknown>): Promise<unknown> {
    if (typeof message.shell === 'string') {
      this.shellCalls.push(message);
      const h = this.handlers.get(`shell:${message.shell}`);
      return { ok: h ? await h(message) : null };
    }
    const cmd = String(message.cmd);
    const args = (message.args ?? {}) as Record<string, unknown>;
    this.calls.push({ cmd, args });
    const h = this.handlers.get(cmd);
    if (!h) return { error: `Command ${cmd} not found` };
    try {
      const v = await h(args);
      return { ok: v === undefined ? null : v };
    } catch (e) {
      return { error: e instanceof CoreError ? e.text : String(e) };
    }
  }

  /** Emits a core event to the page. */
  fire(event: string, payload: unknown): Promise<void> {
    return this.page.evaluate(
      ([event, payload]) => {
        window.dispatchEvent(new CustomEvent('quor:event', { detail: { event, payload } }));
      },
      [event, payload] as const,
    );
  }
}

/** Opens the page with a fake core; `setup` runs before the page starts. */
export async function openWithFakeCore(
  browser: Browser,
  url: string,
  setup: (core: FakeCore) => void = () => {},
): Promise<{ page: Page; core: FakeCore; errors: string[]; context: BrowserContext }> {
  const context = await browser.newContext({ viewport: { width: 1180, height: 760 } });
  await fenceOffline(context);
  const page = await context.newPage();
  const core = new FakeCore(page);
  setup(core);
  const errors: string[] = [];
  page.on('pageerror', (e) => errors.push(e.message));
  await page.exposeFunction('__quorFakeCore', (m: Record<string, unknown>) => core.answer(m));
  await page.addInitScript(() => {
    const w = window as unknown as Record<string, unknown>;
    w.webkit = {
      messageHandlers: {
        quor: { postMessage: (m: unknown) => (w.__quorFakeCore as (m: unknown) => Promise<unknown>)(m) },
      },
    };
  });
  await page.goto(url);
  return { page, core, errors, context };
}

/** A promise the test settles by hand, to hold a command's answer back. */
export function deferred<T = unknown>(): { promise: Promise<T>; resolve: (v: T) => void; reject: (e: unknown) => void } {
  let resolve!: (v: T) => void;
  let reject!: (e: unknown) => void;
  const promise = new Promise<T>((res, rej) => {
    resolve = res;
    reject = rej;
  });
  return { promise, resolve, reject };
}

/**
 * The hooks of a test file of the home view: one browser and one page server for the file, each
 * test's page closed after it. `open` shows the home view with a fake core set up by `setup`.
 */
export function homeSuite() {
  const suite = pageSuite();
  const contexts: BrowserContext[] = [];
  afterEach(async () => {
    for (const c of contexts.splice(0)) await c.close().catch(() => {});
  });

  const toastTexts = (page: Page) => page.locator('.toast').allTextContents();
  // Some news waits a moment before it is shown ("started" waits to see the game live).
  const expectToast = async (page: Page, text: string) =>
    expect.poll(async () => (await toastTexts(page)).some((t) => t.includes(text)), { timeout: 5000 }).toBe(true);

  async function open(setup: (core: FakeCore) => void) {
    const r = await openWithFakeCore(suite.browser, suite.server.url, setup);
    contexts.push(r.context);
    await r.page.getByRole('heading', { name: 'Your profiles' }).waitFor();
    return r;
  }

  return { open, toastTexts, expectToast };
}
