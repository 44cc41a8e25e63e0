// The launcher page in a real browser against the real core, through `quorctl serve`.
import { spawn, type ChildProcess } from 'node:child_process';
import fs from 'node:fs';
import http from 'node:http';
import os from 'node:os';
import path from 'node:path';
import { createInterface } from 'node:readline';
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import type { Browser } from 'playwright-core';
import { fenceOffline, launchBrowser } from './lib/browser';
import { pageDir, repo } from './lib/paths';

const buildDir = process.env.QUOR_BUILD_DIR ?? path.join(repo, 'build');
const quorctl = path.join(buildDir, 'quorctl');

let browser: Browser;
let home: string;
let child: ChildProcess;
let url: URL;

beforeAll(async () => {
  if (!fs.existsSync(quorctl)) throw new Error(`${quorctl} is missing; build it or set QUOR_BUILD_DIR`);
  home = fs.mkdtempSync(path.join(os.tmpdir(), 'quor-serve-home-'));
  // Standard input stays open as a pipe: when this process dies, the server ends with it.
  const env: NodeJS.ProcessEnv = { ...process.env, HOME: home };
  delete env.QUOR_ENDPOINTS_FILE; // no outside service is needed, and none may be reached
  child = spawn(quorctl, ['serve', '--root', pageDir, '--exit-with-stdin'], {
    env,
    stdio: ['pipe', 'pipe', 'inherit'],
  });
  const first = await new Promise<string>((resolve, reject) => {
    const lines = createInterface({ input: child.stdout! });
    lines.once('line', resolve);
    child.once('exit', (code) => reject(new Error(`quorctl serve ended with ${code}`)));
  });
  url = new URL(first);
  browser = await launchBrowser();
});

afterAll(async () => {
  await browser?.close();
  child?.stdin?.end();
  child?.kill();
  if (home) fs.rmSync(home, { recursive: true, force: true });
});

describe('quorctl serve', () => {
  it('serves the page only to a caller with the token and on its own address', async () => {
    expect(url.hostname).toBe('127.0.0.1');
    const token = url.searchParams.get('token')!;
    expect(token).toMatch(/^[0-9a-f]{64}$/);
    const base = `${url.origin}`;
    const invoke = (cmd: string, headers: Record<string, string>) =>
      fetch(`${base}/__quor/invoke/${cmd}`, { method: 'POST', headers, body: '{}' });

    expect((await fetch(`${base}/`)).status).toBe(403);
    expect((await fetch(`${base}/?token=${'0'.repeat(64)}`)).status).toBe(403);
    expect((await invoke('list_accounts', {})).status).toBe(403);
    expect((await invoke('list_accounts', { 'X-Quor-Token': token, Origin: 'http://evil.example' })).status).toBe(403);
    expect((await fetch(`${base}/__quor/events`)).status).toBe(403);

    // A page of another site that reached the port through its own host name (DNS rebinding).
    for (const host of [`evil.example:${url.port}`, `localhost:${url.port}`]) {
      const status = await new Promise<number>((resolve, reject) => {
        const req = http.request(
          { host: '127.0.0.1', port: Number(url.port), method: 'POST', path: '/__quor/invoke/list_accounts', headers: { Host: host, 'X-Quor-Token': token, 'Content-Length': 2 } },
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

  it('offline sign-in in the browser writes the account files of the real core', async () => {
    const context = await browser.newContext({ viewport: { width: 1180, height: 760 } });
    await fenceOffline(context);
    const page = await context.newPage();
    await page.goto(url.href);
    await page.getByText('Play offline').click();
    await page.getByPlaceholder('z. B. Quor123').fill('Alex');
    await page.getByRole('button', { name: "Let's go" }).click();
    await page.getByText('Offline mode: Alex').waitFor();
    await page.locator('.sidebar .box').getByText('Alex').waitFor();

    const data = path.join(home, '.quorlauncher');
    const accounts = JSON.parse(fs.readFileSync(path.join(data, 'accounts.json'), 'utf8'));
    expect(accounts).toEqual([{ uuid: expect.any(String), name: 'Alex', xuid: '', kind: 'offline' }]);
    expect(fs.readFileSync(path.join(data, 'active_account.json'), 'utf8')).toContain(accounts[0].uuid);

    // A fresh page starts in the main layout with the stored account.
    await page.reload();
    await page.locator('.sidebar .box').getByText('Alex').waitFor();
    await context.close();
  });
});
