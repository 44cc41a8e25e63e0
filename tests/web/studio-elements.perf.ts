// Benchmark (bench/page/run.sh), not part of the test run: opening the block, item and entity
// editors on a project of 500 elements, each must show its form within 100 ms of the click. The
// first opening (editor code fetched while the project was shown) counts too.
import { expect, it } from 'vitest';
import type { Page } from 'playwright-core';
import { fakePageSuite, fenceOffline } from './lib/browser';
import { loadText } from './lib/load';

const LIMIT = 100;

// One browser and one page server for the file.
const suite = fakePageSuite();

// 200 blocks, 200 items and 100 entities, each with its own texture and some code.
function store(): string {
  const tex = (k: string) => `data:image/png;base64,${k.padEnd(560, 'QUJD')}`;
  const code = 'player.sendSystemMessage(Component.literal("hi"));';
  const blocks = Array.from({ length: 200 }, (_, i) => ({ id: `b${i}`, name: `block_${i}`, displayName: `Block ${i}`, textureUrl: tex(`b${i}`),
    textureMode: 'all', hardness: 1.5, resistance: 6, lightLevel: 0, sound: 'stone', blockstateProperties: [], blockstateVariants: [],
    creativeTab: 'building_blocks', onRightClick: code, onBreak: '', customImports: '', customMethods: '' }));
  const items = Array.from({ length: 200 }, (_, i) => ({ id: `i${i}`, name: `item_${i}`, displayName: `Item ${i}`, textureUrl: tex(`i${i}`),
    stackSize: 64, onRightClick: code }));
  const entities = Array.from({ length: 100 }, (_, i) => ({ id: `e${i}`, name: `entity_${i}`, displayName: `Entity ${i}`, textureUrl: tex(`e${i}`),
    aiGoals: [{ kind: 'float', priority: 0, params: {} }], customGoals: '', customMethods: '' }));
  const project = { id: 'p', name: 'Big', modId: 'big', version: '1.0.0', author: 'A', description: '', minecraftVersion: '1.20.1',
    modLoader: 'forge', createdAt: '2026-01-01T00:00:00.000Z', lastModified: '2026-01-01T00:00:00.000Z', blocks, items, entities,
    recipes: [], enchantments: [], lootTables: [], advancements: [], textures: [], customClasses: [] };
  return JSON.stringify({ state: { projects: [project], currentProject: project, currentView: 'project', settings: {} }, version: 0 });
}

/** Clicks the row's open button and returns the time until the editor's heading is drawn. */
function openTimed(page: Page, row: string, heading: string): Promise<number> {
  return page.evaluate(
    ([row, heading]) =>
      new Promise<number>((resolve) => {
        const button = [...document.querySelectorAll<HTMLButtonElement>('button.open')].find((b) => b.querySelector('.title')?.textContent === row)!;
        const shown = () => [...document.querySelectorAll('h2')].some((h) => h.textContent === heading);
        const t0 = performance.now();
        const done = () => requestAnimationFrame(() => resolve(performance.now() - t0));
        const watch = new MutationObserver(() => {
          if (!shown()) return;
          watch.disconnect();
          done();
        });
        watch.observe(document.body, { childList: true, subtree: true });
        button.click();
      }),
    [row, heading] as const,
  );
}

it('each editor opens within budget on a project of 500 elements', async () => {
  const context = await suite.browser.newContext({ viewport: { width: 1280, height: 800 } });
  await fenceOffline(context);
  const page = await context.newPage();
  try {
    await page.goto(`${suite.server.url}kilnworks/`);
    await page.evaluate((t) => localStorage.setItem('kilnworks-storage', t), store());
    await page.reload();
    const cases: [string, string, string][] = [['Blöcke', 'Block 150', 'Block bearbeiten'], ['Items', 'Item 199', 'Item bearbeiten'], ['Entities', 'Entity 42', 'Entity bearbeiten']];
    for (const [tab, row, heading] of cases) {
      const times: number[] = [];
      for (let i = 0; i < 6; i++) {
        await page.getByRole('button', { name: tab, exact: true }).click();
        await page.getByText(row, { exact: true }).waitFor();
        times.push(await openTimed(page, row, heading));
        await page.getByRole('button', { name: 'Abbrechen' }).click();
      }
      // Every opening counts, the first (the one a player sees first) included, and as a figure
      // of its own.
      const median = [...times].sort((a, b) => a - b)[Math.floor(times.length / 2)];
      console.log(`${heading} on 500 elements: first opening ${times[0].toFixed(1)} ms, median of all ${median.toFixed(1)} ms ` +
        `(${times.map((t) => t.toFixed(1)).join(' / ')}); budget ${LIMIT} ms (${loadText()})`);
      expect(times[0]).toBeLessThanOrEqual(LIMIT);
      expect(median).toBeLessThanOrEqual(LIMIT);
    }
  } finally {
    await context.close();
  }
});
