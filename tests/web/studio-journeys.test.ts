// What a modder meets after the assistant removed a creative tab that items use, after picking
// a chest loot table as an advancement's reward with the quick-pick button, and with a class and
// an item's right click an older studio wrote against the main class's former fields, and with
// an entity's own full class and an item name longer than the studio takes: driven
// through the studio in a real browser against a scripted core. What Run and Build JAR hand to
// the core also goes through the native generator itself (QUOR_BUILD_DIR's test driver), so "not
// refused" holds on the side that builds the mod too.
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { strFromU8, unzipSync } from 'fflate';
import { describe, expect, it } from 'vitest';
import { fakePageSuite, shoot, type FakePage, type Script } from './lib/browser';
import { ASSISTANT_CORE, openStored, STUDIO_CORE, storedProject } from './lib/studio';

const suite = fakePageSuite('kilnworks/');

const CORE: Script = {
  ...STUDIO_CORE,
  ...ASSISTANT_CORE,
  create_project_directory: { ok: 'Created' },
};

const GENERATE = process.env.QUOR_BUILD_DIR ? path.join(process.env.QUOR_BUILD_DIR, 'tests', 'kiln_generate') : null;

const doc = (extra: Record<string, unknown>) => ({
  id: 'p-gems', name: 'Gem Mod', modId: 'gem_mod', version: '1.0.0', author: 'Alex', description: '',
  minecraftVersion: '1.20.1', modLoader: 'forge',
  blocks: [], items: [], recipes: [], lootTables: [], entities: [], enchantments: [], advancements: [], textures: [],
  customClasses: [], createdAt: '2026-01-01T00:00:00.000Z', lastModified: '2026-01-01T00:00:00.000Z',
  ...extra,
});

const studio = async (project: Record<string, unknown>, script: Script = {}) => openStored(await suite.start({ ...CORE, ...script }), project);

const stored = (f: FakePage) => storedProject(f.page);

/** The zip the export dialog hands to the core's save dialog. */
async function exported(f: FakePage): Promise<Record<string, Uint8Array>> {
  await f.script('save_export_dialog', { ok: '/home/alex/gem.zip' });
  await f.page.getByRole('button', { name: 'Export', exact: true }).click();
  await f.page.getByRole('button', { name: 'Exportieren' }).click();
  await f.page.getByText('Export abgeschlossen').waitFor();
  const url = String((await f.calls('save_export_dialog')).at(-1)!.args!.dataUrl);
  await f.page.keyboard.press('Escape');
  return unzipSync(new Uint8Array(Buffer.from(url.slice(url.indexOf(',') + 1), 'base64')));
}

/** The mod's Java as the native generator writes it from a document Run or Build JAR sent, or its refusal. */
function generated(projectData: string): Map<string, string> | string {
  const work = fs.mkdtempSync(path.join(os.tmpdir(), 'studio-journey-'));
  try {
    fs.writeFileSync(path.join(work, 'doc.json'), projectData);
    try {
      execFileSync(GENERATE!, [path.join(work, 'doc.json'), path.join(work, 'mod')], { stdio: 'pipe' });
    } catch (e) {
      return String((e as { stderr?: Buffer }).stderr ?? e);
    }
    const java = new Map<string, string>();
    const root = path.join(work, 'mod', 'src/main/java');
    for (const rel of fs.readdirSync(root, { recursive: true }).map(String))
      if (rel.endsWith('.java')) java.set(rel, fs.readFileSync(path.join(root, rel), 'utf8'));
    return java;
  } finally {
    fs.rmSync(work, { recursive: true, force: true });
  }
}

async function assistantSays(f: FakePage, answer: string) {
  await f.page.getByRole('button', { name: 'KilnAI' }).click();
  await f.page.getByLabel('Nachricht an KilnAI').fill('Räum die Tabs auf');
  await f.page.getByLabel('Nachricht an KilnAI').press('Enter');
  await expect.poll(async () => (await f.calls('send_ai_message')).length).toBe(1);
  const id = String((await f.calls('send_ai_message'))[0].args!.requestId);
  const emit = (event: string, payload: unknown) =>
    f.page.evaluate(([e, p, r]) => window.dispatchEvent(new CustomEvent('quor:event', { detail: { event: e, payload: p, request: r } })), [event, payload, id] as const);
  await emit('ai-output', answer);
  await emit('ai-done', 0);
}

