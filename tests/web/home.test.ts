// The home view, the profile editor and the profile page against a fake core.
import { afterAll, afterEach, beforeAll, describe, expect, it } from 'vitest';
import type { Browser, BrowserContext, Page } from 'playwright-core';
import { CoreError, deferred, launchBrowser, openWithFakeCore, profile, servePage, type FakeCore } from './home-kit';

let browser: Browser;
let site: { url: string; close: () => Promise<void> };
const contexts: BrowserContext[] = [];

beforeAll(async () => {
  site = await servePage();
  browser = await launchBrowser();
});

afterEach(async () => {
  for (const c of contexts.splice(0)) await c.close().catch(() => {});
});

afterAll(async () => {
  await browser?.close();
  await site?.close();
});

const toastTexts = (page: Page) => page.locator('.toast').allTextContents();
const expectToast = async (page: Page, text: string) =>
  expect.poll(async () => (await toastTexts(page)).some((t) => t.includes(text))).toBe(true);

async function open(setup: (core: FakeCore) => void) {
  const r = await openWithFakeCore(browser, site.url, setup);
  contexts.push(r.context);
  await r.page.getByRole('heading', { name: 'Your profiles' }).waitFor();
  return r;
}

describe('profile grid and editor', () => {
  it('creates a first profile from the empty grid with the new-profile defaults', async () => {
    const { page, core, errors } = await open(() => {});
    await page.getByText('No profiles yet.').waitFor();
    await page.getByRole('button', { name: 'Create your first profile' }).click();

    const dialog = page.getByRole('dialog');
    await dialog.getByRole('heading', { name: 'New profile' }).waitFor();
    await expect.poll(() => dialog.locator('select').nth(1).inputValue()).toBe('1.21.1');
    expect(await dialog.locator('select').first().inputValue()).toBe('fabric');
    expect(await dialog.getByLabel('Auto-join server on launch').isChecked()).toBe(true);
    expect(await dialog.getByLabel('Auto-sync on launch').isChecked()).toBe(false);
    expect(await dialog.getByLabel('Import vanilla settings').isChecked()).toBe(true);
    await dialog.getByText('RAM override: global').waitFor();

    // A name of blanks is refused before anything reaches the core.
    await dialog.getByLabel('Profile name').fill('   ');
    await dialog.getByRole('button', { name: 'Save' }).click();
    await expectToast(page, 'Please enter a name.');
    expect(core.callsOf('save_profile')).toHaveLength(0);

    await dialog.getByLabel('Profile name').fill('  My World!  ');
    await dialog.getByRole('button', { name: 'Save' }).click();
    await expectToast(page, 'Profile saved.');
    await dialog.waitFor({ state: 'detached' });

    const sent = core.callsOf('save_profile')[0].profile as Record<string, unknown>;
    expect(sent).toMatchObject({
      id: '',
      name: 'My World!',
      minecraft_version: '1.21.1',
      loader: 'fabric',
      loader_version: '',
      ram_mb: 0,
      auto_sync: false,
      auto_join: true,
      icon: 'grass',
      play_seconds: 0,
    });
    expect(sent).not.toHaveProperty('folder');
    const id = core.profiles[0].id;
    expect(core.callsOf('import_vanilla')).toEqual([{ profileId: id, includeWorlds: false }]);
    // A new profile with auto-sync off is not synced.
    expect(core.callsOf('sync_server')).toHaveLength(0);

    const card = page.locator(`[data-profile-id="${id}"]`);
    await expect.poll(() => card.textContent()).toContain('My World!');
    expect(await card.textContent()).toContain('MC 1.21.1');
    expect(await card.locator('img').getAttribute('src')).toBe('/default-profile.webp');
    expect(errors).toEqual([]);
  });

  it('editing keeps play time and last-played written by the core since the list was loaded', async () => {
    // Version and loader version are ones the lists no longer offer.
    const p = profile({ id: 'a', name: 'Alpha', loader: 'fabric', minecraft_version: '1.8.9', loader_version: '0.9.0', play_seconds: 100 });
    const { page, core } = await open((c) => (c.profiles = [p]));
    const card = page.locator('[data-profile-id="a"]');
    expect(await card.textContent()).toContain('MC 1.8.9 · 0.9.0');

    // Enter on the card's text action opens the editor over the grid, not the profile page.
    await card.getByRole('button', { name: 'Edit' }).press('Enter');
    const dialog = page.getByRole('dialog');
    await dialog.getByRole('heading', { name: 'Edit profile' }).waitFor();
    expect(await page.getByRole('button', { name: '← All profiles' }).count()).toBe(0);
    expect(await dialog.getByLabel('Profile name').inputValue()).toBe('Alpha');
    await expect(dialog.getByLabel('Import vanilla settings').count()).resolves.toBe(0);
    await dialog.locator('option[value="0.16.5"]').waitFor({ state: 'attached' });
    const shown = () => dialog.locator('select').evaluateAll((els) => els.map((e) => (e as HTMLSelectElement).selectedIndex));
    await expect.poll(shown).toEqual([1, -1, -1]);

    // A game of this profile ends while the dialog is open.
    core.profiles[0] = { ...core.profiles[0], play_seconds: 4000, last_played: '2026-03-01T10:00:00.000+00:00' };

    await dialog.getByLabel('Profile name').fill('Alpha Prime');
    await dialog.getByLabel('Show snapshots').check();
    await expect.poll(() => core.callsOf('list_mc_versions').at(-1)).toEqual({ includeSnapshots: true });
    await dialog.getByRole('button', { name: 'Save' }).click();
    await dialog.waitFor({ state: 'detached' });

    const sent = core.callsOf('save_profile')[0].profile as Record<string, unknown>;
    expect(sent).toMatchObject({
      id: 'a',
      name: 'Alpha Prime',
      minecraft_version: '1.8.9',
      loader_version: '0.9.0',
      play_seconds: 4000,
      last_played: '2026-03-01T10:00:00.000+00:00',
    });
    expect(core.callsOf('import_vanilla')).toHaveLength(0);
    await expect.poll(() => card.textContent()).toContain('Alpha Prime');
  });

  it('"From server" fills version, loader and sync fields, and reports a missing manifest', async () => {
    const { page, core } = await open((c) =>
      c.on('resolve_server', (a) => {
        if (a.input === 'nowhere.example') throw new CoreError('No server manifest found');
        return {
          url: 'http://play.example/quorsync/manifest.json',
          source: 'web',
          manifest: { server_name: 'Example SMP', minecraft: '24w14a', loader: { type: 'NeoForge', version: '21.1.5' }, files: [] },
        };
      }),
    );
    await page.getByRole('button', { name: '+ New profile' }).click();
    const dialog = page.getByRole('dialog');
    await dialog.getByRole('button', { name: '⬇ From server' }).click();
    await expectToast(page, 'Enter a server address first.');
    expect(core.callsOf('resolve_server')).toHaveLength(0);

    await dialog.getByLabel('Server address (host:port)').fill('  nowhere.example ');
    await dialog.getByRole('button', { name: '⬇ From server' }).click();
    await expectToast(page, 'No server manifest found: No server manifest found');

    await dialog.getByLabel('Server address (host:port)').fill('play.example');
    await dialog.getByRole('button', { name: '⬇ From server' }).click();
    await expectToast(page, 'Server detected: MC 24w14a · NeoForge. Auto-sync enabled.');
    expect(await dialog.getByLabel('Show snapshots').isChecked()).toBe(true);
    expect(await dialog.locator('select').first().inputValue()).toBe('neoforge');
    expect(await dialog.locator('select').nth(1).inputValue()).toBe('24w14a');
    expect(await dialog.getByLabel('Profile name').inputValue()).toBe('Example SMP');
    expect(await dialog.getByLabel('Auto-sync on launch').isChecked()).toBe(true);
    await dialog.getByText('ℹ NeoForge is set up automatically').waitFor();

    core.on('sync_server', () => ({ downloaded: 3, removed: 0, kept: 2 }));
    await dialog.getByRole('button', { name: 'Save' }).click();
    await expectToast(page, 'Mods loaded: 3 new, 2 present.');
    const sent = core.callsOf('save_profile')[0].profile as Record<string, unknown>;
    expect(sent).toMatchObject({
      name: 'Example SMP',
      loader: 'neoforge',
      loader_version: '21.1.5',
      minecraft_version: '24w14a',
      sync_url: 'http://play.example/quorsync/manifest.json',
      server_address: 'play.example',
      auto_sync: true,
    });
    expect(core.callsOf('sync_server')).toEqual([
      { profileId: core.profiles[0].id, url: 'http://play.example/quorsync/manifest.json' },
    ]);
  });

  it('a failed save keeps the dialog open with the input', async () => {
    const { page } = await open((c) => c.on('save_profile', () => Promise.reject(new CoreError('IO-Fehler: Datenträger voll'))));
    await page.getByRole('button', { name: '+ New profile' }).click();
    const dialog = page.getByRole('dialog');
    await dialog.getByLabel('Profile name').fill('Keep me');
    await dialog.getByRole('button', { name: 'Save' }).click();
    await expectToast(page, 'IO-Fehler: Datenträger voll');
    expect(await dialog.getByLabel('Profile name').inputValue()).toBe('Keep me');
  });

  it('deletes a profile only after confirmation, and closes its open page', async () => {
    const { page, core } = await open((c) => (c.profiles = [profile({ id: 'a', name: 'Alpha' }), profile({ id: 'b', name: 'Beta' })]));
    await page.locator('[data-profile-id="a"]').getByRole('button', { name: 'Delete' }).click();
    await page.getByText('Delete profile?').waitFor();
    await page.getByText('“Alpha” and its instance folder').waitFor();
    await page.keyboard.press('Escape');
    await page.getByText('Delete profile?').waitFor({ state: 'detached' });
    expect(core.callsOf('delete_profile')).toHaveLength(0);

    // From the open page this time.
    await page.locator('[data-profile-id="a"]').click();
    await page.getByRole('button', { name: '← All profiles' }).waitFor();
    await page.locator('.head').getByRole('button', { name: 'Delete' }).click();
    await page.getByRole('alertdialog').getByRole('button', { name: 'Delete' }).click();
    await expectToast(page, 'Profile “Alpha” deleted.');
    expect(core.callsOf('delete_profile')).toEqual([{ id: 'a' }]);
    await page.getByRole('heading', { name: 'Your profiles' }).waitFor();
    expect(await page.locator('[data-profile-id]').count()).toBe(1);
  });

  it('a list that holds one id twice (a hand-edited file) still shows a card per record', async () => {
    const { page, errors } = await open((c) => {
      c.profiles = [profile({ id: 'a', name: 'Alpha' }), profile({ id: 'a', name: 'Alpha copy' }), profile({ id: 'b', name: 'Beta' })];
    });
    await expect.poll(() => page.locator('[data-profile-id]').allInnerTexts()).toEqual([
      expect.stringContaining('Alpha'),
      expect.stringContaining('Alpha copy'),
      expect.stringContaining('Beta'),
    ]);
    await page.locator('[data-profile-id="b"]').click();
    await page.getByRole('heading', { name: 'Beta' }).waitFor();
    expect(errors).toEqual([]);
  });

  it('a failed deletion leaves the grid as it was', async () => {
    const { page } = await open((c) => {
      c.profiles = [profile({ id: 'a', name: 'Alpha' })];
      c.on('delete_profile', () => Promise.reject(new CoreError('Nicht gefunden: Ungültiger Dateiname')));
    });
    await page.locator('[data-profile-id="a"]').getByRole('button', { name: 'Delete' }).click();
    await page.keyboard.press('Enter');
    await expectToast(page, 'Nicht gefunden: Ungültiger Dateiname');
    expect(await page.locator('[data-profile-id="a"]').count()).toBe(1);
  });

  it('imports a pack with the core progress in the banner, and a cancelled dialog does nothing', async () => {
    const hold = deferred();
    let chosen: string | null = null;
    const { page, core } = await open((c) => {
      c.on('shell:openDialog', () => chosen);
      c.on('import_profile', async () => {
        await hold.promise;
        c.profiles.push(profile({ id: 'imp', name: 'Imported Pack' }));
        return c.profiles.at(-1);
      });
    });
    await page.getByRole('button', { name: 'Import' }).click();
    await expect.poll(() => core.shellCalls.length).toBe(1);
    expect(core.callsOf('import_profile')).toHaveLength(0);
    expect(await page.locator('.banner').count()).toBe(0);
    const filters = (core.shellCalls[0].options as { filters: unknown[] }).filters;
    expect(filters).toEqual([{ name: 'QuorLauncher pack', extensions: ['quorpack', 'zip'] }]);

    chosen = '/tmp/pack.quorpack';
    await page.getByRole('button', { name: 'Import' }).click();
    await page.locator('.banner', { hasText: 'Importing pack …' }).waitFor();
    await core.fire('import://progress', { current: 2, total: 5, detail: 'Dateien werden entpackt …' });
    await page.locator('.banner', { hasText: 'Dateien werden entpackt …' }).waitFor();
    hold.resolve(null);
    await expectToast(page, 'Profile “Imported Pack” imported.');
    await page.locator('.banner').waitFor({ state: 'detached' });
    await page.locator('[data-profile-id="imp"]').waitFor();
  });
});

