// The mod browser, the project page and the server sync view on the real core: a mod is found
// on a loopback stand-in for Modrinth and installed into a profile, its page read with its
// pictures and changelog, and the profile synced with a loopback manifest host, with progress
// on screen throughout.
import crypto from 'node:crypto';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { afterAll, beforeAll, expect, it } from 'vitest';
import type { Browser } from 'playwright-core';
import { launchBrowser } from './lib/browser';
import { jar, openSignedIn, serveModdedProfile, type Served } from './lib/serve';
import { loopback } from './lib/close';

const PNG = 'data:image/png;base64,iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAYAAAAfFcSJAAAADUlEQVR42mNk+M9QDwADhgGAWjR9awAAAABJRU5ErkJggg==';
const hash = (algo: string, data: Buffer | string) => crypto.createHash(algo).update(data).digest('hex');

/** A jar with a Fabric mod description. */
function fabricJar(dir: string, id: string, name: string): Buffer {
  return fs.readFileSync(jar(dir, `${id}.jar`, { 'fabric.mod.json': JSON.stringify({ id, name, version: '1.0.0' }) }));
}

/** One loopback server: `routes` answer by path; a route may wait before it answers. */
async function fakeHost(routes: (base: string) => Record<string, { body: Buffer | string; type?: string; delay?: number }>) {
  const seen: string[] = [];
  let table: ReturnType<typeof routes> = {};
  const host = await loopback((req, res) => {
    const url = new URL(req.url ?? '/', 'http://127.0.0.1');
    seen.push(`${req.method} ${url.pathname}${url.search}`);
    const route = table[url.pathname] ?? (req.method === 'POST' ? { body: '{}' } : undefined);
    if (!route) return res.writeHead(404).end('not found');
    setTimeout(() => res.writeHead(200, { 'Content-Type': route.type ?? 'application/json' }).end(route.body), route.delay ?? 0);
  });
  table = routes(host.base);
  return { ...host, seen };
}

let browser: Browser;
let work: string;
let served: Served | undefined;
let modrinth: Awaited<ReturnType<typeof fakeHost>>;
let packHost: Awaited<ReturnType<typeof fakeHost>>;
let fastJar: Buffer;
let extraJar: Buffer;

beforeAll(async () => {
  work = fs.mkdtempSync(path.join(os.tmpdir(), 'quor-browse-serve-'));
  fastJar = fabricJar(work, 'fastmod', 'Fast Mod');
  extraJar = fabricJar(work, 'extra', 'Extra');
  const version = (base: string) => ({
    id: 'ver1', project_id: 'AAfast01', name: 'Fast Mod 1.0', version_number: '1.0.0', game_versions: ['1.21.1'],
    loaders: ['fabric'], date_published: '2026-02-03T10:00:00Z', changelog: '- **faster** chunks\n- fixed <script>x</script> a crash',
    dependencies: [],
    files: [{ url: `${base}/files/fastmod.jar`, filename: 'fastmod-1.0.0.jar', primary: true, size: fastJar.length,
      hashes: { sha1: hash('sha1', fastJar), sha512: hash('sha512', fastJar) } }],
  });
  modrinth = await fakeHost((base) => ({
    '/v2/search': { body: JSON.stringify({ total_hits: 1, hits: [{
      project_id: 'AAfast01', slug: 'fastmod', title: 'Fast Mod', description: 'Makes chunks fast.', author: 'dev',
      downloads: 12_345, follows: 67, icon_url: PNG, project_type: 'mod', categories: ['optimization'], versions: ['1.21.1'],
    }] }) },
    '/v2/project/AAfast01': { body: JSON.stringify({
      id: 'AAfast01', slug: 'fastmod', title: 'Fast Mod', description: 'Makes chunks fast.', icon_url: PNG,
      body: '## Features\n\nChunks load **fast**.<img src="x" onerror="window.__pwned=1">', downloads: 12_345, followers: 67,
      categories: ['optimization'], gallery: [{ url: PNG, title: 'In game' }], loaders: ['fabric', 'quilt'],
      game_versions: ['1.21.1'], source_url: 'https://code.example/fastmod', issues_url: null, wiki_url: null, discord_url: null,
    }) },
    '/v2/project/AAfast01/version': { body: JSON.stringify([version(base)]) },
    '/v2/project/fastmod/version': { body: JSON.stringify([version(base)]) },
    '/files/fastmod.jar': { body: fastJar, type: 'application/java-archive', delay: 800 },
  }));
  packHost = await fakeHost((base) => ({
    '/quorlauncher.json': { body: JSON.stringify({
      server_name: 'Loop SMP', pack_version: '3', minecraft: '1.21.1', loader: { type: 'fabric', version: '0.16.5' },
      server_address: '127.0.0.1:25565',
      files: [{ path: 'mods/extra.jar', hashes: { sha1: hash('sha1', extraJar) }, downloads: [`${base}/files/extra.jar`] }],
    }) },
    '/files/extra.jar': { body: extraJar, type: 'application/java-archive', delay: 1500 },
  }));
  browser = await launchBrowser();
});

