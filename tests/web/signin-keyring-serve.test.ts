// Signing in with Microsoft on a machine without a keyring, on the real core: the sign-in
// chain succeeds against local fakes, storing its token fails, and the panel says what failed
// and what the player can do, in the page's language, with the core's text beneath (folded
// under "Details" on the English page).
import { afterAll, beforeAll, expect, it } from 'vitest';
import fs from 'node:fs';
import path from 'node:path';
import type { Browser } from 'playwright-core';
import { fenceOffline, launchBrowser } from './lib/browser';
import { loopback } from './lib/close';
import { startServe, type Served } from './lib/serve';

let browser: Browser;
let chain: Awaited<ReturnType<typeof loopback>>;
let served: Served | undefined;
let work: string;

beforeAll(async () => {
  browser = await launchBrowser();
  work = fs.mkdtempSync(path.join(fs.realpathSync('/tmp'), 'quor-keyring-serve-'));
  // The Microsoft, Xbox and Minecraft services of one player; every step answers at once.
  chain = await loopback((req, res) => {
    const p = new URL(req.url ?? '/', 'http://x').pathname;
    const json = (body: unknown) => res.writeHead(200, { 'Content-Type': 'application/json' }).end(JSON.stringify(body));
    const xbl = { IssueInstant: '2026-01-01T00:00:00Z', Token: 'xbl', DisplayClaims: { xui: [{ uhs: 'uhs1' }] } };
    req.resume();
    req.on('end', () => {
      if (p === '/consumers/oauth2/v2.0/devicecode')
        return json({ user_code: 'CODE-1', verification_uri: 'https://www.microsoft.com/link', device_code: 'dc', expires_in: 900, interval: 1, message: 'm' });
      if (p === '/consumers/oauth2/v2.0/token') return json({ access_token: 'at', refresh_token: 'rt', expires_in: 3600 });
      if (p === '/user/authenticate' || p === '/xsts/authorize') return json(xbl);
      if (p === '/authentication/login_with_xbox') return json({ access_token: 'mc-Steve', expires_in: 86400 });
      if (p === '/minecraft/profile') return json({ id: '0123456789abcdef0123456789abcdef', name: 'Steve' });
      res.writeHead(404).end();
    });
  });
});

afterAll(async () => {
  await browser?.close();
  await served?.stop().catch(() => {});
  await chain?.close();
  fs.rmSync(work, { recursive: true, force: true });
});

it('explains a sign-in whose token cannot be stored, in English and in German', async () => {
  const endpoints = path.join(work, 'endpoints.json');
  const origin = chain.base;
  fs.writeFileSync(endpoints, JSON.stringify({ 'ms-login': origin, 'xbl-auth': origin, 'xsts-auth': origin, 'mc-services': origin }));
  // No session bus and no display to start one from: no keyring is reachable.
  served = await startServe({
    env: {
      QUOR_ENDPOINTS_FILE: endpoints,
      QUOR_CLIENT_ID: 'test-client',
      DBUS_SESSION_BUS_ADDRESS: `unix:path=${path.join(work, 'no-bus')}`,
      DISPLAY: '',
      WAYLAND_DISPLAY: '',
    },
  });
  const context = await browser.newContext({ viewport: { width: 1180, height: 760 } });
  await fenceOffline(context);
  const page = await context.newPage();
  const errors: string[] = [];
  page.on('pageerror', (e) => errors.push(e.message));

  const signIn = async (language: 'en' | 'de') => {
    fs.mkdirSync(path.join(served!.home, '.quorlauncher'), { recursive: true });
    fs.writeFileSync(path.join(served!.home, '.quorlauncher', 'config.json'), JSON.stringify({ locale: language }));
    await page.goto(served!.url.href);
    await page.getByRole('button', { name: language === 'de' ? 'Mit Microsoft anmelden' : 'Sign in with Microsoft' }).click();
    const line = page.getByRole('alert');
    await line.waitFor({ timeout: 20_000 });
    return line;
  };

  // On the English page the core's German words wait folded under "Details".
  const en = await signIn('en');
  expect(await en.innerText()).toMatch(
    /^Sign-in failed\. Your sign-in could not be stored safely because no keyring is available\. Start or unlock your system’s keyring \(such as GNOME Keyring or KWallet\), then try again\.\s+Details$/,
  );
  await en.getByRole('button', { name: 'Details' }).click();
  expect(await en.innerText()).toMatch(/Details\s+Keyring-Fehler: \S/);

  const de = await signIn('de');
  expect(await de.innerText()).toMatch(
    /^Die Anmeldung ist fehlgeschlagen\. Deine Anmeldung konnte nicht sicher gespeichert werden, weil kein Schlüsselbund verfügbar ist\..*\s+Keyring-Fehler: \S/s,
  );
  expect(errors).toEqual([]);
  await context.close();
});
