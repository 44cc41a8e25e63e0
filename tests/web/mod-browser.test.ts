// The mod browser and the project page against a fake core: the loader rule of search and
// install, the installed marking, the install bar, the performance set with failing members,
// installs that outlive a visit to another view, and hostile project text.
import { describe, expect, it } from 'vitest';
import type { Page } from 'playwright-core';
import { CoreError, deferred, homeSuite, profile, type FakeCore } from './home-kit';
import { choose } from './lib/controls';

const { open, toastTexts, expectToast } = homeSuite();

const hit = (slug: string, title: string, extra: Record<string, unknown> = {}) => ({
  project_id: `id-${slug}`,
  slug,
  title,
  description: `${title} does things.`,
  author: 'someone',
  downloads: 1_234_567,
  follows: 0,
  icon_url: null,
  categories: ['optimization', 'utility', 'library', 'fourth'],
  versions: [],
  project_type: 'mod',
  ...extra,
});

const installed = (mod_id: string, name: string) => ({
  filename: `${mod_id || name}.jar`, name, version: '1', authors: '', description: '', enabled: true,
  size: 1, icon: '', source: 'fabric', mod_id, sha1: '',
});

const TWO_PROFILES = (c: FakeCore) => {
  c.profiles = [
    profile({ id: 'v', name: 'Plain', loader: 'vanilla', minecraft_version: '1.20.4' }),
    profile({ id: 'f', name: 'Fabby', loader: 'neoforge', minecraft_version: '1.21.1' }),
  ];
};

async function openMods(setup: (c: FakeCore) => void) {
  const r = await open(setup);
  await r.page.locator('nav.sidebar').getByRole('button', { name: 'Mods' }).click();
  await r.page.getByRole('heading', { name: 'Mod browser' }).waitFor();
  return r;
}

const bar = (page: Page) => page.locator('[data-install-bar]');
const row = (page: Page, slug: string) => page.locator(`[data-project="id-${slug}"]`);

