// The studio with a store near the page's storage limit (about 5 MB over 20 projects): it opens
// it, and typing in a large project writes the store at most once per frame. As a benchmark
// (QUOR_BENCH=1, bench/page/run.sh) it must also become interactive within 1.5 times what
// reading that text (JSON.parse) and drawing the first list cost. Prints the figures it measured.
import { expect, it } from 'vitest';
import { fakePageSuite, fenceOffline } from './lib/browser';
import { loadText } from './lib/load';

// Start-up time against the yardstick is a benchmark figure; the test run takes one start and
// checks what it shows, not how long it took.
const BENCH = process.env.QUOR_BENCH === '1';
const RATIO = 1.5;

// One browser and one page server for the file.
const suite = fakePageSuite();

// 20 projects of 135 blocks, each block with its own texture (in the block and in the library).
function bigStore(): string {
  const projects = Array.from({ length: 20 }, (_, p) => {
    const blocks = [];
    const textures = [];
    for (let b = 0; b < 135; b++) {
      const url = `data:image/png;base64,${`${p}-${b}-`.padEnd(560, 'QUJD')}`;
      blocks.push({ id: `b-${p}-${b}`, name: `block_${b}`, displayName: `Block ${b}`, textureUrl: url, textureMode: 'all', hardness: 1.5,
        resistance: 6, lightLevel: 0, sound: 'stone', blockstateProperties: [], blockstateVariants: [], creativeTab: 'building_blocks',
        onRightClick: 'player.sendSystemMessage(Component.literal("hi"));', onBreak: '', customImports: '', customMethods: '' });
      textures.push({ id: `t-${p}-${b}`, name: `Block ${b}`, dataUrl: url, createdAt: '2026-01-01T00:00:00.000Z', sourceType: 'block', sourceName: `Block ${b}` });
    }
    return { id: `p-${p}`, name: `Project ${p}`, modId: `mod_${p}`, version: '1.0.0', author: 'A', description: '', minecraftVersion: '1.20.1',
      modLoader: 'forge', createdAt: '2026-01-01T00:00:00.000Z', lastModified: '2026-01-02T00:00:00.000Z', blocks, items: [], entities: [],
      recipes: [], enchantments: [], lootTables: [], advancements: [], textures, customClasses: [] };
  });
  return JSON.stringify({ state: { projects, currentProject: null, currentView: 'home', settings: {} }, version: 0 });
}

function counters() {
  const w = window as any;
  w.__writes = 0;
  w.__frames = 0;
  const set = Storage.prototype.setItem;
  Storage.prototype.setItem = function (k: string, v: string) {
    if (k === 'kilnworks-storage') w.__writes++;
    return set.call(this, k, v);
  };
  if (sessionStorage.getItem('kw-baseline') === '1') {
    const t0 = performance.now();
    JSON.parse(localStorage.getItem('kilnworks-storage') ?? 'null');
    w.__baseline = performance.now() - t0;
  }
  const tick = () => {
    w.__frames++;
    requestAnimationFrame(tick);
  };
  requestAnimationFrame(tick);
}

it('a store of about 5 MB loads and typing writes once per frame at most', async () => {
  const context = await suite.browser.newContext({ viewport: { width: 1180, height: 760 } });
  await fenceOffline(context);
  await context.addInitScript(counters);
  const page = await context.newPage();
  try {
    const text = bigStore();
    await page.goto(`${suite.server.url}kilnworks/`);
    await page.evaluate((t) => localStorage.setItem('kilnworks-storage', t), text);
    const runs: { total: number; load: number; render: number; parse: number }[] = [];
    for (let i = 0; i < (BENCH ? 12 : 1); i++) {
      // The yardstick: reading and parsing the same text first thing in a fresh page, as cold
      // as the studio's own start finds it.
      await page.evaluate(() => sessionStorage.setItem('kw-baseline', '1'));
      await page.reload();
      await page.getByText('Projekte (20)').waitFor();
      const parse = await page.evaluate(() => (window as any).__baseline as number);
      await page.evaluate(() => sessionStorage.removeItem('kw-baseline'));
      await page.reload();
      await page.getByText('Projekte (20)').waitFor();
      runs.push({ parse, ...(await page.evaluate(() => {
        const at = (n: string) => performance.getEntriesByName(n)[0].startTime;
        return { total: at('kilnworks:interactive') - at('kilnworks:start'), load: at('kilnworks:loaded') - at('kilnworks:start'),
          render: at('kilnworks:interactive') - at('kilnworks:loaded') };
      })) });
    }
    // The machine is shared: the fastest of several runs is the figure least disturbed by others.
    const best = (k: keyof (typeof runs)[0]) => Math.min(...runs.map((r) => r[k]));
    const [total, load, render, parse] = [best('total'), best('load'), best('render'), best('parse')];
    const budget = RATIO * (parse + render);
    const ratio = total / (parse + render);
    console.log(`studio start with ${(text.length / 1e6).toFixed(2)} M characters in 20 projects: interactive after ${total.toFixed(1)} ms ` +
      `(store ${load.toFixed(1)} ms, first list ${render.toFixed(1)} ms); reading and JSON.parse of the text in a fresh page ${parse.toFixed(1)} ms: ` +
      `ratio ${ratio.toFixed(2)} vs JSON.parse of the store + the first list (goal ≤ ${RATIO}, budget ${budget.toFixed(1)} ms)` +
      `${BENCH ? `: ${ratio <= RATIO ? 'PASS' : 'FAIL'}` : ''} (${loadText()})`);
    if (BENCH) expect(total).toBeLessThanOrEqual(budget);

    await page.locator('.project', { hasText: 'Project 7' }).click();
    await page.getByRole('button', { name: 'Blöcke', exact: true }).click();
    const search = page.getByLabel('Suchen');
    const before = await page.evaluate(() => [(window as any).__writes, (window as any).__frames]);
    // Each keystroke re-renders a large list; on a loaded machine that alone can take seconds.
    await search.pressSequentially('block_1 and some more text to type', { delay: 0, timeout: 120_000 });
    await page.waitForTimeout(400);
    const after = await page.evaluate(() => [(window as any).__writes, (window as any).__frames]);
    const writes = after[0] - before[0];
    const frames = after[1] - before[1];
    console.log(`typing 34 characters in a project of 135 blocks: ${writes} writes of the store over ${frames} frames (${loadText()})`);
    expect(writes).toBeGreaterThan(0);
    expect(writes).toBeLessThanOrEqual(frames);
    // Keystrokes faster than frames (a burst of input events in one task) make one write.
    const burst = await page.evaluate(async () => {
      const w = window as any;
      const input = document.querySelector<HTMLInputElement>('input[type="search"]')!;
      const start = w.__writes;
      for (let i = 0; i < 50; i++) {
        input.value += 'x';
        input.dispatchEvent(new Event('input', { bubbles: true }));
      }
      await new Promise((r) => setTimeout(r, 400));
      return w.__writes - start;
    });
    console.log(`50 input events in one task: ${burst} write(s) of the store`);
    expect(burst).toBe(1);
  } finally {
    await context.close();
  }
});
