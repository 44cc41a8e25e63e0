// The studio's block, item and entity editors in a real browser: each element is created
// through the forms and the saved document is read back from the page's storage.
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { describe, expect, it } from 'vitest';
import type { Page } from 'playwright-core';
import { fakePageSuite, storageSettled, type FakePage } from './lib/browser';
import { emptyGrid, gridToDataUrl } from '../../web/kilnworks/src/lib/texture/grid';
import { choose, chosen } from './lib/controls';
import { STUDIO_CORE, storeProject } from './lib/studio';

const suite = fakePageSuite('kilnworks/');
/** A 16 x 16 picture as the mirror would send it. */
const GOLDEN_PNG = gridToDataUrl(emptyGrid().fill('#00ff00')).split(',')[1];

async function studioWithProject(outside?: Parameters<typeof suite.start>[1]['outside']): Promise<FakePage> {
  const f = await suite.start(STUDIO_CORE, { outside });
  await f.page.getByRole('button', { name: /^(Neues Projekt|Projekt erstellen)$/ }).first().click();
  await f.page.getByLabel('Projekt Name').fill('Edelsteine');
  await f.page.getByLabel(/^Mod ID/).fill('gems');
  await f.page.getByLabel('Author').fill('Alex');
  await f.page.getByRole('button', { name: 'Erstellen', exact: true }).click();
  await f.page.locator('header .name', { hasText: 'Edelsteine' }).waitFor();
  return f;
}

async function project(page: Page) {
  await storageSettled(page);
  const text = await page.evaluate(() => localStorage.getItem('kilnworks-storage') ?? '');
  return JSON.parse(text).state.currentProject;
}

async function openNew(page: Page, tab: string) {
  await page.getByRole('button', { name: tab, exact: true }).click();
  await page.getByRole('button', { name: 'Neu', exact: true }).click();
}

const tab = (page: Page, name: string) => page.getByRole('tab', { name, exact: true }).click();

/** Clicks pixels of the pixel editor's 16 x 16 canvas. */
async function paint(page: Page, cells: [number, number][]) {
  const box = (await page.getByLabel('Zeichenfläche').boundingBox())!;
  for (const [x, y] of cells) await page.mouse.click(box.x + (x + 0.5) * (box.width / 16), box.y + (y + 0.5) * (box.height / 16));
}

async function code(page: Page, label: string, text: string) {
  const field = page.getByLabel(label, { exact: true });
  await field.waitFor();
  await field.fill(text);
}

