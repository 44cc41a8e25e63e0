// The settings view against the real core: the settings file changes only on Save (and for the
// language, at once), and the page finds the friends service where the endpoints table points.
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { afterAll, beforeAll, expect, it } from 'vitest';
import type { Browser } from 'playwright-core';
import { fenceOffline, launchBrowser } from './lib/browser';
import { startFakeFriends, type FakeFriends } from './lib/fake-friends';
import { startServe, type Served } from './lib/serve';

let browser: Browser;
let served: Served;
let svc: FakeFriends;
let work: string;

beforeAll(async () => {
  browser = await launchBrowser();
  svc = await startFakeFriends();
  work = fs.mkdtempSync(path.join(os.tmpdir(), 'quor-settings-serve-'));
  const endpoints = path.join(work, 'endpoints.json');
  fs.writeFileSync(endpoints, JSON.stringify({ friends: svc.url }));
  served = await startServe({ env: { QUOR_ENDPOINTS_FILE: endpoints } });
});
afterAll(async () => {
  await browser?.close();
  await served?.stop();
  await svc?.close();
  fs.rmSync(work, { recursive: true, force: true });
});

it('writes the settings file only on Save, the language at once, and sends feedback to the configured service', async () => {
  const context = await browser.newContext({ viewport: { width: 1180, height: 760 } });
  await fenceOffline(context);
  const page = await context.newPage();
  await page.goto(served.url.href);
  await page.getByRole('button', { name: 'Play offline' }).click();
  await page.getByPlaceholder('z. B. Quor123').fill('Alex');
  await page.getByRole('button', { name: "Let's go" }).click();
  await page.locator('.sidebar').getByText('Settings', { exact: true }).click();

  const file = path.join(served.home, '.quorlauncher', 'config.json');
  const stored = () => (fs.existsSync(file) ? JSON.parse(fs.readFileSync(file, 'utf8')) : {});
  await expect.poll(() => page.getByRole('button', { name: 'Deutsch' }).isDisabled()).toBe(false);
  const before = stored();

  await page.locator('#ram').fill('8192');
  await page.getByPlaceholder('automatic (JAVA_HOME / PATH)').fill('/usr/lib/jvm/bin/java');
  await page.getByRole('button', { name: '#a855f7' }).click();
  await page.getByText('Unsaved changes').waitFor();
  expect(stored()).toEqual(before);

  await page.getByRole('button', { name: 'Deutsch' }).click();
  await expect.poll(() => stored().locale).toBe('de');
  // Only the language went to the file; the memory edit waits for Save.
  expect(stored().ram_mb).toBe(before.ram_mb ?? 4096);

  await page.getByRole('button', { name: 'Speichern' }).click();
  await page.getByText('Einstellungen gespeichert.').waitFor();
  expect(stored()).toMatchObject({ ram_mb: 8192, java_path: '/usr/lib/jvm/bin/java', accent: '#a855f7', locale: 'de' });

  await page.getByPlaceholder('Beschreib den Bug oder deine Idee…').fill('Works in the real window');
  await page.getByRole('button', { name: 'Senden', exact: true }).click();
  await page.getByText('Danke! Dein Feedback wurde gesendet.').waitFor();
  expect(svc.feedback.at(-1)).toMatchObject({ message: 'Works in the real window', user: 'Alex' });
  await context.close();
});

it('leaving with unsaved changes asks: Stay keeps them, Discard leaves the file alone, Save stores them', async () => {
  // The core still holds the player the first test signed in.
  const context = await browser.newContext({ viewport: { width: 1180, height: 760 } });
  await fenceOffline(context);
  const page = await context.newPage();
  await page.goto(served.url.href);
  const sidebar = page.locator('.sidebar');
  const file = path.join(served.home, '.quorlauncher', 'config.json');
  const stored = () => (fs.existsSync(file) ? JSON.parse(fs.readFileSync(file, 'utf8')) : {});
  // The first test left German on: this one speaks English again, saved at once.
  await sidebar.locator('[data-view="settings"]').click();
  await expect.poll(() => page.getByRole('button', { name: 'English' }).isDisabled()).toBe(false);
  await page.getByRole('button', { name: 'English' }).click();
  await expect.poll(() => stored().locale).toBe('en');
  const before = stored();

  // Nothing changed: leaving asks nothing.
  await sidebar.locator('[data-view="mods"]').click();
  await page.getByRole('heading', { name: 'Mod browser' }).waitFor();
  await sidebar.locator('[data-view="settings"]').click();
  await expect.poll(() => page.getByRole('button', { name: 'English' }).isDisabled()).toBe(false);

  const question = page.getByRole('alertdialog');
  const ram = page.locator('#ram');
  const cases: [string, string, boolean][] = [
    ['Stay', '9216', false],
    ['Discard', '9216', true],
  ];
  for (const [answer, value, leaves] of cases) {
    if (await ram.inputValue() !== value) await ram.fill(value);
    await page.getByText('Unsaved changes').waitFor();
    await sidebar.locator('[data-view="home"]').click();
    await question.getByText('Your settings have unsaved changes.').waitFor();
    await question.getByRole('button', { name: answer }).click();
    await question.waitFor({ state: 'detached' });
    expect(await page.locator('#ram').count(), answer).toBe(leaves ? 0 : 1);
    expect(stored(), answer).toEqual(before);
  }

  // Back in the settings, the discarded value is gone; Save in the question stores and leaves.
  await sidebar.locator('[data-view="settings"]').click();
  await expect.poll(() => ram.inputValue()).toBe(String(before.ram_mb ?? 4096));
  await ram.fill('10240');
  await sidebar.locator('[data-view="friends"]').click();
  await question.getByRole('button', { name: 'Save' }).click();
  await page.getByText('Settings saved.').waitFor();
  await page.locator('.sidebar [data-view="friends"][aria-current="page"]').waitFor();
  expect(stored().ram_mb).toBe(10240);
  await context.close();
});