describe('a creative tab the assistant removed while items use it', () => {
  it('Export, Run up to the Gradle step and Build JAR all build the mod, the items in no tab', async () => {
    const f = await studio(
      doc({
        creativeTabs: [{ id: 't', name: 'gems', displayName: 'Edelsteine', iconItem: 'ruby' }],
        blocks: [{ id: 'b', name: 'ruby_block', displayName: 'Rubinblock', creativeTab: 'custom:gems' }],
        items: [{ id: 'i', name: 'ruby', displayName: 'Rubin', creativeTab: 'custom:gems' }],
      }),
      {
        launch_minecraft: { hold: true },
        export_project_as_jar: { ok: { success: true, message: 'JAR built and exported successfully!', path: '/home/alex/gem_mod-1.0.0.jar' } },
      },
    );
    await assistantSays(f, 'Erledigt.\n[ACTION:remove_creative_tab]{"name":"gems"}');
    await expect.poll(async () => (await stored(f)).creativeTabs).toEqual([]);
    await f.page.getByRole('button', { name: 'KilnAI' }).click();

    const zip = await exported(f);
    expect(Object.keys(zip).filter((n) => n.endsWith('ModCreativeTabs.java'))).toEqual([]);
    const main = Object.keys(zip).find((n) => n.endsWith('/Gem_mod.java'))!;
    expect(strFromU8(zip[main])).not.toContain('ModItems.RUBY');

    await f.page.getByRole('button', { name: 'Run', exact: true }).click();
    await f.page.getByRole('button', { name: 'Minecraft starten' }).click();
    await f.page.getByText('Starte Gradle Build...').waitFor();
    if (process.env.QUOR_SHOT) await shoot(f.page, 'journey-tab-gone-run');
    await f.release('launch_minecraft', { ok: 'Minecraft gestartet (PID: 77)' });
    await f.page.getByText('Gradle Build läuft').waitFor();
    await f.page.getByRole('button', { name: 'Schließen', exact: true }).first().click();

    await f.page.getByRole('button', { name: 'Build JAR' }).click();
    await f.page.getByRole('button', { name: 'Build starten' }).click();
    await f.page.getByText('Build erfolgreich').waitFor();

    const sent = [(await f.calls('launch_minecraft'))[0], (await f.calls('export_project_as_jar'))[0]];
    for (const call of sent) {
      const data = String(call.args!.projectData);
      expect(JSON.parse(data).items[0].name).toBe('ruby');
      if (!GENERATE) continue;
      const java = generated(data);
      if (typeof java === 'string') throw new Error(`the generator refused what Run sent: ${java}`);
      const all = [...java.values()].join('\n');
      expect(all).not.toContain('output.accept(ModItems.RUBY.get())');
      expect(all).not.toContain('event.accept(ModItems.RUBY.get())');
      expect(all).toContain('public static final RegistryObject<Item> RUBY = items.register("ruby"');
    }
  });
});

describe("a chest loot table picked as an advancement's reward", () => {
  it('the quick-pick button stores the id below the folder, and the export writes it so', async () => {
    const f = await studio(doc({}));
    await f.page.getByRole('button', { name: 'Gameplay', exact: true }).click();
    await f.page.locator('header', { has: f.page.getByRole('heading', { name: /^Loot Tables/ }) }).getByRole('button', { name: 'Neu' }).click();
    await f.page.getByText('Neue Loot Table').waitFor();
    await f.page.getByLabel('Name *', { exact: true }).fill('ruins');
    await f.page.getByRole('button', { name: /^Truhe/ }).click();
    await f.page.getByRole('button', { name: 'Speichern', exact: true }).click();
    await f.page.getByRole('heading', { name: /^Loot Tables/ }).waitFor();

    await f.page.locator('header', { has: f.page.getByRole('heading', { name: /^Advancements/ }) }).getByRole('button', { name: 'Neu' }).click();
    await f.page.getByText('Neues Advancement').waitFor();
    await f.page.getByLabel('Name *', { exact: true }).fill('treasure');
    await f.page.getByLabel('Anzeigename *').fill('Schatz');
    await f.page.getByRole('button', { name: 'gem_mod:chests/ruins', exact: true }).click();
    expect(await f.page.getByLabel('Loot-Tabellen').inputValue()).toBe('gem_mod:chests/ruins');
    await f.page.getByLabel('Loot-Tabellen').press('Enter');
    await f.page.locator('li', { hasText: 'gem_mod:chests/ruins' }).waitFor();
    if (process.env.QUOR_SHOT) await shoot(f.page, 'journey-loot-reward');
    await f.page.getByRole('button', { name: 'Speichern', exact: true }).click();
    await f.page.getByRole('heading', { name: /^Advancements/ }).waitFor();
    expect((await stored(f)).advancements[0].rewardLoot).toEqual(['gem_mod:chests/ruins']);

    const zip = await exported(f);
    expect(Object.keys(zip)).toContain('src/main/resources/data/gem_mod/loot_tables/chests/ruins.json');
    const advancement = JSON.parse(strFromU8(zip['src/main/resources/data/gem_mod/advancements/treasure.json']));
    expect(advancement.rewards.loot).toEqual(['gem_mod:chests/ruins']);
  });
});

