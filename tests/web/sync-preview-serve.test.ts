// The server sync view on the real core, in German: after a successful sync, a preview of an
// address without a manifest shows its failure in place of the result, in the page's language
// with the core's own words beneath and a retry, and the result of the other address is gone.
// A sync that could not load a file keeps naming it after its toast has gone, beside the preview.
import crypto from 'node:crypto';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { afterAll, beforeAll, expect, it } from 'vitest';
import type { Browser } from 'playwright-core';
import { launchBrowser, shoot } from './lib/browser';
import { loopback } from './lib/close';
import { openSignedIn, startServe, type Served } from './lib/serve';

const JAR = 'a tiny mod jar';

let browser: Browser;
let work: string;
let served: Served | undefined;
let game: Awaited<ReturnType<typeof loopback>>;
let nowhere: Awaited<ReturnType<typeof loopback>>;
let asked = 0;
let missingMod = false;

beforeAll(async () => {
  work = fs.mkdtempSync(path.join(os.tmpdir(), 'quor-sync-preview-serve-'));
  // A game server whose sync plugin publishes one mod.
  game = await loopback((req, res) => {
    const p = new URL(req.url ?? '/', 'http://127.0.0.1').pathname;
    if (p === '/files/tiny.jar') return res.writeHead(200).end(JAR);
    if (p !== '/quorsync/manifest') return res.writeHead(404).end('not found');
    const sha1 = crypto.createHash('sha1').update(JAR).digest('hex');
    const file = (name: string) => ({ path: `mods/${name}`, hashes: { sha1 }, downloads: [`${game.base}/files/${name}`] });
    res.writeHead(200, { 'Content-Type': 'application/json' }).end(
      JSON.stringify({
        server_name: 'Fake SMP',
        minecraft: '1.21.1',
        loader: { type: 'fabric', version: '0.16.5' },
        // The server lists a second mod it does not serve once the test asks it to.
        files: [file('tiny.jar'), ...(missingMod ? [file('gone.jar')] : [])],
      }),
    );
  });
  // Every web place a manifest could be found at: nothing there.
  nowhere = await loopback((_req, res) => {
    asked++;
    res.writeHead(404).end('not found');
  });
  browser = await launchBrowser();
});

afterAll(async () => {
  await browser?.close();
  await served?.stop().catch(() => {});
  await game?.close();
  await nowhere?.close();
  fs.rmSync(work, { recursive: true, force: true });
});

async function serveSyncedProfile(): Promise<Served> {
  const endpoints = path.join(work, 'endpoints.json');
  fs.writeFileSync(endpoints, JSON.stringify({ 'server-web-https': nowhere.base, 'server-web-http': nowhere.base }));
  await served?.stop().catch(() => {});
  served = await startServe({ env: { QUOR_ENDPOINTS_FILE: endpoints } });
  fs.mkdirSync(path.join(served.home, '.quorlauncher'), { recursive: true });
  fs.writeFileSync(
    path.join(served.home, '.quorlauncher', 'profiles.json'),
    JSON.stringify([{ id: 'p1', name: 'Synced', minecraft_version: '1.21.1', loader: 'fabric', folder: 'Synced' }]),
  );
  return served;
}

it('shows a failed preview in place of the result, in German, with a retry', async () => {
  const { context, page, errors } = await openSignedIn(browser, await serveSyncedProfile());
  await page.locator('.sidebar [data-view="settings"]').click();
  await page.getByRole('button', { name: 'Deutsch' }).click();
  await page.locator('.sidebar [data-view="sync"]').click();
  await page.getByRole('heading', { name: 'Server-Mod-Sync' }).waitFor();

  const input = page.getByLabel('Server-IP oder Manifest-URL');
  const card = (kind: string) => page.locator(`[data-card="${kind}"]`);
  const good = `127.0.0.1:${game.port}`;
  await input.fill(good);
  await page.getByRole('button', { name: 'Jetzt synchronisieren' }).click();
  await card('result').getByText('✓ Synchronisation abgeschlossen').waitFor({ timeout: 30_000 });

  // Another address: the card of the first one goes at once.
  const bad = '127.0.0.1:1';
  await input.fill(bad);
  expect(await card('result').count()).toBe(0);
  await page.getByRole('button', { name: 'Vorschau' }).click();
  const failed = card('failure');
  await failed.getByText('Für diese Adresse wurde kein Server-Manifest gefunden.').waitFor({ timeout: 30_000 });
  await failed.getByText('Prüfe die Adresse.', { exact: false }).waitFor();
  // The core's own words stay beneath, for a question to the server's operator.
  expect(await failed.locator('.core').innerText()).toContain('http://127.0.0.1:1/quorsync/manifest');
  expect(await card('result').count()).toBe(0);
  expect(await page.locator('.toast', { hasText: 'QuorSync is not installed' }).count()).toBe(0);
  expect(await input.inputValue()).toBe(bad);

  const before = asked;
  await failed.getByRole('button', { name: 'Erneut versuchen' }).click();
  await expect.poll(() => asked, { timeout: 30_000 }).toBeGreaterThan(before);
  await expect.poll(() => failed.getByRole('button', { name: 'Erneut versuchen' }).isEnabled(), { timeout: 30_000 }).toBe(true);
  await failed.waitFor();

  // Back at the synced address, its result is the one shown; the failure belongs elsewhere.
  await input.fill(good);
  await card('result').waitFor();
  expect(await failed.count()).toBe(0);
  expect(errors).toEqual([]);
  await context.close();
});

it('keeps naming the files a sync could not load after its toast, with the preview back beside them', async () => {
  missingMod = true;
  const { context, page, errors } = await openSignedIn(browser, await serveSyncedProfile());
  await page.setViewportSize({ width: 940, height: 620 });
  await page.locator('.sidebar [data-view="sync"]').click();
  await page.getByLabel('Server IP or manifest URL').fill(`127.0.0.1:${game.port}`);
  await page.getByRole('button', { name: 'Sync now' }).click();

  const failed = page.locator('[data-card="sync-failed"]');
  await failed.getByText('The server sync did not finish.', { exact: false }).waitFor({ timeout: 30_000 });
  await failed.locator('li', { hasText: 'gone.jar' }).waitFor();
  expect(await failed.locator('li').allInnerTexts()).not.toContain('tiny.jar');
  await page.locator('[data-card="preview"]').getByText('Fake SMP').waitFor({ timeout: 30_000 });
  // The core's German count waits folded under "Details" on the English page, as on a toast.
  const words = failed.locator('.core-words');
  expect(await words.isVisible()).toBe(false);
  await failed.getByRole('button', { name: 'Details' }).click();
  expect(await words.innerText()).toMatch(/^1 Mod\(s\) konnten nicht geladen werden/);
  await shoot(page, 'sync-failed-940');

  // The toast says it briefly; the card stays once it has gone.
  await page.locator('.toast.error').first().waitFor({ state: 'detached', timeout: 30_000 });
  expect(await failed.isVisible()).toBe(true);
  expect(fs.existsSync(path.join(served!.home, '.quorlauncher', 'instances', 'Synced', 'mods', 'tiny.jar'))).toBe(true);
  expect(errors).toEqual([]);
  await context.close();
  missingMod = false;
});