describe('mod browser', () => {
  it('searches with the loader rule, marks what is installed and installs a result with its bar', async () => {
    const install = deferred<string>();
    let listed = [installed('sodium', 'Sodium'), installed('', 'Just Enough Items')];
    const { page, core, errors } = await openMods((c) => {
      TWO_PROFILES(c);
      c.on('list_mods', (a) => (a.profileId === 'v' ? structuredClone(listed) : []));
      c.on('modrinth_search', () => ({
        hits: [
          hit('sodium', 'Sodium'),
          hit('jei', 'Just Enough Items'),
          hit('iris', 'Iris Shaders', { follows: 2500 }),
          hit('evil', '<img src=x onerror="window.__pwned=1">', { author: '<b>me</b>' }),
        ],
        total_hits: 4,
      }));
      c.on('modrinth_install', () => install.promise);
    });
    await expect.poll(() => core.callsOf('list_mods')).toEqual([{ profileId: 'v' }]);
    await page.getByPlaceholder('e.g. sodium, JEI, create …').fill('sod');
    await page.getByPlaceholder('e.g. sodium, JEI, create …').press('Enter');
    await row(page, 'iris').waitFor();
    expect(core.callsOf('modrinth_search')).toEqual([{ query: 'sod', loader: '', gameVersion: '1.20.4' }]);

    // Marked by slug and by title; the outside texts stay text.
    expect(await row(page, 'sodium').textContent()).toContain('✓ Installed');
    expect(await row(page, 'jei').textContent()).toContain('✓ Installed');
    expect(await row(page, 'jei').getByRole('button', { name: 'Install' }).count()).toBe(0);
    const evil = await row(page, 'evil').textContent();
    expect(evil).toContain('<img src=x onerror="window.__pwned=1">');
    expect(evil).toContain('by <b>me</b>');
    expect(await row(page, 'iris').textContent()).toMatch(/1\.2M.*♥ 2\.5k/);
    expect(await row(page, 'sodium').textContent()).not.toContain('♥');
    expect(await row(page, 'iris').locator('.tag').allTextContents()).toEqual(['optimization', 'utility', 'library']);

    await row(page, 'iris').getByRole('button', { name: 'Install' }).click();
    await bar(page).getByText('Installing Iris Shaders …').waitFor();
    expect(await bar(page).textContent()).not.toContain('%');
    expect(await row(page, 'iris').getByRole('button', { name: 'Install' }).isDisabled()).toBe(true);
    expect(core.callsOf('modrinth_install')).toEqual([{ profileId: 'v', projectId: 'id-iris', loader: 'fabric', gameVersion: '1.20.4' }]);
    await expect.poll(() => page.getByRole('heading', { name: 'Mod browser' }).count()).toBe(1);

    listed = [...listed, installed('iris', 'Iris')];
    install.resolve('iris-1.8.jar');
    await bar(page).getByText('Iris Shaders installed').waitFor();
    await expectToast(page, 'iris-1.8.jar installed → Plain');
    await expect.poll(() => row(page, 'iris').textContent()).toContain('✓ Installed');
    await bar(page).waitFor({ state: 'detached' });

    // Another target: its own list and its own loader in the next search.
    await choose(page.getByLabel('Target profile'), 'f');
    await expect.poll(() => core.callsOf('list_mods').at(-1)).toEqual({ profileId: 'f' });
    await page.getByRole('button', { name: 'Search', exact: true }).click();
    await expect.poll(() => core.callsOf('modrinth_search').at(-1)).toEqual({ query: 'sod', loader: 'neoforge', gameVersion: '1.21.1' });
    expect(await page.evaluate(() => (window as any).__pwned)).toBeUndefined();
    expect(errors).toEqual([]);
  });

  it('runs the performance set past two failures, and its bar survives leaving the view', async () => {
    const third = deferred<string>();
    const { page, core } = await openMods((c) => {
      TWO_PROFILES(c);
      c.on('modrinth_install', (a) => {
        if (a.projectId === 'ferrite-core') return third.promise;
        if (a.projectId === 'starlight' || a.projectId === 'modernfix') throw new CoreError('Keine passende Mod-Version');
        return `${a.projectId}.jar`;
      });
    });
    await page.getByPlaceholder('e.g. sodium, JEI, create …').fill('typed');
    await page.getByRole('button', { name: 'Perf pack' }).click();
    expect(await page.getByPlaceholder('e.g. sodium, JEI, create …').inputValue()).toBe('');
    await bar(page).getByText('Installing ferrite-core … (3/7)').waitFor();
    expect(await bar(page).textContent()).toContain('29%');

    await page.locator('nav.sidebar').getByRole('button', { name: 'Home' }).click();
    await page.locator('nav.sidebar').getByRole('button', { name: 'Mods' }).click();
    await bar(page).getByText('Installing ferrite-core … (3/7)').waitFor();
    expect(await page.getByRole('button', { name: 'Perf pack' }).isDisabled()).toBe(true);

    third.resolve('ferrite.jar');
    // Two members failed: the end says how many were installed and names the others; no
    // success look, no success toast.
    await bar(page).getByText('Performance pack: 5 of 7 installed').waitFor();
    expect(await bar(page).textContent()).toContain('100%');
    expect(await bar(page).textContent()).not.toContain('✓');
    await expectToast(page, '5 of 7 performance mods installed. Not installed (2):');
    expect(await page.locator('.toast.warning .core-words').innerText()).toBe('starlight\nmodernfix');
    expect((await toastTexts(page)).filter((t) => t.includes('Performance mods installed.'))).toEqual([]);
    expect(core.callsOf('modrinth_install').map((a) => a.projectId)).toEqual([
      'sodium', 'lithium', 'ferrite-core', 'starlight', 'entityculling', 'immediatelyfast', 'modernfix',
    ]);
    expect(new Set(core.callsOf('modrinth_install').map((a) => `${a.profileId}/${a.loader}/${a.gameVersion}`))).toEqual(
      new Set(['v/fabric/1.20.4']),
    );
    expect((await toastTexts(page)).filter((t) => t.includes('Keine passende'))).toEqual([]);
  });

  it('without profiles: search asks for one, the performance set only empties the field', async () => {
    const { page, core } = await openMods(() => {});
    await page.getByPlaceholder('e.g. sodium, JEI, create …').fill('x');
    await page.getByRole('button', { name: 'Search', exact: true }).click();
    await expectToast(page, 'Create a profile first.');
    await page.getByRole('button', { name: 'Perf pack' }).click();
    expect(await page.getByPlaceholder('e.g. sodium, JEI, create …').inputValue()).toBe('');
    expect(core.callsOf('modrinth_search')).toEqual([]);
    expect(core.callsOf('modrinth_install')).toEqual([]);
    expect(core.callsOf('list_mods')).toEqual([]);
  });

  it('shows the core text when a search or an install fails', async () => {
    const { page } = await openMods((c) => {
      TWO_PROFILES(c);
      c.on('list_mods', () => {
        throw new CoreError('IO-Fehler: kaputt');
      });
      c.on('modrinth_search', (a) => {
        if (a.query === 'bad') throw new CoreError('HTTP-Fehler: 503 Service Unavailable');
        return { hits: [hit('iris', 'Iris')], total_hits: 1 };
      });
      c.on('modrinth_install', () => {
        throw new CoreError('Keine passende Mod-Version');
      });
    });
    const field = page.getByPlaceholder('e.g. sodium, JEI, create …');
    await field.fill('iris');
    await field.press('Enter');
    await row(page, 'iris').getByRole('button', { name: 'Install' }).click();
    await expectToast(page, 'Keine passende Mod-Version');
    await bar(page).waitFor({ state: 'detached' });
    await field.fill('bad');
    await field.press('Enter');
    // A failed search stands where the results would, not as "no results" and a passing toast.
    const failed = page.getByTestId('search-error');
    await failed.getByText('HTTP-Fehler: 503 Service Unavailable').waitFor();
    expect(await page.getByText('No results.').count()).toBe(0);
    expect((await toastTexts(page)).filter((t) => t.includes('HTTP-Fehler'))).toEqual([]);
    // A failed list of installed mods is no toast of its own.
    expect((await toastTexts(page)).filter((t) => t.includes('IO-Fehler'))).toEqual([]);
  });
});