describe('block editor', () => {
  it('creates a block: texture drawn, numbers kept as typed, properties and code saved', async () => {
    const { page } = await studioWithProject();
    await openNew(page, 'Blöcke');
    await page.getByRole('heading', { name: 'Neuer Block' }).waitFor();
    const save = page.getByRole('button', { name: 'Speichern', exact: true });
    expect(await save.isDisabled()).toBe(true);
    await page.getByLabel('Block Name *').pressSequentially('Ruby Block');
    expect(await page.getByLabel('Block Name *').inputValue()).toBe('ruby_block');
    await page.getByLabel('Anzeigename *').fill('<b>Rubin</b>');

    await page.getByRole('button', { name: 'Textur zeichnen' }).click();
    await paint(page, [[0, 0], [3, 2]]);
    await page.getByRole('button', { name: 'Übernehmen' }).click();

    await tab(page, 'Eigenschaften');
    await page.getByLabel('Härte').fill('');
    await page.getByRole('switch', { name: 'Erz-Eigenschaften' }).click();
    await page.getByLabel('Adern pro Chunk').fill('500');

    await tab(page, 'Technik');
    await page.getByRole('switch', { name: 'Blockstate Properties' }).click();
    await page.getByRole('button', { name: '+ FACING' }).click();
    await page.getByText('Varianten (8)').waitFor();
    expect(await page.locator('code').first().innerText()).toBe('lit=true,facing=north');

    await tab(page, 'Verhalten & Code');
    const java = 'player.sendSystemMessage(Component.literal("<i>hi</i>"));';
    await code(page, 'Bei Rechtsklick', java);
    expect(await page.locator('.cm-content i').count()).toBe(0);

    await save.click();
    await page.locator('header .name', { hasText: 'Edelsteine' }).waitFor();
    // Back on the list it was opened from; the shown name is text, never markup.
    await page.getByText('<b>Rubin</b>', { exact: true }).waitFor();

    const [b] = (await project(page)).blocks;
    const grid = emptyGrid();
    grid[0] = '#ff0000';
    grid[2 * 16 + 3] = '#ff0000';
    // The page's PNG writer gives the very bytes Node's gives.
    expect(b.textureUrl).toBe(gridToDataUrl(grid));
    expect(b).toMatchObject({ name: 'ruby_block', displayName: '<b>Rubin</b>', hardness: 0, isOre: true, onRightClick: java });
    // Only the spinner stops at 100; what was typed is saved.
    expect(b.oreProperties.veinsPerChunk).toBe(500);
    expect(b.blockstateProperties.map((p: { name: string }) => p.name)).toEqual(['lit', 'facing']);
    expect('faceTextures' in b).toBe(false);
    expect('customModelJson' in b).toBe(false);
  });

  it.each([
    ['with WebGL where the browser has it', false],
    ['without WebGL, falling back to the flat view', true],
  ])('the 3D preview opens %s and changes nothing', async (_t, noWebgl) => {
    const f = await studioWithProject();
    const { page } = f;
    if (noWebgl) {
      await f.context.addInitScript(() => {
        const get = HTMLCanvasElement.prototype.getContext;
        HTMLCanvasElement.prototype.getContext = function (this: HTMLCanvasElement, kind: string, ...rest: unknown[]) {
          return kind.startsWith('webgl') ? null : get.call(this, kind as '2d', ...(rest as []));
        } as typeof get;
      });
      await page.reload();
    }
    await openNew(page, 'Blöcke');
    await page.getByLabel('Block Name *').fill('cube');
    await page.getByLabel('Anzeigename *').fill('Würfel');
    const fetched: string[] = [];
    page.on('request', (r) => fetched.push(r.url()));
    await page.getByRole('button', { name: '3D-Vorschau' }).click();
    const fallback = page.getByText('Keine 3D-Darstellung möglich (WebGL fehlt) – flache Vorschau.');
    if (noWebgl) {
      await fallback.waitFor();
      // Without WebGL the 3D code is not even fetched.
      expect(fetched.filter((u) => /\/block-3d-(?!check)[^/]*\.js$/.test(u))).toEqual([]);
    } else {
      await expect.poll(async () => (await fallback.count()) > 0 || (await page.getByLabel('3D-Vorschau').getAttribute('data-ready')) === 'true').toBe(true);
    }
    await page.getByRole('button', { name: 'Speichern', exact: true }).click();
    await page.locator('header .name', { hasText: 'Edelsteine' }).waitFor();
    const [b] = (await project(page)).blocks;
    expect(b).toMatchObject({ name: 'cube', displayName: 'Würfel', textureUrl: '', transparent: false });
  });

  it('lists the validator messages and writes nothing while they are errors', async () => {
    const { page } = await studioWithProject();
    await openNew(page, 'Blöcke');
    await page.getByLabel('Block Name *').fill('1abc');
    await page.getByLabel('Anzeigename *').fill('Eins');
    await tab(page, 'Eigenschaften');
    await page.getByLabel('Lichtlevel').fill('20');
    await page.getByRole('button', { name: 'Speichern', exact: true }).click();
    const alert = page.getByRole('alert');
    await alert.getByText('Bitte korrigiere folgende Fehler:').waitFor();
    expect(await alert.locator('li').allInnerTexts()).toEqual([
      'Block Name muss ein gültiger Java-Identifier sein (a-z, 0-9, _)',
      'Lichtlevel muss zwischen 0 und 15 liegen',
    ]);
    expect((await project(page)).blocks).toEqual([]);
    await page.getByRole('button', { name: 'Abbrechen' }).click();
    await page.locator('header .name', { hasText: 'Edelsteine' }).waitFor();
  });
});

