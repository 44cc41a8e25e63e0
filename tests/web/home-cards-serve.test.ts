// The home view's profile cards on the real core, walked with the keyboard: each card offers
// three buttons side by side (open, Edit, Delete), none inside another, each with its own name.
// Failures whose core words the player opened stay until closed (Escape or their close
// button) and stand clear of the cards' Edit and Delete.
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { afterAll, beforeAll, expect, it } from 'vitest';
import type { Browser, Page } from 'playwright-core';
import { launchBrowser, shoot } from './lib/browser';
import { loopback } from './lib/close';
import { openSignedIn, startServe, type Served } from './lib/serve';

let browser: Browser;
let work: string;
let down: Awaited<ReturnType<typeof loopback>>;
const running: Served[] = [];

const NAMES = ['Fabric Welt Ü', 'Beta', 'Gamma', 'Delta'];
// Every outside service of the core (src/base/services.def): none is reached.
const SERVICES = ['mojang-meta', 'mojang-resources', 'adoptium', 'fabric-meta', 'forge-maven', 'neoforge-maven', 'modrinth',
  'forge-files', 'vanilla-textures', 'curseforge', 'curseforge-cdn', 'ms-login', 'xbl-auth', 'xsts-auth', 'mc-services',
  'friends', 'update', 'anthropic', 'gradle-wrapper', 'gradle-distributions', 'server-web-https', 'server-web-http'];

beforeAll(async () => {
  work = fs.mkdtempSync(path.join(os.tmpdir(), 'quor-cards-serve-'));
  // Every service the launch needs answers with a server fault.
  down = await loopback((_req, res) => res.writeHead(500).end('down'));
  browser = await launchBrowser();
});

afterAll(async () => {
  await browser?.close();
  for (const s of running) await s.stop().catch(() => {});
  await down?.close();
  fs.rmSync(work, { recursive: true, force: true });
});

async function serveHome(language: 'en' | 'de', viewport: { width: number; height: number }): Promise<Page> {
  const endpoints = path.join(work, 'endpoints.json');
  fs.writeFileSync(endpoints, JSON.stringify(Object.fromEntries(SERVICES.map((name) => [name, down.base]))));
  const served = await startServe({ env: { QUOR_ENDPOINTS_FILE: endpoints } });
  running.push(served);
  const data = path.join(served.home, '.quorlauncher');
  fs.mkdirSync(data, { recursive: true });
  const profiles = NAMES.map((name, i) => ({ id: `p${i}`, name, minecraft_version: '1.20.4', loader: i === 0 ? 'fabric' : 'vanilla', folder: `F${i}` }));
  fs.writeFileSync(path.join(data, 'profiles.json'), JSON.stringify(profiles));
  const { page } = await openSignedIn(browser, served, { language, viewport });
  await page.locator('[data-profile-id="p3"]').waitFor();
  return page;
}

/** The focused element: its role, its accessible name and what describes it. */
const focused = (page: Page) =>
  page.evaluate(() => {
    const el = document.activeElement as HTMLElement;
    const described = el.getAttribute('aria-describedby');
    return {
      tag: el.tagName.toLowerCase(),
      name: (el.getAttribute('aria-label') ?? el.innerText).replace(/\s+/g, ' ').trim(),
      about: described ? document.getElementById(described)?.textContent?.trim() : undefined,
    };
  });

