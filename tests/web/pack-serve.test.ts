// Packs on the real core: the profile page's Export writes a pack where the save dialog
// points, and the home view's Import turns that pack into a second profile with the same
// instance files. What an import left out stays on screen until the player closes it; a file
// that is no pack, and a CurseForge modpack without a key, are told for what they are, with
// one instruction. The native dialogs are answered by the test in the page's place.
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { afterAll, beforeAll, expect, it } from 'vitest';
import type { Browser, Page } from 'playwright-core';
import { strToU8, zipSync } from 'fflate';
import { fenceOffline, launchBrowser, shoot } from './lib/browser';
import { openSignedIn, startServe, type Served } from './lib/serve';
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
  await page.getByRole('button', { name: 'Play offline' }).click();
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

/** Answers every native open dialog of the page with the path `next()` gives at that moment. */
async function answerOpen(page: Page, next: () => string) {
  await page.route('**/__quor/shell/openDialog', (route) =>
    route.fulfill({ contentType: 'application/json', body: JSON.stringify({ ok: next() }) }),
  );
}

const IMPORT_TEXTS = {
  en: {
    import: 'Import',
    leftOut: 'Profile “Odd” imported without 1 entry of the pack:',
    notZip: 'The pack could not be imported. The file is not a zip archive at all, whatever its name ends in: it holds no pack.',
    key: 'The pack could not be imported. Mods from CurseForge need a CurseForge API key, and this copy of the launcher has none.',
  },
  de: {
    import: 'Importieren',
    leftOut: 'Profil „Odd“ importiert, ohne 1 Eintrag des Packs:',
    notZip: 'Das Paket konnte nicht importiert werden. Die Datei ist gar kein Zip-Archiv, auch wenn ihr Name so endet: Sie enthält kein Paket.',
    key: 'Das Paket konnte nicht importiert werden. Mods von CurseForge brauchen einen CurseForge-API-Key, und dieser Launcher hat keinen.',
  },
};

it.each([
  ['en', { width: 940, height: 620 }],
  ['de', { width: 1180, height: 760 }],
] as const)('keeps what an import left out until closed, and tells what a file is (%s)', async (language, viewport) => {
  const said = IMPORT_TEXTS[language];
  const dir = fs.mkdtempSync(path.join(work, `notes-${language}-`));
  const odd = path.join(dir, 'Odd.quorpack');
  const profile = { id: 'x', name: 'Odd', minecraft_version: '1.21.1', loader: 'fabric', folder: 'Odd' };
  fs.writeFileSync(
    odd,
    zipSync({
      'quorprofile.json': strToU8(JSON.stringify(profile)),
      'instance/config/a.toml': strToU8('a = 1\n'),
      // A name that would climb out of the instance folder: never written, so left out.
      'instance/../escape.txt': strToU8('no'),
    }),
  );
  const notes = path.join(dir, 'notes.zip');
  fs.writeFileSync(notes, 'just some notes, not an archive\n');
  const curse = path.join(dir, 'Curse.zip');
  fs.writeFileSync(
    curse,
    zipSync({
      'manifest.json': strToU8(
        JSON.stringify({
          minecraft: { version: '1.20.1', modLoaders: [{ id: 'fabric-0.15.0', primary: true }] },
          name: 'Curse',
          files: [{ projectID: 1, fileID: 2, required: true }],
          overrides: 'overrides',
        }),
      ),
      'overrides/config/b.toml': strToU8('b = 2\n'),
    }),
  );

  const s = await startServe();
  const queue = [odd, notes, curse];
  const prepare = (page: Page) => answerOpen(page, () => queue.shift() ?? '');
  const { context, page, errors } = await openSignedIn(browser, s, { language, viewport, prepare });
  try {
    const importButton = page.locator('.view-head').getByRole('button', { name: said.import });

    await importButton.click();
    const leftOut = page.locator('.toast.warning', { hasText: said.leftOut });
    await leftOut.waitFor();
    // The names are on the toast itself, not behind "Details", and stay past a passing note's time.
    expect(await leftOut.locator('.core-words').innerText()).toBe('instance/../escape.txt');
    expect(await leftOut.getByRole('button', { name: 'Details' }).count()).toBe(0);
    await page.waitForTimeout(5000);
    expect(await leftOut.isVisible()).toBe(true);
    await shoot(page, `import-left-out-${language}`);

    await importButton.click();
    const notZip = page.locator('.toast.error', { hasText: said.notZip });
    await notZip.waitFor();
    expect(await notZip.innerText()).not.toMatch(/damaged|beschädigt/);

    await importButton.click();
    const key = page.locator('.toast.error', { hasText: said.key });
    await key.waitFor();
    // One instruction: the page's, with no second one from the core beneath it.
    expect(await key.innerText()).not.toContain('Einstellungen');
    expect(await key.locator('.core-words').count()).toBe(0);
    await shoot(page, `import-failures-${language}`);

    // The note that waits for the player goes with Escape; it was still there until then.
    expect(await leftOut.isVisible()).toBe(true);
    await page.keyboard.press('Escape');
    await leftOut.waitFor({ state: 'detached' });
    expect(errors).toEqual([]);
  } finally {
    await context.close();
    await s.stop();
  }
});