describe('launch from the profile page', () => {
  const alpha = profile({ id: 'a', name: 'Alpha' });
  const beta = profile({ id: 'b', name: 'Beta' });

  it('shows progress, keeps the launch marked across a view change, and lingers after "launched"', async () => {
    const launch = deferred();
    const { page, core } = await open((c) => {
      c.profiles = [structuredClone(alpha), structuredClone(beta)];
      c.on('launch', () => launch.promise);
    });
    await page.locator('[data-profile-id="a"]').click();
    await page.getByRole('button', { name: 'Play' }).click();
    const bar = page.getByRole('progressbar');
    await bar.getByText('Preparing …').waitFor();
    expect(await bar.textContent()).toContain('0%');
    expect(core.callsOf('launch')).toEqual([{ profileId: 'a' }]);

    await core.fire('launch://progress', { stage: 'assets', current: 2, total: 5, detail: 'Assets werden geladen …' });
    await bar.getByText('Assets werden geladen …').waitFor();
    expect(await bar.textContent()).toContain('40%');
    expect(await page.getByRole('button', { name: 'Play' }).isDisabled()).toBe(true);

    // Away and back: the launch still runs in the core and Play is not offered again.
    await page.getByRole('button', { name: 'Settings' }).click();
    await page.getByRole('button', { name: 'Home' }).click();
    await page.locator('[data-profile-id="a"] .busy').waitFor();
    await page.locator('[data-profile-id="a"]').click();
    expect(await page.getByRole('button', { name: 'Play' }).isDisabled()).toBe(true);
    await bar.getByText('Assets werden geladen …').waitFor();
    // Another profile is not marked by it.
    await page.getByRole('button', { name: '← All profiles' }).click();
    await page.locator('[data-profile-id="b"]').click();
    expect(await page.getByRole('button', { name: 'Play' }).isDisabled()).toBe(false);
    expect(await bar.count()).toBe(0);
    await page.getByRole('button', { name: '← All profiles' }).click();
    await page.locator('[data-profile-id="a"]').click();

    core.profiles[0].last_played = new Date().toISOString();
    await core.fire('launch://progress', { stage: 'launched', current: 1, total: 1, detail: 'Minecraft läuft' });
    const launchedAt = Date.now();
    launch.resolve(4242);
    await expectToast(page, 'Alpha started.');
    // The core set the last-played time: the reloaded list shows it.
    await page.locator('[data-chip="lastplayed"]', { hasText: 'today' }).waitFor();
    await page.waitForTimeout(1000 - (Date.now() - launchedAt));
    expect(await bar.count()).toBe(1);
    await bar.waitFor({ state: 'detached', timeout: 2000 });
    expect(Date.now() - launchedAt).toBeGreaterThanOrEqual(1400);
    expect(await page.getByRole('button', { name: 'Play' }).isDisabled()).toBe(false);
    expect(core.callsOf('launch')).toHaveLength(1);
  });

  it('a failed launch shows the core text, clears the progress at once and leaves the running game its output', async () => {
    const { page, core } = await open((c) => {
      c.profiles = [structuredClone(alpha), structuredClone(beta)];
      c.on('launch', (a) =>
        a.profileId === 'a' ? 11 : Promise.reject(new CoreError('Authentifizierung fehlgeschlagen: Kein Account eingeloggt.')),
      );
    });
    await page.locator('[data-profile-id="a"]').click();
    await page.getByRole('button', { name: 'Play' }).click();
    await expectToast(page, 'Alpha started.');
    await page.getByRole('button', { name: '← All profiles' }).click();

    await page.locator('[data-profile-id="b"]').click();
    await page.getByRole('button', { name: 'Play' }).click();
    await expectToast(page, 'Authentifizierung fehlgeschlagen: Kein Account eingeloggt.');
    expect(await page.getByRole('progressbar').count()).toBe(0);
    expect(await page.getByRole('button', { name: 'Play' }).isDisabled()).toBe(false);

    await page.getByRole('button', { name: '← All profiles' }).click();
    await page.locator('[data-profile-id="a"]').click();
    await page.getByRole('tab', { name: /Console/ }).click();
    await core.fire('minecraft://log', { line: 'still alpha', stream: 'stdout' });
    await page.locator('[data-testid="console"] .ln', { hasText: 'still alpha' }).waitFor();
  });

  it('console: line levels, the exit marker, and output only on the launched profile page', async () => {
    // The core reports the game as running from the launch to its exit, so the page's poll
    // agrees with the output it is shown.
    let alive = false;
    const { page, core } = await open((c) => {
      c.profiles = [structuredClone(alpha), structuredClone(beta)];
      c.on('launch', () => {
        alive = true;
        return 77;
      });
      c.on('is_running', (a) => alive && a.profileId === 'a');
    });
    await page.locator('[data-profile-id="a"]').click();
    await page.getByRole('button', { name: 'Play' }).click();
    await expectToast(page, 'Alpha started.');
    await page.getByRole('tab', { name: /Console/ }).click();
    await page.getByText('No output yet.', { exact: false }).waitFor();

    const lines: [string, string][] = [
      ['[Render thread/INFO]: Setting user: Steve', 'stdout'],
      ['plain words on stderr', 'stderr'],
      ['[main/WARN]: odd but fine', 'stderr'],
      ['error: could not open file', 'stdout'],
      ['compiled with 0 errors', 'stdout'],
      ['java.lang.IllegalStateException: boom', 'stdout'],
    ];
    for (const [line, stream] of lines) await core.fire('minecraft://log', { line, stream });
    const rows = page.locator('[data-testid="console"] .ln');
    await expect.poll(() => rows.count()).toBe(lines.length);
    const classes = await rows.evaluateAll((els) => els.map((e) => e.className));
    expect(classes).toEqual(['ln stdout', 'ln stderr error', 'ln stderr warn', 'ln stdout error', 'ln stdout', 'ln stdout error']);
    await page.locator('[data-dot="live"]').waitFor();
    await page.getByTestId('console-status').getByText('● running').waitFor();

    core.profiles[0].play_seconds = 3725;
    alive = false;
    await core.fire('minecraft://exit', { code: 1, pid: 77 });
    await page.getByText('— process exited (exit code 1) —').waitFor();
    expect(await rows.last().getAttribute('class')).toBe('ln stderr error');
    await page.getByTestId('console-status').getByText('✕ Exit 1').waitFor();
    await page.locator('[data-dot="error"]').waitFor();
    // The exit reloads the list: the play time the core added shows on the page.
    await page.locator('[data-chip="playtime"]', { hasText: '1h 2m' }).waitFor();

    await page.getByRole('button', { name: 'Clear', exact: true }).click();
    await page.getByTestId('console-status').getByText('○ not started').waitFor();
    expect(await page.locator('[data-dot="error"]').count()).toBe(0);

    // Another profile's page does not take the launched game's output.
    await page.getByRole('button', { name: '← All profiles' }).click();
    await page.locator('[data-profile-id="b"]').click();
    await page.getByRole('tab', { name: /Console/ }).click();
    await core.fire('minecraft://log', { line: 'for alpha only', stream: 'stdout' });
    await core.fire('minecraft://exit', { code: 0, pid: 77 });
    await page.waitForTimeout(300);
    expect(await page.locator('[data-testid="console"] .ln').count()).toBe(0);
    await page.getByTestId('console-status').getByText('○ not started').waitFor();
  });

  it('an exit without a code reads "?" and leaves the status at not started', async () => {
    const { page, core } = await open((c) => {
      c.profiles = [structuredClone(alpha)];
      c.on('launch', () => 5);
    });
    await page.locator('[data-profile-id="a"]').click();
    await page.getByRole('button', { name: 'Play' }).click();
    await expectToast(page, 'Alpha started.');
    await page.getByRole('tab', { name: /Console/ }).click();
    await core.fire('minecraft://exit', { code: null, pid: 5 });
    await page.getByText('— process exited (exit code ?) —').waitFor();
    await page.getByTestId('console-status').getByText('○ not started').waitFor();
    expect(await page.locator('[data-dot="error"]').count()).toBe(0);
  });

  it('Stop kills the running instance through the core', async () => {
    let running = true;
    const { page, core } = await open((c) => {
      c.profiles = [structuredClone(alpha)];
      c.on('is_running', () => running);
      c.on('kill_instance', () => {
        running = false;
        return null;
      });
    });
    await page.locator('[data-profile-id="a"]').click();
    await page.getByText('● running').first().waitFor();
    await page.getByRole('button', { name: 'Stop' }).click();
    await expectToast(page, 'Minecraft instance stopped.');
    expect(core.callsOf('kill_instance')).toEqual([{ profileId: 'a' }]);
    await page.getByRole('button', { name: 'Play' }).waitFor();
    await page.getByRole('tab', { name: /Console/ }).click();
    await page.getByText('— instance stopped via the launcher —').waitFor();
  });

  it('Stop for a game that already ended shows the core text', async () => {
    const { page } = await open((c) => {
      c.profiles = [structuredClone(alpha)];
      c.on('is_running', () => true);
      c.on('kill_instance', () => Promise.reject(new CoreError('Nicht gefunden: Keine laufende Instanz')));
    });
    await page.locator('[data-profile-id="a"]').click();
    await page.getByRole('button', { name: 'Stop' }).click();
    await expectToast(page, 'Nicht gefunden: Keine laufende Instanz');
  });
});

