// Packs on the real core: the profile page's Export writes a pack where the save dialog
// points, and the home view's Import turns that pack into a second profile with the same
// instance files. The native dialogs are answered by the test in the page's place.
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { afterAll, beforeAll, expect, it } from 'vitest';
import type { Browser, Page } from 'playwright-core';
import { fenceOffline, launchBrowser } from './lib/browser';
import { startServe, type Served } from './lib/serve';
import { loopback } from './lib/close';

let browser: Browser;
let work: string;
let served: Served | undefined;
let modrinth: Awaited<ReturnType<typeof loopback>>;

beforeAll(async () => {
  work = fs.mkdtempSync(path.join(os.tmpdir(), 'quor-pack-serve-'));
  modrinth = await loopback((_req, res) => res.writeHead(200, { 'Content-Type': 'application/json' }).end('{}'));
  browser = await launchBrowser();
});

afterAll(async () => {
  await browser?.close();
  await served?.stop().catch(() => {});
  await modrinth?.close();
  fs.rmSync(work, { recursive: true, force: true });
});

/** Answers the page's native dialog `call` with `chosen`, as the desktop shell would. */
async function answerDialog(page: Page, call: 'saveDialog' | 'openDialog', chosen: string) {
  await page.route(`**/__quor/shell/${call}`, (route) =>
    route.fulfill({ contentType: 'application/json', body: JSON.stringify({ ok: chosen }) }),
  );
}

it('exports a profile from its page and imports the pack from the home view', async () => {
  const endpoints = path.join(work, 'endpoints.json');
  fs.writeFileSync(endpoints, JSON.stringify({ modrinth: modrinth.base }));
  served = await startServe({ env: { QUOR_ENDPOINTS_FILE: endpoints } });
  const data = path.join(served.home, '.quorlauncher');
  const instance = path.join(data, 'instances', 'Packed');
  fs.mkdirSync(path.join(instance, 'config'), { recursive: true });
  fs.mkdirSync(path.join(instance, 'saves', 'W'), { recursive: true });
  fs.writeFileSync(path.join(instance, 'config', 'a.toml'), 'a = 1\n');
  fs.writeFileSync(path.join(instance, 'saves', 'W', 'level.dat'), Buffer.alloc(5000, 7));
  fs.writeFileSync(
    path.join(data, 'profiles.json'),
    JSON.stringify([{ id: 'p1', name: 'Packed', minecraft_version: '1.21.1', loader: 'fabric', folder: 'Packed' }]),
  );
  const pack = path.join(work, 'Packed.quorpack');

  const context = await browser.newContext({ viewport: { width: 1180, height: 760 } });
  await fenceOffline(context);
  const page = await context.newPage();
  const errors: string[] = [];
  page.on('pageerror', (e) => errors.push(e.message));
  await answerDialog(page, 'saveDialog', pack);
  await answerDialog(page, 'openDialog', pack);
  await page.goto(served.url.href);
  await page.getByText('Play offline').click();
  await page.getByPlaceholder('z. B. Quor123').fill('Alex');
  await page.getByRole('button', { name: "Let's go" }).click();

  await page.locator('[data-profile-id="p1"]').click();
  await page.getByRole('button', { name: 'Export' }).click();
  await page.locator('.toast', { hasText: 'Profile exported.' }).waitFor();
  expect(fs.readFileSync(pack).subarray(0, 2).toString()).toBe('PK');

  await page.getByRole('button', { name: '← All profiles' }).click();
  await page.getByRole('button', { name: 'Import' }).click();
  await page.locator('.toast', { hasText: 'Profile “Packed” imported.' }).waitFor();
  await expect.poll(() => page.locator('[data-profile-id]').count()).toBe(2);
  const copy = path.join(data, 'instances', 'Packed (1)');
  expect(fs.readFileSync(path.join(copy, 'config', 'a.toml'), 'utf8')).toBe('a = 1\n');
  expect(fs.readFileSync(path.join(copy, 'saves', 'W', 'level.dat')).equals(Buffer.alloc(5000, 7))).toBe(true);

  expect(await page.locator('.toast.error').count()).toBe(0);
  expect(errors).toEqual([]);
  await context.close();
});
