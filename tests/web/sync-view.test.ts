// The server sync view against a fake core: the profile choice and its sync URL, the preview
// of a web and of a plugin manifest, a sync whose progress outlives a visit to another view,
// the result card, and the failures.
import { describe, expect, it } from 'vitest';
import type { Page } from 'playwright-core';
import { CoreError, deferred, homeSuite, profile, type FakeCore } from './home-kit';
import { choose } from './lib/controls';

const { open, toastTexts, expectToast } = homeSuite();

const manifest = (extra: Record<string, unknown> = {}) => ({
  manifest_version: 1,
  server_name: 'Fake SMP',
  server_address: '',
  pack_version: '',
  minecraft: '1.21.1',
  loader: { type: 'fabric', version: '0.16.5' },
  recommended_ram: 0,
  files: [],
  mods: [{}, {}, {}],
  ...extra,
});

const RESULT = {
  downloaded: 2, removed: 1, kept: 5, pack_version: '7', server_address: 'play.a.net:25565',
  minecraft_version: '1.21.1', loader: 'fabric', loader_version: '0.16.5',
};

async function openSync(setup: (c: FakeCore) => void) {
  const r = await open(setup);
  await r.page.locator('nav.sidebar').getByRole('button', { name: 'Server sync' }).click();
  await r.page.getByRole('heading', { name: 'Server mod sync' }).waitFor();
  return r;
}

const input = (page: Page) => page.getByLabel('Server IP or manifest URL');
const card = (page: Page, kind: string) => page.locator(`[data-card="${kind}"]`);