it.each([
  ['en', { width: 940, height: 620 }, 'Edit', 'Delete'],
  ['de', { width: 1920, height: 1080 }, 'Bearbeiten', 'Löschen'],
] as const)('each card holds three buttons side by side, walked with the keyboard (%s)', async (language, viewport, edit, del) => {
  const page = await serveHome(language, viewport);
  // No control inside another anywhere on the home view.
  expect(await page.locator('button button, button [role="button"], [role="button"] button').count()).toBe(0);

  await page.locator('[data-profile-id="p0"] button.open').focus();
  const walk = [];
  for (let i = 0; i < 6; i++) {
    walk.push(await focused(page));
    await page.keyboard.press('Tab');
  }
  expect(walk).toEqual([
    { tag: 'button', name: 'Fabric Welt Ü MC 1.20.4', about: undefined },
    { tag: 'button', name: edit, about: 'Fabric Welt Ü' },
    { tag: 'button', name: del, about: 'Fabric Welt Ü' },
    { tag: 'button', name: 'Beta MC 1.20.4', about: undefined },
    { tag: 'button', name: edit, about: 'Beta' },
    { tag: 'button', name: del, about: 'Beta' },
  ]);

  // Back to the first card's Edit: Enter opens the editor of that card.
  for (let i = 0; i < 5; i++) await page.keyboard.press('Shift+Tab');
  expect(await focused(page)).toEqual({ tag: 'button', name: edit, about: 'Fabric Welt Ü' });
  await page.keyboard.press('Enter');
  const dialog = page.getByRole('dialog');
  await dialog.waitFor();
  expect(await dialog.locator('input').first().inputValue()).toBe('Fabric Welt Ü');
  await page.keyboard.press('Escape');
  await dialog.waitFor({ state: 'detached' });

  // Enter on the open button opens the profile.
  await page.locator('[data-profile-id="p1"] button.open').focus();
  await page.keyboard.press('Enter');
  await page.getByRole('heading', { name: 'Beta' }).waitFor();
  await shoot(page, `home-cards-profile-${language}`);
  await page.context().close();
});

it('failures whose words were opened stay until closed and keep clear of Edit and Delete', async () => {
  const page = await serveHome('en', { width: 940, height: 620 });
  await page.locator('[data-profile-id="p1"]').click();
  const failed = page.locator('.toast.error', { hasText: 'The game could not be started.' });
  for (let i = 1; i <= 2; i++) {
    await page.getByRole('button', { name: 'Play' }).click();
    await expect.poll(() => failed.count(), { timeout: 60_000 }).toBe(i);
    await failed.nth(i - 1).getByRole('button', { name: 'Details' }).click();
    await page.getByRole('button', { name: 'Play' }).waitFor();
  }
  await page.getByRole('button', { name: '← All profiles' }).click();
  await page.locator('[data-profile-id="p3"]').waitFor();
  // Opened, they outlive a passing note's time.
  await page.waitForTimeout(5000);
  expect(await failed.count()).toBe(2);
  await expect.poll(() => covered(page), { timeout: 5000 }).toEqual([]);
  await shoot(page, 'home-cards-toasts-940');

  await page.keyboard.press('Escape');
  await expect.poll(() => failed.count()).toBe(1);
  await failed.getByRole('button', { name: 'Close' }).click();
  await expect.poll(() => failed.count()).toBe(0);
  await page.context().close();
});

/** The cards' Edit and Delete buttons (those in the window) that a toast covers. */
function covered(page: Page): Promise<string[]> {
  return page.evaluate(() => {
    // What shows of each toast: where a narrow gap holds the stack, its oldest toasts are cut
    // off at the stack's top.
    const toasts = [...document.querySelectorAll('.toast')].map((t) => {
      const r = t.getBoundingClientRect();
      const stack = t.parentElement!.getBoundingClientRect();
      return { left: r.left, right: r.right, top: Math.max(r.top, stack.top), bottom: Math.min(r.bottom, stack.bottom) };
    });
    const hits: string[] = [];
    for (const b of document.querySelectorAll<HTMLElement>('[data-profile-id] .links button')) {
      const r = b.getBoundingClientRect();
      if (r.bottom <= 0 || r.top >= innerHeight) continue;
      if (toasts.some((t) => t.left < r.right && t.right > r.left && t.top < r.bottom && t.bottom > r.top))
        hits.push(`${b.closest('[data-profile-id]')!.getAttribute('data-profile-id')} ${b.innerText}`);
    }
    return hits;
  });
}
