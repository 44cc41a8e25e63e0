// The profile editor's loader choice against the real core: the Fabric loader list comes
// from a loopback stand-in for the Fabric meta service, the chosen loader version is stored,
// and Play starts the game through the loader's main class. A NeoForge profile runs a stand-in
// of the loader's installer, which waits until the test has seen its step on the card.
import { execFileSync } from 'node:child_process';
import crypto from 'node:crypto';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { afterAll, beforeAll, expect, it } from 'vitest';
import type { Browser } from 'playwright-core';
import { launchBrowser } from './lib/browser';
import { openSignedIn, startServe, type Served } from './lib/serve';
import { loopback } from './lib/close';
import { choose, offered } from './lib/controls';

const VERSION = '1.19.4';
const LOADERS = ['0.16.9', '0.16.8'];

const GAME = `
public class FakeGame {
  public static void main(String[] args) throws Exception {
    System.out.println("[main/INFO]: Fake game starting for " + args[1]);
    System.exit(0);
  }
}
`;
const LOADER = `
public class FakeLoader {
  public static void main(String[] args) throws Exception {
    System.out.println("[main/INFO]: Loading with " + System.getProperty("fake.loader"));
    Class.forName("FakeGame").getMethod("main", String[].class).invoke(null, (Object) args);
  }
}
`;

const NEOFORGE = '21.1.1';
// Writes the loader's version profile once the test lets it go on, as the real installer
// writes it into the launcher's data folder given as its second argument.
const INSTALLER = `
import java.nio.file.*;
public class FakeInstaller {
  public static void main(String[] args) throws Exception {
    Path root = Paths.get(args[1]);
    while (!Files.exists(root.resolve("installer-go"))) Thread.sleep(50);
    Path dir = root.resolve("versions").resolve("neoforge-${NEOFORGE}");
    Files.createDirectories(dir);
    try (var in = FakeInstaller.class.getResourceAsStream("/profile.json")) {
      Files.write(dir.resolve("neoforge-${NEOFORGE}.json"), in.readAllBytes());
    }
  }
}
`;

const sha1 = (b: Buffer | string) => crypto.createHash('sha1').update(b).digest('hex');

/** Compiles one class into a jar of its own. */
function jarOf(dir: string, name: string, source: string): Buffer {
  const src = path.join(dir, name);
  fs.mkdirSync(src, { recursive: true });
  fs.writeFileSync(path.join(src, `${name}.java`), source);
  execFileSync('javac', ['-nowarn', '-d', src, path.join(src, `${name}.java`)]);
  const jar = path.join(dir, `${name}.jar`);
  execFileSync('jar', ['cf', jar, '-C', src, `${name}.class`]);
  return fs.readFileSync(jar);
}

/** The stand-in installer: a runnable jar that carries the loader profile it installs. */
function installerJar(dir: string): Buffer {
  const src = path.join(dir, 'FakeInstaller');
  fs.mkdirSync(src, { recursive: true });
  fs.writeFileSync(path.join(src, 'FakeInstaller.java'), INSTALLER);
  execFileSync('javac', ['-nowarn', '-d', src, path.join(src, 'FakeInstaller.java')]);
  const profile = { id: `neoforge-${NEOFORGE}`, inheritsFrom: VERSION, mainClass: 'FakeGame', arguments: { game: [], jvm: [] }, libraries: [] };
  fs.writeFileSync(path.join(src, 'profile.json'), JSON.stringify(profile));
  const jar = path.join(dir, 'installer.jar');
  execFileSync('jar', ['cfe', jar, 'FakeInstaller', '-C', src, 'FakeInstaller.class', '-C', src, 'profile.json']);
  return fs.readFileSync(jar);
}

/** Version service, Fabric meta and the NeoForge repository on one loopback server. */
async function services(game: Buffer, loader: Buffer, installer: Buffer) {
  const routes = new Map<string, { type: string; body: Buffer | string }>();
  const requests: string[] = [];
  const server = await loopback((req, res) => {
    const p = new URL(req.url ?? '/', 'http://127.0.0.1').pathname;
    requests.push(p);
    const r = routes.get(p);
    if (!r) return res.writeHead(404).end('not found');
    res.writeHead(200, { 'Content-Type': r.type }).end(r.body);
  });
  const { base } = server;
  const json = (v: unknown) => ({ type: 'application/json', body: JSON.stringify(v) });
  const bytes = (b: Buffer | string) => ({ type: 'application/octet-stream', body: b });

  const index = JSON.stringify({ objects: {} });
  routes.set('/indexes/empty.json', json({ objects: {} }));
  routes.set('/client/client.jar', bytes(game));
  routes.set(`/v/${VERSION}.json`, json({
    id: VERSION,
    type: 'release',
    mainClass: 'FakeGame',
    arguments: { jvm: ['-cp', '${classpath}'], game: ['--username', '${auth_player_name}'] },
    assetIndex: { id: 'empty', sha1: sha1(index), size: index.length, url: `${base}/indexes/empty.json` },
    downloads: { client: { sha1: sha1(game), size: game.length, url: `${base}/client/client.jar` } },
    libraries: [],
  }));
  routes.set('/mc/game/version_manifest_v2.json', json({
    latest: { release: VERSION, snapshot: VERSION },
    versions: [{ id: VERSION, type: 'release', url: `${base}/v/${VERSION}.json` }],
  }));
  routes.set(`/v2/versions/loader/${VERSION}`, json(LOADERS.map((version) => ({ loader: { version, stable: true } }))));
  for (const v of LOADERS) {
    const lib = `/maven/fake/loader/${v}/loader-${v}.jar`;
    routes.set(lib, bytes(loader));
    routes.set(`${lib}.sha1`, { type: 'text/plain', body: sha1(loader) });
    routes.set(`/v2/versions/loader/${VERSION}/${v}/profile/json`, json({
      id: `fabric-loader-${v}-${VERSION}`,
      inheritsFrom: VERSION,
      mainClass: 'FakeLoader',
      arguments: { game: [], jvm: [`-Dfake.loader=fabric-${v}`] },
      libraries: [{ name: `fake:loader:${v}`, url: `${base}/maven/` }],
    }));
  }
  const neo = `/releases/net/neoforged/neoforge/${NEOFORGE}/neoforge-${NEOFORGE}-installer.jar`;
  routes.set(neo, bytes(installer));
  routes.set(`${neo}.sha1`, { type: 'text/plain', body: sha1(installer) });
  return { base, requests, close: server.close };
}

