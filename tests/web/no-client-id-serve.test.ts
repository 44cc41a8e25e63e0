// A copy of the launcher built without a Microsoft client id, on the real core: the sign-in
// screen and the add-account dialog say plainly that this copy has no Microsoft sign-in and
// offer offline play, in the page's language; nothing asks the player to try again, and the
// core's German words about the build setting never reach the page.
import { afterAll, beforeAll, expect, it } from 'vitest';
import type { Browser, Page } from 'playwright-core';
import { launchBrowser, shoot } from './lib/browser';
import { openServed, startServe, type Served } from './lib/serve';

let browser: Browser;
const running: Served[] = [];

beforeAll(async () => {
  browser = await launchBrowser();
});

afterAll(async () => {
  await browser?.close();
  for (const s of running) await s.stop().catch(() => {});
});

const TEXTS = {
  en: {
    note: 'This copy of QuorLauncher has no Microsoft sign-in: it was built without a Microsoft client id. You can play offline.',
    offline: 'Play offline',
    go: "Let's go",
    add: 'Add account',
    microsoft: 'Sign in with Microsoft',
  },
  de: {
    note: 'Diese Ausgabe von QuorLauncher hat keine Microsoft-Anmeldung: Sie wurde ohne Microsoft-Client-ID gebaut. Du kannst offline spielen.',
    offline: 'Offline spielen',
    go: "Los geht's",
    add: 'Konto hinzufügen',
    microsoft: 'Mit Microsoft anmelden',
  },
};

async function expectNoSignIn(page: Page, scope: ReturnType<Page['locator']>, said: (typeof TEXTS)['en']) {
  await scope.getByRole('note').getByText(said.note).waitFor();
  expect(await scope.getByRole('button', { name: said.microsoft }).count()).toBe(0);
  expect(await scope.getByRole('alert').count()).toBe(0);
  expect(await page.locator('body').innerText()).not.toMatch(/QUOR_CLIENT_ID|Client-ID gesetzt|sign-in again/);
  expect(await scope.getByRole('button', { name: said.offline }).getAttribute('class')).toContain('primary');
}

it.each([
  ['en', { width: 940, height: 620 }],
  ['de', { width: 1920, height: 1080 }],
] as const)('says this copy has no Microsoft sign-in and offers offline play (%s)', async (language, viewport) => {
  const said = TEXTS[language];
  // The id that stands for "none": what a build without one resolves to.
  const served = await startServe({ env: { QUOR_CLIENT_ID: '00000000-0000-0000-0000-000000000000' } });
  running.push(served);
  const { context, page, errors } = await openServed(browser, served, { language, viewport });

  // The sign-in screen.
  await expectNoSignIn(page, page.locator('.login'), said);
  await shoot(page, `no-client-id-login-${language}`);
  await page.getByRole('button', { name: said.offline }).click();
  await page.getByPlaceholder('z. B. Quor123').fill('Alex');
  await page.getByRole('button', { name: said.go }).click();

  // The account menu's add-account dialog: the same panel, the same words.
  await page.locator('.sidebar button[aria-expanded]').click();
  await page.getByRole('button', { name: said.add }).click();
  const dialog = page.getByRole('dialog', { name: said.add });
  await expectNoSignIn(page, dialog, said);
  await shoot(page, `no-client-id-dialog-${language}`);
  await page.keyboard.press('Escape');
  await dialog.waitFor({ state: 'detached' });
  expect(errors).toEqual([]);
  await context.close();
});
