// The settings view in a real browser against a scripted core: what is saved when, and over what.
import { describe, expect, it } from 'vitest';
import { DEFAULT_CONFIG, fakePageSuite, type FakePage } from './lib/browser';

const suite = fakePageSuite();
const stored = { ...DEFAULT_CONFIG, curseforge_api_key: 'cf-key', discord_app_id: '42', jvm_args: '-Xss2m' };

async function openSettings(f: FakePage) {
  await f.page.locator('.sidebar').getByText('Settings', { exact: true }).click();
  await f.page.getByRole('heading', { name: 'Settings' }).waitFor();
}
const alex = { uuid: '11111111-2222-3333-4444-555555555555', name: 'Alex', xuid: '', kind: 'offline' };
const start = (script: Parameters<typeof suite.start>[0]) => suite.start({ get_active_account: { ok: alex }, ...script });
const saves = async (f: FakePage) => (await f.calls('set_config')).map((c) => c.args!.cfg as Record<string, unknown>);

describe('settings view', () => {
  it('keeps the at-once buttons disabled until the settings have loaded', async () => {
    const f = await start({ get_config: [{ ok: stored }, { hold: true }] });
    await openSettings(f);
    const deutsch = f.page.getByRole('button', { name: 'Deutsch' });
    expect(await deutsch.isDisabled()).toBe(true);
    expect(await f.page.getByRole('button', { name: 'Classic (blue)' }).isDisabled()).toBe(true);
    await f.release('get_config', { ok: { ...stored, ram_mb: 8192 } });
    await expect.poll(() => deutsch.isDisabled()).toBe(false);
    await f.page.getByText('8192 MB').waitFor();
    expect(await saves(f)).toEqual([]);
  });

  it('saves edits only on Save, the language at once, and only changed fields over a fresh copy', async () => {
    const f = await start({ get_config: { ok: stored }, set_config: { ok: null } });
    await openSettings(f);
    await f.page.getByText('4096 MB').waitFor();
    expect(await f.page.locator('label[for=ram]').innerText()).toBe('Assigned RAM: 4096 MB (4.0 GB)');
    const ram = f.page.locator('#ram');
    expect([await ram.getAttribute('min'), await ram.getAttribute('max'), await ram.getAttribute('step')]).toEqual(['1024', '16384', '512']);
    await ram.fill('6144');
    await f.page.getByPlaceholder('automatic (JAVA_HOME / PATH)').fill('/opt/java/bin/java');
    await f.page.getByRole('button', { name: '#ef4444' }).click();
    await f.page.getByText('Unsaved changes').waitFor();
    expect(await saves(f)).toEqual([]);

    // The language is stored at once, alone, and the page speaks it at once; the bar stays.
    await f.page.getByRole('button', { name: 'Deutsch' }).click();
    await f.page.getByText('Ungespeicherte Änderungen').waitFor();
    await f.page.getByRole('heading', { name: 'Einstellungen' }).waitFor();
    expect(await saves(f)).toEqual([{ ...stored, locale: 'de' }]);

    // Meanwhile another writer changed a key this view does not edit, and one it does.
    await f.script('get_config', { ok: { ...stored, locale: 'de', discord_app_id: '99', close_on_launch: true } });
    await f.page.getByRole('button', { name: 'Speichern' }).click();
    await f.page.getByText('Einstellungen gespeichert.').waitFor();
    expect((await saves(f))[1]).toEqual({
      ...stored,
      locale: 'de',
      discord_app_id: '99',
      close_on_launch: true,
      ram_mb: 6144,
      java_path: '/opt/java/bin/java',
      accent: '#ef4444',
    });
    await expect.poll(() => f.page.getByText('Ungespeicherte Änderungen').count()).toBe(0);
    expect((await f.calls('set_accent_icon')).at(-1)!.args).toEqual({ green: false });
    const accent = await f.page.evaluate(() => document.documentElement.style.getPropertyValue('--accent'));
    expect(accent).toBe('#ef4444');
    expect(await f.page.locator('img.logo').getAttribute('src')).toBe('/logo-blue.webp');
  });

  it('disables the IP checkbox while Discord is off but keeps its value, and shows a failed save', async () => {
    const f = await start({ get_config: { ok: { ...stored, bg_theme: '' } }, set_config: { error: 'Datei gesperrt' } });
    await openSettings(f);
    const showIp = f.page.getByLabel('Show server IP on Discord');
    await f.page.getByLabel('Enable Discord Rich Presence').uncheck();
    expect(await showIp.isDisabled()).toBe(true);
    expect(await showIp.isChecked()).toBe(true);
    expect(await f.page.getByRole('button', { name: 'Website (green)' }).getAttribute('class')).toContain('on');
    await f.page.getByRole('button', { name: 'Save' }).click();
    const failed = f.page.locator('.toast', { hasText: 'The settings could not be saved.' });
    await failed.getByRole('button', { name: 'Details' }).click();
    await failed.getByText('Datei gesperrt').waitFor();
    await f.page.getByText('Unsaved changes').waitFor();
  });

  it('checks for an update, then offers to install it; imports and says what it copied', async () => {
    const f = await start({
      check_update: [{ ok: { available: false, current: '0.5.4', latest: '0.5.4', notes: '' } }, { ok: { available: true, current: '0.5.4', latest: '0.6.0', notes: '' } }],
      list_profiles: { ok: [{ id: 'p1', name: 'Pack One' }] },
      import_vanilla: [{ ok: ['servers.dat', 'options.txt'] }, { ok: [] }],
      // A game folder is there: the empty import means everything is already present.
      vanilla_game_dir: { ok: { path: '/home/alex/.minecraft', found: true } },
    });
    await openSettings(f);
    await f.page.getByRole('button', { name: 'Check for updates' }).click();
    await f.page.getByText('Update 0.6.0 available.').waitFor();
    await f.page.getByRole('button', { name: 'Install update 0.6.0' }).waitFor();
    await f.page.getByRole('button', { name: 'Import', exact: true }).click();
    await f.page.getByText('Imported: servers.dat, options.txt').waitFor();
    await f.page.getByRole('button', { name: 'Import', exact: true }).click();
    await f.page.getByText('Nothing to import — everything already present.').waitFor();
    expect((await f.calls('import_vanilla')).map((c) => c.args)).toEqual([
      { profileId: 'p1', includeWorlds: false },
      { profileId: 'p1', includeWorlds: false },
    ]);
  });
});
