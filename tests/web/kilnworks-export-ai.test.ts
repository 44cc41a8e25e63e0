// The studio's export dialog for each loader, and the assistant panel against a scripted core:
// the zip as the user downloads it, and an answer that adds a block and asks before adding code.
import { describe, expect, it } from 'vitest';
import fs from 'node:fs';
import { strFromU8, unzipSync } from 'fflate';
import { fakePageSuite, fenceOffline, storageSettled, type FakePage, type Script } from './lib/browser';
import { ASSISTANT_CORE, openStored, STUDIO_CORE, storedProject, storeProject } from './lib/studio';

const suite = fakePageSuite('kilnworks/');

const CORE: Script = { ...STUDIO_CORE, ...ASSISTANT_CORE };

const PNG = 'data:image/png;base64,iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAYAAAAfFcSJAAAADUlEQVR42mP8z8BQDwAEhQGAhKmMIQAAAABJRU5ErkJggg==';

/** Opens the studio on one stored project (the store repairs what the document leaves out). */
const studio = async (project: Record<string, unknown>) => openStored(await suite.start(CORE), project);

const doc = (modLoader: string, minecraftVersion: string) => ({
  id: `p-${modLoader}`, name: 'Gem Mod', modId: 'Gem Mod', version: '1.0.0', author: 'Alex', description: '', minecraftVersion, modLoader,
  blocks: [{ id: 'b', name: 'Ruby Block', displayName: 'Ruby Block', textureUrl: PNG }, { id: 'c', name: '../../escape', displayName: 'Escape' }],
  items: [{ id: 'i', name: 'ruby', displayName: 'Ruby' }],
  recipes: [{ id: 'r', name: 'ruby', type: 'crafting_shapeless', result: 'gem_mod:ruby', resultCount: 1, ingredients: ['minecraft:stone'] }],
  lootTables: [{ id: 'l', name: 'drops', type: '../../../x', pools: [] }],
  entities: [], enchantments: [], advancements: [], textures: [], customClasses: [], createdAt: '2026-01-01T00:00:00.000Z', lastModified: '2026-01-01T00:00:00.000Z',
});

function checkZip(files: Record<string, Uint8Array>, loader: string, metadata: string) {
  const names = Object.keys(files);
  expect(names).toContain(metadata);
  for (const n of names) {
    expect(n.split('/'), n).not.toContain('..');
    if (n.endsWith('.json')) expect(() => JSON.parse(strFromU8(files[n])), n).not.toThrow();
  }
  const model = JSON.parse(strFromU8(files['src/main/resources/assets/gem_mod/models/block/ruby_block.json']));
  expect(names).toContain(`src/main/resources/assets/gem_mod/textures/${model.textures.all.split(':')[1]}.png`);
  expect(names).toContain('src/main/resources/assets/gem_mod/blockstates/escape.json');
  if (loader !== 'neoforge') expect(names).toContain('src/main/resources/data/gem_mod/loot_tables/blocks/drops.json');
  expect(names.some((n) => n.endsWith('/Gem_mod.java'))).toBe(true);
}

