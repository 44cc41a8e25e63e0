// The performance set on the real core against a Modrinth stand-in whose every download fails
// (six files missing, one arriving with the wrong digest): nothing lands in the mods folder,
// and the page says so as an error that names every member, in English and in German; it
// never shows the set as done, nor a success toast. A set where some members install says
// how many did, as a warning that stays until the player closes it.
import crypto from 'node:crypto';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { afterAll, beforeAll, expect, it } from 'vitest';
import type { Browser, Page } from 'playwright-core';
import { launchBrowser, shoot } from './lib/browser';
import { loopback } from './lib/close';
import { jar, openSignedIn, serveModdedProfile, type Served } from './lib/serve';

const SET = ['sodium', 'lithium', 'ferrite-core', 'starlight', 'entityculling', 'immediatelyfast', 'modernfix'];
const sha = (algo: string, data: Buffer) => crypto.createHash(algo).update(data).digest('hex');

let browser: Browser;
let work: string;
let served: Served | undefined;
let modrinth: Awaited<ReturnType<typeof loopback>>;
let goodJar: Buffer;
/** Slugs whose file the stand-in serves whole; every other download fails. */
const serving = new Set<string>();

beforeAll(async () => {
  work = fs.mkdtempSync(path.join(os.tmpdir(), 'quor-perf-serve-'));
  goodJar = fs.readFileSync(jar(work, 'good.jar', { 'fabric.mod.json': '{"id":"good","name":"Good","version":"1"}' }));
  modrinth = await loopback((req, res) => {
    const url = new URL(req.url ?? '/', 'http://127.0.0.1');
    const version = /^\/v2\/project\/([^/]+)\/version$/.exec(url.pathname);
    if (version) {
      const slug = version[1];
      // Sodium's listed digest is not that of the file that arrives.
      const digestOf = slug === 'sodium' ? Buffer.from('another file') : goodJar;
      const file = { url: `${modrinth.base}/files/${slug}.jar`, filename: `${slug}-1.0.jar`, primary: true, size: goodJar.length,
        hashes: { sha1: sha('sha1', digestOf), sha512: sha('sha512', digestOf) } };
      const body = [{ id: `v-${slug}`, project_id: slug, name: slug, version_number: '1.0', game_versions: ['1.21.1'],
        loaders: ['fabric'], date_published: '2026-02-03T10:00:00Z', dependencies: [], files: [file] }];
      return res.writeHead(200, { 'Content-Type': 'application/json' }).end(JSON.stringify(body));
    }
    const file = /^\/files\/([^/]+)\.jar$/.exec(url.pathname);
    if (file && (file[1] === 'sodium' || serving.has(file[1])))
      return res.writeHead(200, { 'Content-Type': 'application/java-archive' }).end(goodJar);
    if (req.method === 'POST') return res.writeHead(200, { 'Content-Type': 'application/json' }).end('{}');
    res.writeHead(404).end('not found');
  });
  browser = await launchBrowser();
});

afterAll(async () => {
  await browser?.close();
  await served?.stop().catch(() => {});
  await modrinth?.close();
  fs.rmSync(work, { recursive: true, force: true });
});

/** A fresh core with the profile "Modded", its page signed in offline on the Mods view. */
async function openMods(language: 'en' | 'de', viewport: { width: number; height: number }): Promise<{ page: Page; mods: string }> {
  await served?.stop().catch(() => {});
  const setup = await serveModdedProfile(work, modrinth.base);
  served = setup.served;
  const { page } = await openSignedIn(browser, served, { language, viewport });
  await page.locator('nav.sidebar').getByRole('button', { name: 'Mods' }).click();
  return { page, mods: setup.mods };
}

const TEXTS = {
  en: {
    pack: 'Perf pack',
    none: 'Performance pack: none of 7 installed',
    toast: 'None of the 7 performance mods could be installed:',
    missing: 'The server does not have what was asked for (HTTP 404).',
    damaged: 'A download arrived damaged (its checksum does not match). Try again.',
    success: 'Performance mods installed.',
  },
  de: {
    pack: 'Perf-Paket',
    none: 'Performance-Paket: keine der 7 installiert',
    toast: 'Keine der 7 Performance-Mods konnte installiert werden:',
    missing: 'Der Server hat das Angefragte nicht (HTTP 404).',
    damaged: 'Ein Download kam beschädigt an (die Prüfsumme stimmt nicht). Versuch es noch einmal.',
    success: 'Performance-Mods installiert.',
  },
};

it.each([
  ['en', { width: 940, height: 620 }],
  ['de', { width: 1180, height: 760 }],
] as const)('a set of which nothing installs is told as a failure (%s)', async (language, viewport) => {
  const said = TEXTS[language];
  const { page, mods } = await openMods(language, viewport);

  await page.getByRole('button', { name: said.pack }).click();
  const bar = page.locator('[data-install-bar]');
  await bar.getByText(said.none).waitFor({ timeout: 60_000 });
  expect(await bar.getAttribute('data-install-bar')).toBe('all');
  expect(await bar.innerText()).not.toContain('✓');

  const note = page.locator('.toast.error', { hasText: said.toast });
  await note.waitFor();
  const lines = (await note.locator('.core-words').innerText()).split('\n');
  expect(lines).toEqual(SET.map((slug) => `${slug}: ${slug === 'sodium' ? said.damaged : said.missing}`));
  expect(await page.getByText(said.success).count()).toBe(0);
  expect(fs.readdirSync(mods).filter((f) => f.endsWith('.jar'))).toEqual([]);

  // Still there long after a passing note would have gone; Escape closes it.
  await page.waitForTimeout(5000);
  expect(await note.isVisible()).toBe(true);
  await shoot(page, `perf-none-${language}`);
  await page.keyboard.press('Escape');
  await note.waitFor({ state: 'detached' });
  await page.context().close();
});

it('a set of which some install says how many, as a warning', async () => {
  for (const slug of ['lithium', 'starlight', 'modernfix', 'entityculling', 'immediatelyfast']) serving.add(slug);
  const { page } = await openMods('en', { width: 1180, height: 760 });
  await page.getByRole('button', { name: 'Perf pack' }).click();
  const bar = page.locator('[data-install-bar]');
  await bar.getByText('Performance pack: 5 of 7 installed').waitFor({ timeout: 60_000 });
  expect(await bar.getAttribute('data-install-bar')).toBe('some');
  const note = page.locator('.toast.warning', { hasText: '5 of 7 performance mods installed. Not installed (2):' });
  await note.waitFor();
  expect((await note.locator('.core-words').innerText()).split('\n')).toEqual([
    'sodium: A download arrived damaged (its checksum does not match). Try again.',
    'ferrite-core: The server does not have what was asked for (HTTP 404).',
  ]);
  await note.getByRole('button', { name: 'Close' }).click();
  await note.waitFor({ state: 'detached' });
  await page.context().close();
});
