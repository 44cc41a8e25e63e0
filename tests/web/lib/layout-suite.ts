// Every view, dialog and menu of the launcher at the smallest window, the usual size and a
// maximised one, in both languages, against a fake core with awkward data: nothing may
// overflow its box, overlap its neighbour, or be cut without an ellipsis and a tooltip. A
// screenshot of each screen is written to the build folder for a look by eye.
import fs from 'node:fs';
import path from 'node:path';
import { beforeAll, describe, expect, it } from 'vitest';
import { fenceOffline, pageSuite } from './browser';
import { installLayoutCheck } from './layout-check.js';
import { installLayoutTour } from './layout-tour.js';
import { repo } from './paths';
import { NAV } from '../../../web/launcher/src/lib/nav';

const shots = path.join(process.env.QUOR_BUILD_DIR ?? path.join(repo, 'tests', 'web', '.out'), 'screenshots', 'layout');

/**
 * A walk at each of `sizes`, in both languages, as one test per size and language: the
 * launcher's screens, or the studio's (in the Mod Creator view's frame; the studio's own texts
 * are German only, the frame around it follows the language).
 */
export function layoutSuite(sizes: (readonly [number, number])[], studio = false) {
  const suite = pageSuite();
  beforeAll(() => {
    fs.mkdirSync(shots, { recursive: true });
  });

  async function walk(width: number, height: number, locale: string, studio: boolean) {
    const context = await suite.browser.newContext({ viewport: { width, height } });
    try {
      await fenceOffline(context);
      await context.addInitScript(installLayoutCheck);
      await context.addInitScript(installLayoutTour, { locale, friends: true });
      const page = await context.newPage();
      const errors: string[] = [];
      page.on('pageerror', (e) => errors.push(e.message));
      await page.goto(suite.server.url);
      await page.locator('.sidebar [data-view]').first().waitFor();
      const steps = await page.evaluate((s) => (window as any).__tour[s ? 'studioSteps' : 'steps']() as string[], studio);
      // Every view the shell can show is visited (the sidebar is drawn from the same table).
      if (!studio) for (const n of NAV) expect(steps).toContain(`view:${n.id}`);

      const faults: string[] = [];
      for (const step of steps) {
        await page.evaluate((s) => (window as any).__tour.go(s), step);
        for (const f of await page.evaluate(() => (window as any).__tour.check() as string[])) faults.push(`${step}: ${f}`);
        await page.screenshot({ path: path.join(shots, `${locale}-${width}x${height}-${step.replace(':', '-')}.png`) });
      }
      expect(faults).toEqual([]);
      expect(errors).toEqual([]);
    } finally {
      await context.close();
    }
  }

  describe.each(sizes)('at %i × %i', (width, height) => {
    it.each(['en', 'de'])(`every ${studio ? 'studio ' : ''}screen holds its layout in %s`, (locale) => walk(width, height, locale, studio), 300_000);
  });
}
