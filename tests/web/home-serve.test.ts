// The whole road of a player through the real core: sign in offline, create a vanilla
// profile, press Play, watch the game's output and its exit in the console and see the time
// played. The core installs the version from a loopback stand-in for the version service,
// whose "game" is a tiny Java program compiled here.
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { afterAll, beforeAll, expect, it } from 'vitest';
import type { Browser } from 'playwright-core';
import { launchBrowser } from './lib/browser';
import { openSignedIn, startServe, type Served } from './lib/serve';
import { clientJar, endpointsFor, versionService, VERSION } from './lib/fake-game';
import { choose, offered } from './lib/controls';

const GAME = `
public class FakeGame {
  public static void main(String[] args) throws Exception {
    System.out.println("[main/INFO]: Fake game starting for " + args[1]);
    System.out.println("[main/WARN]: Shader cache is empty");
    System.err.println("a note on stderr");
    System.out.flush();
    Thread.sleep(2500);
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
  work = fs.mkdtempSync(path.join(os.tmpdir(), 'quor-home-serve-'));
  fake = await versionService(clientJar(work, GAME));
  browser = await launchBrowser();
});

afterAll(async () => {
  await browser?.close();
  await served?.stop().catch(() => {});
  await fake?.close();
  fs.rmSync(work, { recursive: true, force: true });
});

it('signs in offline, creates a vanilla profile, plays it and shows its output, exit and play time', async () => {
  served = await startServe({ env: { QUOR_ENDPOINTS_FILE: endpointsFor(work, fake.base) } });
  const { context, page, errors } = await openSignedIn(browser, served);
  await page.getByText('No profiles yet.').waitFor();

  await page.getByRole('button', { name: '+ New profile' }).click();
  const dialog = page.getByRole('dialog');
  await dialog.getByLabel('Profile name').fill('Fake World');
  await choose(dialog.locator('.q-select').first(), 'vanilla');
  // The version list comes from the stand-in service: its one release.
  await expect.poll(() => offered(dialog.locator('.q-select').nth(1))).toContain(VERSION);
  await choose(dialog.locator('.q-select').nth(1), VERSION);
  await dialog.getByRole('button', { name: 'Save' }).click();
  await page.locator('.toast', { hasText: 'Profile saved.' }).waitFor();
  await dialog.waitFor({ state: 'detached' });

  const stored = JSON.parse(fs.readFileSync(path.join(served.home, '.quorlauncher', 'profiles.json'), 'utf8'));
  expect(stored).toHaveLength(1);
  expect(stored[0]).toMatchObject({ name: 'Fake World', loader: 'vanilla', minecraft_version: VERSION, play_seconds: 0 });

  await page.locator(`[data-profile-id="${stored[0].id}"]`).click();
  await page.getByRole('tab', { name: /Console/ }).click();
  await page.getByRole('button', { name: 'Play' }).click();
  await page.getByRole('progressbar').waitFor();
  await page.locator('.toast', { hasText: 'Fake World started.' }).waitFor({ timeout: 60_000 });

  const consoleLines = page.locator('[data-testid="console"] .ln');
  const line = (text: string) => consoleLines.filter({ hasText: text });
  await line('[main/INFO]: Fake game starting for Alex').waitFor();
  expect(await line('[main/WARN]: Shader cache is empty').getAttribute('class')).toBe('ln stdout warn');
  expect(await line('a note on stderr').getAttribute('class')).toBe('ln stderr error');
  await page.getByTestId('console-status').getByText('● running').waitFor();
  await page.getByRole('button', { name: 'Stop' }).waitFor();

  await line('— process exited (exit code 0) —').waitFor({ timeout: 30_000 });
  expect(await consoleLines.last().textContent()).toBe('— process exited (exit code 0) —');
  await page.getByTestId('console-status').getByText('✓ exited').waitFor();
  await page.getByRole('button', { name: 'Play' }).waitFor();

  // The core added the seconds the game ran; the page shows them without being reopened.
  await page.locator('[data-chip="playtime"]', { hasText: '<1m' }).waitFor();
  await page.locator('[data-chip="lastplayed"]', { hasText: 'today' }).waitFor();
  const after = JSON.parse(fs.readFileSync(path.join(served.home, '.quorlauncher', 'profiles.json'), 'utf8'));
  expect(after[0].play_seconds).toBeGreaterThanOrEqual(2);
  expect(after[0].last_played).not.toBe('');
  expect(errors).toEqual([]);
  await context.close();
});
