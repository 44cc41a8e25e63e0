// Reaching the profile page by keyboard and screen reader on the real core: the mod table's
// sort headers are buttons that announce their order, the editor's check boxes are named by
// their titles with the hint as description and its memory slider says "global", and Play
// keeps the focus through a launch whose progress stands in the head without moving the page.
// The German Friends field is wide enough for its placeholder.
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import type { ServerResponse } from 'node:http';
import { afterAll, beforeAll, expect, it } from 'vitest';
import type { Browser, Page } from 'playwright-core';
import { launchBrowser } from './lib/browser';
import { loopback } from './lib/close';
import { jar, openSignedIn, startServe, type Served } from './lib/serve';

let browser: Browser;
let work: string;
const running: Served[] = [];
// A version service that holds every request while `holding` (then and after: 404), and
// every other service, which has nothing.
let slow: Awaited<ReturnType<typeof loopback>>;
let empty: Awaited<ReturnType<typeof loopback>>;
const held: ServerResponse[] = [];
let holding = true;

function letGo() {
  holding = false;
  for (const res of held.splice(0)) res.writeHead(404).end();
}

beforeAll(async () => {
  work = fs.mkdtempSync(path.join(os.tmpdir(), 'quor-reach-serve-'));
  slow = await loopback((_req, res) => (holding ? void held.push(res) : res.writeHead(404).end()));
  empty = await loopback((_req, res) => res.writeHead(404).end('not found'));
  browser = await launchBrowser();
});

afterAll(async () => {
  letGo();
  await browser?.close();
  for (const s of running) await s.stop().catch(() => {});
  await slow?.close();
  await empty?.close();
  fs.rmSync(work, { recursive: true, force: true });
});

/** The launcher with one Fabric 1.20.1 profile "Modded" (id "p1"); answers its mods folder. */
async function serve(): Promise<{ served: Served; mods: string }> {
  const endpoints = path.join(work, 'endpoints.json');
  const none = empty.base;
  fs.writeFileSync(
    endpoints,
    JSON.stringify({
      'mojang-meta': slow.base,
      'fabric-meta': slow.base,
      'mojang-resources': none,
      modrinth: none,
      adoptium: none,
    }),
  );
  const served = await startServe({ env: { QUOR_ENDPOINTS_FILE: endpoints } });
  running.push(served);
  const data = path.join(served.home, '.quorlauncher');
  const mods = path.join(data, 'instances', 'Modded', 'mods');
  fs.mkdirSync(mods, { recursive: true });
  fs.writeFileSync(
    path.join(data, 'profiles.json'),
    JSON.stringify([
      {
        id: 'p1',
        name: 'Modded',
        minecraft_version: '1.20.1',
        loader: 'fabric',
        folder: 'Modded',
      },
    ]),
  );
  return { served, mods };
}

const modJar = (dir: string, id: string, name: string) =>
  jar(dir, `${id}.jar`, {
    'fabric.mod.json': JSON.stringify({
      schemaVersion: 1,
      id,
      version: '1.0',
      name,
    }),
  });

const focusedText = (page: Page) => page.evaluate(() => document.activeElement?.textContent?.trim() ?? '');

it('sort headers, check boxes, the memory slider and Play serve the keyboard and a screen reader', async () => {
  const { served, mods } = await serve();
  for (const [id, name] of [
    ['alpha', 'Alpha Mod'],
    ['zeta', 'Zeta Mod'],
  ])
    fs.copyFileSync(modJar(work, id, name), path.join(mods, `${id}.jar`));
  const { context, page, errors } = await openSignedIn(browser, served);
  await page.locator('[data-profile-id="p1"]').click();

  // The name header: a button the keyboard reaches, its column announcing the order.
  const nameHeader = page.getByRole('columnheader', { name: /^Name/ });
  await page.locator('tbody tr', { hasText: 'Zeta Mod' }).waitFor({ timeout: 30_000 });
  expect(await nameHeader.getAttribute('aria-sort')).toBe('ascending');
  expect(await page.getByRole('columnheader', { name: /^Active/ }).getAttribute('aria-sort')).toBe('none');
  await nameHeader.getByRole('button').focus();
  await page.keyboard.press('Enter');
  await expect.poll(() => nameHeader.getAttribute('aria-sort')).toBe('descending');
  expect(await page.locator('tbody tr td:first-child').first().innerText()).toContain('Zeta Mod');

  // The editor: a check box is named by its title; its hint is the description.
  await page.getByRole('button', { name: 'Edit', exact: true }).click();
  const dialog = page.getByRole('dialog');
  const autoSync = dialog.getByRole('checkbox', {
    name: 'Auto-sync on launch',
    exact: true,
  });
  const hintId = (await autoSync.getAttribute('aria-describedby'))!;
  expect(await dialog.locator(`[id="${hintId}"]`).innerText()).toMatch(/\S/);
  expect(await dialog.getByRole('slider').getAttribute('aria-valuetext')).toBe('global');
  await page.keyboard.press('Escape');
  await dialog.waitFor({ state: 'detached' });

  // Play from the keyboard: the launch's progress takes the chips' room, so the tabs below
  // stay where they were, and the focus stays on the button that is Play again afterwards.
  const tabsBefore = (await page.getByRole('tab', { name: /Mods/ }).boundingBox())!;
  await page.getByRole('button', { name: 'Play' }).focus();
  await page.keyboard.press('Enter');
  await page.getByRole('progressbar').waitFor({ timeout: 30_000 });
  await expect.poll(() => held.length, { timeout: 30_000 }).toBeGreaterThan(0);
  expect((await page.getByRole('tab', { name: /Mods/ }).boundingBox())!.y).toBe(tabsBefore.y);
  expect(await focusedText(page)).toBe('Play');
  letGo();
  await page.locator('.toast.error', { hasText: 'The game could not be started.' }).waitFor({ timeout: 30_000 });
  await page.getByRole('progressbar').waitFor({ state: 'detached' });
  expect(await focusedText(page)).toBe('Play');
  expect((await page.getByRole('tab', { name: /Mods/ }).boundingBox())!.y).toBe(tabsBefore.y);
  expect(errors).toEqual([]);
  await context.close();
});

it('the German Friends field is as wide as its placeholder', async () => {
  const { served } = await serve();
  const { context, page, errors } = await openSignedIn(browser, served);
  await page.locator('.sidebar [data-view="settings"]').click();
  await page.getByRole('button', { name: 'Deutsch' }).click();
  await page.locator('.sidebar [data-view="friends"]').click();
  const field = page.getByPlaceholder('Freund per Name hinzufügen');
  for (const size of [
    { width: 940, height: 620 },
    { width: 1920, height: 1080 },
  ]) {
    await page.setViewportSize(size);
    const room = await field.evaluate((el) => {
      const input = el as HTMLInputElement;
      const s = getComputedStyle(input);
      const ctx = document.createElement('canvas').getContext('2d')!;
      ctx.font = `${s.fontWeight} ${s.fontSize} ${s.fontFamily}`;
      const inner = input.clientWidth - parseFloat(s.paddingLeft) - parseFloat(s.paddingRight);
      return inner - ctx.measureText(input.placeholder).width;
    });
    expect(room, `at ${size.width}×${size.height}`).toBeGreaterThanOrEqual(0);
  }
  expect(errors).toEqual([]);
  await context.close();
});
