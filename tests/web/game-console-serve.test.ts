// A game's console on the real core: its output and its exit stay with its profile while the
// player visits other views, and a game that dies at once is reported as such, not as started.
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { afterAll, beforeAll, expect, it } from 'vitest';
import type { Browser, Page } from 'playwright-core';
import { launchBrowser } from './lib/browser';
import { clientJar, endpointsFor, versionService, VERSION } from './lib/fake-game';
import { openSignedIn, startServe, type Served } from './lib/serve';

// Runs a few seconds in the "Keeper" profile's folder and fails at once in "Crashy"'s.
const GAME = `
public class FakeGame {
  public static void main(String[] args) throws Exception {
    String dir = "";
    for (int i = 0; i + 1 < args.length; i++) if (args[i].equals("--gameDir")) dir = args[i + 1];
    if (dir.contains("Crashy")) {
      System.err.println("Exception in thread main: no display to open");
      System.exit(1);
    }
    System.out.println("[main/INFO]: Keeper is up");
    System.out.flush();
    Thread.sleep(10000);
    System.out.println("[main/INFO]: Stopping!");
    System.exit(0);
  }
}
`;

let browser: Browser;
let work: string;
let fake: { base: string; close: () => Promise<void> };
let served: Served | undefined;

beforeAll(async () => {
  work = fs.mkdtempSync(path.join(os.tmpdir(), 'quor-console-serve-'));
  fake = await versionService(clientJar(work, GAME));
  browser = await launchBrowser();
});

afterAll(async () => {
  await browser?.close();
  await served?.stop().catch(() => {});
  await fake?.close();
  fs.rmSync(work, { recursive: true, force: true });
});

const profile = (id: string, name: string) => ({ id, name, minecraft_version: VERSION, loader: 'vanilla', folder: name });

async function openConsole(page: Page, id: string) {
  await page.locator('.sidebar [data-view="home"]').click();
  const back = page.getByRole('button', { name: '← All profiles' });
  if (await back.count()) await back.click();
  await page.locator(`[data-profile-id="${id}"]`).click();
  await page.getByRole('tab', { name: /Console/ }).click();
}

async function visitMods(page: Page) {
  await page.locator('.sidebar [data-view="mods"]').click();
  await page.getByRole('heading', { name: 'Mod browser' }).waitFor();
}

it('keeps each game its console and exit across views and reports a crash at start plainly', async () => {
  served = await startServe({ env: { QUOR_ENDPOINTS_FILE: endpointsFor(work, fake.base) } });
  fs.mkdirSync(path.join(served.home, '.quorlauncher'), { recursive: true });
  fs.writeFileSync(
    path.join(served.home, '.quorlauncher', 'profiles.json'),
    JSON.stringify([profile('keep', 'Keeper'), profile('crash', 'Crashy')]),
  );
  const { context, page, errors } = await openSignedIn(browser, served);
  const lines = page.locator('[data-testid="console"] .ln');
  const status = page.getByTestId('console-status');

  await openConsole(page, 'keep');
  await page.getByRole('button', { name: 'Play' }).click();
  await page.locator('.toast', { hasText: 'Keeper started.' }).waitFor({ timeout: 60_000 });
  await lines.filter({ hasText: 'Keeper is up' }).waitFor();

  // Away while it runs, and back: the lines and the running state are still there.
  await visitMods(page);
  await openConsole(page, 'keep');
  await lines.filter({ hasText: 'Keeper is up' }).waitFor();
  await status.getByText('● running').waitFor();

  // It ends while another view is shown: back on its page, its exit is there.
  await visitMods(page);
  await expect.poll(() => fs.readFileSync(path.join(served!.home, '.quorlauncher', 'profiles.json'), 'utf8'), { timeout: 30_000 })
    .toMatch(/"play_seconds": [1-9]/);
  await openConsole(page, 'keep');
  await lines.filter({ hasText: '— process exited (exit code 0) —' }).waitFor();
  await status.getByText('✓ exited').waitFor();
  expect(await lines.allTextContents()).toEqual(['[main/INFO]: Keeper is up', '[main/INFO]: Stopping!', '— process exited (exit code 0) —']);

  // A game that fails at once: no "started" news, the failure said plainly, the console up.
  await page.getByRole('button', { name: '← All profiles' }).click();
  await page.locator('[data-profile-id="crash"]').click();
  await page.getByRole('tab', { name: /Mods/ }).waitFor();
  await page.getByRole('button', { name: 'Play' }).click();
  await page.locator('.toast', { hasText: 'Crashy ended right after starting (exit code 1) — see the console.' }).waitFor({ timeout: 60_000 });
  expect(await page.locator('.toast', { hasText: 'Crashy started.' }).count()).toBe(0);
  await page.getByRole('tab', { name: /Console/, selected: true }).waitFor();
  await lines.filter({ hasText: 'Exception in thread main: no display to open' }).waitFor();
  await lines.filter({ hasText: '— process exited (exit code 1) —' }).waitFor();
  await page.locator('[data-chip="failed"]').waitFor();
  await status.getByText('✕ Exit 1').waitFor();

  // The other profile's console did not take any of it.
  await openConsole(page, 'keep');
  expect(await lines.allTextContents()).toEqual(['[main/INFO]: Keeper is up', '[main/INFO]: Stopping!', '— process exited (exit code 0) —']);
  expect(errors).toEqual([]);
  await context.close();
});
