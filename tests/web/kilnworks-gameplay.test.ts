// The studio's gameplay, GUI and code editors in a real browser: one element of each kind is
// created through the page and the stored document is checked.
import { describe, expect, it } from 'vitest';
import { fakePageSuite, storageSettled, type FakePage } from './lib/browser';
import { choose } from './lib/controls';
import { STUDIO_CORE } from './lib/studio';

const suite = fakePageSuite('kilnworks/');

const HOSTILE = '<img src=x onerror="window.__pwned=1">';

async function project(): Promise<FakePage> {
  const f = await suite.start(STUDIO_CORE);
  await f.page.getByRole('button', { name: /^(Neues Projekt|Projekt erstellen)$/ }).first().click();
  await f.page.getByLabel('Projekt Name').fill('Ruby Mod');
  await f.page.getByLabel(/^Mod ID/).fill('ruby');
  await f.page.getByLabel('Author').fill('Alex');
  await f.page.getByRole('button', { name: 'Erstellen', exact: true }).click();
  await f.page.getByText('Übersicht').waitFor();
  return f;
}

/** The open project as it was last written to the page's storage. */
async function saved(f: FakePage): Promise<any> {
  await storageSettled(f.page);
  return f.page.evaluate(() => JSON.parse(localStorage.getItem('kilnworks-storage') ?? '{}').state.currentProject);
}

async function newElement(f: FakePage, tab: string, section: RegExp) {
  await f.page.getByRole('button', { name: tab, exact: true }).click();
  await f.page.locator('header', { has: f.page.getByRole('heading', { name: section }) }).getByRole('button', { name: 'Neu' }).click();
}

/** Chooses an item in the picker of the slot with this label: a listed one by its id, another by typing it. */
async function pick(f: FakePage, slot: string, id: string) {
  await f.page.getByRole('button', { name: slot, exact: true }).click();
  await f.page.getByLabel('Suchen...').fill(id);
  const listed = f.page.getByRole('option').filter({ has: f.page.locator('.id').getByText(id, { exact: true }) });
  if (await listed.count()) await listed.first().click();
  else await f.page.getByLabel('Suchen...').press('Enter');
  await f.page.getByRole('button', { name: `${slot}: ${id}`, exact: true }).waitFor();
}

const save = (f: FakePage) => f.page.getByRole('button', { name: 'Speichern', exact: true }).click();