describe('item editor', () => {
  it('creates an item: no tool type without the tool switch, food effects kept as typed', async () => {
    const { page } = await studioWithProject();
    await openNew(page, 'Items');
    await page.getByRole('heading', { name: 'Neues Item' }).waitFor();
    await page.getByLabel('Item Name *').fill('Ruby Apple');
    await page.getByLabel('Anzeigename *').fill('Rubinapfel');
    await page.getByRole('button', { name: '+ Tooltip hinzufügen' }).click();
    await page.getByLabel('Tooltip 1', { exact: true }).fill('<script>x</script>');

    await tab(page, 'Eigenschaften');
    await page.getByLabel('Stack-Größe').fill('');

    await tab(page, 'Kampf & Ausrüstung');
    await page.getByRole('switch', { name: 'Werkzeug' }).click();
    await choose(page.getByLabel('Werkzeugtyp'), 'axe');
    await page.getByRole('switch', { name: 'Werkzeug' }).click();

    await tab(page, 'Nahrung');
    await page.getByRole('switch', { name: 'Nahrung' }).click();
    await page.getByLabel('Hunger (Keulen)').fill('4');
    await page.getByRole('button', { name: '+ Effekt hinzufügen' }).click();
    await choose(page.getByLabel('Effekt 1', { exact: true }), 'regeneration');
    await page.getByLabel('Chance').fill('5');
    await page.getByLabel('Dauer').fill('');

    await page.getByRole('button', { name: 'Speichern', exact: true }).click();
    await page.locator('header .name', { hasText: 'Edelsteine' }).waitFor();
    const [it] = (await project(page)).items;
    expect(it).toMatchObject({
      name: 'ruby_apple', stackSize: 1, isTool: false, toolType: 'none', isFood: true, foodHunger: 4, customTooltips: ['<script>x</script>'],
      // Only the spinner stops at 1: the typed chance is saved; an emptied duration takes its fallback.
      foodEffects: [{ effectId: 'regeneration', duration: 1, amplifier: 0, probability: 5 }],
    });
  });
});

describe('entity editor', () => {
  it('creates an entity: type, drops from the picker with the game picture, goals compiled to code', async () => {
    const asked: string[] = [];
    const { page } = await studioWithProject((route, url) => {
      asked.push(url.pathname);
      // The picture mirror has the sword's picture and nothing else.
      if (url.pathname.endsWith('/item/diamond_sword.png')) return route.fulfill({ status: 200, contentType: 'image/png', body: Buffer.from(GOLDEN_PNG, 'base64') });
      return route.fulfill({ status: 404, body: '' });
    });
    await openNew(page, 'Entities');
    await page.getByRole('heading', { name: 'Neue Entity' }).waitFor();
    await page.getByLabel('Entity Name *').fill('Ruby Golem');
    await page.getByLabel('Anzeigename *').fill('Rubingolem');
    await page.getByRole('button', { name: 'Monster', exact: true }).click();

    await tab(page, 'Drops');
    await page.getByText('Keine Drops konfiguriert').waitFor();
    await page.getByRole('button', { name: 'Item suchen und hinzufügen...' }).click();
    await page.getByLabel('Suchen...').fill('diamond sw');
    await page.getByRole('option', { name: /diamond sword/ }).click();
    await page.getByRole('button', { name: 'Item suchen und hinzufügen...' }).click();
    await page.getByLabel('Suchen...').fill('othermod:gem');
    await page.getByRole('option', { name: '"othermod:gem" hinzufügen' }).waitFor();
    await page.getByLabel('Suchen...').press('Enter');
    await expect.poll(() => page.locator('li', { hasText: 'diamond sword' }).locator('img').getAttribute('src')).toBe(`data:image/png;base64,${GOLDEN_PNG}`);
    expect(await page.locator('li', { hasText: 'gem' }).innerText()).toContain('ge');
    expect(asked).toContain('/InventivetalentDev/minecraft-assets/1.20.1/assets/minecraft/textures/item/diamond_sword.png');

    await tab(page, 'Verhalten & Code');
    // The goals go by their German names (with the English ones beside them).
    await page.getByRole('checkbox', { name: /^Nahkampf-Angriff/ }).check();
    await page.getByRole('checkbox', { name: /^Spieler als Ziel wählen/ }).check();
    expect(await page.getByRole('checkbox', { name: /^Eltern folgen/ }).isDisabled()).toBe(true);
    await page.getByRole('checkbox', { name: 'Lautlos' }).check();

    await page.getByRole('button', { name: 'Speichern', exact: true }).click();
    await page.locator('header .name', { hasText: 'Edelsteine' }).waitFor();
    const [e] = (await project(page)).entities;
    expect(e).toMatchObject({ name: 'ruby_golem', entityType: 'monster', hostile: true, drops: ['minecraft:diamond_sword', 'othermod:gem'] });
    expect(e.customGoals.split('\n')).toEqual([
      'this.goalSelector.addGoal(2, new net.minecraft.world.entity.ai.goal.MeleeAttackGoal(this, 1.2, false));',
      'this.targetSelector.addGoal(1, new net.minecraft.world.entity.ai.goal.target.NearestAttackableTargetGoal<>(this, net.minecraft.world.entity.player.Player.class, true));',
    ]);
    expect(e.customMethods).toContain('public boolean isSilent()');
  });
});

