import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { execFileSync } from 'node:child_process';
import type { ServerResponse } from 'node:http';
import { afterAll, beforeAll, it } from 'vitest';
import type { Browser, Page } from 'playwright-core';
import { launchBrowser } from './lib/browser';
import { loopback } from './lib/close';
import { openSignedIn, startServe, type Served } from './lib/serve';

const OUT = '/tmp/player-shots';
let browser: Browser;
let work: string;
let served: Served;
let slow: Awaited<ReturnType<typeof loopback>>;
const held: ServerResponse[] = [];
let holding = true;

beforeAll(async () => {
  work = fs.mkdtempSync(path.join(os.tmpdir(), 'quor-shots-'));
  slow = await loopback((_req, res) => (holding ? void held.push(res) : res.writeHead(404).end()));
  browser = await launchBrowser();
});
afterAll(async () => {
  holding = false;
  for (const r of held.splice(0)) r.writeHead(404).end();
  await browser?.close();
  await served?.stop().catch(() => {});
  await slow?.close();
});

async function both(page: Page, name: string) {
  for (const [w, h] of [[940, 620], [1920, 1080]]) {
    await page.setViewportSize({ width: w, height: h });
    await page.waitForTimeout(400);
    await page.screenshot({ path: `${OUT}/${name}-${w}.png` });
  }
}

it('shots', async () => {
  const endpoints = path.join(work, 'endpoints.json');
  fs.writeFileSync(endpoints, JSON.stringify({ 'mojang-meta': slow.base, 'fabric-meta': slow.base, modrinth: slow.base, adoptium: slow.base, 'mojang-resources': slow.base }));
  served = await startServe({ env: { QUOR_ENDPOINTS_FILE: endpoints } });
  const data = path.join(served.home, '.quorlauncher');
  fs.mkdirSync(path.join(data, 'instances', 'Modded', 'mods'), { recursive: true });
  fs.writeFileSync(path.join(data, 'profiles.json'), JSON.stringify([{ id: 'p1', name: 'Modded', minecraft_version: '1.20.1', loader: 'fabric', folder: 'Modded' }]));
  const { page } = await openSignedIn(browser, served);
  await page.locator('[data-profile-id="p1"]').click();
  await page.getByRole('tab', { name: /Console/ }).click();
  await page.getByRole('button', { name: 'Play' }).click();
  await page.getByRole('progressbar').waitFor();
  await page.locator('.sidebar [data-view="settings"]').click();
  await page.getByRole('button', { name: 'Deutsch' }).click();
  await page.locator('#jvm').fill('-XX:+UnlockExperimentalVMOptions -XX:+UseG1GC -XX:G1NewSizePercent=20 -XX:G1ReservePercent=20 -XX:MaxGCPauseMillis=50 -XX:G1HeapRegionSize=32M -Xss4M');
  await page.locator('[data-card="import"]').getByRole('button').last().click();
  await page.waitForTimeout(300);
  await both(page, 'settings-import-de');
  await page.getByRole('button', { name: 'Speichern' }).click();
  await page.getByText('Einstellungen gespeichert.').first().waitFor();
  await page.locator('.sidebar [data-view="friends"]').click();
  await both(page, 'friends-de');
  await page.locator('.sidebar [data-view="home"]').click();
  await page.locator('[data-profile-id="p1"]').click();
  await both(page, 'head-launching-de');
  holding = false;
  for (const r of held.splice(0)) r.writeHead(404).end();
  await page.locator('.toast.error').first().waitFor({ timeout: 30000 });
  await both(page, 'launch-failed-de');
  await page.locator('.sidebar [data-view="settings"]').click();
  await page.getByRole('button', { name: 'English' }).click();
  const src = fs.mkdtempSync(path.join(work, 'z-'));
  fs.writeFileSync(path.join(src, 'a.txt'), 'x');
  const zip = path.join(work, 'photos.zip');
  execFileSync('jar', ['cfM', zip, '-C', src, '.']);
  await page.route('**/__quor/shell/openDialog', (route) => route.fulfill({ contentType: 'application/json', body: JSON.stringify({ ok: zip }) }));
  await page.locator('.sidebar [data-view="home"]').click();
  await page.locator('main').getByRole('button', { name: 'Import', exact: true }).click();
  await page.locator('.toast.error').first().waitFor({ timeout: 30000 });
  await page.setViewportSize({ width: 940, height: 620 });
  await page.screenshot({ path: `${OUT}/notapack-en-940.png` });
  await page.locator('.toast.error summary').first().click();
  await page.screenshot({ path: `${OUT}/notapack-en-open-940.png` });
  await page.locator('.sidebar [data-view="friends"]').click();
  await both(page, 'friends-en');
}, 180_000);