describe('server sync view', () => {
  it('previews, syncs with progress that outlives leaving the view, and shows the result', async () => {
    const sync = deferred<unknown>();
    const { page, core, errors } = await openSync((c) => {
      c.profiles = [
        profile({ id: 'a', name: 'Alpha', sync_url: 'play.a.net' }),
        profile({ id: 'b', name: 'Beta' }),
        profile({ id: 'c', name: 'Gamma', sync_url: 'https://c.example/m.json' }),
      ];
      c.on('resolve_server', (a) =>
        a.input === 'play.a.net'
          ? { url: 'https://play.a.net/.well-known/quorlauncher.json', manifest: manifest(), source: 'web' }
          : { url: String(a.input), manifest: manifest({ pack_version: '7', files: [{}], server_address: 'play.a.net:25565' }), source: 'quorsync' },
      );
      c.on('sync_server', () => sync.promise);
    });
    expect(await input(page).inputValue()).toBe('play.a.net');
    await choose(page.getByLabel('Profile'), 'b');
    expect(await input(page).inputValue()).toBe('play.a.net');
    await input(page).fill('');
    await choose(page.getByLabel('Profile'), 'c');
    expect(await input(page).inputValue()).toBe('https://c.example/m.json');
    await input(page).fill('play.a.net');
    await choose(page.getByLabel('Profile'), 'a');

    await page.getByRole('button', { name: 'Preview' }).click();
    await expectToast(page, 'Manifest found.');
    expect(await input(page).inputValue()).toBe('https://play.a.net/.well-known/quorlauncher.json');
    const web = await card(page, 'preview').textContent();
    expect(web).toMatch(/Fake SMP\s*Minecraft: 1\.21\.1\s*Loader: fabric 0\.16\.5\s*Pack version: —\s*Files: 3\s*$/);
    expect(web).not.toContain('QuorSync');
    await page.getByRole('button', { name: 'Preview' }).click();
    await card(page, 'preview').getByText('QuorSync').waitFor();
    expect(await card(page, 'preview').textContent()).toMatch(/Pack version: 7\s*Files: 1\s*Address: play\.a\.net:25565/);

    await page.getByRole('button', { name: 'Sync now' }).click();
    await card(page, 'progress').getByText('Starting sync …').waitFor();
    expect(await card(page, 'progress').textContent()).toContain('0%');
    expect(await page.getByRole('button', { name: 'Syncing …' }).isDisabled()).toBe(true);
    await core.fire('modsync://progress', { stage: 'download', current: 1, total: 3, detail: 'Lade Mods … 1/3' });
    await card(page, 'progress').getByText('Updating mods … (1/3)').waitFor();
    expect(await card(page, 'progress').textContent()).toContain('33%');

    await page.locator('nav.sidebar').getByRole('button', { name: 'Home' }).click();
    await core.fire('modsync://progress', { stage: 'download', current: 2, total: 3, detail: 'Lade Mods … 2/3' });
    await page.locator('nav.sidebar').getByRole('button', { name: 'Server sync' }).click();
    await card(page, 'progress').getByText('Updating mods … (2/3)').waitFor();
    expect(await card(page, 'progress').textContent()).toContain('67%');
    await page.getByRole('button', { name: 'Syncing …' }).click({ force: true });
    expect(core.callsOf('sync_server')).toEqual([{ profileId: 'a', url: 'https://play.a.net/.well-known/quorlauncher.json' }]);

    const reloads = core.callsOf('list_profiles').length;
    sync.resolve(RESULT);
    await card(page, 'result').waitFor();
    expect(await card(page, 'result').textContent()).toMatch(
      /✓ Sync complete\s*2\s*downloaded\s*5\s*up to date\s*1\s*removed\s*Pack 7 · MC 1\.21\.1 · fabric 0\.16\.5 · connects to play\.a\.net:25565/,
    );
    await expectToast(page, 'Sync done: 2 downloaded, 1 removed.');
    expect(core.callsOf('list_profiles').length).toBe(reloads + 1);
    expect(await page.getByRole('button', { name: 'Sync now' }).isEnabled()).toBe(true);
    expect(errors).toEqual([]);
  });

  it('reports missing input, a failed preview and a failed sync, keeping what it had', async () => {
    const sync = deferred<unknown>();
    const { page, core } = await openSync((c) => {
      c.profiles = [profile({ id: 'a', name: 'Alpha' })];
      c.on('resolve_server', (a) => {
        if (a.input === 'nowhere') throw new CoreError('No manifest found for nowhere');
        return { url: 'https://ok.example/m.json', manifest: manifest(), source: 'web' };
      });
      c.on('sync_server', () => sync.promise);
    });
    await page.getByRole('button', { name: 'Sync now' }).click();
    await expectToast(page, 'Manifest URL missing.');
    await page.getByRole('button', { name: 'Preview' }).click();
    expect(core.callsOf('resolve_server')).toEqual([]);

    await input(page).fill('ok.example');
    await page.getByRole('button', { name: 'Preview' }).click();
    await card(page, 'preview').waitFor();
    // A failed preview shows in place of the earlier card, with a retry; the address stays.
    await input(page).fill('nowhere');
    await page.getByRole('button', { name: 'Preview' }).click();
    const failed = card(page, 'failure');
    await failed.getByText('No server manifest found for this address.').waitFor();
    // The core's words wait folded on the English page.
    await failed.getByRole('button', { name: 'Details' }).click();
    await failed.getByText('No manifest found for nowhere').waitFor();
    expect(await card(page, 'preview').count()).toBe(0);
    expect(await input(page).inputValue()).toBe('nowhere');
    await failed.getByRole('button', { name: 'Try again' }).click();
    await expect.poll(() => core.callsOf('resolve_server').length).toBe(3);
    await failed.waitFor();

    // The first sync of the profile the view opened with: the button follows it at once.
    await page.getByRole('button', { name: 'Sync now' }).click();
    await page.getByRole('button', { name: 'Syncing …' }).waitFor();
    sync.reject(new CoreError('Mod(s) konnten nicht geladen werden: a.jar'));
    await expectToast(page, 'The server sync did not finish.');
    await expectToast(page, 'Mod(s) konnten nicht geladen werden: a.jar');
    await card(page, 'failure').waitFor();
    expect(await card(page, 'result').count()).toBe(0);
    expect(await input(page).inputValue()).toBe('nowhere');

    // Back at the address of the earlier preview: its card, not the failure of another address.
    await input(page).fill('https://ok.example/m.json');
    await card(page, 'preview').getByText('Fake SMP').waitFor();
    expect(await card(page, 'failure').count()).toBe(0);
  });

  // The field's example (an address and a manifest address side by side) is never cut off,
  // at the smallest window and the usual one, in both languages.
  it.each([
    ['en', 940, 620],
    ['en', 1180, 760],
    ['de', 940, 620],
    ['de', 1180, 760],
  ] as const)('shows the whole example in the address field (%s, %d×%d)', async (locale, width, height) => {
    const { page } = await open((c) => {
      c.profiles = [profile({ id: 'a', name: 'Alpha' })];
    });
    await page.setViewportSize({ width, height });
    if (locale === 'de') {
      await page.locator('nav.sidebar [data-view="settings"]').click();
      await page.getByRole('button', { name: 'Deutsch' }).click();
    }
    await page.locator('nav.sidebar [data-view="sync"]').click();
    const field = page.locator('.controls input[type="text"]');
    await field.waitFor();
    const room = await field.evaluate((el: HTMLInputElement) => {
      const style = getComputedStyle(el);
      const pen = document.createElement('canvas').getContext('2d')!;
      pen.font = `${style.fontWeight} ${style.fontSize} ${style.fontFamily}`;
      const inner = el.clientWidth - parseFloat(style.paddingLeft) - parseFloat(style.paddingRight);
      return { text: pen.measureText(el.placeholder).width, inner };
    });
    expect(room.text, JSON.stringify(room)).toBeLessThanOrEqual(room.inner);
  });

  it('asks for a profile when there is none', async () => {
    const { page, core } = await openSync(() => {});
    await input(page).fill('play.example.net');
    await page.getByRole('button', { name: 'Sync now' }).click();
    await expectToast(page, 'Choose a profile first.');
    expect(core.callsOf('sync_server')).toEqual([]);
    expect(await toastTexts(page)).toHaveLength(1);
  });
});
