// The launcher page in a real browser against a scripted core: the account menu, the confirmation dialog and the update banner.
import { describe, expect, it } from 'vitest';
import { DEFAULT_CONFIG, fakePageSuite, type FakePage, type Script } from './lib/browser';

const suite = fakePageSuite();
const start = suite.start;

const alex = { uuid: '11111111-2222-3333-4444-555555555555', name: 'Alex', xuid: '', kind: 'offline' };
const steve = { uuid: '0123456789abcdef0123456789abcdef', name: 'Steve', xuid: '2535', kind: 'online' };

describe('account menu', () => {
  async function withTwoAccounts(extra: Script = {}) {
    const f = await start({ get_active_account: { ok: steve }, list_accounts: { ok: [steve, alex] }, ...extra });
    await f.page.locator('.sidebar .box').click();
    await f.page.getByText('Accounts', { exact: true }).waitFor();
    return f;
  }

  it('switches to another account with a toast; the own row only closes the menu', async () => {
    const f = await withTwoAccounts({ switch_account: { ok: alex } });
    await f.page.locator('.menu .row.active .pick').click();
    await expect.poll(() => f.page.locator('.menu').count()).toBe(0);
    expect(await f.calls('switch_account')).toEqual([]);

    await f.page.locator('.sidebar .box').click();
    await f.page.locator('.menu .row', { hasText: 'Alex' }).locator('.pick').click();
    await f.page.getByText('Switched to Alex').waitFor();
    expect((await f.calls('switch_account')).map((c) => c.args)).toEqual([{ uuid: alex.uuid }]);
    expect(await f.page.locator('.sidebar .box .name').innerText()).toBe('Alex');
    expect(await f.page.locator('.sidebar .box .tile').innerText()).toBe('A');
  });

  it('removing the last account after confirming returns to the sign-in screen', async () => {
    const f = await withTwoAccounts({ remove_account: [{ ok: steve }, { ok: null }], list_accounts: [{ ok: [steve, alex] }, { ok: [steve] }] });
    await f.page.locator('.menu .row', { hasText: 'Alex' }).getByRole('button', { name: 'Remove' }).click();
    await f.page.getByText('Remove Alex?').waitFor();
    await f.page.getByText('This signs the account out on this device. You can add it again anytime.').waitFor();
    await f.page.locator('.overlay').getByRole('button', { name: 'Remove' }).click();
    await expect.poll(async () => (await f.page.locator('.menu .row').allInnerTexts()).length).toBe(1);
    expect(await f.calls('switch_account')).toEqual([]);
    expect(await f.page.locator('.toast').count()).toBe(0);

    await f.page.locator('.menu .row', { hasText: 'Steve' }).getByRole('button', { name: 'Remove' }).click();
    await f.page.locator('.overlay').getByRole('button', { name: 'Remove' }).click();
    await f.page.getByText('Sign in with Microsoft').waitFor();
    expect((await f.calls('remove_account')).map((c) => c.args)).toEqual([{ uuid: alex.uuid }, { uuid: steve.uuid }]);
  });

  it('adds an account through the add dialog; a click on the scrim or one Escape closes it', async () => {
    const f = await withTwoAccounts({ auth_offline: { ok: { ...alex, name: 'Notch', uuid: 'n' } } });
    await f.page.getByRole('button', { name: 'Add account' }).click();
    await f.page.locator('.dialog').getByText('Play offline').waitFor();
    // The dialog takes the menu's place: nothing of the menu is left above the dimmed page.
    expect(await f.page.locator('.menu').count()).toBe(0);
    await f.page.locator('.scrim').click({ position: { x: 5, y: 5 } });
    await expect.poll(() => f.page.locator('.scrim').count()).toBe(0);

    await f.page.locator('.sidebar .box').click();
    await f.page.getByRole('button', { name: 'Add account' }).click();
    await f.page.locator('.dialog').waitFor();
    await f.page.keyboard.press('Escape');
    await expect.poll(() => f.page.locator('.scrim, .menu').count()).toBe(0);

    await f.page.locator('.sidebar .box').click();
    await f.page.getByRole('button', { name: 'Add account' }).click();
    await f.page.locator('.dialog').getByText('Play offline').click();
    await f.page.getByPlaceholder('z. B. Quor123').fill('Notch');
    await f.page.getByRole('button', { name: "Let's go" }).click();
    await f.page.getByText('Offline mode: Notch').waitFor();
    expect(await f.page.locator('.sidebar .box .name').innerText()).toBe('Notch');
    expect(await f.page.locator('.scrim, .menu').count()).toBe(0);
  });

  it('lists an account stored twice (a hand-edited file) as two rows', async () => {
    const f = await start({ get_active_account: { ok: steve }, list_accounts: { ok: [steve, alex, alex] } });
    const errors: string[] = [];
    f.page.on('pageerror', (e) => errors.push(e.message));
    await f.page.locator('.sidebar .box').click();
    await expect.poll(() => f.page.locator('.menu .row').allInnerTexts()).toEqual([
      expect.stringContaining('Steve'),
      expect.stringContaining('Alex'),
      expect.stringContaining('Alex'),
    ]);
    expect(errors).toEqual([]);
  });

  it('falls back to the second avatar service once, then hides the picture', async () => {
    const f = await withTwoAccounts();
    await expect.poll(() => f.outside.length).toBeGreaterThanOrEqual(2);
    await expect.poll(() => f.page.locator('.sidebar .box img').count()).toBe(0);
    const box = f.outside.filter((u) => u.includes(steve.uuid) || u.includes('01234567-89ab-cdef-0123-456789abcdef'));
    expect(box.some((u) => u.endsWith('/avatar/01234567-89ab-cdef-0123-456789abcdef/64'))).toBe(true);
    expect(box.some((u) => u.endsWith(`/helm/${steve.uuid}/64.png`))).toBe(true);
    expect(await f.page.locator('.sidebar .box .name').innerText()).toBe('Steve');
  });
});