let browser: Browser;
let work: string;
let fake: Awaited<ReturnType<typeof services>>;
let served: Served | undefined;

beforeAll(async () => {
  work = fs.mkdtempSync(path.join(os.tmpdir(), 'quor-loaders-serve-'));
  fake = await services(jarOf(work, 'FakeGame', GAME), jarOf(work, 'FakeLoader', LOADER), installerJar(work));
  browser = await launchBrowser();
});

afterAll(async () => {
  await browser?.close();
  await served?.stop().catch(() => {});
  await fake?.close();
  fs.rmSync(work, { recursive: true, force: true });
});

async function serveWith(endpoints: Record<string, string>): Promise<Served> {
  const file = path.join(work, 'endpoints.json');
  fs.writeFileSync(file, JSON.stringify(endpoints));
  await served?.stop().catch(() => {});
  served = await startServe({ env: { QUOR_ENDPOINTS_FILE: file } });
  return served;
}

it('offers the Fabric loaders for the chosen version, stores the choice and plays through the loader', async () => {
  served = await serveWith({ 'mojang-meta': fake.base, 'mojang-resources': fake.base, 'fabric-meta': fake.base });
  const { context, page, errors } = await openSignedIn(browser, served);
  await page.getByText('No profiles yet.').waitFor();

  await page.getByRole('button', { name: '+ New profile' }).click();
  const dialog = page.getByRole('dialog');
  await dialog.getByLabel('Profile name').fill('Fabric World');
  const boxes = dialog.locator('.q-select');
  await expect.poll(() => offered(boxes.nth(1))).toContain(VERSION);
  await choose(boxes.nth(1), VERSION);
  await choose(boxes.first(), 'quilt');
  // Quilt is offered the Fabric list, newest first.
  await expect.poll(() => offered(boxes.nth(2))).toEqual(['Latest (recommended)', ...LOADERS]);
  await choose(boxes.first(), 'fabric');
  await expect.poll(() => offered(boxes.nth(2))).toContain('0.16.8');
  await choose(boxes.nth(2), '0.16.8');
  await dialog.getByRole('button', { name: 'Save' }).click();
  await dialog.waitFor({ state: 'detached' });

  const stored = JSON.parse(fs.readFileSync(path.join(served.home, '.quorlauncher', 'profiles.json'), 'utf8'));
  expect(stored[0]).toMatchObject({ name: 'Fabric World', loader: 'fabric', loader_version: '0.16.8', minecraft_version: VERSION });

  await page.locator(`[data-profile-id="${stored[0].id}"]`).click();
  await page.getByRole('tab', { name: /Console/ }).click();
  await page.getByRole('button', { name: 'Play' }).click();
  const consoleLines = page.locator('[data-testid="console"] .ln');
  await consoleLines.filter({ hasText: '[main/INFO]: Loading with fabric-0.16.8' }).waitFor({ timeout: 60_000 });
  await consoleLines.filter({ hasText: '[main/INFO]: Fake game starting for Alex' }).waitFor();
  expect(fake.requests).toContain(`/v2/versions/loader/${VERSION}/0.16.8/profile/json`);
  expect(errors).toEqual([]);
  await context.close();
});

it('shows the NeoForge installer at work on the progress card until the game starts', async () => {
  const s = await serveWith({ 'mojang-meta': fake.base, 'mojang-resources': fake.base, 'neoforge-maven': fake.base });
  const data = path.join(s.home, '.quorlauncher');
  fs.mkdirSync(data, { recursive: true });
  const profile = { id: 'n1', name: 'Neo World', minecraft_version: VERSION, loader: 'neoforge', loader_version: NEOFORGE };
  fs.writeFileSync(path.join(data, 'profiles.json'), JSON.stringify([profile]));
  const { context, page, errors } = await openSignedIn(browser, s);

  await page.locator('[data-profile-id="n1"]').click();
  await page.getByRole('tab', { name: /Console/ }).click();
  await page.getByRole('button', { name: 'Play' }).click();
  const card = page.getByRole('progressbar');
  await card.getByText(`Installing NeoForge ${NEOFORGE} — the official installer is running`).waitFor({ timeout: 60_000 });
  expect(fake.requests).toContain(`/releases/net/neoforged/neoforge/${NEOFORGE}/neoforge-${NEOFORGE}-installer.jar`);

  fs.writeFileSync(path.join(data, 'installer-go'), '');
  const consoleLines = page.locator('[data-testid="console"] .ln');
  await consoleLines.filter({ hasText: '[main/INFO]: Fake game starting for Alex' }).waitFor({ timeout: 60_000 });
  expect(fs.existsSync(path.join(data, 'versions', `neoforge-${NEOFORGE}`, `neoforge-${NEOFORGE}.json`))).toBe(true);
  expect(errors).toEqual([]);
  await context.close();
});
