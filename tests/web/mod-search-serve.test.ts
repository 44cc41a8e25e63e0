// The mod browser when Modrinth fails, on the real core: the failure stands where the results
// would, readable and with a way to try again, and toasts name addresses without their
// encoded queries. The project page labels each version with the kind Modrinth gives it, and a
// result opens from the keyboard.
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { afterAll, beforeAll, expect, it } from 'vitest';
import type { Browser } from 'playwright-core';
import { launchBrowser } from './lib/browser';
import { loopback } from './lib/close';
import { openSignedIn, serveModdedProfile, type Served } from './lib/serve';

const HIT = {
  project_id: 'AAfast01', slug: 'fastmod', title: 'Fast Mod', description: 'Makes chunks fast.', author: 'dev',
  downloads: 10, follows: 0, icon_url: null, project_type: 'mod', categories: [], versions: ['1.21.1'],
};
const version = (id: string, type: string | undefined) => ({
  id, project_id: 'AAfast01', name: `Fast ${id}`, version_number: id, game_versions: ['1.21.1'], loaders: ['fabric'],
  files: [], dependencies: [], date_published: '2026-02-03T10:00:00Z', changelog: null,
  ...(type ? { version_type: type } : {}),
});

let browser: Browser;
let work: string;
let served: Served | undefined;
let modrinth: Awaited<ReturnType<typeof loopback>>;
// Paths that answer 500 the next time they are asked.
const failNext = new Set<string>();

beforeAll(async () => {
  work = fs.mkdtempSync(path.join(os.tmpdir(), 'quor-mod-search-serve-'));
  modrinth = await loopback((req, res) => {
    const url = new URL(req.url ?? '/', 'http://127.0.0.1');
    if (failNext.delete(url.pathname)) return res.writeHead(500).end('oops');
    const body =
      url.pathname === '/v2/search' ? { total_hits: 1, hits: [HIT] }
      : url.pathname === '/v2/project/AAfast01' ? { ...HIT, id: 'AAfast01', body: 'Fast.', gallery: [], loaders: ['fabric'], game_versions: ['1.21.1'] }
      : url.pathname === '/v2/project/AAfast01/version' ? [version('2.0.0-beta', 'beta'), version('1.0.0', undefined)]
      : null;
    if (!body) return res.writeHead(404).end('not found');
    res.writeHead(200, { 'Content-Type': 'application/json' }).end(JSON.stringify(body));
  });
  browser = await launchBrowser();
});

afterAll(async () => {
  await browser?.close();
  await served?.stop().catch(() => {});
  await modrinth?.close();
  fs.rmSync(work, { recursive: true, force: true });
});

it('shows a failed search in place with a retry, keeps toasts readable and labels beta versions', async () => {
  ({ served } = await serveModdedProfile(work, `${modrinth.base}`));
  const { context, page, errors } = await openSignedIn(browser, served);
  await page.locator('.sidebar [data-view="mods"]').click();

  failNext.add('/v2/search');
  await page.getByPlaceholder('e.g. sodium, JEI, create …').fill('fast mod');
  await page.getByRole('button', { name: 'Search', exact: true }).click();
  const failed = page.getByTestId('search-error');
  await failed.getByText('The search did not work.').waitFor();
  const text = await failed.locator('p').textContent();
  expect(text).toBe(`HTTP-Fehler: HTTP status server error (500 Internal Server Error) for url (${modrinth.base}/v2/search)`);
  expect(await page.getByText('No results.').count()).toBe(0);

  await failed.getByRole('button', { name: 'Try again' }).click();
  await page.locator('[data-project="AAfast01"]').waitFor();
  expect(await failed.count()).toBe(0);

  // A failed install says what failed and what to do; the core's text beneath names the
  // address without its encoded filters.
  failNext.add('/v2/project/AAfast01/version');
  await page.locator('[data-project="AAfast01"]').getByRole('button', { name: 'Install' }).click();
  const toast = page.locator('.toast', { hasText: 'The mod could not be installed.' });
  await toast.waitFor();
  expect(await toast.innerText()).toMatch(
    /^The mod could not be installed\. The server had a problem \(HTTP 500\)\. Try again in a few minutes\.\s+Details$/,
  );
  // The core's German words wait folded on an English page, and open on a click.
  await toast.getByText('Details').click();
  await toast.getByText('HTTP-Fehler: ', { exact: false }).waitFor();
  expect(await toast.locator('.core-words').textContent()).toContain(`for url (${modrinth.base}/v2/project/AAfast01/version)`);
  expect(await toast.textContent()).not.toMatch(/%|\?/);

  // A result row is no button around the install button: the keyboard opens the mod through
  // the title's own button, and a screen reader meets two buttons side by side.
  const row = page.locator('[data-project="AAfast01"]');
  expect(await row.getAttribute('role')).toBeNull();
  expect(await page.locator('button button, [role="button"] button').count()).toBe(0);
  await row.getByRole('button', { name: 'Fast Mod' }).focus();
  await page.keyboard.press('Enter');
  await page.getByRole('tab', { name: 'Versions' }).click();
  await expect.poll(() => page.locator('[data-version] .badge').allTextContents()).toEqual(['Beta', 'Release']);
  expect(await page.locator('[data-version="2.0.0-beta"] .badge').getAttribute('data-type')).toBe('beta');
  expect(errors).toEqual([]);
  await context.close();
});