describe('confirmation dialog keys', () => {
  // The remove button of a row asks; remove_account shows whether the answer was true.
  async function ask() {
    const f = await start({ get_active_account: { ok: steve }, list_accounts: { ok: [steve, alex] }, remove_account: { ok: steve } });
    await f.page.locator('.sidebar .box').click();
    return {
      f,
      open: async () => {
        await f.page.locator('.menu .row', { hasText: 'Alex' }).getByRole('button', { name: 'Remove' }).click();
        await f.page.locator('.overlay').waitFor();
      },
      removals: async () => (await f.calls('remove_account')).length,
    };
  }

  it('Escape answers false, Enter true, Enter on the focused cancel button false', async () => {
    const { f, open, removals } = await ask();
    await open();
    await f.page.keyboard.press('Escape');
    await expect.poll(() => f.page.locator('.overlay').count()).toBe(0);
    expect(await removals()).toBe(0);

    await open();
    await f.page.locator('.overlay').getByRole('button', { name: 'Cancel' }).focus();
    await f.page.keyboard.press('Enter');
    await expect.poll(() => f.page.locator('.overlay').count()).toBe(0);
    expect(await removals()).toBe(0);

    await open();
    await f.page.keyboard.press('Enter');
    await expect.poll(removals).toBe(1);

    await open();
    await f.page.locator('.overlay').getByRole('button', { name: 'Remove' }).focus();
    await f.page.keyboard.press('Enter');
    await expect.poll(removals).toBe(2);
  });

  it('a click beside the card answers nothing and leaves the dialog open', async () => {
    const { f, open, removals } = await ask();
    await open();
    await f.page.locator('.overlay').click({ position: { x: 10, y: 10 } });
    await f.page.waitForTimeout(200);
    expect(await f.page.locator('.overlay').count()).toBe(1);
    expect(await removals()).toBe(0);
  });
});

describe('update banner', () => {
  it.each([
    ['', 'QuorLauncher 0.5.5 is available.'],
    ['Fixes', 'QuorLauncher 0.5.5 is available — Fixes.'],
  ])('reads right with notes %j', async (notes, text) => {
    const f = await start({ check_update: { ok: { available: true, current: '0.5.4', latest: '0.5.5', notes } } });
    await f.page.getByText(text, { exact: true }).waitFor();
  });

  it('a failing install shows what failed with the core text beneath, and enables the buttons again; a running one disables them', async () => {
    const fail = 'HTTP-Fehler: 503 Service Unavailable';
    const f = await start({
      check_update: { ok: { available: true, current: '0.5.4', latest: '0.5.5', notes: '' } },
      install_update: [{ error: fail }, { hold: true }],
    });
    const now = f.page.getByRole('button', { name: 'Update now' });
    await now.click();
    // On an English page the core's German words open from the toast's "Details".
    const toast = f.page.locator('.toast', { hasText: 'The update could not be installed.' });
    await toast.getByRole('button', { name: 'Details' }).click();
    await toast.getByText(fail).waitFor();
    await expect.poll(() => now.isEnabled()).toBe(true);

    await now.click();
    const installing = f.page.getByRole('button', { name: 'Installing …' });
    await installing.waitFor();
    expect(await installing.isDisabled()).toBe(true);
    expect(await f.page.getByRole('button', { name: 'Later' }).isDisabled()).toBe(true);
    expect((await f.calls('install_update')).length).toBe(2);
  });

  it('Later hides the banner', async () => {
    const f = await start({ check_update: { ok: { available: true, current: '0.5.4', latest: '0.5.5', notes: '' } } });
    await f.page.getByRole('button', { name: 'Later' }).click();
    await expect.poll(() => f.page.locator('.banner').count()).toBe(0);
  });
});
