// The profile page's Mods tab on the real core: a profile with three jars built here is
// listed from their own metadata, one is switched off and on, one is deleted, and no error
// toast appears. Modrinth is a loopback stand-in that knows none of the jars.
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { afterAll, beforeAll, expect, it } from 'vitest';
import type { Browser } from 'playwright-core';
import { launchBrowser } from './lib/browser';
import { jar, openSignedIn, serveModdedProfile, type Served } from './lib/serve';
import { loopback } from './lib/close';

let browser: Browser;
let work: string;
let served: Served | undefined;
let modrinth: Awaited<ReturnType<typeof loopback>>;
const modrinthCalls: string[] = [];

beforeAll(async () => {
  work = fs.mkdtempSync(path.join(os.tmpdir(), 'quor-mods-serve-'));
  modrinth = await loopback((req, res) => {
    modrinthCalls.push(`${req.method} ${req.url}`);
    res.writeHead(200, { 'Content-Type': 'application/json' }).end('{}');
  });
  browser = await launchBrowser();
});

afterAll(async () => {
  await browser?.close();
  await served?.stop().catch(() => {});
  await modrinth?.close();
  fs.rmSync(work, { recursive: true, force: true });
});

it('lists, switches off and on, and deletes mods of a profile', async () => {
  const setup = await serveModdedProfile(work, modrinth.base);
  served = setup.served;
  const { mods } = setup;
  const jars = [
    jar(work, 'sodium.jar', { 'fabric.mod.json': '{"id":"sodium","name":"Sodium","version":"0.6.0","authors":["Jelly"]}' }),
    jar(work, 'jei.jar', {
      'META-INF/mods.toml': '[[mods]] #mandatory\nmodId="jei" #mandatory\ndisplayName="Just Enough Items" #mandatory\nversion="19.0" #mandatory\n',
    }),
    jar(work, 'Old Thing.jar.disabled', { 'readme.txt': 'no metadata' }),
  ];
  for (const j of jars) fs.copyFileSync(j, path.join(mods, path.basename(j)));

  const { context, page, errors } = await openSignedIn(browser, setup.served);
  await page.locator('[data-profile-id="p1"]').click();
  await page.getByRole('tab', { name: /Mods/ }).click();

  const row = (file: string) => page.locator(`tr[data-file="${file}"]`);
  await row('jei.jar').waitFor();
  expect(await row('jei.jar').locator('.name').textContent()).toContain('Just Enough Items');
  expect(await row('sodium.jar').locator('.name').textContent()).toContain('Sodium');
  expect(await row('Old Thing.jar.disabled').locator('.name').textContent()).toContain('Old Thing');
  expect(modrinthCalls.some((c) => c.startsWith('POST /v2/version_files'))).toBe(true);

  await row('sodium.jar').getByRole('switch').click();
  await row('sodium.jar.disabled').waitFor();
  expect(fs.existsSync(path.join(mods, 'sodium.jar.disabled'))).toBe(true);
  await row('sodium.jar.disabled').getByRole('switch').click();
  await row('sodium.jar').waitFor();

  await row('jei.jar').getByRole('button', { name: 'Delete' }).click();
  await page.getByRole('alertdialog').getByRole('button', { name: 'Delete' }).click();
  await page.locator('.toast', { hasText: 'removed' }).waitFor();
  await row('jei.jar').waitFor({ state: 'detached' });
  expect(fs.existsSync(path.join(mods, 'jei.jar'))).toBe(false);

  expect(await page.locator('.toast.error').count()).toBe(0);
  expect(errors).toEqual([]);
  await context.close();
});
