// The launcher page in a real browser against the real core, through `quorctl serve`.
import fs from 'node:fs';
import http from 'node:http';
import path from 'node:path';
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import type { Browser } from 'playwright-core';
import { fenceOffline, launchBrowser } from './lib/browser';
import { startServe, type Served } from './lib/serve';
import { loopback } from './lib/close';

let browser: Browser;
const running: Array<{ stop: () => Promise<void> }> = [];

beforeAll(async () => {
  browser = await launchBrowser();
});
afterAll(async () => {
  await browser?.close();
  for (const r of running) await r.stop().catch(() => {});
});

async function serve(opts: Parameters<typeof startServe>[0] = {}): Promise<Served> {
  const s = await startServe(opts);
  running.push(s);
  return s;
}

async function openPage(s: Served) {
  const context = await browser.newContext({ viewport: { width: 1180, height: 760 } });
  await fenceOffline(context);
  const page = await context.newPage();
  await page.goto(s.url.href);
  return { context, page };
}

describe('quorctl serve', () => {
  it('serves the page only to a caller with the token and on its own address', async () => {
    const { url } = await serve();
    expect(url.hostname).toBe('127.0.0.1');
    const token = url.searchParams.get('token')!;
    expect(token).toMatch(/^[0-9a-f]{64}$/);
    const invoke = (cmd: string, headers: Record<string, string>) =>
      fetch(`${url.origin}/__quor/invoke/${cmd}`, { method: 'POST', headers, body: '{}' });

    expect((await fetch(`${url.origin}/`)).status).toBe(403);
    expect((await fetch(`${url.origin}/?token=${'0'.repeat(64)}`)).status).toBe(403);
    expect((await invoke('list_accounts', {})).status).toBe(403);
    expect((await invoke('list_accounts', { 'X-Quor-Token': token, Origin: 'http://evil.example' })).status).toBe(403);
    expect((await fetch(`${url.origin}/__quor/events`)).status).toBe(403);

    // A page of another site that reached the port through its own host name (DNS rebinding).
    for (const host of [`evil.example:${url.port}`, `localhost:${url.port}`]) {
      const status = await new Promise<number>((resolve, reject) => {
        const req = http.request(
          {
            host: '127.0.0.1',
            port: Number(url.port),
            method: 'POST',
            path: '/__quor/invoke/list_accounts',
            headers: { Host: host, 'X-Quor-Token': token, 'Content-Length': 2 },
          },
          (res) => (res.resume(), resolve(res.statusCode ?? 0)),
        );
        req.on('error', reject);
        req.end('{}');
      });
      expect(status, host).toBe(400);
    }

    expect(await (await invoke('list_accounts', { 'X-Quor-Token': token })).json()).toEqual({ ok: [] });
    expect(await (await invoke('Launch', { 'X-Quor-Token': token })).json()).toEqual({ error: 'Command Launch not found' });
  });

  // 300,000 levels of nesting in one argument used to end the core with a stack overflow
  // while the parsed value was copied; the reader now refuses it and the core goes on.
  it('answers an absurdly deep argument with an error and keeps answering', async () => {
    const { url } = await serve();
    const token = url.searchParams.get('token')!;
    const invoke = (cmd: string, body: string) =>
      fetch(`${url.origin}/__quor/invoke/${cmd}`, { method: 'POST', headers: { 'X-Quor-Token': token }, body });
    const deep = '{"profile":' + '{"a":'.repeat(300_000) + '1' + '}'.repeat(300_001);
    expect(await (await invoke('save_profile', deep)).json()).toEqual({
      error:
        'invalid args `profile` for command `save_profile`: command save_profile expected a value for key profile but the IPC call used a bytes payload',
    });
    expect(await (await invoke('no_such_command', deep)).json()).toEqual({ error: 'Command no_such_command not found' });
    expect(await (await invoke('list_accounts', '{}')).json()).toEqual({ ok: [] });
  });

  // The studio sends its document as JSON text inside the arguments' JSON: megabytes of it,
  // non-ASCII and escapes included, reach the file as sent.
  it('saves a studio document of several megabytes whole', async () => {
    const s = await serve();
    const token = s.url.searchParams.get('token')!;
    const dir = path.join(s.home, '.quorlauncher', 'kilnworks');
    fs.mkdirSync(dir, { recursive: true });
    const file = path.join(dir, 'Große Welt.kilnworks');
    const blocks = Array.from({ length: 40_000 }, (_, i) => ({ name: `block_${i}`, displayName: `Grüner „Block“ ${i} – 方块\n` }));
    const doc = JSON.stringify({ name: 'Blöcke', blocks }, null, 2);
    expect(doc.length).toBeGreaterThan(3_000_000);
    const res = await fetch(`${s.url.origin}/__quor/invoke/save_project_to_file`, {
      method: 'POST',
      headers: { 'X-Quor-Token': token },
      body: JSON.stringify({ filePath: file, projectJson: doc }),
    });
    expect(await res.json()).toEqual({ ok: `Projekt gespeichert: ${file}` });
    expect(fs.readFileSync(file, 'utf8') === doc).toBe(true);
  });

  it('offline sign-in in the browser writes the account files of the real core', async () => {
    const s = await serve();
    const { context, page } = await openPage(s);
    await page.getByRole('button', { name: 'Play offline' }).click();
    await page.getByPlaceholder('z. B. Quor123').fill('Alex');
    await page.getByRole('button', { name: "Let's go" }).click();
    await page.getByText('Offline mode: Alex').waitFor();
    await page.locator('.sidebar .box').getByText('Alex').waitFor();

    const data = path.join(s.home, '.quorlauncher');
    const accounts = JSON.parse(fs.readFileSync(path.join(data, 'accounts.json'), 'utf8'));
    expect(accounts).toEqual([{ uuid: expect.any(String), name: 'Alex', xuid: '', kind: 'offline' }]);
    expect(fs.readFileSync(path.join(data, 'active_account.json'), 'utf8')).toContain(accounts[0].uuid);

    // A fresh page starts in the main layout with the stored account.
    await page.reload();
    await page.locator('.sidebar .box').getByText('Alex').waitFor();
    await context.close();
  });

  it('Microsoft sign-in in the browser runs the real chain against local fakes of the services', async () => {
    // One loopback server stands in for the Microsoft, Xbox and Minecraft services; the token
    // endpoint answers "pending" twice before the player "confirms".
    let tokenCalls = 0;
    const seen: string[] = [];
    const fake = await loopback((req, res) => {
      const p = new URL(req.url ?? '/', 'http://x').pathname;
      seen.push(p);
      const json = (status: number, body: unknown) => res.writeHead(status, { 'Content-Type': 'application/json' }).end(JSON.stringify(body));
      const xbl = (token: string) => ({ IssueInstant: '2026-01-01T00:00:00Z', Token: token, DisplayClaims: { xui: [{ uhs: 'uhs1' }] } });
      req.resume();
      req.on('end', () => {
        if (p === '/consumers/oauth2/v2.0/devicecode')
          return json(200, { user_code: 'WXYZ-1234', verification_uri: 'https://www.microsoft.com/link', device_code: 'dc-9', expires_in: 900, interval: 1, message: 'm' });
        if (p === '/consumers/oauth2/v2.0/token')
          return ++tokenCalls <= 2 ? json(400, { error: 'authorization_pending' }) : json(200, { access_token: 'msa-at', refresh_token: 'msa-rt', expires_in: 3600 });
        if (p === '/user/authenticate') return json(200, xbl('xbl-tok'));
        if (p === '/xsts/authorize') return json(200, xbl('xsts-tok'));
        if (p === '/authentication/login_with_xbox') return json(200, { access_token: 'mc-tok', expires_in: 86400 });
        if (p === '/minecraft/profile') return json(200, { id: '0123456789abcdef0123456789abcdef', name: 'Steve' });
        json(404, {});
      });
    });
    running.push({ stop: fake.close });
    const origin = fake.base;

    const dir = fs.mkdtempSync(path.join(fs.realpathSync('/tmp'), 'quor-endpoints-'));
    const endpoints = path.join(dir, 'endpoints.json');
    fs.writeFileSync(endpoints, JSON.stringify({ 'ms-login': origin, 'xbl-auth': origin, 'xsts-auth': origin, 'mc-services': origin }));
    running.push({ stop: async () => fs.rmSync(dir, { recursive: true, force: true }) });

    const s = await serve({ keyring: true, env: { QUOR_ENDPOINTS_FILE: endpoints, QUOR_CLIENT_ID: 'test-client' } });
    const { context, page } = await openPage(s);
    await page.getByText('Sign in with Microsoft').click();
    await page.getByText('WXYZ-1234').waitFor();
    await page.getByText('Welcome, Steve!').waitFor({ timeout: 20_000 });
    await page.locator('.sidebar .box').getByText('Microsoft', { exact: true }).waitFor();

    expect(tokenCalls).toBe(3);
    expect(seen).toContain('/minecraft/profile');
    const accounts = JSON.parse(fs.readFileSync(path.join(s.home, '.quorlauncher', 'accounts.json'), 'utf8'));
    expect(accounts).toEqual([{ uuid: expect.stringMatching(/^0123456789abcdef0123456789abcdef$|^01234567-89ab-cdef-0123-456789abcdef$/), name: 'Steve', xuid: 'uhs1', kind: 'online' }]);
    await context.close();
  });
});
