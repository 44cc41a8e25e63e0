// The launcher page in a real browser against a scripted core: offline and Microsoft sign-in.
import { describe, expect, it } from 'vitest';
import { DEFAULT_CONFIG, fakePageSuite, type FakePage, type Script } from './lib/browser';

const suite = fakePageSuite();
const start = suite.start;

const alex = { uuid: '11111111-2222-3333-4444-555555555555', name: 'Alex', xuid: '', kind: 'offline' };
const steve = { uuid: '0123456789abcdef0123456789abcdef', name: 'Steve', xuid: '2535', kind: 'online' };

describe('offline sign-in', () => {
  it('refuses a short name, then signs in, stores the account and greets', async () => {
    const f = await start({ auth_offline: { ok: alex } });
    await f.page.getByText('Play offline').click();
    const field = f.page.getByPlaceholder('z. B. Quor123');
    expect(await field.getAttribute('maxlength')).toBe('16');
    await field.fill('  ab  ');
    await f.page.getByRole('button', { name: "Let's go" }).click();
    await f.page.getByText('Name must be at least 3 characters.').waitFor();
    expect(await f.calls('auth_offline')).toEqual([]);

    await field.fill('  Alex ');
    await f.page.getByRole('button', { name: "Let's go" }).click();
    await f.page.getByText('Offline mode: Alex').waitFor();
    expect((await f.calls('auth_offline')).map((c) => c.args)).toEqual([{ name: 'Alex' }]);
    expect((await f.calls('set_active_account')).map((c) => c.args)).toEqual([{ account: alex }]);
    await f.page.locator('.sidebar').getByText('Offline', { exact: true }).waitFor();
    expect(await f.page.locator('.sidebar .box .name').innerText()).toBe('Alex');
  });

  it('shows names and error texts from outside as text, never as markup', async () => {
    const name = '<b>x</b><img src=x onerror="window.__pwned=1">';
    const f = await start({ auth_offline: [{ error: '<i>kaputt</i>' }, { ok: { ...alex, name } }] });
    await f.page.getByText('Play offline').click();
    await f.page.getByPlaceholder('z. B. Quor123').fill('Alex');
    await f.page.getByRole('button', { name: "Let's go" }).click();
    // The core's words wait folded under "Details" on the English page.
    await f.page.getByRole('alert').getByRole('button', { name: 'Details' }).click();
    await f.page.getByText('<i>kaputt</i>').waitFor();
    await f.page.getByRole('button', { name: "Let's go" }).click();
    await f.page.getByText(`Offline mode: ${name}`).waitFor();
    expect(await f.page.locator('.sidebar .box .name').innerText()).toBe(name);
    expect(await f.page.locator('#app b:text("x"), #app i:text("kaputt")').count()).toBe(0);
    expect(await f.page.evaluate(() => (window as any).__pwned)).toBeUndefined();
  });
});

describe('Microsoft sign-in', () => {
  const code = {
    user_code: 'QX7-PLM2',
    verification_uri: 'https://microsoft.example/link',
    device_code: 'dev-123',
    expires_in: 900,
    interval: 1,
    message: '',
  };

  it('shows the code, opens the page through the shell, polls twice pending, then signs in', async () => {
    const f = await start({
      auth_request_device_code: { ok: code },
      // The third answer waits for the test: on a busy machine the two pending polls may be
      // over before the clicks below, and the signed-in frame would replace the panel.
      auth_poll: [{ ok: null }, { ok: null }, { hold: true }],
    });
    await f.page.getByText('Sign in with Microsoft').click();
    await f.page.getByText('QX7-PLM2').waitFor();
    await f.page.getByText('Waiting for confirmation …').waitFor();
    await f.page.getByText('QX7-PLM2').click();
    await f.page.getByText('Code copied.').waitFor();
    await f.page.getByRole('button', { name: 'Open https://microsoft.example/link' }).click();
    await f.release('auth_poll', { ok: steve });
    await f.page.getByText('Welcome, Steve!').waitFor({ timeout: 10_000 });

    const polls = await f.calls('auth_poll');
    expect(polls.map((c) => c.args)).toEqual([{ deviceCode: 'dev-123' }, { deviceCode: 'dev-123' }, { deviceCode: 'dev-123' }]);
    expect((await f.calls('openUrl')).map((c) => c.url)).toEqual(['https://microsoft.example/link']);
    expect((await f.calls('set_active_account')).map((c) => c.args)).toEqual([{ account: steve }]);
    await f.page.locator('.sidebar').getByText('Microsoft', { exact: true }).waitFor();
  });

  it('shows the expired-code error, stops polling, and Back clears it', async () => {
    const expired = 'Authentifizierung fehlgeschlagen: Code abgelaufen.';
    const f = await start({ auth_request_device_code: { ok: code }, auth_poll: [{ ok: null }, { error: expired }] });
    await f.page.getByText('Sign in with Microsoft').click();
    await f.page.getByRole('alert').getByRole('button', { name: 'Details' }).click({ timeout: 10_000 });
    await f.page.getByText(expired).waitFor();
    await expect.poll(async () => f.page.getByText('Waiting for confirmation …').count()).toBe(0);
    expect(await f.page.getByText('QX7-PLM2').count()).toBe(1);
    await f.page.waitForTimeout(1500);
    expect((await f.calls('auth_poll')).length).toBe(2);
    await f.page.getByRole('button', { name: 'Back' }).click();
    await f.page.getByText('Sign in with Microsoft').waitFor();
    expect(await f.page.getByText(expired).count()).toBe(0);
  });

  it('ignores a poll answer that arrives after the player went back', async () => {
    const f = await start({ auth_request_device_code: { ok: code }, auth_poll: { hold: true } });
    await f.page.getByText('Sign in with Microsoft').click();
    await f.page.getByText('QX7-PLM2').waitFor();
    await f.page.getByRole('button', { name: 'Back' }).click();
    await f.release('auth_poll', { ok: steve });
    await f.page.waitForTimeout(300);
    expect(await f.calls('set_active_account')).toEqual([]);
    expect(await f.page.getByText('Sign in with Microsoft').count()).toBe(1);
  });

  it('does not open a verification address that is not a web page', async () => {
    const f = await start({ auth_request_device_code: { ok: { ...code, verification_uri: 'file:///etc/passwd' } }, auth_poll: { hold: true } });
    await f.page.getByText('Sign in with Microsoft').click();
    await f.page.getByRole('button', { name: 'Open file:///etc/passwd' }).click();
    // On an English page the core's words open from the toast's "Details".
    await f.page.locator('.toast').getByRole('button', { name: 'Details' }).click();
    await f.page.getByText('Adresse nicht erlaubt: file:///etc/passwd').waitFor();
    expect(await f.calls('openUrl')).toEqual([]);
  });
});
