// The friends view and the feedback form in a real browser, talking across origins to the
// stateful fake friends service; the core is scripted and hands out the service's tokens.
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { fakePageSuite, type FakePage } from './lib/browser';
import { startFakeFriends, type FakeFriends } from './lib/fake-friends';

const suite = fakePageSuite();
let svc: FakeFriends;
beforeAll(async () => {
  svc = await startFakeFriends();
});
afterAll(() => svc.close());

const steve = { uuid: '0123456789abcdef0123456789abcdef', name: 'Steve', xuid: '2535', kind: 'online' };
const alex = { uuid: 'aaaaaaaa-2222-3333-4444-555555555555', name: 'Alex', xuid: '77', kind: 'online' };
const offline = { uuid: '11111111-2222-3333-4444-555555555555', name: 'Offy', xuid: '', kind: 'offline' };

async function as(account: typeof steve, tokens: string[] = [svc.signIn(account.uuid, account.name)]): Promise<FakePage> {
  return suite.start({
    get_active_account: { ok: account },
    social_base: { ok: svc.url },
    social_session: tokens.map((tok) => ({ ok: tok })),
  });
}
const nav = (f: FakePage, label: string) => f.page.locator('.sidebar').getByText(label, { exact: true }).click();
const badge = (f: FakePage) => f.page.locator('.sidebar .badge');

describe('friends and chat', () => {
  it('two players befriend each other and chat: request, accept, send, unread badge, read', async () => {
    const a = await as(steve);
    const b = await as(alex);
    await nav(a, 'Friends');
    await a.page.getByPlaceholder('Add friend by name').fill('Alex');
    await a.page.getByRole('button', { name: 'Add', exact: true }).click();
    await a.page.getByText('Friend request sent.').waitFor();
    // A name the service does not know: what failed, with the service's own reason beneath.
    await a.page.getByPlaceholder('Add friend by name').fill('Nobody');
    await a.page.getByRole('button', { name: 'Add', exact: true }).click();
    const unknown = a.page.locator('.toast.error').filter({ hasText: 'The friend request could not be sent.' });
    await unknown.waitFor();
    expect(await unknown.locator('.core-words').innerText()).toBe('Player not found');
    await a.page.getByRole('heading', { name: 'Pending' }).waitFor();

    await expect.poll(() => badge(b).innerText(), { timeout: 15_000 }).toBe('1');
    await nav(b, 'Friends');
    await b.page.getByRole('button', { name: 'Accept' }).click();
    await b.page.locator('.friend').getByText('Steve').waitFor();
    await expect.poll(() => badge(b).count()).toBe(0);

    await nav(a, 'Home');
    await nav(a, 'Friends');
    await a.page.locator('.friend').getByText('Alex').click();
    await a.page.getByText('Say hi to Alex!').waitFor();
    const long = 'hi Alex ' + 'x'.repeat(400) + ' <b>not bold</b>';
    await a.page.getByPlaceholder('Message…').fill(long);
    await a.page.getByPlaceholder('Message…').press('Enter');
    await a.page.locator('.msg.mine .bubble').waitFor();
    expect(await a.page.getByPlaceholder('Message…').inputValue()).toBe('');

    // Alex, on the friends view without a conversation open, is told and counts it unread.
    await b.page.getByText('Steve: hi Alex xxx', { exact: false }).waitFor({ timeout: 15_000 });
    await expect.poll(() => badge(b).innerText(), { timeout: 15_000 }).toBe('1');
    await b.page.locator('.friend').getByText('Steve').click();
    const bubble = b.page.locator('.msg .bubble').first();
    await bubble.waitFor();
    expect(await bubble.innerText()).toBe(long);
    expect(await b.page.locator('.msg b').count()).toBe(0);
    // A long message wraps inside the chat column instead of widening the page.
    const widths = await b.page.evaluate(() => ({
      bubble: document.querySelector('.msg .bubble')!.getBoundingClientRect().width,
      chat: document.querySelector('.chat')!.getBoundingClientRect().width,
      page: document.documentElement.scrollWidth,
      view: window.innerWidth,
    }));
    expect(widths.bubble).toBeLessThan(widths.chat);
    expect(widths.page).toBeLessThanOrEqual(widths.view);
    await expect.poll(() => badge(b).count(), { timeout: 15_000 }).toBe(0);

    // The session token never reaches the page's storage.
    for (const f of [a, b]) {
      const kept = await f.page.evaluate(() => JSON.stringify({ ...localStorage }) + JSON.stringify({ ...sessionStorage }) + document.cookie);
      expect(kept).not.toContain('session-');
    }
  });

  it('asks the core for exactly one fresh token after the service refuses the old one', async () => {
    const uuid = 'cccccccc-2222-3333-4444-555555555555';
    const first = svc.signIn(uuid, 'Cora');
    const second = svc.signIn(uuid, 'Cora');
    svc.expireTokens(uuid);
    const fresh = svc.signIn(uuid, 'Cora');
    const f = await as({ ...steve, uuid, name: 'Cora' }, [first, fresh, second]);
    await nav(f, 'Friends');
    await f.page.getByText('No friends yet. Add someone by their Minecraft name.').waitFor();
    await expect.poll(async () => svc.auths.filter((h) => h === `Bearer ${fresh}`).length).toBeGreaterThan(1);
    expect((await f.calls('social_session')).length).toBe(2);
    expect(svc.auths.filter((h) => h === `Bearer ${first}`).length).toBe(1);
  });

  it('shows the Microsoft hint to an offline account and never polls', async () => {
    const f = await suite.start({ get_active_account: { ok: offline }, social_base: { ok: svc.url }, social_session: { error: 'Microsoft-Konto nötig' } });
    const asked: string[] = [];
    f.page.on('request', (r) => asked.push(r.url()));
    await nav(f, 'Friends');
    await f.page.getByText('Friends & chat need a Microsoft account.').waitFor();
    // The add form is no dead control: it is off and says why.
    const field = f.page.getByPlaceholder('Add friend by name');
    expect(await field.isDisabled()).toBe(true);
    expect(await f.page.getByRole('button', { name: 'Add', exact: true }).isDisabled()).toBe(true);
    expect(await f.page.getByTestId('friends-need-ms').textContent()).toBe(
      'Adding friends needs a Microsoft account. Sign in with Microsoft in the account menu.',
    );
    expect(await field.getAttribute('aria-describedby')).toBe('friends-need-ms');
    await f.page.waitForTimeout(1000);
    expect(asked.filter((u) => u.startsWith(svc.url))).toEqual([]);
  });
});