describe('files dropped into an editor', () => {
  it('model and animation imports must parse (animations need their key); a refused file changes nothing', async () => {
    const { page } = await studioWithProject();
    const alerts: string[] = [];
    page.on('dialog', (d) => void (alerts.push(d.message()), d.dismiss()));
    await openNew(page, 'Entities');
    await page.getByRole('button', { name: 'Custom', exact: true }).click();
    const upload = async (index: number, name: string, text: string) => {
      const chooser = page.waitForEvent('filechooser');
      await page.getByRole('button', { name: '.json importieren' }).nth(index).click();
      await (await chooser).setFiles({ name, mimeType: 'application/json', buffer: Buffer.from(text) });
    };
    await upload(0, 'golem.bbmodel', '{ not json');
    await expect.poll(() => alerts).toEqual(['Ungültige JSON-Datei']);
    await upload(1, 'golem.animation.json', '{"format_version": "1.8.0"}');
    await expect.poll(() => alerts).toEqual(['Ungültige JSON-Datei', 'Keine "animations" gefunden']);
    expect(await page.getByLabel('Blockbench Model JSON').inputValue()).toBe('');
    expect(await page.getByLabel('Animationen (.animation.json)').inputValue()).toBe('');
    await upload(1, 'golem.animation.json', '{"animations": {"walk": {}}}');
    await expect.poll(() => page.getByLabel('Animationen (.animation.json)').inputValue()).toBe('{"animations": {"walk": {}}}');
  });

  it('a sound over the limit is refused before it is read; a small one joins the project at once', async () => {
    const { page } = await studioWithProject();
    await openNew(page, 'Blöcke');
    await tab(page, 'Eigenschaften');
    const sound = page.getByLabel('Sound');
    let chooser = page.waitForEvent('filechooser');
    await choose(sound, '__upload__');
    await (await chooser).setFiles({ name: 'big.ogg', mimeType: 'audio/ogg', buffer: Buffer.alloc(3 * 1024 * 1024) });
    await page.getByRole('alert').getByText('Die Datei "big.ogg" ist zu groß (3,0 MB). Erlaubt sind höchstens 2,0 MB.').waitFor();
    expect((await project(page)).customSounds ?? []).toEqual([]);

    chooser = page.waitForEvent('filechooser');
    await choose(sound, '__upload__');
    await (await chooser).setFiles({ name: 'Deep Hum.ogg', mimeType: 'audio/ogg', buffer: Buffer.from('OggS') });
    await expect.poll(() => chosen(sound)).toBe('custom:deep_hum');
    // Cancelled: the sound stays in the project.
    await page.getByRole('button', { name: 'Abbrechen' }).click();
    const p = await project(page);
    expect(p.customSounds).toMatchObject([{ name: 'deep_hum', displayName: 'Deep Hum', oggDataUrl: 'data:audio/ogg;base64,T2dnUw==' }]);
    expect(p.blocks).toEqual([]);
  });

  it('a sound whose file name folds onto another sound\'s joins under the next free name, shown by its file name', async () => {
    const { page } = await studioWithProject();
    await openNew(page, 'Entities');
    await tab(page, 'Sound');
    const upload = async (slot: string, name: string) => {
      const chooser = page.waitForEvent('filechooser');
      await choose(page.getByLabel(slot), '__upload__');
      await (await chooser).setFiles({ name, mimeType: 'audio/ogg', buffer: Buffer.from(`OggS ${name}`) });
    };
    await upload('Ambient (Idle)', 'öl.ogg');
    await expect.poll(() => chosen(page.getByLabel('Ambient (Idle)'))).toBe('custom:l');
    // "äl" folds to "l" as well: it is a sound of its own, not a refusal.
    await upload('Schaden', 'äl.ogg');
    await expect.poll(() => chosen(page.getByLabel('Schaden'))).toBe('custom:l_2');
    expect(await page.getByLabel('Schaden').innerText()).toBe('äl');
    expect(await page.getByRole('alert').count()).toBe(0);
    const sounds = (await project(page)).customSounds;
    expect(sounds.map((s: { name: string; displayName: string }) => [s.name, s.displayName])).toEqual([
      ['l', 'öl'],
      ['l_2', 'äl'],
    ]);
  });

  it('a project an older studio saved with nameless sounds opens with them named, the entity\'s slot showing its sound', async () => {
    const f = await suite.start(STUDIO_CORE);
    const sound = (displayName: string) => ({ id: `s-${displayName}`, name: '', displayName, oggDataUrl: 'data:audio/ogg;base64,T2dnUw==' });
    const p = {
      id: 'old', name: 'Alt', modId: 'alt', version: '1.0.0', author: 'Alex', minecraftVersion: '1.20.1', modLoader: 'forge',
      blocks: [], items: [], recipes: [], enchantments: [], lootTables: [], advancements: [], textures: [], customClasses: [],
      customSounds: [sound('ö'), sound('音')],
      entities: [{ id: 'e', name: 'golem', displayName: 'Golem', sounds: { ambient: 'custom:' } }],
    };
    await storeProject(f.page, p);
    await f.page.getByRole('button', { name: 'Entities', exact: true }).click();
    await f.page.locator('li', { hasText: 'Golem' }).getByRole('button').first().click();
    await tab(f.page, 'Sound');
    await expect.poll(() => chosen(f.page.getByLabel('Ambient (Idle)'))).toBe('custom:sound');
    expect(await f.page.getByLabel('Ambient (Idle)').innerText()).toBe('ö');
    const stored = await project(f.page);
    expect(stored.customSounds.map((s: { name: string }) => s.name)).toEqual(['sound', 'sound_2']);
  });

  it('a picture over the limit is refused in the pixel editor', async () => {
    const { page } = await studioWithProject();
    await openNew(page, 'Items');
    await page.getByRole('button', { name: 'Textur zeichnen' }).click();
    const chooser = page.waitForEvent('filechooser');
    await page.getByRole('button', { name: 'Bild importieren' }).click();
    const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'kw-'));
    const file = path.join(dir, 'huge.png');
    fs.writeFileSync(file, Buffer.alloc(6 * 1024 * 1024));
    await (await chooser).setFiles(file);
    await page.getByText('Die Datei "huge.png" ist zu groß (6,0 MB). Erlaubt sind höchstens 5,0 MB.').waitFor();
  });
});

