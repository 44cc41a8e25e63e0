// The launcher page in a real browser against a scripted core: the start, the frame and the boot time.
import { describe, expect, it } from 'vitest';
import { DEFAULT_CONFIG, fakePageSuite, type FakePage, type Script } from './lib/browser';

const suite = fakePageSuite();
const start = suite.start;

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

describe('frame', () => {
  it('shows the studio notice when the studio is not built in', async () => {
    const f = await start({ get_active_account: { ok: alex } });
    await f.context.route(/\/kilnworks\//, (r) => r.fulfill({ status: 404, contentType: 'text/plain', body: 'not found' }));
    await f.page.getByText('Mod Creator', { exact: true }).click();
    await f.page.getByText('Kilnworks not installed yet').waitFor();
    await f.page.getByText('The Mod Creator assets are not bundled in this build yet.').waitFor();
    expect(await f.page.locator('iframe').count()).toBe(0);
  });

  it('shows the studio in its frame, and the studio works there', async () => {
    const f = await start({ get_active_account: { ok: alex }, kilnworks_load_api_keys: { ok: { apiKey: '', openrouterKey: '' } } });
    await f.page.getByText('Mod Creator', { exact: true }).click();
    const studio = f.page.frameLocator('iframe[title="Kilnworks"]');
    await studio.getByText('Noch keine Projekte').waitFor();
    await studio.getByRole('button', { name: 'Projekt erstellen' }).click();
    await studio.getByLabel('Projekt Name').fill('Framed');
    await studio.getByLabel(/^Mod ID/).fill('framed');
    await studio.getByLabel('Author').fill('Alex');
    await studio.getByRole('button', { name: 'Erstellen', exact: true }).click();
    await studio.getByText('Übersicht').waitFor();
    expect(await f.page.getByText('Kilnworks not installed yet').count()).toBe(0);
  });

  it('window buttons call the window commands and a core failure shows as an error toast', async () => {
    const f = await start({ get_active_account: { ok: alex }, window_minimize: { ok: null }, window_close: { error: 'Nicht gefunden: Fenster' } });
    await f.page.getByRole('button', { name: 'Minimize' }).click();
    await f.page.getByRole('button', { name: 'Close' }).click();
    // On an English page the core's words open from the toast's "Details".
    await f.page.locator('.toast').getByRole('button', { name: 'Details' }).click();
    await f.page.getByText('Nicht gefunden: Fenster').waitFor();
    expect((await f.calls()).filter((c) => String(c.cmd).startsWith('window_')).map((c) => c.cmd)).toEqual(['window_minimize', 'window_close']);
  });
});

describe('boot time', () => {
  // From the start of navigation to the first frame that shows a button with `label`, median of 5.
  async function medianBoot(url: string, label: string, init?: () => void) {
    const times: number[] = [];
    for (let i = 0; i < 5; i++) {
      const context = await suite.browser.newContext();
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
    const launcher = await medianBoot(suite.server.url, 'Play offline', () => {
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