describe('feedback form', () => {
  it('sends the report, empties the fields; a refused or failed send says so', async () => {
    const f = await suite.start({ get_active_account: { ok: offline }, social_base: { ok: svc.url } });
    await nav(f, 'Settings');
    const text = f.page.getByPlaceholder('Describe the bug or your idea…');
    await f.page.getByRole('button', { name: 'Suggest a feature' }).click();
    await text.fill('  A dark mode please  ');
    await f.page.getByPlaceholder('Contact (optional, e.g. Discord or email)').fill(' me@example.org ');
    await f.page.getByRole('button', { name: 'Send', exact: true }).click();
    await f.page.getByText('Thanks! Your feedback was sent.').waitFor();
    expect(await text.inputValue()).toBe('');
    expect(svc.feedback.at(-1)).toMatchObject({
      project: 'QuorLauncher',
      type: 'feature',
      message: 'A dark mode please',
      contact: 'me@example.org',
      user: 'Offy',
    });

    svc.feedbackAnswers.push({ status: 500, body: 'oops' });
    await text.fill('again');
    await f.page.getByRole('button', { name: 'Send', exact: true }).click();
    const refused = f.page.locator('.toast.error').filter({ hasText: 'Could not send feedback.' });
    await refused.waitFor();
    expect(await refused.locator('.text').innerText()).toContain(
      'Could not send feedback. The friends service had a problem (HTTP 500). Try again in a few minutes.',
    );
    expect(await text.inputValue()).toBe('again');

    await f.script('social_base', { ok: 'http://127.0.0.1:9' });
    const g = await suite.start({ get_active_account: { ok: offline }, social_base: { ok: 'http://127.0.0.1:9' } });
    await nav(g, 'Settings');
    await g.page.getByPlaceholder('Describe the bug or your idea…').fill('x');
    await g.page.getByRole('button', { name: 'Send', exact: true }).click();
    await g.page.getByText(/^Could not send feedback\. The server could not be reached\./).waitFor();
  });
});
