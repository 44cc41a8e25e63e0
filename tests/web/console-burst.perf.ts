// A game that prints 50,000 lines at once must not freeze the page: every line event is its
// own task (as the window delivers them), the console keeps only the newest lines up to its
// cap, and (as a benchmark figure, QUOR_BENCH=1) no task of the page runs longer than 50 ms.
// Prints the figures it measured.
import { expect, it } from 'vitest';
import { openWithFakeCore, profile } from './home-kit';
import { fakePageSuite } from './lib/browser';
import { loadText } from './lib/load';

const LINES = 50_000;
const CAP = 3000;
const TASK_LIMIT_MS = 50;
// The 50 ms goal is a benchmark figure (QUOR_BENCH=1, bench/page/run.sh): how long a task runs
// depends on what else the machine does, so the test run checks what the console keeps, not
// how fast it got there.
const BENCH = process.env.QUOR_BENCH === '1';

// One browser and one page server for the file.
const suite = fakePageSuite();

it(`shows a burst of ${LINES} log lines within the cap without a long task`, async () => {
  const { page, core, context } = await openWithFakeCore(suite.browser, suite.server.url, (c) => {
    c.profiles = [profile({ id: 'a', name: 'Alpha' })];
    c.on('launch', () => 1);
  });
  try {
    await page.locator('[data-profile-id="a"]').click();
    await page.getByRole('button', { name: 'Play' }).click();
    await page.locator('.toast', { hasText: 'Alpha started.' }).waitFor();
    await page.getByRole('tab', { name: /Console/ }).click();
    await page.getByText('No output yet.', { exact: false }).waitFor();

    const burst = (round: number) => page.evaluate(
      ({ lines, round }) =>
        new Promise<{ longTasks: number[]; maxGap: number; elapsed: number; shown: number; last: string }>((done) => {
          const longTasks: number[] = [];
          const observer = new PerformanceObserver((list) => {
            for (const e of list.getEntries()) longTasks.push(e.duration);
          });
          observer.observe({ type: 'longtask', buffered: false });

          // Frame gaps: how long the page went without drawing while the burst ran.
          let maxGap = 0;
          let lastFrame = performance.now();
          let measuring = true;
          const frame = (t: number) => {
            maxGap = Math.max(maxGap, t - lastFrame);
            lastFrame = t;
            if (measuring) requestAnimationFrame(frame);
          };
          requestAnimationFrame(frame);

          const panel = document.querySelector('[data-testid="console"]')!;
          const lastLine = () => panel.lastElementChild?.lastElementChild ?? null;
          const lastText = `[Render thread/INFO]: line ${lines - 1} of burst ${round}`;
          const start = performance.now();
          const channel = new MessageChannel();
          channel.port1.onmessage = (m) => {
            window.dispatchEvent(new CustomEvent('quor:event', { detail: m.data }));
          };
          // The lines are handed over in small slices, each from its own task, so that the feeding
          // itself is no long task: in the app they come from outside the page.
          const feeder = new MessageChannel();
          let next = 0;
          feeder.port1.onmessage = () => {
            const end = Math.min(lines, next + 200);
            for (; next < end; next++) {
              const i = next;
              const line = i % 97 === 0 ? `[main/WARN]: warning ${i}` : `[Render thread/INFO]: line ${i} of burst ${round}`;
              channel.port2.postMessage({ event: 'minecraft://log', payload: { line, stream: i % 89 === 0 ? 'stderr' : 'stdout' } });
            }
            if (next < lines) feeder.port2.postMessage(null);
          };
          feeder.port2.postMessage(null);
          const check = () => {
            if (lastLine()?.textContent === lastText) {
              const elapsed = performance.now() - start;
              // Let a last frame and any pending long-task entry arrive.
              setTimeout(() => {
                measuring = false;
                observer.disconnect();
                done({ longTasks, maxGap, elapsed, shown: panel.querySelectorAll('.ln').length, last: lastText });
              }, 300);
            } else {
              setTimeout(check, 20);
            }
          };
          check();
        }),
      { lines: LINES, round },
    );

    // One burst, counted as it ran: a retry would hide a page that misses its budget now and then.
    const result = await burst(1);
    const longest = result.longTasks.length ? Math.max(...result.longTasks) : 0;
    console.log(
      `console burst: ${LINES} lines shown in ${result.elapsed.toFixed(0)} ms; ${result.shown} kept; ` +
        `tasks over ${TASK_LIMIT_MS} ms: ${result.longTasks.length}, longest ${longest.toFixed(1)} ms; ` +
        `longest gap between frames ${result.maxGap.toFixed(1)} ms (${loadText()})`,
    );
    expect(result.shown).toBe(CAP);
    const first = await page.locator('[data-testid="console"] .ln').first().textContent();
    expect(first).toBe(`[Render thread/INFO]: line ${LINES - CAP} of burst 1`);
    if (BENCH) expect(result.longTasks.filter((d) => d > TASK_LIMIT_MS)).toEqual([]);
  } finally {
    await context.close();
  }
});