it('the texture library draws a new texture with the pixel editor and names it by its place', async () => {
  const { page } = await studioWithProject();
  await page.getByRole('button', { name: 'Texturen', exact: true }).click();
  await page.getByRole('button', { name: 'Neue Textur' }).click();
  await page.getByRole('dialog', { name: 'Neue Textur erstellen' }).waitFor();
  await page.getByRole('button', { name: 'Füllen' }).click();
  await paint(page, [[5, 5]]);
  await page.getByRole('button', { name: 'Übernehmen' }).click();
  await page.getByText('1 Textur', { exact: true }).waitFor();
  const grid = emptyGrid().fill('#ff0000');
  expect((await project(page)).textures).toMatchObject([{ name: 'Textur 1', dataUrl: gridToDataUrl(grid) }]);
});

it('an editor view without a project says so', async () => {
  const f = await suite.start(STUDIO_CORE);
  await f.page.evaluate(() => localStorage.setItem('kilnworks-storage', JSON.stringify({ state: { projects: [], currentProject: null, currentView: 'entity-editor' }, version: 0 })));
  await f.page.reload();
  await f.page.getByText('Kein Projekt geladen').waitFor();
  expect(await f.page.getByRole('button', { name: 'Speichern', exact: true }).count()).toBe(0);
});
