// Debian's chromium driven by playwright-core, the launcher page served from a loopback
// static server, and a fake of the app window's message bridge injected before the page
// starts. The fake lives only here: the page under test is the production bundle, which
// takes the WebKit transport because the fake provides `window.webkit.messageHandlers.quor`.
import fs from 'node:fs';
import path from 'node:path';
import { chromium, type Browser, type BrowserContext, type Page, type Route } from 'playwright-core';
import { afterAll, afterEach, beforeAll, beforeEach } from 'vitest';
import { pageDir, repo } from './paths';
import { loopback } from './close';

// Debian's headless build of Chromium: the same engine without the desktop browser's window
// layer, at about half the processor time per page of `chromium --headless`.
export const CHROMIUM = process.env.QUOR_CHROMIUM ?? '/usr/bin/chromium-headless-shell';

// playwright-core gives every launch a fresh, empty user-data folder of its own (and refuses
// the --user-data-dir flag), so no state leaks between runs.
export async function launchBrowser(): Promise<Browser> {
  return chromium.launch({
    executablePath: CHROMIUM,
    headless: true,
    args: [
      '--no-sandbox',
      '--disable-gpu',
      '--disable-background-networking',
      '--disable-component-update',
      '--disable-sync',
      '--no-first-run',
      '--disable-dev-shm-usage',
    ],
  });
}

const TYPES: Record<string, string> = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.css': 'text/css; charset=utf-8',
  '.svg': 'image/svg+xml',
  '.webp': 'image/webp',
  '.png': 'image/png',
};

/** Serves the built page on 127.0.0.1; "/" is index.html, anything missing is a 404. */
export async function servePage(root = pageDir): Promise<{ url: string; close: () => Promise<void> }> {
  const server = await loopback((req, res) => {
    const p = decodeURIComponent(new URL(req.url ?? '/', 'http://x').pathname);
    const rel = p.endsWith('/') ? p + 'index.html' : p;
    const file = path.join(root, path.normalize(rel));
    if (!file.startsWith(root) || !fs.existsSync(file) || !fs.statSync(file).isFile()) {
      res.writeHead(404, { 'Content-Type': 'text/plain' }).end('not found');
      return;
    }
    res.writeHead(200, { 'Content-Type': TYPES[path.extname(file)] ?? 'application/octet-stream' });
    fs.createReadStream(file).pipe(res);
  });
  return { url: `${server.base}/`, close: server.close };
}

/**
 * Nothing leaves the machine: requests to any host but 127.0.0.1 are answered by `outside`
 * (404 by default), so avatar pictures and the like can be scripted.
 */
export async function fenceOffline(
  context: BrowserContext,
  outside: (route: Route, url: URL) => Promise<void> | void = (route) => route.fulfill({ status: 404, body: '' }),
): Promise<string[]> {
  const seen: string[] = [];
  const local = (url: URL) => url.hostname === '127.0.0.1' && (url.protocol === 'http:' || url.protocol === 'ws:');
  await context.route((url) => !local(url), async (route) => {
    const url = new URL(route.request().url());
    seen.push(url.href);
    if (url.protocol === 'http:' || url.protocol === 'https:') return outside(route, url);
    return route.abort();
  });
  return seen;
}

// One step of a scripted answer: a value, an error text, or a call that waits until the test
// releases it.
export type Step = { ok: unknown } | { error: string } | { hold: true };
export type Script = Record<string, Step | Step[]>;

export interface Call {
  cmd?: string;
  args?: Record<string, unknown>;
  shell?: string;
  [k: string]: unknown;
}

export const DEFAULT_CONFIG = {
  ram_mb: 4096,
  java_path: '',
  jvm_args: '',
  accent: '#1bd96a',
  close_on_launch: false,
  curseforge_api_key: '',
  locale: 'en',
  bg_theme: 'website',
  discord_rpc: true,
  discord_app_id: '',
  discord_show_ip: true,
};

export const DEFAULT_SCRIPT: Script = {
  get_active_account: { ok: null },
  auth_microsoft_available: { ok: true },
  list_profiles: { ok: [] },
  get_config: { ok: DEFAULT_CONFIG },
  check_update: { ok: { available: false, current: '0.5.4', latest: '0.5.4', notes: '' } },
  set_accent_icon: { ok: null },
  list_accounts: { ok: [] },
  set_active_account: { ok: null },
};

