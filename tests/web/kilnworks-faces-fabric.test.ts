// What a modder makes reaches the export: textures drawn on a block's faces and on a blockstate
// variant survive saving and reopening and arrive as those very bytes in the zip; a Fabric
// project's procedure and new class export as Fabric code that compiles against the Fabric
// stand-ins.
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { strFromU8, unzipSync } from 'fflate';
import { describe, expect, it } from 'vitest';
import type { Page } from 'playwright-core';
import { fakePageSuite, type FakePage } from './lib/browser';
import { openStored, STUDIO_CORE, storedProject } from './lib/studio';
import { repo } from './lib/paths';
import { emptyGrid, gridToDataUrl } from '../../web/kilnworks/src/lib/texture/grid';
import { choose } from './lib/controls';

const suite = fakePageSuite('kilnworks/');

const CORE = {
  ...STUDIO_CORE,
  save_export_dialog: { ok: '/home/alex/mod.zip' },
};

const hasJavac = (() => {
  try {
    execFileSync('javac', ['-version'], { stdio: 'ignore' });
    return true;
  } catch {
    return false;
  }
})();

async function studio(loader: string, items: unknown[] = []): Promise<FakePage> {
  const f = await suite.start(CORE);
  const p = {
    id: `p-${loader}`, name: 'Edelsteine', modId: 'gems', version: '1.0.0', author: 'Alex', description: '', minecraftVersion: '1.20.1', modLoader: loader,
    blocks: [], items, entities: [], recipes: [], enchantments: [], lootTables: [], advancements: [], textures: [], customClasses: [],
    createdAt: '2026-01-01T00:00:00.000Z', lastModified: '2026-01-01T00:00:00.000Z',
  };
  return openStored(f, p);
}

const stored = storedProject;

/** Paints one pixel of the open pixel editor and takes the picture. */
async function draw(page: Page, x: number, y: number) {
  const box = (await page.getByLabel('Zeichenfläche').boundingBox())!;
  await page.mouse.click(box.x + (x + 0.5) * (box.width / 16), box.y + (y + 0.5) * (box.height / 16));
  await page.getByRole('button', { name: 'Übernehmen' }).click();
}

const picture = (x: number, y: number) => {
  const g = emptyGrid();
  g[y * 16 + x] = '#ff0000';
  return gridToDataUrl(g);
};
const bytes = (dataUrl: string) => new Uint8Array(Buffer.from(dataUrl.slice(dataUrl.indexOf(',') + 1), 'base64'));

/** Runs the export dialog and returns the files of the zip handed to the save dialog. */
async function exportZip(f: FakePage): Promise<Record<string, Uint8Array>> {
  await f.page.getByRole('button', { name: 'Export', exact: true }).click();
  await f.page.getByRole('button', { name: 'Exportieren' }).click();
  await f.page.getByText('Export abgeschlossen').waitFor();
  const url = String((await f.calls('save_export_dialog')).at(-1)!.args!.dataUrl);
  return unzipSync(bytes(url));
}

