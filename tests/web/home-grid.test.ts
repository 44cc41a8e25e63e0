// The home view's profile grid and the profile editor against a fake core.
import { describe, expect, it } from 'vitest';
import type { Page } from 'playwright-core';
import { CoreError, deferred, homeSuite, profile, type FakeCore } from './home-kit';
import { choose, chosen, offered } from './lib/controls';

const { open, toastTexts, expectToast } = homeSuite();

describe('profile grid and editor', () => {
  it('creates a first profile from the empty grid with the new-profile defaults', async () => {
    const { page, core, errors } = await open(() => {});
    await page.getByText('No profiles yet.').waitFor();
    await page.getByRole('button', { name: 'Create your first profile' }).click();

    const dialog = page.getByRole('dialog');
    await dialog.getByRole('heading', { name: 'New profile' }).waitFor();
    await expect.poll(() => chosen(dialog.locator('.q-select').nth(1))).toBe('1.21.1');
    expect(await chosen(dialog.locator('.q-select').first())).toBe('fabric');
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
    const boxes = dialog.locator('.q-select');
    await expect.poll(() => offered(boxes.nth(2))).toContain('0.16.5');
    // The stored values stay shown as they are, not as the lists' first entries.
    const shown = () => boxes.evaluateAll((els) => els.map((e) => [e.getAttribute('data-value'), e.textContent!.trim()]));
    expect(await shown()).toEqual([
      ['fabric', 'Fabric'],
      ['1.8.9', '1.8.9'],
      ['0.9.0', '0.9.0'],
    ]);

    // A game of this profile ends while the dialog is open.
    core.profiles[0] = { ...core.profiles[0], play_seconds: 4000, last_played: '2026-03-01T10:00:00.000+00:00' };

    await dialog.getByLabel('Profile name').fill('Alpha Prime');
    await dialog.getByLabel('Show snapshots').check();
    await expect.poll(() => core.callsOf('list_mc_versions').at(-1)).toEqual({ includeSnapshots: true });
    await dialog.getByRole('button', { name: 'Save' }).click();
    await dialog.waitFor({ state: 'detached' });

    // Only the editor's fields are sent; the core keeps what it stored meanwhile.
    const [sent] = core.callsOf('update_profile_fields') as { profileId: string; fields: Record<string, unknown> }[];
    expect(sent.profileId).toBe('a');
    expect(sent.fields).toMatchObject({ name: 'Alpha Prime', minecraft_version: '1.8.9', loader_version: '0.9.0' });
    for (const kept of ['id', 'play_seconds', 'last_played', 'created_at', 'folder']) expect(sent.fields).not.toHaveProperty(kept);
    expect(core.profiles[0]).toMatchObject({ name: 'Alpha Prime', play_seconds: 4000, last_played: '2026-03-01T10:00:00.000+00:00' });
    expect(core.callsOf('save_profile')).toHaveLength(0);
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
    await dialog.getByRole('button', { name: 'From server' }).click();
    await expectToast(page, 'Enter a server address first.');
    expect(core.callsOf('resolve_server')).toHaveLength(0);

    await dialog.getByLabel('Server address (host:port)').fill('  nowhere.example ');
    await dialog.getByRole('button', { name: 'From server' }).click();
    await expectToast(page, 'No server manifest found: No server manifest found');

    await dialog.getByLabel('Server address (host:port)').fill('play.example');
    await dialog.getByRole('button', { name: 'From server' }).click();
    await expectToast(page, 'Server detected: MC 24w14a · NeoForge. Auto-sync enabled.');
    expect(await dialog.getByLabel('Show snapshots').isChecked()).toBe(true);
    expect(await chosen(dialog.locator('.q-select').first())).toBe('neoforge');
    expect(await chosen(dialog.locator('.q-select').nth(1))).toBe('24w14a');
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

  it('offers each loader only the game versions its own metadata lists', async () => {
    const { page, core } = await open((c) => {
      c.profiles = [profile({ id: 'old', name: 'Old', minecraft_version: '1.8.9', loader: 'vanilla' })];
      c.on('list_mc_versions', () => ['1.21.1', '1.20.4', '1.8.9'].map((id) => ({ id, type: 'release' })));
      c.on('list_forge_game_versions', (a) => (a.loader === 'neoforge' ? ['1.20.4', '1.21', '1.21.1'] : ['1.21.1', '1.8.9']));
      // Fabric's list cannot be had: every version stays on offer.
      c.on('list_fabric_game_versions', () => {
        throw new CoreError('HTTP-Fehler: offline');
      });
    });
    await page.locator('[data-profile-id="old"]').getByRole('button', { name: 'Edit' }).click();
    const dialog = page.getByRole('dialog');
    const loader = dialog.locator('.q-select').first();
    const versions = () => offered(dialog.locator('.q-select').nth(1));
    const note = dialog.getByText('NeoForge is not available for Minecraft 1.8.9. Pick one of the listed versions.');
    await expect.poll(versions).toEqual(['1.21.1', '1.20.4', '1.8.9']);

    await choose(loader, 'neoforge');
    await expect.poll(versions).toEqual(['1.21.1', '1.20.4']);
    await note.waitFor();
    await choose(loader, 'forge');
    await expect.poll(versions).toEqual(['1.21.1', '1.8.9']);
    await note.waitFor({ state: 'detached' });
    await choose(loader, 'quilt');
    await expect.poll(versions).toEqual(['1.21.1', '1.20.4', '1.8.9']);
    // Each loader's list is asked once, whatever the player switches back and forth.
    await choose(loader, 'neoforge');
    await note.waitFor();
    expect(core.callsOf('list_forge_game_versions')).toEqual([{ loader: 'neoforge' }, { loader: 'forge' }]);
    expect(await toastTexts(page)).toEqual([]);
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
    // The core's German progress words stay out of an English page: the count is the page's own.
    await core.fire('import://progress', { current: 2, total: 5, detail: 'Mod 2/5 …' });
    await page.locator('.banner', { hasText: 'Importing pack: mod 2 of 5 …' }).waitFor();
    await core.fire('import://progress', { current: 0, total: 0, detail: 'Konfiguration wird entpackt …' });
    await page.locator('.banner', { hasText: 'Importing pack …' }).waitFor();
    hold.resolve(null);
    await expectToast(page, 'Profile “Imported Pack” imported.');
    await page.locator('.banner').waitFor({ state: 'detached' });
    await page.locator('[data-profile-id="imp"]').waitFor();
  });

  it('an import or export that is not whole names the entries in its warning', async () => {
    const { page } = await open((c) => {
      c.profiles = [profile({ id: 'a', name: 'Alpha' })];
      c.on('shell:openDialog', () => '/tmp/pack.quorpack');
      c.on('shell:saveDialog', () => '/tmp/Alpha.quorpack');
      c.on('import_profile', () => {
        c.profiles.push(profile({ id: 'imp', name: 'Teil' }));
        return { ...c.profiles.at(-1), left_out: ['instance/config/odd?.cfg', 'instance/saves/W/level.dat'] };
      });
      c.on('export_profile', async (a) => {
        await c.fire('export://windows-names', { dest: a.dest, entries: ['instance/config/end.'] });
        return a.dest;
      });
    });
    await page.getByRole('button', { name: 'Import' }).click();
    await expectToast(page, 'Profile “Teil” imported without 2 entries of the pack:');
    await expectToast(page, 'instance/config/odd?.cfg, instance/saves/W/level.dat');
    expect((await toastTexts(page)).some((t) => t.includes('Profile “Teil” imported.'))).toBe(false);

    await page.locator('[data-profile-id="a"]').click();
    await page.getByRole('button', { name: 'Export' }).click();
    await expectToast(page, 'Windows cannot restore 1 entry of this pack');
    await expectToast(page, 'instance/config/end.');
  });
});