describe('profile page', () => {
  const mod = (name: string, enabled: boolean, extra: Record<string, unknown> = {}) => ({
    filename: `${name.toLowerCase().replace(/ /g, '-')}.jar${enabled ? '' : '.disabled'}`,
    name,
    version: '1.0',
    authors: '',
    description: '',
    enabled,
    size: 2048,
    icon: '',
    source: 'fabric',
    mod_id: '',
    sha1: '',
    ...extra,
  });

  it('mods table: filter, sort, toggle and delete with confirmation', async () => {
    let mods = [mod('Sodium', true, { authors: 'jellysquid', mod_id: 'sodium' }), mod('Lithium', false, { authors: 'CaffeineMC' }), mod('Iris', true)];
    const { page, core } = await open((c) => {
      c.profiles = [profile({ id: 'a', name: 'Alpha', loader: 'fabric' })];
      c.on('list_mods', () => structuredClone(mods));
      c.on('set_mod_enabled', (a) => {
        mods = mods.map((m) => (m.filename === a.filename ? { ...m, enabled: a.enabled as boolean } : m));
        return null;
      });
      c.on('delete_mod', (a) => {
        mods = mods.filter((m) => m.filename !== a.filename);
        return null;
      });
    });
    await page.locator('[data-profile-id="a"]').click();
    const names = () => page.locator('tbody tr .name').allTextContents();
    await expect.poll(names).toEqual(['Iris1.0', 'Lithium1.0', 'Sodium1.0']);
    await page.getByText('2 of 3 active').waitFor();
    await page.getByText('3 Mods').waitFor();

    await page.getByRole('columnheader', { name: 'Active' }).click();
    expect(await names()).toEqual(['Iris1.0', 'Sodium1.0', 'Lithium1.0']);
    await page.getByRole('columnheader', { name: /Active/ }).click();
    expect(await names()).toEqual(['Lithium1.0', 'Sodium1.0', 'Iris1.0']);
    await page.getByRole('columnheader', { name: 'Active ▼' }).waitFor();

    await page.getByPlaceholder('Filter …').fill('  CAFFEINE');
    await expect.poll(names).toEqual(['Lithium1.0']);
    await page.getByPlaceholder('Filter …').fill('zzz');
    await page.getByText('No match for “zzz”.').waitFor();
    await page.getByText('2 of 3 active').waitFor();
    await page.getByPlaceholder('Filter …').fill('');

    await page.locator('tr[data-file="lithium.jar.disabled"]').getByRole('switch').click();
    await expect.poll(() => core.callsOf('set_mod_enabled')).toEqual([
      { profileId: 'a', filename: 'lithium.jar.disabled', enabled: true },
    ]);
    await page.getByText('3 of 3 active').waitFor();

    // A mod that is not on Modrinth answers a click on its name with a note.
    await page.locator('tr[data-file="iris.jar"] .name').click();
    await expectToast(page, "This mod isn't on Modrinth");

    await page.locator('tr[data-file="sodium.jar"]').getByRole('button', { name: 'Delete' }).click();
    await page.getByText('Remove mod?').waitFor();
    await page.getByText('“Sodium” will be deleted from this profile.').waitFor();
    await page.keyboard.press('Escape');
    expect(core.callsOf('delete_mod')).toHaveLength(0);
    await page.locator('tr[data-file="sodium.jar"]').getByRole('button', { name: 'Delete' }).click();
    await page.keyboard.press('Enter');
    await expectToast(page, '“Sodium” removed.');
    expect(core.callsOf('delete_mod')).toEqual([{ profileId: 'a', filename: 'sodium.jar' }]);
    await expect.poll(names).toEqual(['Lithium1.0', 'Iris1.0']);
  });

  it('commands the core does not have yet show its error text', async () => {
    const { page } = await open((c) => {
      c.profiles = [profile({ id: 'a', name: 'Alpha' })];
      c.on('list_mods', () => Promise.reject(new CoreError('Command list_mods not found')));
      c.on('shell:saveDialog', () => '/tmp/Alpha.quorpack');
    });
    await page.locator('[data-profile-id="a"]').click();
    await expectToast(page, 'Command list_mods not found');
    await page.getByText('No mods in this profile yet.').waitFor();
    await page.getByRole('button', { name: 'Export' }).click();
    await expectToast(page, 'Command export_profile not found');
  });

  it('picture change and removal store only the icon over the current record', async () => {
    const png = 'data:image/png;base64,iVBORw0KGgo=';
    const { page, core } = await open((c) => {
      c.profiles = [profile({ id: 'a', name: 'Alpha', play_seconds: 10 })];
      c.on('shell:openDialog', () => '/tmp/me.png');
      c.on('image_data_uri', () => {
        // The game ended meanwhile and the core stored its play time.
        c.profiles[0].play_seconds = 900;
        return png;
      });
    });
    await page.locator('[data-profile-id="a"]').click();
    await page.getByTitle('Change profile picture (upload an image)').click();
    await expectToast(page, 'Profile picture set.');
    expect(core.callsOf('save_profile')[0].profile).toMatchObject({ id: 'a', icon: png, play_seconds: 900 });
    expect(await page.locator('.pic img').getAttribute('src')).toBe(png);
    await page.locator('[data-chip="playtime"]', { hasText: '15m' }).waitFor();

    await page.getByRole('button', { name: 'Remove picture' }).click();
    await expectToast(page, 'Profile picture removed.');
    expect(core.callsOf('save_profile')[1].profile).toMatchObject({ icon: 'star', play_seconds: 900 });
    expect(await page.locator('.pic img').getAttribute('src')).toBe('/default-profile.webp');
    expect(await page.getByRole('button', { name: 'Remove picture' }).count()).toBe(0);

    await page.getByRole('button', { name: '← All profiles' }).click();
    expect(await page.locator('[data-profile-id="a"] img').getAttribute('src')).toBe('/default-profile.webp');
  });
});