describe('textures drawn in the block editor', () => {
  it('a face and a variant keep their pictures through save, reopen and export', async () => {
    const f = await studio('forge');
    const { page } = f;
    await page.getByRole('button', { name: 'Blöcke', exact: true }).click();
    await page.getByRole('button', { name: 'Neu', exact: true }).click();
    await page.getByLabel('Block Name *').fill('ruby_ore');
    await page.getByLabel('Anzeigename *').fill('Rubinerz');
    await page.getByRole('button', { name: 'Pro Seite' }).click();
    await page.getByRole('button', { name: 'Oben', exact: true }).click();
    await draw(page, 1, 1);
    await page.getByRole('button', { name: 'Vorne', exact: true }).click();
    await draw(page, 2, 2);
    await page.getByRole('tab', { name: 'Technik', exact: true }).click();
    await page.getByRole('switch', { name: 'Blockstate Properties' }).click();
    await page.getByText('Varianten (2)').waitFor();
    await page.getByRole('button', { name: 'Textur setzen' }).first().click();
    await draw(page, 3, 3);
    // The variant drawn is listed with its picture, ready to be changed.
    await page.getByRole('button', { name: 'Ändern' }).waitFor();
    await page.getByRole('button', { name: 'Speichern', exact: true }).click();
    await page.locator('header .name', { hasText: 'Edelsteine' }).waitFor();

    const [b] = (await stored(page)).blocks;
    expect(b.faceTextures).toEqual({ up: picture(1, 1), north: picture(2, 2) });
    expect(b.blockstateVariants).toEqual([{ condition: 'lit=true', textureUrl: picture(3, 3) }]);
    expect((await stored(page)).textures.map((t: { name: string }) => t.name)).toEqual(['Rubinerz (Oben)', 'Rubinerz (Vorne)']);

    // Reopened, the editor shows both faces and the variant as drawn.
    await page.getByRole('button', { name: /Rubinerz/ }).click();
    await page.getByRole('button', { name: 'Pro Seite' }).waitFor();
    expect(await page.getByRole('button', { name: 'Oben', exact: true }).locator('img').count()).toBe(1);
    expect(await page.getByRole('button', { name: 'Vorne', exact: true }).locator('img').count()).toBe(1);
    await page.getByRole('tab', { name: 'Technik', exact: true }).click();
    await page.getByRole('button', { name: 'Ändern' }).waitFor();
    await page.getByRole('button', { name: 'Abbrechen' }).click();

    const zip = await exportZip(f);
    const tex = 'src/main/resources/assets/gems/textures/block/';
    expect(zip[`${tex}ruby_ore_up.png`]).toEqual(bytes(picture(1, 1)));
    expect(zip[`${tex}ruby_ore_north.png`]).toEqual(bytes(picture(2, 2)));
    // A variant drawn with one picture shows it on every face, on a per-face block too (as in Run).
    expect(zip[`${tex}ruby_ore_lit_true.png`]).toEqual(bytes(picture(3, 3)));
    const variantModel = JSON.parse(strFromU8(zip['src/main/resources/assets/gems/models/block/ruby_ore_lit_true.json']));
    expect(variantModel).toEqual({ parent: 'minecraft:block/cube_all', textures: { all: 'gems:block/ruby_ore_lit_true' } });
    const state = JSON.parse(strFromU8(zip['src/main/resources/assets/gems/blockstates/ruby_ore.json']));
    expect(state.variants['lit=true'].model).toBe('gems:block/ruby_ore_lit_true');
  });
});

describe.skipIf(!hasJavac)('a Fabric project', () => {
  it('exports its procedure and new class as Fabric code that compiles', async () => {
    const f = await studio('fabric', [{ id: 'i', name: 'ruby', displayName: 'Ruby' }]);
    const { page } = f;
    await page.getByRole('button', { name: 'Prozeduren', exact: true }).click();
    await page.getByRole('button', { name: 'Neue Prozedur' }).click();
    await choose(page.getByLabel('Trigger (Ereignis)'), 'playerJoin');
    await choose(page.getByLabel('Aktion', { exact: true }), 'effect');
    await page.getByRole('button', { name: '+ Hinzufügen' }).click();
    await page.getByRole('button', { name: 'Code', exact: true }).click();
    await page.getByRole('button', { name: 'Neue Klasse' }).click();
    const classes = (await stored(page)).customClasses;
    expect(classes.find((c: { name: string }) => c.name === 'NewClass').code.split('\n')[0]).toBe('import net.fabricmc.api.ModInitializer;');

    const zip = await exportZip(f);
    const java = Object.keys(zip).filter((n) => n.endsWith('.java'));
    const all = java.map((n) => strFromU8(zip[n])).join('\n');
    expect(all).not.toMatch(/net\.minecraftforge|net\.neoforged/);
    expect(all).toContain('ServerPlayConnectionEvents.JOIN.register');

    const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'kiln-fabric-'));
    try {
      for (const n of java) {
        fs.mkdirSync(path.join(dir, 'src', path.dirname(n)), { recursive: true });
        fs.writeFileSync(path.join(dir, 'src', n), zip[n]);
      }
      const stubs = path.join(repo, 'tests', 'javastubs', 'fabric-1.20.1');
      const stubFiles = fs.readdirSync(stubs, { recursive: true }).map(String).filter((n) => n.endsWith('.java')).map((n) => path.join(stubs, n));
      try {
        execFileSync('javac', ['-nowarn', '-d', path.join(dir, 'out'), ...stubFiles, ...java.map((n) => path.join(dir, 'src', n))], { stdio: 'pipe' });
      } catch (e) {
        throw new Error(String((e as { stderr?: Buffer }).stderr ?? e));
      }
    } finally {
      fs.rmSync(dir, { recursive: true, force: true });
    }
  });
});