afterAll(async () => {
  await browser?.close();
  await served?.stop().catch(() => {});
  await modrinth?.close();
  await packHost?.close();
  fs.rmSync(work, { recursive: true, force: true });
});

it('finds and installs a mod, reads its page and syncs the profile with a server', async () => {
  const setup = await serveModdedProfile(work, modrinth.base);
  served = setup.served;
  const { mods, data } = setup;

  const { context, page, errors } = await openSignedIn(browser, setup.served);

  // Found and installed, with the bar up while the file comes.
  await page.locator('nav.sidebar').getByRole('button', { name: 'Mods' }).click();
  await page.getByPlaceholder('e.g. sodium, JEI, create …').fill('fast');
  await page.getByRole('button', { name: 'Search', exact: true }).click();
  const row = page.locator('[data-project="AAfast01"]');
  await row.waitFor();
  const search = modrinth.seen.find((s) => s.startsWith('GET /v2/search'))!;
  expect(decodeURIComponent(search)).toContain('["categories:fabric"]');
  await row.getByRole('button', { name: 'Install' }).click();
  await page.locator('[data-install-bar]').getByText('Installing Fast Mod …').waitFor();
  await page.locator('.toast', { hasText: 'fastmod-1.0.0.jar' }).waitFor({ timeout: 30_000 });
  expect(fs.readFileSync(path.join(mods, 'fastmod-1.0.0.jar')).equals(fastJar)).toBe(true);
  await row.getByText('✓ Installed').waitFor();

  // The project page with its pictures and a changelog.
  await row.click();
  await page.locator('.prose').getByRole('heading', { name: 'Features' }).waitFor();
  expect(await page.locator('.prose').innerHTML()).not.toContain('onerror');
  expect(await page.locator('.head img').evaluate((i: HTMLImageElement) => i.complete && i.naturalWidth > 0)).toBe(true);
  await page.getByRole('tab', { name: 'Gallery 1' }).click();
  await expect.poll(() => page.locator('.pic img').evaluate((i: HTMLImageElement) => i.complete && i.naturalWidth > 0)).toBe(true);
  await page.getByRole('tab', { name: 'Versions' }).click();
  await page.locator('[data-version="ver1"]').getByRole('button', { name: '▸ Changelog' }).click();
  await page.locator('[data-version="ver1"] .prose strong', { hasText: 'faster' }).waitFor();
  expect(await page.locator('[data-version="ver1"] .prose').innerHTML()).not.toContain('<script');
  expect(await page.locator('.head').textContent()).toContain('✓ Installed');

  // Synced with the server's manifest, progress first and the result after.
  await page.locator('nav.sidebar').getByRole('button', { name: 'Server sync' }).click();
  const input = page.getByLabel('Server IP or manifest URL');
  await input.fill(`${packHost.base}/quorlauncher.json`);
  await page.getByRole('button', { name: 'Preview' }).click();
  await page.locator('[data-card="preview"]').getByText('Loop SMP').waitFor();
  expect(await page.locator('[data-card="preview"]').textContent()).toMatch(/Pack version: 3\s*Files: 1/);
  await page.getByRole('button', { name: 'Sync now' }).click();
  await page.locator('[data-card="progress"]').waitFor();
  await page.locator('[data-card="result"]').waitFor({ timeout: 30_000 });
  expect(await page.locator('[data-card="result"]').textContent()).toMatch(/1\s*downloaded.*Pack 3 · MC 1\.21\.1 · fabric 0\.16\.5 · connects to 127\.0\.0\.1:25565/s);
  expect(fs.readFileSync(path.join(mods, 'extra.jar')).equals(extraJar)).toBe(true);
  const stored = JSON.parse(fs.readFileSync(path.join(data, 'profiles.json'), 'utf8'));
  expect(stored[0]).toMatchObject({ last_pack_version: '3', sync_url: `${packHost.base}/quorlauncher.json` });

  expect(await page.locator('.toast.error').allTextContents()).toEqual([]);
  expect(await page.evaluate(() => (window as any).__pwned)).toBeUndefined();
  expect(errors).toEqual([]);
  await context.close();
});