describe('export', () => {
  it.each([
    ['forge', '1.20.1', 'src/main/resources/META-INF/mods.toml'],
    ['neoforge', '1.21.1', 'src/main/resources/META-INF/neoforge.mods.toml'],
    ['fabric', '1.20.1', 'src/main/resources/fabric.mod.json'],
  ])('a %s %s project is saved as a complete zip through the core', async (loader, version, metadata) => {
    const f = await studio(doc(loader, version));
    await f.script('save_export_dialog', [{ ok: '' }, { ok: '/home/alex/gem.zip' }]);
    await f.page.getByRole('button', { name: 'Export', exact: true }).click();
    await f.page.getByRole('dialog', { name: 'Mod exportieren' }).waitFor();
    // Cancelling the save dialog is no export.
    await f.page.getByRole('button', { name: 'Exportieren' }).click();
    await expect.poll(async () => (await f.calls('save_export_dialog')).length, { timeout: 20_000 }).toBe(1);
    await f.page.getByRole('button', { name: 'Exportieren' }).and(f.page.locator(':enabled')).waitFor();
    await f.page.getByRole('button', { name: 'Exportieren' }).click();
    await f.page.getByText('Export abgeschlossen').waitFor();
    await f.page.getByText('/home/alex/gem.zip').waitFor();
    const args = (await f.calls('save_export_dialog'))[1].args!;
    expect(args.fileName).toBe('gem_mod-v1.0.0.zip');
    const url = String(args.dataUrl);
    expect(url.startsWith('data:application/zip;base64,')).toBe(true);
    const zip = unzipSync(new Uint8Array(Buffer.from(url.slice(url.indexOf(',') + 1), 'base64')));
    checkZip(zip, loader, metadata);
    // The count is the archive's: its pictures too.
    await f.page.getByText(`${Object.keys(zip).length} Dateien exportiert`).waitFor({ timeout: 5_000 });
  });

  it('the dialog counts what the NeoForge zip holds and names what it leaves out', async () => {
    const f = await studio({
      ...doc('neoforge', '1.21.1'),
      entities: [{ id: 'e', name: 'goblin', displayName: 'Goblin' }],
      guiScreens: [{ id: 'g', name: 'box', title: 'Box', width: 176, height: 166, elements: [] }],
    });
    await f.page.getByRole('button', { name: 'Export', exact: true }).click();
    const dialog = f.page.getByRole('dialog', { name: 'Mod exportieren' });
    await dialog.getByText('2 Blöcke · 1 Item · 1 Rezept').waitFor();
    const note = await dialog.getByRole('note').textContent();
    expect(note).toContain('Entities (1)');
    expect(note).toContain('GUI-Screens (1)');
    expect(note).toContain('Loot Tables (1)');
    if (process.env.QUOR_SHOT) await f.page.screenshot({ path: process.env.QUOR_SHOT });
  });

  it('without the app the zip is downloaded', async () => {
    const context = await suite.browser.newContext();
    await fenceOffline(context);
    const page = await context.newPage();
    try {
      await page.goto(`${suite.server.url}kilnworks/`);
      const p = doc('fabric', '1.20.1');
      await storeProject(page, p);
      await page.getByRole('button', { name: 'Export', exact: true }).click();
      const download = page.waitForEvent('download');
      await page.getByRole('button', { name: 'Exportieren' }).click();
      const d = await download;
      expect(d.suggestedFilename()).toBe('gem_mod-v1.0.0.zip');
      checkZip(unzipSync(new Uint8Array(fs.readFileSync((await d.path())!))), 'fabric', 'src/main/resources/fabric.mod.json');
    } finally {
      await context.close();
    }
  });
});

describe('build and migration', () => {
  it('builds the jar from the run folder into the exports folder, and a failure offers the fix', async () => {
    const f = await studio(doc('forge', '1.20.1'));
    await f.script('create_project_directory', { ok: 'Created' });
    await f.script('export_project_as_jar', [
      { ok: { success: false, message: 'Build failed: error: cannot find symbol', path: null } },
      { ok: { success: true, message: 'JAR built and exported successfully!', path: '/home/alex/.quorlauncher/Kilnworks/exports/gem_mod-1.0.0.jar' } },
    ]);
    await f.page.getByRole('button', { name: 'Build JAR' }).click();
    await f.page.getByRole('button', { name: 'Build starten' }).click();
    await f.page.getByText('Ein Fehler ist aufgetreten').waitFor();
    // The project goes along, so the build generates it first and needs no run before it.
    const args = (await f.calls('export_project_as_jar'))[0].args as Record<string, string>;
    expect(args).toMatchObject({
      projectPath: '/home/alex/.quorlauncher/Kilnworks/temp/gem_mod',
      outputPath: '/home/alex/.quorlauncher/Kilnworks/exports/gem_mod-1.0.0.jar',
    });
    expect(JSON.parse(args.projectData).name).toBe('Gem Mod');
    await f.page.getByRole('button', { name: 'Erneut versuchen' }).click();
    await f.page.getByText('Build erfolgreich').waitFor();
    await f.page.getByText('/home/alex/.quorlauncher/Kilnworks/exports/gem_mod-1.0.0.jar').waitFor();
  });

  it('a migration makes a named copy and leaves the original', async () => {
    const f = await studio(doc('forge', '1.20.1'));
    await f.page.getByRole('button', { name: 'Migrieren' }).click();
    const copy = f.page.getByRole('button', { name: 'Kopie erstellen' });
    expect(await copy.isDisabled()).toBe(true);
    await f.page.getByRole('button', { name: 'Fabric', exact: true }).click();
    await f.page.getByText(/^Forge → Fabric: /).waitFor();
    await copy.click();
    await f.page.locator('header .name', { hasText: 'Gem Mod (Fabric)' }).waitFor();
    await storageSettled(f.page);
    const state = JSON.parse((await f.page.evaluate(() => localStorage.getItem('kilnworks-storage')))!).state;
    expect(state.projects.map((p: { name: string; modLoader: string }) => [p.name, p.modLoader])).toEqual([['Gem Mod', 'forge'], ['Gem Mod (Fabric)', 'fabric']]);
  });
});

