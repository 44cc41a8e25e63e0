// Starts `quorctl serve` from this build on the test page and hands back its address. With a
// keyring, it runs inside a private D-Bus session with its own unlocked gnome-keyring, so the
// sign-in chain can store tokens without touching the desktop's keyring.
import { execFileSync, spawn, type ChildProcess } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { createInterface } from 'node:readline';
import type { Browser, Page } from 'playwright-core';
import { fenceOffline } from './browser';
import { pageDir, repo } from './paths';

export const buildDir = process.env.QUOR_BUILD_DIR ?? path.join(repo, 'build');
export const quorctl = path.join(buildDir, 'quorctl');

export interface Served {
  url: URL;
  home: string;
  stop(): Promise<void>;
}

const BUS_CONF = (dir: string) => `<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>session</type>
  <listen>unix:tmpdir=${dir}</listen>
  <auth>EXTERNAL</auth>
  <policy context="default">
    <allow send_destination="*" eavesdrop="true"/>
    <allow eavesdrop="true"/>
    <allow own="*"/>
  </policy>
</busconfig>
`;

const q = (s: string) => `'${s.replace(/'/g, `'\\''`)}'`;

export async function startServe(
  opts: { env?: Record<string, string>; keyring?: boolean; args?: string[] } = {},
): Promise<Served> {
  if (!fs.existsSync(quorctl)) throw new Error(`${quorctl} is missing; build it or set QUOR_BUILD_DIR`);
  const home = fs.mkdtempSync(path.join(os.tmpdir(), 'quor-serve-home-'));
  const env: NodeJS.ProcessEnv = { ...process.env, HOME: home, ...opts.env };
  if (!opts.env?.QUOR_ENDPOINTS_FILE) delete env.QUOR_ENDPOINTS_FILE; // nothing outside may be reached
  const serveArgs = ['serve', '--root', pageDir, '--exit-with-stdin', ...(opts.args ?? [])];
  let child: ChildProcess;
  if (opts.keyring) {
    fs.writeFileSync(path.join(home, 'bus.conf'), BUS_CONF(home));
    const script = [
      `export XDG_DATA_HOME=${q(home + '/data')} XDG_CONFIG_HOME=${q(home + '/cfg')} XDG_RUNTIME_DIR=${q(home)}`,
      'unset DISPLAY WAYLAND_DISPLAY',
      "printf 'throwaway-pw' | gnome-keyring-daemon --foreground --unlock --components=secrets >/dev/null 2>&1 &",
      'GK=$!',
      'for i in $(seq 1 100); do dbus-send --session --print-reply --dest=org.freedesktop.DBus /org/freedesktop/DBus ' +
        "org.freedesktop.DBus.NameHasOwner string:org.freedesktop.secrets 2>/dev/null | grep -q 'boolean true' && break; sleep 0.1; done",
      `${q(quorctl)} ${serveArgs.map(q).join(' ')}`,
      'kill $GK 2>/dev/null; wait $GK 2>/dev/null',
    ].join('\n');
    fs.writeFileSync(path.join(home, 'run.sh'), script);
    child = spawn('dbus-run-session', [`--config-file=${path.join(home, 'bus.conf')}`, '--', 'bash', path.join(home, 'run.sh')], {
      env,
      stdio: ['pipe', 'pipe', 'inherit'],
    });
  } else {
    // Standard input stays open as a pipe: when this process dies, the server ends with it.
    child = spawn(quorctl, serveArgs, { env, stdio: ['pipe', 'pipe', 'inherit'] });
  }
  const exited = new Promise<void>((r) => child.once('exit', () => r()));
  const first = await new Promise<string>((resolve, reject) => {
    const lines = createInterface({ input: child.stdout! });
    lines.once('line', resolve);
    child.once('exit', (code) => reject(new Error(`quorctl serve ended with ${code}`)));
  });
  return {
    url: new URL(first),
    home,
    stop: async () => {
      child.stdin?.end();
      const timer = setTimeout(() => child.kill(), 5000);
      await exited;
      clearTimeout(timer);
      fs.rmSync(home, { recursive: true, force: true });
    },
  };
}

export interface PageOptions {
  /** The page's language, stored as the setting before the page loads. */
  language?: 'en' | 'de';
  viewport?: { width: number; height: number };
  /** Runs before the page loads (routes that answer the page's dialogs). */
  prepare?: (page: Page) => Promise<void>;
}

/** A page on the served launcher, fenced off the network, at its first screen. */
export async function openServed(browser: Browser, served: Served, opts: PageOptions = {}) {
  if (opts.language) {
    const data = path.join(served.home, '.quorlauncher');
    fs.mkdirSync(data, { recursive: true });
    fs.writeFileSync(path.join(data, 'config.json'), JSON.stringify({ locale: opts.language }));
  }
  const context = await browser.newContext({ viewport: opts.viewport ?? { width: 1180, height: 760 } });
  await fenceOffline(context);
  const page = await context.newPage();
  const errors: string[] = [];
  page.on('pageerror', (e) => errors.push(e.message));
  await opts.prepare?.(page);
  await page.goto(served.url.href);
  return { context, page, errors };
}

/** The sign-in screen's offline button and the name form's submit, by language. */
export const OFFLINE_TEXTS = {
  en: { offline: 'Play offline', go: "Let's go" },
  de: { offline: 'Offline spielen', go: "Los geht's" },
};

/** A page on the served launcher, fenced off the network and signed in offline as "Alex". */
export async function openSignedIn(browser: Browser, served: Served, opts: PageOptions = {}) {
  const opened = await openServed(browser, served, opts);
  const said = OFFLINE_TEXTS[opts.language ?? 'en'];
  await opened.page.getByRole('button', { name: said.offline }).click();
  await opened.page.getByPlaceholder('z. B. Quor123').fill('Alex');
  await opened.page.getByRole('button', { name: said.go }).click();
  return opened;
}

/** A jar holding the given files, made with the JDK's jar tool. */
export function jar(dir: string, name: string, files: Record<string, string>): string {
  const src = fs.mkdtempSync(path.join(dir, 'src-'));
  for (const [f, text] of Object.entries(files)) {
    fs.mkdirSync(path.dirname(path.join(src, f)), { recursive: true });
    fs.writeFileSync(path.join(src, f), text);
  }
  const out = path.join(dir, name);
  execFileSync('jar', ['cf', out, '-C', src, '.']);
  return out;
}

/**
 * Serves the launcher with Modrinth pointed at `modrinthBase` and one stored Fabric 1.21.1
 * profile "Modded" (id "p1"); answers its data folder and its mods folder.
 */
export async function serveModdedProfile(work: string, modrinthBase: string): Promise<{ served: Served; data: string; mods: string }> {
  const endpoints = path.join(work, 'endpoints.json');
  fs.writeFileSync(endpoints, JSON.stringify({ modrinth: modrinthBase }));
  const served = await startServe({ env: { QUOR_ENDPOINTS_FILE: endpoints } });
  const data = path.join(served.home, '.quorlauncher');
  const mods = path.join(data, 'instances', 'Modded', 'mods');
  fs.mkdirSync(mods, { recursive: true });
  fs.writeFileSync(
    path.join(data, 'profiles.json'),
    JSON.stringify([{ id: 'p1', name: 'Modded', minecraft_version: '1.21.1', loader: 'fabric', folder: 'Modded' }]),
  );
  return { served, data, mods };
}