describe("a class and an item's right click written against the main class's former fields", () => {
  it('Export and Run name both before any build, Run in words of its own, and say what to write instead', async () => {
    const code = 'public class Helper {\n    Object gem() { return GemMod.RUBY.get(); }\n}\n';
    const f = await studio(
      doc({
        items: [{ id: 'i', name: 'ruby', displayName: 'Rubin', onRightClick: 'player.addItem(new ItemStack(GemMod.RUBY.get()));' }],
        customClasses: [{ id: 'c', name: 'Helper', packageSuffix: 'util', code, description: '' }],
      }),
    );
    const said =
      'Klasse „Helper“: „GemMod.RUBY“ nennt das Item „ruby“ über die Hauptklasse, wie ältere Versionen es hielten – schreibe „ModItems.RUBY“ (mit „import net.kilnworks.gem_mod.ModItems;“); ' +
      'Item „ruby“, Feld „Bei Rechtsklick“: „GemMod.RUBY“ nennt das Item „ruby“ über die Hauptklasse, wie ältere Versionen es hielten – schreibe „net.kilnworks.gem_mod.ModItems.RUBY“';
    await f.page.getByRole('button', { name: 'Export', exact: true }).click();
    await f.page.getByRole('button', { name: 'Exportieren' }).click();
    await f.page.getByText(said, { exact: false }).waitFor();
    await f.page.keyboard.press('Escape');
    await f.page.getByRole('button', { name: 'Run', exact: true }).click();
    await f.page.getByRole('button', { name: 'Minecraft starten' }).click();
    await f.page.getByText(`Das Projekt enthält Java älterer Versionen: ${said}`, { exact: false }).waitFor();
    if (process.env.QUOR_SHOT) await shoot(f.page, 'journey-older-java');
    expect(await f.calls('launch_minecraft')).toEqual([]);
    expect(await f.page.getByText('Das Projekt verweist auf Fehlendes', { exact: false }).count()).toBe(0);
  });
});

describe("an entity's own full class and an item whose name is longer than the studio takes", () => {
  it('the export dialog names the class it leaves out; Export and Run refuse the name before any build', async () => {
    const long = 'r'.repeat(101);
    const f = await studio(
      doc({
        entities: [{ id: 'e', name: 'golem', displayName: 'Golem', fullJavaOverride: 'public class GolemEntity {}' }],
      }),
    );
    await f.page.getByRole('button', { name: 'Export', exact: true }).click();
    await f.page
      .getByText('Nicht in diesem Export (bleibt im Projekt): Voller Java-Code der Entity-Klasse (stattdessen die generierte) (1)')
      .waitFor();
    await f.page.keyboard.press('Escape');

    const g = await studio(doc({ items: [{ id: 'i', name: long, displayName: 'Lang' }] }));
    const said = `Item „${'r'.repeat(24)}…${'r'.repeat(20)}“: Name darf höchstens 100 Zeichen lang sein`;
    await g.page.getByRole('button', { name: 'Export', exact: true }).click();
    await g.page.getByRole('button', { name: 'Exportieren' }).click();
    await g.page.getByText(said, { exact: false }).waitFor();
    await g.page.keyboard.press('Escape');
    await g.page.getByRole('button', { name: 'Run', exact: true }).click();
    await g.page.getByRole('button', { name: 'Minecraft starten' }).click();
    await g.page.getByText(said, { exact: false }).waitFor();
    expect(await g.calls('launch_minecraft')).toEqual([]);
  });
});
