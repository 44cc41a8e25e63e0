// What a player reads when something cannot be done, on the real core: each message says in
// the page's language what is missing and what the player can do, and the core's German words
// wait folded under "Details" on an English page. A CurseForge modpack in a build without a
// key, a zip that is not a pack, a Java runtime the download service does not have, and a
// vanilla import on a computer without a game folder (its toast standing clear of Save).
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { afterAll, beforeAll, expect, it } from 'vitest';
import type { Browser, Page } from 'playwright-core';
import { launchBrowser } from './lib/browser';
import { loopback } from './lib/close';
import { openSignedIn, startServe, type Served } from './lib/serve';

let browser: Browser;
let work: string;
let runtimes: Awaited<ReturnType<typeof loopback>>;
const running: Served[] = [];

beforeAll(async () => {
  work = fs.mkdtempSync(path.join(os.tmpdir(), 'quor-way-out-serve-'));
  // The Java runtime service has nothing for anyone.
  runtimes = await loopback((_req, res) => res.writeHead(404).end('not found'));
  browser = await launchBrowser();
});

afterAll(async () => {
  await browser?.close();
  for (const s of running) await s.stop().catch(() => {});
  await runtimes?.close();
  fs.rmSync(work, { recursive: true, force: true });
});

/** A zip of the given files, made with the JDK's jar tool (no manifest of its own). */
function zipOf(name: string, files: Record<string, string>): string {
  const src = fs.mkdtempSync(path.join(work, 'zip-'));
  for (const [f, text] of Object.entries(files)) fs.writeFileSync(path.join(src, f), text);
  const out = path.join(work, name);
  execFileSync('jar', ['cfM', out, '-C', src, '.']);
  return out;
}

async function serve(env: Record<string, string> = {}): Promise<Served> {
  const s = await startServe({ env });
  running.push(s);
  const data = path.join(s.home, '.quorlauncher');
  fs.mkdirSync(data, { recursive: true });
  fs.writeFileSync(
    path.join(data, 'profiles.json'),
    JSON.stringify([
      {
        id: 'p1',
        name: 'Plain',
        minecraft_version: '1.21.1',
        loader: 'vanilla',
        folder: 'Plain',
      },
    ]),
  );
  return s;
}

async function german(page: Page) {
  await page.locator('.sidebar [data-view="settings"]').click();
  await page.getByRole('button', { name: 'Deutsch' }).click();
  await page.locator('.sidebar [data-view="home"]').click();
}

/** Imports `file` through the home view's Import, the file dialog answered in the page's place. */
async function importFile(page: Page, file: string) {
  await page.route('**/__quor/shell/openDialog', (route) =>
    route.fulfill({
      contentType: 'application/json',
      body: JSON.stringify({ ok: file }),
    }),
  );
  await page
    .locator('main')
    .getByRole('button', { name: /^(Import|Importieren)$/ })
    .click();
}

const errorToast = (page: Page, text: string) => page.locator('.toast.error', { hasText: text });

it('a CurseForge modpack without a key and a zip that is not a pack say what to do, in both languages', async () => {
  const modpack = zipOf('modpack.zip', {
    'manifest.json': JSON.stringify({
      minecraft: {
        version: '1.20.1',
        modLoaders: [{ id: 'forge-47.2.0', primary: true }],
      },
      name: 'Keyless Pack',
      files: [{ projectID: 1, fileID: 2, required: true }],
    }),
  });
  const notAPack = zipOf('photos.zip', { 'holiday.txt': 'not a pack' });
  const { context, page, errors } = await openSignedIn(browser, await serve());
  await page.getByRole('heading', { name: 'Your profiles' }).waitFor();

  await importFile(page, modpack);
  const keyless = errorToast(page, 'Mods from CurseForge need a CurseForge API key');
  await keyless.waitFor({ timeout: 30_000 });
  const shown = await keyless.innerText();
  expect(shown).toContain('“curseforge_api_key” to config.json in the .quorlauncher folder');
  // One instruction, the page's: no second one from the core beneath it, folded or not.
  expect(shown).not.toContain('Einstellungen');
  expect(await keyless.getByText('Details').count()).toBe(0);
  expect(await keyless.textContent()).not.toContain('CurseForge-Modpack braucht');

  await importFile(page, notAPack);
  const wrong = errorToast(page, 'This file is not a pack.');
  await wrong.waitFor({ timeout: 30_000 });
  expect(await wrong.innerText()).toContain('A pack is a .quorpack file exported from QuorLauncher');
  expect(await wrong.innerText()).not.toContain('damaged');

  await german(page);
  await importFile(page, modpack);
  const keylessDe = errorToast(page, 'Mods von CurseForge brauchen einen CurseForge-API-Key');
  await keylessDe.waitFor({ timeout: 30_000 });
  // The German page too says it once.
  expect(await keylessDe.textContent()).not.toContain('CurseForge-Modpack braucht');
  expect(fs.readdirSync(path.join(running.at(-1)!.home, '.quorlauncher', 'instances'))).not.toContain('Keyless Pack');
  expect(errors).toEqual([]);
  await context.close();
});

it('a Java runtime the download service lacks is named, with the Java-path setting as the way out', async () => {
  const endpoints = path.join(work, 'endpoints.json');
  fs.writeFileSync(endpoints, JSON.stringify({ adoptium: runtimes.base }));
  // No Java on the way: the launch has to set one up.
  const noJava = fs.mkdtempSync(path.join(work, 'path-'));
  const s = await serve({
    QUOR_ENDPOINTS_FILE: endpoints,
    PATH: noJava,
    JAVA_HOME: '',
  });
  const { context, page, errors } = await openSignedIn(browser, s);

  await page.locator('[data-profile-id="p1"]').click();
  await page.getByRole('button', { name: 'Play' }).click();
  const failed = errorToast(page, 'Java 21, which this Minecraft version needs, could not be set up.');
  await failed.waitFor({ timeout: 30_000 });
  const shown = await failed.innerText();
  expect(shown).toContain('(HTTP 404)');
  expect(shown).toContain('set the Java path in the settings to a Java 21');
  expect(errors).toEqual([]);
  await context.close();
});

it('a vanilla import without a game folder says where it looked, its toast clear of Save', async () => {
  const s = await serve();
  const { context, page, errors } = await openSignedIn(browser, s);
  await page.setViewportSize({ width: 940, height: 620 });
  await page.locator('.sidebar [data-view="settings"]').click();
  // An unsaved change puts the save bar up at the window's bottom edge.
  await page.locator('#jvm').fill('-Xss4M');
  const save = page.getByRole('button', { name: 'Save', exact: true });
  await save.waitFor();
  await page.locator('[data-card="import"]').getByRole('button', { name: 'Import' }).click();

  const told = page.locator('.toast', {
    hasText: 'No Minecraft game folder found',
  });
  await told.waitFor();
  expect(await told.innerText()).toContain(`The launcher looked in ${path.join(s.home, '.minecraft')}.`);
  expect(await page.locator('.toast', { hasText: 'everything already present' }).count()).toBe(0);
  const a = (await told.boundingBox())!;
  const b = (await save.boundingBox())!;
  const overlap = a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
  expect(overlap).toBe(false);
  await save.click();
  expect(errors).toEqual([]);
  await context.close();
});