describe('gameplay editors', () => {
  it('a shaped recipe stores its pattern from the grid, a clamped count, and reopens with the same grid', async () => {
    const f = await project();
    await newElement(f, 'Gameplay', /^Rezepte/);
    await f.page.getByText('Neues Rezept').waitFor();
    const speichern = f.page.getByRole('button', { name: 'Speichern', exact: true });
    expect(await speichern.isDisabled()).toBe(true);
    await f.page.getByLabel('Rezeptname *').pressSequentially('Ruby Block');
    expect(await f.page.getByLabel('Rezeptname *').inputValue()).toBe('ruby_block');
    await f.page.getByLabel('Ergebnis', { exact: true }).fill('ruby:ruby_block');
    await f.page.getByLabel('Anzahl').fill('99');
    for (const cell of [1, 3, 7]) await pick(f, `Feld ${cell}`, 'minecraft:diamond');
    await pick(f, 'Feld 5', 'ruby:ruby');
    await f.page.getByRole('button', { name: 'Feld 5: ruby:ruby' }).locator('..').getByRole('button', { name: 'Auswahl entfernen' }).click();
    await pick(f, 'Feld 9', 'minecraft:diamond');
    await f.page.getByText('4/9').waitFor();
    await save(f);
    await f.page.getByText('Übersicht').or(f.page.getByRole('heading', { name: /^Rezepte/ })).first().waitFor();
    const r = (await saved(f)).recipes[0];
    expect(r).toMatchObject({ name: 'ruby_block', type: 'crafting_shaped', result: 'ruby:ruby_block', resultCount: 64, pattern: ['A A', '   ', 'A A'], key: { A: 'minecraft:diamond' } });

    await f.page.getByRole('button', { name: /ruby_block/ }).first().click();
    await f.page.getByText('Rezept bearbeiten').waitFor();
    await f.page.getByRole('button', { name: 'Feld 9: minecraft:diamond', exact: true }).waitFor();
    await f.page.getByRole('button', { name: 'Feld 2', exact: true }).waitFor();
    await f.page.getByRole('button', { name: /^Schmelzen/ }).click();
    await f.page.getByText('Ofen-Rezept').waitFor();
    await pick(f, 'Zutat', 'minecraft:raw_iron');
    await f.page.getByLabel('Schmelzzeit (Ticks)').fill('');
    await save(f);
    await f.page.getByRole('heading', { name: /^Rezepte/ }).waitFor();
    const smelt = (await saved(f)).recipes[0];
    expect(smelt).toMatchObject({ type: 'smelting', ingredients: ['minecraft:raw_iron'], experience: 0.1, cookingTime: 200 });
    expect(smelt).not.toHaveProperty('pattern');
    expect(smelt).not.toHaveProperty('key');
  });

  it('an enchantment level typed as 15 is stored as 10; incompatible entries are kept once', async () => {
    const f = await project();
    await newElement(f, 'Gameplay', /^Enchantments/);
    await f.page.getByText('Neue Verzauberung').waitFor();
    await f.page.getByLabel('Verzauberungsname *').pressSequentially('Fire Touch');
    await f.page.getByLabel('Anzeigename *').fill('Flammen');
    await f.page.getByLabel('Maximales Level', { exact: true }).fill('15');
    const incompatible = f.page.getByLabel('Verzauberung (z.B. minecraft:mending)');
    for (const t of ['minecraft:mending', ' minecraft:mending ', 'sharpness']) {
      await incompatible.fill(t);
      await incompatible.press('Enter');
    }
    await f.page.getByRole('button', { name: /^Selten/ }).click();
    await f.page.getByLabel('Fluch').check();
    await save(f);
    await f.page.getByRole('heading', { name: /^Enchantments/ }).waitFor();
    expect((await saved(f)).enchantments[0]).toMatchObject({
      name: 'fire_touch', displayName: 'Flammen', maxLevel: 10, rarity: 'rare', isCurse: true, isTradeable: true,
      incompatible: ['minecraft:mending', 'sharpness'],
    });
  });

  it('a loot pool shows its entries\' shares and stores clamped numbers', async () => {
    const f = await project();
    await newElement(f, 'Gameplay', /^Loot Tables/);
    await f.page.getByText('Neue Loot Table').waitFor();
    await f.page.getByLabel('Name *', { exact: true }).fill('diamond_ore_drops');
    await f.page.getByRole('button', { name: '+ Eintrag hinzufügen' }).click();
    await f.page.getByRole('button', { name: 'diamond', exact: true }).first().click();
    await f.page.getByLabel('Gewicht').nth(1).fill('3');
    await f.page.getByText('25% des Pools').waitFor();
    await f.page.getByText('75% des Pools').waitFor();
    await f.page.getByLabel('Rolls', { exact: true }).fill('500');
    await f.page.getByRole('button', { name: '+ Bedingung hinzufügen' }).click();
    await f.page.getByLabel('Chance').fill('0.25');
    await f.page.locator('.cond', { hasText: '25%' }).waitFor();
    await save(f);
    await f.page.getByRole('heading', { name: /^Loot Tables/ }).waitFor();
    expect((await saved(f)).lootTables[0]).toMatchObject({
      name: 'diamond_ore_drops', type: 'block',
      pools: [{ rolls: 64, bonusRolls: 0, conditions: [{ type: 'random_chance', chance: 0.25 }],
        entries: [{ name: 'minecraft:diamond', weight: 1 }, { name: '', weight: 3 }] }],
    });
  });

  it('an advancement with a parent shows its chain, and typed markup only as text', async () => {
    const f = await project();
    for (const [name, display, parent] of [['root', HOSTILE, null], ['get_ruby', 'Ruby!', 'root']] as const) {
      await newElement(f, 'Gameplay', /^Advancements/);
      await f.page.getByText('Neues Advancement').waitFor();
      await f.page.getByLabel('Name *', { exact: true }).fill(name);
      await f.page.getByLabel('Anzeigename *').fill(display);
      if (parent) await choose(f.page.getByLabel('Übergeordnetes Advancement'), parent);
      else await f.page.getByRole('button', { name: 'Stein' }).click();
      await f.page.getByRole('button', { name: 'Herausforderung', exact: true }).click();
      await f.page.getByLabel('Erfahrungspunkte').fill('-5');
      if (parent) {
        expect(await f.page.locator('.tree li').allInnerTexts()).toEqual([HOSTILE, 'Ruby!']);
        await f.page.getByText('Herausforderung abgeschlossen!').waitFor();
      }
      await save(f);
      await f.page.getByRole('heading', { name: /^Advancements/ }).waitFor();
    }
    expect(await f.page.evaluate(() => (window as any).__pwned)).toBeUndefined();
    expect(await f.page.locator('img[src="x"]').count()).toBe(0);
    const [root, leaf] = (await saved(f)).advancements;
    expect(root).toMatchObject({ name: 'root', frame: 'challenge', rewardExperience: 0, background: 'minecraft:textures/gui/advancements/backgrounds/stone.png' });
    expect(root).not.toHaveProperty('parent');
    expect(leaf).toMatchObject({ name: 'get_ruby', parent: 'root' });
  });
});

