// Two players, each with the real core behind their page (`quorctl serve` with its own keyring),
// sign in with Microsoft against local fakes of the sign-in chain, then befriend each other and
// chat through the fake friends service: the core signs them in to it, the pages do the rest.
import fs from 'node:fs';
import path from 'node:path';
import { afterAll, beforeAll, expect, it } from 'vitest';
import type { Browser, Page } from 'playwright-core';
import { fenceOffline, launchBrowser, shoot } from './lib/browser';
import { startFakeFriends, type FakeFriends } from './lib/fake-friends';
import { startServe } from './lib/serve';
import { loopback } from './lib/close';

let browser: Browser;
let svc: FakeFriends;
const running: Array<{ stop: () => Promise<void> }> = [];

beforeAll(async () => {
  browser = await launchBrowser();
  svc = await startFakeFriends();
  running.push({ stop: () => svc.close() });
});
afterAll(async () => {
  await browser?.close();
  for (const r of running.reverse()) await r.stop().catch(() => {});
});

/** The Microsoft, Xbox and Minecraft services for one player. */
async function signInChain(id: string, name: string): Promise<string> {
  const server = await loopback((req, res) => {
    const p = new URL(req.url ?? '/', 'http://x').pathname;
    const json = (body: unknown) => res.writeHead(200, { 'Content-Type': 'application/json' }).end(JSON.stringify(body));
    const xbl = { IssueInstant: '2026-01-01T00:00:00Z', Token: 'xbl', DisplayClaims: { xui: [{ uhs: 'uhs1' }] } };
    req.resume();
    req.on('end', () => {
      if (p === '/consumers/oauth2/v2.0/devicecode')
        return json({ user_code: 'CODE-1', verification_uri: 'https://www.microsoft.com/link', device_code: 'dc', expires_in: 900, interval: 1, message: 'm' });
      if (p === '/consumers/oauth2/v2.0/token') return json({ access_token: 'at', refresh_token: 'rt', expires_in: 3600 });
      if (p === '/user/authenticate' || p === '/xsts/authorize') return json(xbl);
      if (p === '/authentication/login_with_xbox') return json({ access_token: `mc-${name}`, expires_in: 86400 });
      if (p === '/minecraft/profile') return json({ id, name });
      res.writeHead(404).end();
    });
  });
  running.push({ stop: server.close });
  return server.base;
}

async function player(id: string, name: string, viewport = { width: 1180, height: 760 }): Promise<Page> {
  const origin = await signInChain(id, name);
  const dir = fs.mkdtempSync(path.join(fs.realpathSync('/tmp'), 'quor-friends-serve-'));
  running.push({ stop: async () => fs.rmSync(dir, { recursive: true, force: true }) });
  const endpoints = path.join(dir, 'endpoints.json');
  const chain = { 'ms-login': origin, 'xbl-auth': origin, 'xsts-auth': origin, 'mc-services': origin };
  fs.writeFileSync(endpoints, JSON.stringify({ ...chain, friends: svc.url }));
  const s = await startServe({ keyring: true, env: { QUOR_ENDPOINTS_FILE: endpoints, QUOR_CLIENT_ID: 'test-client' } });
  running.push(s);
  const context = await browser.newContext({ viewport });
  await fenceOffline(context);
  const page = await context.newPage();
  await page.goto(s.url.href);
  await page.getByText('Sign in with Microsoft').click();
  await page.getByText(`Welcome, ${name}!`).waitFor({ timeout: 20_000 });
  return page;
}

const nav = (p: Page, label: string) => p.locator('.sidebar').getByText(label, { exact: true }).click();

