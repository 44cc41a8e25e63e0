// A game's console on the real core: its output and its exit stay with its profile while the
// player visits other views, a game that dies at once is reported as such, not as started, and
// a game the player stops is reported as stopped, with how long it ran.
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
    if (dir.contains("Stopper")) {
      System.out.println("[main/INFO]: Stopper plays on");
      System.out.flush();
      // Games write to stderr as they run; a game stopped on purpose did not crash for it.
      // (A moment apart, so the two streams' lines arrive in this order.)
      Thread.sleep(300);
      System.err.println("a note on stderr");
      System.err.flush();
      Thread.sleep(120000);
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
let stopServed: Served | undefined;

beforeAll(async () => {
  work = fs.mkdtempSync(path.join(os.tmpdir(), 'quor-console-serve-'));
  fake = await versionService(clientJar(work, GAME));
  browser = await launchBrowser();
});

afterAll(async () => {
  await browser?.close();
  await served?.stop().catch(() => {});
  await stopServed?.stop().catch(() => {});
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

it('keeps "stopped" and the real exit after Stop, at once and after visiting other views', async () => {
  stopServed = await startServe({ env: { QUOR_ENDPOINTS_FILE: endpointsFor(work, fake.base) } });
  fs.mkdirSync(path.join(stopServed.home, '.quorlauncher'), { recursive: true });
  fs.writeFileSync(path.join(stopServed.home, '.quorlauncher', 'profiles.json'), JSON.stringify([profile('stop', 'Stopper')]));
  const { context, page, errors } = await openSignedIn(browser, stopServed);
  const lines = page.locator('[data-testid="console"] .ln');
  const status = page.getByTestId('console-status');

  await openConsole(page, 'stop');
  await page.getByRole('button', { name: 'Play' }).click();
  await lines.filter({ hasText: 'Stopper plays on' }).waitFor({ timeout: 60_000 });
  await lines.filter({ hasText: 'a note on stderr' }).waitFor();
  await status.getByText('● running').waitFor();
  // Long enough that the run is counted in seconds.
  await page.waitForTimeout(1500);
  await page.getByRole('button', { name: 'Stop' }).click();
  await page.locator('.toast', { hasText: 'Minecraft instance stopped.' }).waitFor();
  await lines.filter({ hasText: /^— instance stopped via the launcher after \d+s —$/ }).waitFor();
  await status.getByText(/^■ stopped after \d+s$/).waitFor();
  const shown = await status.innerText();
  expect(await lines.allTextContents()).toEqual([
    '[main/INFO]: Stopper plays on',
    'a note on stderr',
    expect.stringMatching(/^— instance stopped via the launcher after \d+s —$/),
  ]);
  expect(await page.locator('[data-dot="error"]').count()).toBe(0);

  // After other views, the same: never "not started" or an exit code of "?".
  await visitMods(page);
  await page.locator('.sidebar [data-view="settings"]').click();
  await openConsole(page, 'stop');
  expect(await status.innerText()).toBe(shown);
  expect(await lines.allTextContents()).not.toContain('— process exited (exit code ?) —');
  await page.getByRole('button', { name: 'Play' }).waitFor();
  expect(errors).toEqual([]);
  await context.close();
});