describe('GUI editor', () => {
  it('a template, an added button, a drag past the edge, undo and save', async () => {
    const f = await project();
    await newElement(f, 'GUI', /^GUI Screens/);
    await f.page.getByText('Neues GUI erstellen').waitFor();
    await f.page.getByLabel('Name (technisch)').pressSequentially('Ruby Ofen');
    expect(await f.page.getByLabel('Name (technisch)').inputValue()).toBe('ruby_ofen');
    await f.page.getByRole('button', { name: 'Ofen-Layout' }).click();
    await f.page.getByText('Elemente (6)').waitFor();
    await f.page.getByRole('button', { name: 'Button', exact: true }).click();
    await f.page.getByText('Elemente (7)').waitFor();
    await f.page.getByLabel('Button-Text').fill(HOSTILE);

    // Drag the output slot far to the right: it stops at width - 4.
    const slot = f.page.locator('[data-el]').nth(2);
    const box = (await slot.boundingBox())!;
    await f.page.mouse.move(box.x + 5, box.y + 5);
    await f.page.mouse.down();
    await f.page.mouse.move(box.x + 2000, box.y + 5, { steps: 4 });
    await f.page.mouse.up();
    expect(await f.page.getByLabel('X', { exact: true }).inputValue()).toBe('172');
    await f.page.keyboard.press('Control+z');
    expect(await f.page.getByLabel('X', { exact: true }).inputValue()).toBe('116');
    await f.page.keyboard.press('Control+y');
    expect(await f.page.getByLabel('X', { exact: true }).inputValue()).toBe('172');
    await f.page.keyboard.press('Delete');
    await f.page.getByText('Elemente (6)').waitFor();
    expect(await f.page.locator('.els li').allInnerTexts()).toContain(`Button "${HOSTILE}"`);
    await save(f);
    await f.page.getByRole('heading', { name: /^GUI Screens/ }).waitFor();
    const s = (await saved(f)).guiScreens[0];
    expect(s).toMatchObject({ name: 'ruby_ofen', width: 176, height: 166 });
    expect(s.elements.map((e: any) => [e.type, e.x, e.y])).toEqual([
      ['slot', 56, 17], ['slot', 56, 53], ['progress_bar', 79, 34], ['player_inventory', 8, 84], ['label', 8, 6], ['button', 58, 74],
    ]);
    expect(await f.page.evaluate(() => (window as any).__pwned)).toBeUndefined();
  });
});

describe('code tabs', () => {
  it('a procedure writes its compiled class beside the hand-written ones, shown as text', async () => {
    const f = await project();
    await f.page.getByRole('button', { name: 'Code', exact: true }).click();
    await f.page.getByText('Noch keine Custom-Klassen', { exact: false }).waitFor();
    await f.page.getByRole('button', { name: 'Neue Klasse' }).click();
    await f.page.getByLabel('Klassenname').fill('Util');
    await f.page.getByLabel('Java-Code').fill('public class Util {}');
    await f.page.getByRole('button', { name: 'Prozeduren', exact: true }).click();
    await f.page.getByRole('button', { name: 'Neue Prozedur' }).click();
    await f.page.getByLabel('Name', { exact: true }).fill('Heil mich');
    await choose(f.page.getByLabel('Trigger (Ereignis)'), 'playerJoin');
    await f.page.getByRole('button', { name: '+ Hinzufügen' }).click();
    await f.page.getByLabel('1 text').fill(HOSTILE);
    await f.page.getByText('Spieler betritt Welt · 1 Aktion(en)').waitFor();
    const literal = 'Component.literal("<img src=x onerror=\\"window.__pwned=1\\">")';
    await expect.poll(() => f.page.getByLabel('Generierter Java-Code').innerText()).toContain(literal);
    expect(await f.page.locator('img[src="x"]').count()).toBe(0);

    const p = await saved(f);
    expect(p.procedures).toHaveLength(1);
    expect(p.customClasses.map((c: any) => [c.name, c.packageSuffix, c.description])).toEqual([
      ['Util', '', ''],
      [expect.stringMatching(/^ProcHeilMich[A-Za-z0-9]{4}$/), 'procedures', '[Prozedur] Heil mich'],
    ]);
    expect(p.customClasses[0].code).toBe('public class Util {}');
    expect(p.customClasses[1].code).toContain(literal);
    expect(p.customClasses[1].code).toMatch(/^import net\.minecraftforge\.fml\.common\.Mod;\n/);
    expect(p.customClasses[1].id).toBe(`proc_${p.procedures[0].id}`);

    // The compiled class is listed in the Code tab but cannot be edited there.
    await f.page.getByRole('button', { name: 'Code', exact: true }).click();
    await f.page.getByRole('button', { name: /^ProcHeilMich/ }).click();
    expect(await f.page.getByLabel('Klassenname').isDisabled()).toBe(true);
    await expect.poll(() => f.page.getByLabel('Java-Code').getAttribute('contenteditable')).toBe('false');
  });
});