describe('assistant', () => {
  async function emit(f: FakePage, event: string, payload: unknown, request: string) {
    await f.page.evaluate(([e, p, r]) => window.dispatchEvent(new CustomEvent('quor:event', { detail: { event: e, payload: p, request: r } })), [event, payload, request] as const);
  }
  const stored = (f: FakePage) => storedProject(f.page);

  it('adds a block from an answer, shows markup as text and asks before adding code', async () => {
    const f = await studio(doc('forge', '1.20.1'));
    await f.page.getByRole('button', { name: 'KilnAI' }).click();
    await f.page.getByText('Frag mich etwas zu deinem Mod!').waitFor();
    await f.page.getByLabel('Nachricht an KilnAI').fill('Mach einen Saphirblock');
    await f.page.getByLabel('Nachricht an KilnAI').press('Enter');
    await expect.poll(async () => (await f.calls('send_ai_message')).length).toBe(1);
    const args = (await f.calls('send_ai_message'))[0].args!;
    expect(args).toMatchObject({ message: 'Mach einen Saphirblock', context: expect.stringContaining('Ruby Block'), model: 'claude-sonnet-4-6' });
    const id = String(args.requestId);
    await emit(f, 'ai-output', '[ACTION:add_block]{"name":"from_elsewhere"}', 'old-request');
    await emit(f, 'ai-output', 'Hier ist **dein** Block <img src=x onerror="window.__pwned=1"> [Doku](https://docs.example.org/x) [böse](javascript:alert(1))\n[ACTION:add_bl', id);
    await emit(f, 'ai-output', 'ock] {"name": "sapphire_block", "displayName": "Saphirblock"}\n[ACTION:set_code]{"target":"sapphire_block","onRightClick":"player.kill();"}\nFertig.', id);
    await f.page.locator('.msg.ai', { hasText: 'Fertig.' }).waitFor();
    await emit(f, 'ai-done', 0, id);
    await f.page.getByText('KilnAI möchte Code hinzufügen').waitFor();
    expect(await f.page.locator('.consent pre').innerText()).toContain('player.kill();');
    await expect.poll(async () => (await stored(f)).blocks.map((b: { name: string }) => b.name)).toEqual(['Ruby Block', '../../escape', 'sapphire_block']);
    expect((await stored(f)).blocks[2].onRightClick).toBe('');

    await f.page.getByRole('button', { name: 'Ablehnen' }).click();
    await f.page.getByText('1 Aktion ausgeführt (1 fehlgeschlagen)').waitFor();
    expect((await stored(f)).blocks[2].onRightClick).toBe('');
    expect(await f.page.evaluate(() => (window as any).__pwned)).toBeUndefined();
    await f.page.locator('.msg.ai').getByText('<img src=x onerror="window.__pwned=1">', { exact: false }).waitFor();
    expect(await f.page.locator('.msg.ai a').count()).toBe(1);
    await f.page.locator('.msg.ai a', { hasText: 'Doku' }).click();
    await expect.poll(async () => (await f.calls('openUrl')).map((c) => c.url)).toEqual(['https://docs.example.org/x']);
  });

  it('with consent the code goes in; Stop ends an answer and keeps what was streamed', async () => {
    const f = await studio(doc('fabric', '1.20.1'));
    await f.page.getByRole('button', { name: 'KilnAI' }).click();
    const input = f.page.getByLabel('Nachricht an KilnAI');
    await input.fill('Code bitte');
    await input.press('Enter');
    await expect.poll(async () => (await f.calls('send_ai_message')).length).toBe(1);
    const first = String((await f.calls('send_ai_message'))[0].args!.requestId);
    await emit(f, 'ai-output', 'Ok.\n[ACTION:set_code]{"target":"ruby","targetType":"item","onAttack":"target.kill();"}', first);
    await emit(f, 'ai-done', 0, first);
    await f.page.getByRole('button', { name: 'Code übernehmen' }).click();
    await expect.poll(async () => (await stored(f)).items[0].onAttack).toBe('target.kill();');

    await input.fill('Noch was');
    await input.press('Enter');
    await expect.poll(async () => (await f.calls('send_ai_message')).length).toBe(2);
    const second = String((await f.calls('send_ai_message'))[1].args!.requestId);
    expect(second).not.toBe(first);
    await emit(f, 'ai-output', 'Ich fange an', second);
    await f.page.locator('.msg.ai', { hasText: 'Ich fange an' }).waitFor();
    await f.page.getByRole('button', { name: 'Stop' }).click();
    await emit(f, 'ai-output', '[ACTION:add_item]{"name":"late"}', second);
    await emit(f, 'ai-done', 0, second);
    expect((await f.calls('stop_ai_message')).length).toBe(1);
    await f.page.getByRole('button', { name: 'Senden' }).waitFor();
    expect((await stored(f)).items.map((i: { name: string }) => i.name)).toEqual(['ruby']);
  });
});
