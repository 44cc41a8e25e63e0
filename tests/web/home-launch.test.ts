// A launch from the profile page and the game console against a fake core.
import { describe, expect, it } from 'vitest';
import type { Page } from 'playwright-core';
import { CoreError, deferred, homeSuite, profile, type FakeCore } from './home-kit';

const { open, toastTexts, expectToast } = homeSuite();

describe('launch from the profile page', () => {
  const alpha = profile({ id: 'a', name: 'Alpha' });
  const beta = profile({ id: 'b', name: 'Beta' });

  it('shows progress, keeps the launch marked across a view change, and lingers after "launched"', async () => {
    const launch = deferred();
    const { page, core } = await open((c) => {
      c.profiles = [structuredClone(alpha), structuredClone(beta)];
      c.on('launch', () => launch.promise);
    });
    await page.locator('[data-profile-id="a"]').click();
    await page.getByRole('button', { name: 'Play' }).click();
    const bar = page.getByRole('progressbar');
    await bar.getByText('Preparing the game version …').waitFor();
    expect(await bar.textContent()).toContain('0%');
    expect(core.callsOf('launch')).toEqual([{ profileId: 'a' }]);

    // The stage speaks the page's language; the core's German line is not shown.
    await core.fire('launch://progress', { stage: 'assets', current: 2, total: 5, detail: 'Assets werden geladen …' });
    await bar.getByText('Loading assets … (2/5)').waitFor();
    expect(await bar.textContent()).toContain('40%');
    expect(await page.getByRole('button', { name: 'Play' }).isDisabled()).toBe(true);

    // Away and back: the launch still runs in the core and Play is not offered again.
    await page.getByRole('button', { name: 'Settings' }).click();
    await page.getByRole('button', { name: 'Home' }).click();
    await page.locator('[data-profile-id="a"] .busy').waitFor();
    await page.locator('[data-profile-id="a"]').click();
    expect(await page.getByRole('button', { name: 'Play' }).isDisabled()).toBe(true);
    await bar.getByText('Loading assets … (2/5)').waitFor();
    // Another profile is not marked by it.
    await page.getByRole('button', { name: '← All profiles' }).click();
    await page.locator('[data-profile-id="b"]').click();
    expect(await page.getByRole('button', { name: 'Play' }).isDisabled()).toBe(false);
    expect(await bar.count()).toBe(0);
    await page.getByRole('button', { name: '← All profiles' }).click();
    await page.locator('[data-profile-id="a"]').click();

    core.profiles[0].last_played = new Date().toISOString();
    // The linger is timed by the page's own clock: on a busy machine the test's own steps may
    // take longer than the linger itself.
    const launchedAt = await page.evaluate(() => {
      const w = window as unknown as { barGoneAt: number | null };
      w.barGoneAt = null;
      new MutationObserver(() => {
        if (w.barGoneAt === null && !document.querySelector('[role="progressbar"]')) w.barGoneAt = performance.now();
      }).observe(document.body, { childList: true, subtree: true });
      const payload = { stage: 'launched', current: 1, total: 1, detail: 'Minecraft läuft' };
      window.dispatchEvent(new CustomEvent('quor:event', { detail: { event: 'launch://progress', payload } }));
      return performance.now();
    });
    launch.resolve(4242);
    await expectToast(page, 'Alpha started.');
    // The core set the last-played time: the reloaded list shows it.
    await page.locator('[data-chip="lastplayed"]', { hasText: 'today' }).waitFor();
    await bar.waitFor({ state: 'detached', timeout: 10_000 });
    const goneAt = (await page.evaluate(() => (window as unknown as { barGoneAt: number | null }).barGoneAt)) ?? 0;
    expect(goneAt - launchedAt).toBeGreaterThanOrEqual(1400);
    expect(await page.getByRole('button', { name: 'Play' }).isDisabled()).toBe(false);
    expect(core.callsOf('launch')).toHaveLength(1);
  });

  it('a failed launch shows the core text, clears the progress at once and leaves the running game its output', async () => {
    const { page, core } = await open((c) => {
      c.profiles = [structuredClone(alpha), structuredClone(beta)];
      c.on('launch', (a) =>
        a.profileId === 'a' ? 11 : Promise.reject(new CoreError('Authentifizierung fehlgeschlagen: Kein Account eingeloggt.')),
      );
    });
    await page.locator('[data-profile-id="a"]').click();
    await page.getByRole('button', { name: 'Play' }).click();
    await expectToast(page, 'Alpha started.');
    await page.getByRole('button', { name: '← All profiles' }).click();

    await page.locator('[data-profile-id="b"]').click();
    await page.getByRole('button', { name: 'Play' }).click();
    await expectToast(page, 'Authentifizierung fehlgeschlagen: Kein Account eingeloggt.');
    expect(await page.getByRole('progressbar').count()).toBe(0);
    expect(await page.getByRole('button', { name: 'Play' }).isDisabled()).toBe(false);

    await page.getByRole('button', { name: '← All profiles' }).click();
    await page.locator('[data-profile-id="a"]').click();
    await page.getByRole('tab', { name: /Console/ }).click();
    await core.fire('minecraft://log', { line: 'still alpha', stream: 'stdout' });
    await page.locator('[data-testid="console"] .ln', { hasText: 'still alpha' }).waitFor();
  });

  it('a failed launch stays on the profile page until the next launch: marked console lines and the status', async () => {
    let fail = true;
    const { page } = await open((c) => {
      c.profiles = [structuredClone(beta)];
      c.on('launch', () => (fail ? Promise.reject(new CoreError('Start fehlgeschlagen\nCaused by: java.lang.Error')) : 12));
    });
    await page.locator('[data-profile-id="b"]').click();
    await page.getByRole('button', { name: 'Play' }).click();
    const chip = page.locator('[data-chip="failed"]');
    await chip.waitFor();
    expect(await chip.getAttribute('data-tip')).toBe('Start fehlgeschlagen\nCaused by: java.lang.Error');
    expect(await page.locator('[data-dot="error"]').count()).toBe(1);

    // Still there after the toast has gone and after a visit to the grid.
    await page.getByRole('button', { name: '← All profiles' }).click();
    await page.locator('[data-profile-id="b"]').click();
    await page.getByRole('tab', { name: /Console/ }).click();
    const lines = page.locator('[data-testid="console"] .ln.error');
    await expect.poll(() => lines.allInnerTexts()).toEqual(['— launch failed —', 'Start fehlgeschlagen', 'Caused by: java.lang.Error']);
    expect(await page.getByTestId('console-status').innerText()).toBe('✕ Launch failed');

    fail = false;
    await page.getByRole('button', { name: 'Play' }).click();
    await expect.poll(() => chip.count()).toBe(0);
    expect(await page.getByTestId('console-status').innerText()).not.toBe('✕ Launch failed');
  });

  it('console: line levels, the exit marker, and output only on the launched profile page', async () => {
    // The core reports the game as running from the launch to its exit, so the page's poll
    // agrees with the output it is shown.
    let alive = false;
    const { page, core } = await open((c) => {
      c.profiles = [structuredClone(alpha), structuredClone(beta)];
      c.on('launch', () => {
        alive = true;
        return 77;
      });
      c.on('is_running', (a) => alive && a.profileId === 'a');
    });
    await page.locator('[data-profile-id="a"]').click();
    await page.getByRole('button', { name: 'Play' }).click();
    await expectToast(page, 'Alpha started.');
    await page.getByRole('tab', { name: /Console/ }).click();
    await page.getByText('No output yet.', { exact: false }).waitFor();

    const lines: [string, string][] = [
      ['[Render thread/INFO]: Setting user: Steve', 'stdout'],
      ['plain words on stderr', 'stderr'],
      ['[main/WARN]: odd but fine', 'stderr'],
      ['error: could not open file', 'stdout'],
      ['compiled with 0 errors', 'stdout'],
      ['java.lang.IllegalStateException: boom', 'stdout'],
    ];
    for (const [line, stream] of lines) await core.fire('minecraft://log', { line, stream });
    const rows = page.locator('[data-testid="console"] .ln');
    await expect.poll(() => rows.count()).toBe(lines.length);
    const classes = await rows.evaluateAll((els) => els.map((e) => e.className));
    expect(classes).toEqual(['ln stdout', 'ln stderr error', 'ln stderr warn', 'ln stdout error', 'ln stdout', 'ln stdout error']);
    await page.locator('[data-dot="live"]').waitFor();
    await page.getByTestId('console-status').getByText('● running').waitFor();

    core.profiles[0].play_seconds = 3725;
    alive = false;
    await core.fire('minecraft://exit', { code: 1, pid: 77 });
    await page.getByText('— process exited (exit code 1) —').waitFor();
    expect(await rows.last().getAttribute('class')).toBe('ln stderr error');
    await page.getByTestId('console-status').getByText('✕ Exit 1').waitFor();
    await page.locator('[data-dot="error"]').waitFor();
    // The exit reloads the list: the play time the core added shows on the page.
    await page.locator('[data-chip="playtime"]', { hasText: '1h 2m' }).waitFor();

    await page.getByRole('button', { name: 'Clear', exact: true }).click();
    await page.getByTestId('console-status').getByText('○ not started').waitFor();
    expect(await page.locator('[data-dot="error"]').count()).toBe(0);

    // Another profile's page does not take the launched game's output.
    await page.getByRole('button', { name: '← All profiles' }).click();
    await page.locator('[data-profile-id="b"]').click();
    await page.getByRole('tab', { name: /Console/ }).click();
    await core.fire('minecraft://log', { line: 'for alpha only', stream: 'stdout' });
    await core.fire('minecraft://exit', { code: 0, pid: 77 });
    await page.waitForTimeout(300);
    expect(await page.locator('[data-testid="console"] .ln').count()).toBe(0);
    await page.getByTestId('console-status').getByText('○ not started').waitFor();
  });

  it('an exit without a code reads "?" and leaves the status at not started', async () => {
    const { page, core } = await open((c) => {
      c.profiles = [structuredClone(alpha)];
      c.on('launch', () => 5);
    });
    await page.locator('[data-profile-id="a"]').click();
    await page.getByRole('button', { name: 'Play' }).click();
    await expectToast(page, 'Alpha started.');
    await page.getByRole('tab', { name: /Console/ }).click();
    await core.fire('minecraft://exit', { code: null, pid: 5 });
    await page.getByText('— process exited (exit code ?) —').waitFor();
    await page.getByTestId('console-status').getByText('○ not started').waitFor();
    expect(await page.locator('[data-dot="error"]').count()).toBe(0);
  });

  it('Stop kills the running instance through the core; the console keeps "stopped" with the time it ran', async () => {
    let running = true;
    const { page, core } = await open((c) => {
      c.profiles = [structuredClone(alpha)];
      c.on('is_running', () => running);
      c.on('kill_instance', () => {
        running = false;
        return null;
      });
    });
    await page.locator('[data-profile-id="a"]').click();
    await page.getByText('● running').first().waitFor();
    await page.getByRole('button', { name: 'Stop' }).click();
    await expectToast(page, 'Minecraft instance stopped.');
    expect(core.callsOf('kill_instance')).toEqual([{ profileId: 'a' }]);
    await page.getByRole('button', { name: 'Play' }).waitFor();
    await page.getByRole('tab', { name: /Console/ }).click();
    const status = page.getByTestId('console-status');
    expect(await status.innerText()).toBe('■ stopped');
    // A game this page did not start: its exit is still the stopped game's.
    await core.fire('minecraft://exit', { code: null, pid: 31337, seconds: 95, stopped: true });
    await page.getByText('— instance stopped via the launcher after 1m 35s —').waitFor();
    expect(await status.innerText()).toBe('■ stopped after 1m 35s');
    expect(await page.locator('[data-dot="error"]').count()).toBe(0);
  });

  it('Stop for a game that already ended shows the core text', async () => {
    const { page } = await open((c) => {
      c.profiles = [structuredClone(alpha)];
      c.on('is_running', () => true);
      c.on('kill_instance', () => Promise.reject(new CoreError('Nicht gefunden: Keine laufende Instanz')));
    });
    await page.locator('[data-profile-id="a"]').click();
    await page.getByRole('button', { name: 'Stop' }).click();
    await expectToast(page, 'Nicht gefunden: Keine laufende Instanz');
  });
});
