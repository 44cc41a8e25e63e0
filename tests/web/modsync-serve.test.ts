// "From server" in the profile editor on the real core: the core asks a loopback game
// server's sync plugin for its manifest, the editor fills the profile from it, and saving
// syncs the server's mod into the new profile.
import crypto from 'node:crypto';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { afterAll, beforeAll, expect, it } from 'vitest';
import type { Browser } from 'playwright-core';
import { launchBrowser } from './lib/browser';
import { openSignedIn, startServe, type Served } from './lib/serve';
import { loopback } from './lib/close';
import { chosen } from './lib/controls';

const VERSION = '1.19.4';
const JAR = 'a tiny mod jar';

/** One loopback server standing in for the version list and the game server's plugin. */
async function gameServer() {
  const routes = new Map<string, string>();
  const server = await loopback((req, res) => {
    const body = routes.get(new URL(req.url ?? '/', 'http://127.0.0.1').pathname);
    if (body === undefined) return res.writeHead(404).end('not found');
    res.writeHead(200, { 'Content-Type': 'application/json' }).end(body);
  });
  const { base, port } = server;
  routes.set(
    '/mc/game/version_manifest_v2.json',
    JSON.stringify({
      latest: { release: VERSION, snapshot: VERSION },
      versions: [{ id: VERSION, type: 'release', url: `${base}/v/${VERSION}.json` }],
    }),
  );
  routes.set('/files/tiny.jar', JAR);
  routes.set(
    '/quorsync/manifest',
    JSON.stringify({
      server_name: 'Fake SMP',
      pack_version: '5',
      minecraft: VERSION,
      loader: { type: 'vanilla' },
      files: [
        {
          path: 'mods/tiny.jar',
          hashes: { sha1: crypto.createHash('sha1').update(JAR).digest('hex') },
          downloads: [`${base}/files/tiny.jar`],
        },
      ],
    }),
  );
  return { base, port, close: server.close };
}

let browser: Browser;
let work: string;
let game: Awaited<ReturnType<typeof gameServer>>;
let served: Served | undefined;

beforeAll(async () => {
  work = fs.mkdtempSync(path.join(os.tmpdir(), 'quor-modsync-serve-'));
  game = await gameServer();
  browser = await launchBrowser();
});

afterAll(async () => {
  await browser?.close();
  await served?.stop().catch(() => {});
  await game?.close();
  fs.rmSync(work, { recursive: true, force: true });
});

it('"From server" fills the profile from the plugin and saving syncs its mod', async () => {
  const endpoints = path.join(work, 'endpoints.json');
  fs.writeFileSync(endpoints, JSON.stringify({ 'mojang-meta': game.base }));
  served = await startServe({ env: { QUOR_ENDPOINTS_FILE: endpoints } });
  const { context, page, errors } = await openSignedIn(browser, served);
  await page.getByText('No profiles yet.').waitFor();

  await page.getByRole('button', { name: '+ New profile' }).click();
  const dialog = page.getByRole('dialog');
  await dialog.getByLabel('Server address (host:port)').fill(`127.0.0.1:${game.port}`);
  await dialog.getByRole('button', { name: 'From server' }).click();
  await page.locator('.toast', { hasText: `Server detected: MC ${VERSION} · vanilla. Auto-sync enabled.` }).waitFor();
  expect(await dialog.getByLabel('Profile name').inputValue()).toBe('Fake SMP');
  expect(await chosen(dialog.locator('.q-select').nth(1))).toBe(VERSION);
  expect(await dialog.getByLabel('Auto-sync on launch').isChecked()).toBe(true);

  await dialog.getByRole('button', { name: 'Save' }).click();
  await page.locator('.toast', { hasText: 'Mods loaded: 1 new, 0 present.' }).waitFor({ timeout: 30_000 });
  const data = path.join(served.home, '.quorlauncher');
  const stored = JSON.parse(fs.readFileSync(path.join(data, 'profiles.json'), 'utf8'));
  expect(stored).toHaveLength(1);
  expect(stored[0]).toMatchObject({
    name: 'Fake SMP',
    minecraft_version: VERSION,
    loader: 'vanilla',
    auto_sync: true,
    last_pack_version: '5',
    sync_url: `${game.base}/quorsync/manifest`,
  });
  const instance = path.join(data, 'instances', stored[0].folder || stored[0].id);
  expect(fs.readFileSync(path.join(instance, 'mods', 'tiny.jar'), 'utf8')).toBe(JAR);
  expect(errors).toEqual([]);
  await context.close();
});