it('two Microsoft players befriend each other and chat through the friends service', async () => {
  const steve = await player('0123456789abcdef0123456789abcdef', 'Steve');
  const alex = await player('aaaaaaaabbbbccccddddeeeeeeeeeeee', 'Alex');

  await nav(steve, 'Friends');
  await steve.getByPlaceholder('Add friend by name').fill('Alex');
  await steve.getByRole('button', { name: 'Add', exact: true }).click();
  await steve.getByText('Friend request sent.').waitFor();

  await nav(alex, 'Friends');
  await alex.getByRole('button', { name: 'Accept' }).click({ timeout: 20_000 });
  await alex.locator('.friend').getByText('Steve').click();
  await alex.getByPlaceholder('Message…').fill('hello from the real core');
  await alex.getByRole('button', { name: 'Send', exact: true }).click();
  await alex.locator('.msg.mine .bubble').getByText('hello from the real core').waitFor({ timeout: 15_000 });

  await steve.getByText('Alex: hello from the real core').waitFor({ timeout: 15_000 });
  await nav(steve, 'Home');
  await nav(steve, 'Friends');
  await steve.locator('.friend').getByText('Alex').click();
  await steve.locator('.msg .bubble').getByText('hello from the real core').waitFor();
  expect(svc.auths.every((h) => h.startsWith('Bearer session-'))).toBe(true);
});

it('a Microsoft player meets a failing friends service: told it is out of reach, then retries', async () => {
  const page = await player('99999999888877776666555555555555', 'Kai', { width: 940, height: 620 });
  svc.down = 500;
  try {
    await nav(page, 'Friends');
    const line = page.getByText('The friends service cannot be reached right now.');
    await line.waitFor({ timeout: 20_000 });
    expect(await page.getByText('Friends & chat need a Microsoft account.').count()).toBe(0);
    // A failure, drawn in the error colour (not the accent green).
    expect(await line.evaluate((el) => getComputedStyle(el).color)).toBe('rgb(240, 85, 107)');

    // Whether the page's own call or the core's sign-in at the service met the fault, it is
    // told as the service's, never as the player's sign-in ("Authentifizierung fehlgeschlagen").
    svc.expireTokens('99999999888877776666555555555555');
    const said = 'The friend request could not be sent. The friends service had a problem (HTTP 500). Try again in a few minutes.';
    for (let i = 1; i <= 3; i++) {
      await page.getByPlaceholder('Add friend by name').fill(`Steve${i}`);
      await page.getByRole('button', { name: 'Add', exact: true }).click();
      await expect.poll(() => page.locator('.toast.error', { hasText: said }).count()).toBe(i);
    }
    const text = (await page.locator('.toast').allTextContents()).join('\n');
    expect(text).not.toMatch(/Authentifizierung|internal|sign-in again/);

    // Three toasts at the smallest window leave "Try again" uncovered and pressable.
    // (They move out of its way within a moment of the newest one's arrival.)
    const retry = page.getByRole('button', { name: 'Try again' });
    const covering = async () => {
      const r = (await retry.boundingBox())!;
      // What shows of each toast (a narrow gap cuts the oldest off at the stack's top).
      const boxes = await page.locator('.toast').evaluateAll((els) =>
        els.map((e) => {
          const t = e.getBoundingClientRect();
          const stack = e.parentElement!.getBoundingClientRect();
          return { x: t.x, y: Math.max(t.top, stack.top), right: t.right, bottom: Math.min(t.bottom, stack.bottom), left: t.left, top: Math.max(t.top, stack.top) };
        }),
      );
      return boxes.filter((b) => b.right > r.x && b.left < r.x + r.width && b.bottom > r.y && b.top < r.y + r.height);
    };
    await expect.poll(covering, { timeout: 3000 }).toEqual([]);
    await shoot(page, 'friends-failing-940');
  } finally {
    svc.down = null;
  }
  await page.getByRole('button', { name: 'Try again' }).click({ trial: true, timeout: 2000 });
  await page.getByRole('button', { name: 'Try again' }).click();
  await page.getByText('The friends service cannot be reached right now.').waitFor({ state: 'detached', timeout: 20_000 });

  // A server fault's own word ("internal") is not shown as if it explained anything.
  svc.feedbackAnswers.push({ status: 500, body: JSON.stringify({ ok: false, error: 'internal' }) });
  await nav(page, 'Settings');
  await page.getByPlaceholder('Describe the bug or your idea…').fill('The sky is green.');
  await page.getByRole('button', { name: 'Send', exact: true }).click();
  const failed = page.locator('.toast.error', { hasText: 'Could not send feedback.' });
  await failed.waitFor();
  expect(await failed.innerText()).toContain('(HTTP 500)');
  expect(await failed.textContent()).not.toContain('internal');
});
