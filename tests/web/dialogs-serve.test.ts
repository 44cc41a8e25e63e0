// Where the file dialogs open, on the real core: `quorctl serve` answers them in the test's
// place (`--dialogs`) under the same rules as the window. The first opens in the user's home,
// never in the folder the program was started from; later ones where the player chose last.
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { afterAll, beforeAll, expect, it } from 'vitest';
import type { Browser } from 'playwright-core';
import { launchBrowser } from './lib/browser';
import { openSignedIn, startServe, type Served } from './lib/serve';

interface Asked {
  save: boolean;
  title: string;
  name: string;
  folder: string;
}

let browser: Browser;
let work: string;
let served: Served | undefined;

beforeAll(async () => {
  work = fs.mkdtempSync(path.join(os.tmpdir(), 'quor-dialogs-serve-'));
  browser = await launchBrowser();
});

afterAll(async () => {
  await browser?.close();
  await served?.stop().catch(() => {});
  fs.rmSync(work, { recursive: true, force: true });
});

it('opens the first dialog in the home folder and later ones where the player chose last', async () => {
  const dialogs = path.join(work, 'dialogs');
  const packs = path.join(work, 'packs');
  fs.mkdirSync(dialogs);
  fs.mkdirSync(packs);
  const asked = (): Asked[] => {
    const file = path.join(dialogs, 'asked.json');
    return fs.existsSync(file) ? JSON.parse(fs.readFileSync(file, 'utf8')) : [];
  };
  const answerNext = (chosen: string) => fs.writeFileSync(path.join(dialogs, 'answer'), chosen);

  served = await startServe({ args: ['--dialogs', dialogs] });
  const data = path.join(served.home, '.quorlauncher');
  fs.mkdirSync(path.join(data, 'instances', 'Packed', 'config'), { recursive: true });
  fs.writeFileSync(path.join(data, 'instances', 'Packed', 'config', 'a.toml'), 'a = 1\n');
  fs.writeFileSync(
    path.join(data, 'profiles.json'),
    JSON.stringify([{ id: 'p1', name: 'Packed', minecraft_version: '1.21.1', loader: 'fabric', folder: 'Packed' }]),
  );
  const { context, page, errors } = await openSignedIn(browser, served);

  // Export from the profile page: the save dialog opens in the home folder.
  const pack = path.join(packs, 'Packed.quorpack');
  answerNext(pack);
  await page.locator('[data-profile-id="p1"]').click();
  await page.getByRole('button', { name: 'Export' }).click();
  await page.locator('.toast', { hasText: 'Profile exported.' }).waitFor({ timeout: 30_000 });
  expect(fs.existsSync(pack)).toBe(true);
  expect(asked()).toEqual([{ save: true, title: '', name: 'Packed.quorpack', folder: served.home }]);

  // Import on the home view, then the Java path in the settings: where the pack went.
  await page.getByRole('button', { name: '← All profiles' }).click();
  await page.getByRole('button', { name: 'Import' }).click();
  await expect.poll(() => asked().length).toBe(2);
  await page.locator('.sidebar [data-view="settings"]').click();
  await page.getByRole('button', { name: 'Browse' }).click();
  await expect.poll(() => asked().length).toBe(3);
  expect(asked().slice(1).map((a) => [a.save, a.folder])).toEqual([
    [false, packs],
    [false, packs],
  ]);

  // Never the folder the program was started from (the checkout's test folder here).
  expect(asked().map((a) => a.folder)).not.toContain(process.cwd());
  // Cancelled dialogs change nothing and say nothing.
  expect(await page.locator('.toast', { hasText: 'Importing' }).count()).toBe(0);
  expect(errors).toEqual([]);
  await context.close();
});
