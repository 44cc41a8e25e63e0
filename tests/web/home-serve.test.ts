// The whole road of a player through the real core: sign in offline, create a vanilla
// profile, press Play, watch the game's output and its exit in the console and see the time
// played. The core installs the version from a loopback stand-in for the version service,
// whose "game" is a tiny Java program compiled here.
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

const VERSION = '1.19.4';

const GAME = `
public class FakeGame {
  public static void main(String[] args) throws Exception {
    System.out.println("[main/INFO]: Fake game starting for " + args[1]);
    System.out.println("[main/WARN]: Shader cache is empty");
    System.err.println("a note on stderr");
    System.out.flush();
    Thread.sleep(2500);
    System.out.println("[main/INFO]: Stopping!");
    System.exit(0);
  }
}
`;

const sha1 = (b: Buffer | string) => crypto.createHash('sha1').update(b).digest('hex');

/** Compiles the fake game into a client jar. */
function clientJar(dir: string): Buffer {
  fs.writeFileSync(path.join(dir, 'FakeGame.java'), GAME);
  execFileSync('javac', ['-nowarn', '-d', dir, path.join(dir, 'FakeGame.java')]);
  const jar = path.join(dir, 'client.jar');
  execFileSync('jar', ['cf', jar, '-C', dir, 'FakeGame.class']);
  return fs.readFileSync(jar);
}

/** A version service with one release, its description, a client jar and one asset. */
async function versionService(jar: Buffer) {
  const routes = new Map<string, { type: string; body: Buffer | string }>();
  const server = await loopback((req, res) => {
    const r = routes.get(new URL(req.url ?? '/', 'http://127.0.0.1').pathname);
    if (!r) return res.writeHead(404).end('not found');
    res.writeHead(200, { 'Content-Type': r.type }).end(r.body);
  });
  const { base } = server;
  const json = (v: unknown) => ({ type: 'application/json', body: JSON.stringify(v) });

  const asset = 'a sound';
  const assetHash = sha1(asset);
  const index = JSON.stringify({ objects: { 'minecraft/sounds/a.ogg': { hash: assetHash, size: asset.length } } });
  routes.set(`/${assetHash.slice(0, 2)}/${assetHash}`, { type: 'application/octet-stream', body: asset });
  routes.set('/indexes/fake-1.json', { type: 'application/json', body: index });
  routes.set('/client/client.jar', { type: 'application/java-archive', body: jar });
  routes.set(
    `/v/${VERSION}.json`,
    json({
      id: VERSION,
      type: 'release',
      mainClass: 'FakeGame',
      arguments: {
        jvm: ['-cp', '${classpath}'],
        game: ['--username', '${auth_player_name}', '--version', '${version_name}', '--gameDir', '${game_directory}'],
      },
      assetIndex: { id: 'fake-1', sha1: sha1(index), size: index.length, url: `${base}/indexes/fake-1.json` },
      downloads: { client: { sha1: sha1(jar), size: jar.length, url: `${base}/client/client.jar` } },
      libraries: [],
    }),
  );
  routes.set(
    '/mc/game/version_manifest_v2.json',
    json({
      latest: { release: VERSION, snapshot: VERSION },
      versions: [{ id: VERSION, type: 'release', url: `${base}/v/${VERSION}.json` }],
    }),
  );
  return { base, close: server.close };
}

let browser: Browser;
let work: string;
let fake: { base: string; close: () => Promise<void> };
let served: Served | undefined;

beforeAll(async () => {
  work = fs.mkdtempSync(path.join(os.tmpdir(), 'quor-home-serve-'));
  fake = await versionService(clientJar(work));
  browser = await launchBrowser();
});

afterAll(async () => {
  await browser?.close();
  await served?.stop().catch(() => {});
  await fake?.close();
  fs.rmSync(work, { recursive: true, force: true });
});

it('signs in offline, creates a vanilla profile, plays it and shows its output, exit and play time', async () => {
  const endpoints = path.join(work, 'endpoints.json');
  fs.writeFileSync(
    endpoints,
    JSON.stringify({ 'mojang-meta': fake.base, 'mojang-resources': fake.base, adoptium: fake.base }),
  );
  served = await startServe({ env: { QUOR_ENDPOINTS_FILE: endpoints } });
  const { context, page, errors } = await openSignedIn(browser, served);
  await page.getByText('No profiles yet.').waitFor();

  await page.getByRole('button', { name: '+ New profile' }).click();
  const dialog = page.getByRole('dialog');
  await dialog.getByLabel('Profile name').fill('Fake World');
  await dialog.locator('select').first().selectOption('vanilla');
  // The version list comes from the stand-in service: its one release.
  await dialog.locator(`option[value="${VERSION}"]`).waitFor({ state: 'attached' });
  await dialog.locator('select').nth(1).selectOption(VERSION);
  await dialog.getByRole('button', { name: 'Save' }).click();
  await page.locator('.toast', { hasText: 'Profile saved.' }).waitFor();
  await dialog.waitFor({ state: 'detached' });

  const stored = JSON.parse(fs.readFileSync(path.join(served.home, '.quorlauncher', 'profiles.json'), 'utf8'));
  expect(stored).toHaveLength(1);
  expect(stored[0]).toMatchObject({ name: 'Fake World', loader: 'vanilla', minecraft_version: VERSION, play_seconds: 0 });

  await page.locator(`[data-profile-id="${stored[0].id}"]`).click();
  await page.getByRole('tab', { name: /Console/ }).click();
  await page.getByRole('button', { name: 'Play' }).click();
  await page.getByRole('progressbar').waitFor();
  await page.locator('.toast', { hasText: 'Fake World started.' }).waitFor({ timeout: 60_000 });

  const consoleLines = page.locator('[data-testid="console"] .ln');
  const line = (text: string) => consoleLines.filter({ hasText: text });
  await line('[main/INFO]: Fake game starting for Alex').waitFor();
  expect(await line('[main/WARN]: Shader cache is empty').getAttribute('class')).toBe('ln stdout warn');
  expect(await line('a note on stderr').getAttribute('class')).toBe('ln stderr error');
  await page.getByTestId('console-status').getByText('● running').waitFor();
  await page.getByRole('button', { name: 'Stop' }).waitFor();

  await line('— process exited (exit code 0) —').waitFor({ timeout: 30_000 });
  expect(await consoleLines.last().textContent()).toBe('— process exited (exit code 0) —');
  await page.getByTestId('console-status').getByText('✓ exited').waitFor();
  await page.getByRole('button', { name: 'Play' }).waitFor();

  // The core added the seconds the game ran; the page shows them without being reopened.
  await page.locator('[data-chip="playtime"]', { hasText: '<1m' }).waitFor();
  await page.locator('[data-chip="lastplayed"]', { hasText: 'today' }).waitFor();
  const after = JSON.parse(fs.readFileSync(path.join(served.home, '.quorlauncher', 'profiles.json'), 'utf8'));
  expect(after[0].play_seconds).toBeGreaterThanOrEqual(2);
  expect(after[0].last_played).not.toBe('');
  expect(errors).toEqual([]);
  await context.close();
});