// Runs inside the page before any of its scripts. Each command's steps are used in order; the
// last one repeats. Unknown commands fail like the real bridge does.
function installFake(script: Script): void {
  type Held = { cmd: string; resolve: (v: unknown) => void };
  const steps: Record<string, unknown[]> = {};
  for (const [k, v] of Object.entries(script)) steps[k] = Array.isArray(v) ? [...v] : [v];
  const calls: unknown[] = [];
  const held: Held[] = [];
  const take = (key: string): any => {
    const list = steps[key];
    if (!list || list.length === 0) return undefined;
    return list.length > 1 ? list.shift() : list[0];
  };
  const fake = {
    calls,
    script(key: string, s: unknown) {
      steps[key] = Array.isArray(s) ? [...s] : [s];
    },
    release(cmd: string, reply: unknown) {
      const i = held.findIndex((h) => h.cmd === cmd);
      if (i < 0) throw new Error(`no held call of ${cmd}`);
      held.splice(i, 1)[0].resolve(reply);
    },
    heldCount(cmd: string) {
      return held.filter((h) => h.cmd === cmd).length;
    },
    emit(event: string, payload: unknown) {
      window.dispatchEvent(new CustomEvent('quor:event', { detail: { event, payload } }));
    },
  };
  (window as any).__fake = fake;
  (window as any).webkit = {
    messageHandlers: {
      quor: {
        postMessage(m: any) {
          calls.push(JSON.parse(JSON.stringify(m)));
          const key = m.cmd ?? `shell:${m.shell}`;
          const step = take(key);
          if (step === undefined) {
            if (m.shell) return Promise.resolve({ ok: null });
            return Promise.resolve({ error: `Command ${m.cmd} not found` });
          }
          if (step.hold) return new Promise((resolve) => held.push({ cmd: key, resolve }));
          return Promise.resolve(step);
        },
      },
    },
  };
}

export interface FakePage {
  page: Page;
  context: BrowserContext;
  outside: string[];
  calls(filter?: string): Promise<Call[]>;
  script(cmd: string, steps: Step | Step[]): Promise<void>;
  release(cmd: string, reply: { ok: unknown } | { error: string }): Promise<void>;
  close(): Promise<void>;
}

export async function openFakePage(
  browser: Browser,
  url: string,
  script: Script = {},
  options: { outside?: Parameters<typeof fenceOffline>[1]; consoleErrors?: string[] } = {},
): Promise<FakePage> {
  const context = await browser.newContext({ viewport: { width: 1180, height: 760 } });
  const outside = await fenceOffline(context, options.outside);
  await context.addInitScript(installFake, { ...DEFAULT_SCRIPT, ...script });
  const page = await context.newPage();
  page.on('console', (m) => {
    if (m.type() === 'error') options.consoleErrors?.push(m.text());
  });
  await page.goto(url);
  return {
    page,
    context,
    outside,
    calls: async (filter) => {
      const all = (await page.evaluate(() => (window as any).__fake.calls)) as Call[];
      return filter ? all.filter((c) => c.cmd === filter || c.shell === filter) : all;
    },
    script: (cmd, steps) => page.evaluate(([c, s]) => (window as any).__fake.script(c, s), [cmd, steps] as const),
    release: async (cmd, reply) => {
      await page.waitForFunction((c) => (window as any).__fake.heldCount(c) > 0, cmd);
      await page.evaluate(([c, r]) => (window as any).__fake.release(c, r), [cmd, reply] as const);
    },
    close: () => context.close(),
  };
}

/**
 * The hooks of a test file that drives the page: one browser and one page server for the
 * file, both stopped at its end.
 */
export function pageSuite() {
  let browser: Browser | undefined;
  let server: { url: string; close: () => Promise<void> } | undefined;
  beforeAll(async () => {
    browser = await launchBrowser();
    server = await servePage();
  });
  afterAll(async () => {
    await browser?.close();
    await server?.close();
  });
  return {
    get browser(): Browser {
      return browser!;
    },
    get server(): { url: string } {
      return server!;
    },
  };
}

/**
 * The hooks of a test file that opens the page against scripted cores: `pageSuite`, with each
 * page closed when the test that opened it ends (one opened outside a test at the file's end):
 * a page left open goes on running its scripts and drawing beside every later test of the file.
 * `start` opens a page at `at`, a path under the server's root ("kilnworks/" for the studio).
 */
export function fakePageSuite(at = '') {
  const suite = pageSuite();
  const open: FakePage[] = [];
  let inTest = 0;
  const closeFrom = async (from: number) => {
    for (const p of open.splice(from)) await p.close().catch(() => {});
  };
  beforeEach(() => {
    inTest = open.length;
  });
  afterEach(async () => {
    await closeFrom(inTest);
  });
  afterAll(async () => {
    await closeFrom(0);
  });
  return Object.assign(suite, {
    async start(script: Script = {}, options: Parameters<typeof openFakePage>[3] = {}): Promise<FakePage> {
      const p = await openFakePage(suite.browser, suite.server.url + at, script, options);
      open.push(p);
      return p;
    },
  });
}

/**
 * Waits until the studio's deferred storage write of the last change has landed: it writes once
 * the changes have paused for 250 ms (a busy page's timers may run late).
 */
export const storageSettled = (page: { evaluate: Page['evaluate'] }) =>
  page.evaluate(() => new Promise<void>((r) => requestAnimationFrame(() => setTimeout(r, 700))));

/** A screenshot of what a test left on screen, in the build folder for a look by eye. */
export async function shoot(page: Page, name: string): Promise<void> {
  const dir = path.join(process.env.QUOR_BUILD_DIR ?? path.join(repo, 'tests', 'web', '.out'), 'screenshots', 'serve');
  fs.mkdirSync(dir, { recursive: true });
  await page.screenshot({ path: path.join(dir, `${name}.png`) });
}
