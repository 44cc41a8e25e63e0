// The profile page's mods table and picture against a fake core.
import { describe, expect, it } from 'vitest';
import type { Page } from 'playwright-core';
import { CoreError, deferred, homeSuite, profile, type FakeCore } from './home-kit';

const { open, toastTexts, expectToast } = homeSuite();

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
    sha1: '0beec7b5ea3f0fdbc95d0dd47f3c5bc275da8a33',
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

  // The core hashes every jar without an icon of its own; no icon and no hash is a jar it
  // could not read whole at this listing.
  it('marks the mods the core could not read whole', async () => {
    const mods = [
      mod('Hashed', true),
      mod('Iconic', true, { icon: 'data:image/png;base64,AA==', sha1: '' }),
      mod('Unread', true, { sha1: '', source: 'unknown', version: '' }),
    ];
    const { page } = await open((c) => {
      c.profiles = [profile({ id: 'a', name: 'Alpha' })];
      c.on('list_mods', () => structuredClone(mods));
    });
    await page.locator('[data-profile-id="a"]').click();
    const marker = (file: string) => page.locator(`tr[data-file="${file}"] .unread`);
    await marker('unread.jar').waitFor();
    expect(await marker('unread.jar').getAttribute('data-tip')).toBe(
      'Could not be read completely: no checksum, so Modrinth was not asked. Reload to try again.',
    );
    expect(await marker('hashed.jar').count()).toBe(0);
    expect(await marker('iconic.jar').count()).toBe(0);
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
    await page.locator('[data-tip="Change profile picture (upload an image)"]').click();
    await expectToast(page, 'Profile picture set.');
    // Only the picture is sent; the play time the core stored meanwhile stays.
    expect(core.callsOf('update_profile_fields')[0]).toEqual({ profileId: 'a', fields: { icon: png } });
    expect(core.profiles[0].play_seconds).toBe(900);
    expect(await page.locator('.pic img').getAttribute('src')).toBe(png);
    await page.locator('[data-chip="playtime"]', { hasText: '15m' }).waitFor();

    await page.getByRole('button', { name: 'Remove picture' }).click();
    await expectToast(page, 'Profile picture removed.');
    expect(core.callsOf('update_profile_fields')[1]).toEqual({ profileId: 'a', fields: { icon: 'star' } });
    expect(core.profiles[0].play_seconds).toBe(900);
    expect(await page.locator('.pic img').getAttribute('src')).toBe('/default-profile.webp');
    expect(await page.getByRole('button', { name: 'Remove picture' }).count()).toBe(0);

    await page.getByRole('button', { name: '← All profiles' }).click();
    expect(await page.locator('[data-profile-id="a"] img').getAttribute('src')).toBe('/default-profile.webp');
  });
});
