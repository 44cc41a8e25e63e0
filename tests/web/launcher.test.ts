// The launcher page in a real browser against a scripted core.
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import type { Browser } from 'playwright-core';
import { DEFAULT_CONFIG, launchBrowser, openFakePage, servePage, type FakePage, type Script } from './lib/browser';

let browser: Browser;
let server: { url: string; close: () => Promise<void> };
const open: FakePage[] = [];

beforeAll(async () => {
  browser = await launchBrowser();
  server = await servePage();
});
afterAll(async () => {
  for (const p of open) await p.close().catch(() => {});
  await browser?.close();
  await server?.close();
});

async function start(script: Script = {}, options: Parameters<typeof openFakePage>[3] = {}): Promise<FakePage> {
  const p = await openFakePage(browser, server.url, script, options);
  open.push(p);
  return p;
}

const alex = { uuid: '11111111-2222-3333-4444-555555555555', name: 'Alex', xuid: '', kind: 'offline' };
const steve = { uuid: '0123456789abcdef0123456789abcdef', name: 'Steve', xuid: '2535', kind: 'online' };

describe('start', () => {
  it.each([
    ['en', ['Sign in with Microsoft', 'Play offline', 'Your lightweight Minecraft launcher']],
    ['de', ['Mit Microsoft anmelden', 'Offline spielen', 'Dein schlanker Minecraft-Launcher']],
  ])('with %s saved, reads English while starting and the saved language afterwards', async (loc, texts) => {
    const f = await start({ get_config: { hold: true } });
    await f.page.getByText('QuorLauncher is starting …').waitFor();
    await f.release('get_config', { ok: { ...DEFAULT_CONFIG, locale: loc } });
    for (const text of texts) await f.page.getByText(text, { exact: true }).waitFor();
    expect(await f.page.locator('html').getAttribute('lang')).toBe(loc);
    expect(await f.page.getByRole('button', { name: loc === 'de' ? 'Schließen' : 'Close' }).count()).toBe(1);
  });

  it('switches every text of the main layout with the language', async () => {
    const f = await start({ get_active_account: { ok: alex }, get_config: { ok: { ...DEFAULT_CONFIG, locale: 'de' } } });
    const nav = f.page.locator('nav');
    await nav.getByText('Einstellungen').waitFor();
    expect(await nav.locator('.entry').allInnerTexts()).toEqual(['Start', 'Mods', 'Server-Sync', 'Freunde', 'Mod-Creator', 'Einstellungen']);
  });

  it.each([
    ['#1bd96a', '/logo-green.webp', true, '#16ae55', 'rgba(27, 217, 106, 0.32)'],
    ['#3b82f6', '/logo-blue.webp', false, '#2f68c5', 'rgba(59, 130, 246, 0.32)'],
  ])('accent %s shows %s and asks for the matching window icon', async (accent, logo, green, accent2, glow) => {
    const f = await start({ get_config: { ok: { ...DEFAULT_CONFIG, accent } } });
    await f.page.getByText('Play offline').waitFor();
    expect(await f.page.locator('.titlebar img').getAttribute('src')).toBe(logo);
    expect((await f.calls('set_accent_icon')).map((c) => c.args)).toEqual([{ green }]);
    const vars = await f.page.evaluate(() => {
      const s = document.documentElement.style;
      return [s.getPropertyValue('--accent'), s.getPropertyValue('--accent-2'), s.getPropertyValue('--accent-glow')];
    });
    // The second colour is the accent darkened to 80 %, the glow the accent at 32 %.
    expect(vars).toEqual([accent, accent2, glow]);
  });

  it('a failed start call leaves English, the sign-in screen and the green logo, and still checks for updates', async () => {
    const errors: string[] = [];
    const f = await start(
      {
        get_config: { error: 'Fehler beim Lesen' },
        get_active_account: { ok: steve },
        check_update: { ok: { available: true, current: '0.5.4', latest: '0.5.5', notes: '' } },
      },
      { consoleErrors: errors },
    );
    await f.page.getByText('Sign in with Microsoft').waitFor();
    await f.page.getByText('QuorLauncher 0.5.5 is available.').waitFor();
    expect(await f.page.locator('.titlebar img').getAttribute('src')).toBe('/logo-green.webp');
    expect(errors.join('\n')).toContain('Fehler beim Lesen');
    expect(await f.calls('set_accent_icon')).toEqual([]);
  });

  it('calls check_update only after the start calls have answered', async () => {
    const f = await start({ list_profiles: { hold: true } });
    await f.page.getByText('QuorLauncher is starting …').waitFor();
    expect(await f.calls('check_update')).toEqual([]);
    await f.release('list_profiles', { ok: [] });
    await f.page.getByText('Play offline').waitFor();
    await expect.poll(async () => (await f.calls('check_update')).length).toBe(1);
  });
});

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
      auth_poll: [{ ok: null }, { ok: null }, { ok: steve }],
    });
    await f.page.getByText('Sign in with Microsoft').click();
    await f.page.getByText('QX7-PLM2').waitFor();
    await f.page.getByText('Waiting for confirmation …').waitFor();
    await f.page.getByText('QX7-PLM2').click();
    await f.page.getByText('Code copied.').waitFor();
    await f.page.getByRole('button', { name: 'Open https://microsoft.example/link' }).click();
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
    await f.page.getByText(expired).waitFor({ timeout: 10_000 });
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
    await f.page.getByText('Adresse nicht erlaubt: file:///etc/passwd').waitFor();
    expect(await f.calls('openUrl')).toEqual([]);
  });
});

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

  it('adds an account through the add dialog; a click on the scrim closes it', async () => {
    const f = await withTwoAccounts({ auth_offline: { ok: { ...alex, name: 'Notch', uuid: 'n' } } });
    await f.page.getByText('＋ Add account').click();
    await f.page.locator('.dialog').getByText('Play offline').waitFor();
    await f.page.locator('.scrim').click({ position: { x: 5, y: 5 } });
    await expect.poll(() => f.page.locator('.scrim').count()).toBe(0);

    // The menu stays open behind the dialog.
    await f.page.getByText('＋ Add account').click();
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

  it('a failing install shows the core text and enables the buttons again; a running one disables them', async () => {
    const fail = 'HTTP-Fehler: 503 Service Unavailable';
    const f = await start({
      check_update: { ok: { available: true, current: '0.5.4', latest: '0.5.5', notes: '' } },
      install_update: [{ error: fail }, { hold: true }],
    });
    const now = f.page.getByRole('button', { name: 'Update now' });
    await now.click();
    await f.page.getByText(fail).waitFor();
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

describe('frame', () => {
  it('shows the studio notice when the studio is not built in', async () => {
    const f = await start({ get_active_account: { ok: alex } });
    await f.page.getByText('Mod Creator', { exact: true }).click();
    await f.page.getByText('Kilnworks not installed yet').waitFor();
    await f.page.getByText('The Mod Creator assets are not bundled in this build yet.').waitFor();
    expect(await f.page.locator('iframe').count()).toBe(0);
  });

  it('window buttons call the window commands and a core failure shows as an error toast', async () => {
    const f = await start({ get_active_account: { ok: alex }, window_minimize: { ok: null }, window_close: { error: 'Nicht gefunden: Fenster' } });
    await f.page.getByRole('button', { name: 'Minimize' }).click();
    await f.page.getByRole('button', { name: 'Close' }).click();
    await f.page.getByText('Nicht gefunden: Fenster').waitFor();
    expect((await f.calls()).filter((c) => String(c.cmd).startsWith('window_')).map((c) => c.cmd)).toEqual(['window_minimize', 'window_close']);
  });
});

describe('boot time', () => {
  // From the start of navigation to the first frame that shows a button with `label`, median of 5.
  async function medianBoot(url: string, label: string, init?: () => void) {
    const times: number[] = [];
    for (let i = 0; i < 5; i++) {
      const context = await browser.newContext();
      if (init) await context.addInitScript(init);
      const page = await context.newPage();
      await page.goto(url);
      const at = await page.waitForFunction(
        (text) => ([...document.querySelectorAll('button')].some((b) => b.textContent?.includes(text)) ? performance.now() : 0),
        label,
        { polling: 'raf' },
      );
      times.push((await at.jsonValue()) as number);
      await context.close();
    }
    times.sort((a, b) => a - b);
    return { median: times[2], times };
  }

  it('reaches the first interactive screen quickly (median of 5)', async () => {
    const launcher = await medianBoot(server.url, 'Play offline', () => {
      (window as any).webkit = {
        messageHandlers: {
          quor: {
            postMessage: async (m: any) =>
              ({
                get_active_account: { ok: null },
                list_profiles: { ok: [] },
                get_config: { ok: { locale: 'en', accent: '', bg_theme: '' } },
                check_update: { ok: { available: false } },
              })[m.cmd as string] ?? { ok: null },
          },
        },
      };
    });
    // The same browser showing a bare page with one button: what this machine needs for any
    // page at all right now (the test machine may be busy).
    const bare = await medianBoot('data:text/html,<!doctype html><button>Play offline</button>', 'Play offline');
    const fmt = (t: number[]) => t.map((x) => x.toFixed(0)).join(', ');
    console.log(
      `boot to interactive: median ${launcher.median.toFixed(0)} ms of ${fmt(launcher.times)}; ` +
        `bare page ${bare.median.toFixed(0)} ms of ${fmt(bare.times)}`,
    );
    // A start-up that waits on something (a timer, a command answered late, a chain of
    // requests) shows here: 1.5 s, or eight bare pages on a machine slower than that.
    expect(launcher.median).toBeLessThan(Math.max(1500, 8 * bare.median));
  }, 180_000); // ten fresh browser contexts: slow on a busy machine
});
