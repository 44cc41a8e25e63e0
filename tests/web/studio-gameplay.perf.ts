// Benchmark (bench/page/run.sh), not part of the test run: opening the gameplay, GUI and code
// editors on a project of 500 elements, each must be on screen within 100 ms, the first opening
// (which also fetches the editor's code) included. Prints the figures it measured.
import { expect, it } from 'vitest';
import { fakePageSuite, fenceOffline } from './lib/browser';
import { loadText } from './lib/load';

const LIMIT = 100;

// One browser and one page server for the file.
const suite = fakePageSuite();

// 100 each of blocks, items, recipes, loot tables and advancements.
function store(): string {
  const base = (i: number, kind: string) => ({ id: `${kind}-${i}`, name: `${kind}_${i}`, displayName: `${kind} ${i}` });
  const list = (kind: string, extra: (i: number) => object) => Array.from({ length: 100 }, (_, i) => ({ ...base(i, kind), ...extra(i) }));
  const project = {
    id: 'big', name: 'Big', modId: 'big', version: '1.0.0', author: 'A', description: '', minecraftVersion: '1.20.1', modLoader: 'forge',
    createdAt: '2026-01-01T00:00:00.000Z', lastModified: '2026-01-01T00:00:00.000Z',
    blocks: list('block', () => ({ textureUrl: '', textureMode: 'all', blockstateProperties: [], blockstateVariants: [] })),
    items: list('item', () => ({ textureUrl: '' })),
    entities: [],
    recipes: list('recipe', () => ({ type: 'crafting_shaped', result: 'big:item_1', resultCount: 1, pattern: ['A  ', '   ', '   '], key: { A: 'minecraft:stick' } })),
    enchantments: [],
    lootTables: list('loot', () => ({ type: 'block', pools: [{ rolls: 1, bonusRolls: 0, entries: [{ type: 'item', name: 'big:item_1', weight: 1, quantity: { min: 1, max: 1 }, functions: [] }], conditions: [] }] })),
    advancements: list('adv', (i) => ({ parent: i ? `adv_${i - 1}` : undefined, criteriaType: 'inventory_changed', rewardRecipes: [], rewardLoot: [] })),
    textures: [],
    customClasses: [],
  };
  return JSON.stringify({ state: { projects: [project], currentProject: project, currentView: 'project', settings: {} }, version: 0 });
}

const median = (xs: number[]) => [...xs].sort((a, b) => a - b)[Math.floor(xs.length / 2)];

/** Clicks "Neu" of the section and returns the ms until the editor's title is painted. */
function openTimed(section: string): Promise<number> {
  const header = [...document.querySelectorAll('header')].find((h) => h.querySelector('h3')?.textContent?.startsWith(section));
  const button = header?.querySelector('button');
  if (!button) throw new Error(`no section ${section}`);
  const t0 = performance.now();
  button.click();
  return new Promise((resolve) => {
    const check = () => (document.querySelector('.editor h2') ? requestAnimationFrame(() => resolve(performance.now() - t0)) : requestAnimationFrame(check));
    check();
  });
}

it('each editor opens within budget on a project of 500 elements', async () => {
  const context = await suite.browser.newContext({ viewport: { width: 1280, height: 800 } });
  await fenceOffline(context);
  await context.addInitScript((text) => {
    if (!localStorage.getItem('kilnworks-storage')) localStorage.setItem('kilnworks-storage', text);
  }, store());
  const page = await context.newPage();
  await page.goto(`${suite.server.url}kilnworks/`);
  const rows: string[] = [];
  const figures: number[] = [];
  for (const [tab, section] of [['Gameplay', 'Rezepte'], ['Gameplay', 'Enchantments'], ['Gameplay', 'Loot Tables'], ['Gameplay', 'Advancements'], ['GUI', 'GUI Screens']]) {
    const times: number[] = [];
    for (let round = 0; round < 5; round++) {
      await page.getByRole('button', { name: tab, exact: true }).click();
      times.push(await page.evaluate(openTimed, section));
      await page.getByRole('button', { name: 'Abbrechen' }).click();
    }
    // Every opening counts, the first (which also fetches the editor's code) included, and as a
    // figure of its own.
    rows.push(`${section}: first ${times[0].toFixed(1)} ms, median of all ${median(times).toFixed(1)} ms (${times.map((t) => t.toFixed(1)).join(' / ')})`);
    figures.push(median(times), times[0]);
  }
  console.log(`opening editors on 500 elements (limit ${LIMIT} ms; ${loadText()}):\n  ${rows.join('\n  ')}`);
  for (const m of figures) expect(m).toBeLessThan(LIMIT);
  await context.close();
});
