// The studio page in a real browser against a scripted core: projects, settings, the run
// dialog and reloads. The version sources are answered from fixtures; nothing leaves the machine.
import { describe, expect, it } from 'vitest';
import type { Route } from 'playwright-core';
import { fakePageSuite, fenceOffline, storageSettled, type FakePage, type Script } from './lib/browser';
import { choose, chosen, offered } from './lib/controls';

const suite = fakePageSuite('kilnworks/');

const SOURCES: Record<string, unknown> = {
  'https://piston-meta.mojang.com/mc/game/version_manifest_v2.json': {
    versions: [{ id: '1.21.4', type: 'release' }, { id: '25w02a', type: 'snapshot' }, { id: '1.20.1', type: 'release' }],
  },
  'https://files.minecraftforge.net/net/minecraftforge/forge/promotions_slim.json': { promos: { '1.21.4-latest': '54.0.1', '1.20.1-recommended': '47.3.0' } },
  'https://meta.fabricmc.net/v2/versions/loader': [{ version: '0.16.10', stable: false }, { version: '0.16.9', stable: true }],
  'https://api.modrinth.com/v2/project/P7dR8mSH/version': [{ version_number: '0.110.0+1.21.4', loaders: ['fabric'], game_versions: ['1.21.4'] }],
};

function versionSources(route: Route, url: URL) {
  const body = SOURCES[url.href];
  if (body === undefined) return route.fulfill({ status: 404, body: '' });
  return route.fulfill({ status: 200, contentType: 'application/json', body: JSON.stringify(body) });
}

const CORE: Script = {
  kilnworks_load_api_keys: { ok: { apiKey: '', openrouterKey: '' } },
  kilnworks_store_api_key: { ok: null },
  kilnworks_environment: {
    ok: { dataDir: '/home/alex/.quorlauncher', pathSeparator: '/', sources: { mojang: 'https://piston-meta.mojang.com', forge: 'https://files.minecraftforge.net', fabric: 'https://meta.fabricmc.net', modrinth: 'https://api.modrinth.com' } },
  },
  stop_minecraft: { ok: 'Kein Minecraft-Prozess aktiv' },
};

async function studio(script: Script = {}, options: { consoleErrors?: string[] } = {}): Promise<FakePage> {
  const f = await suite.start({ ...CORE, ...script }, { outside: versionSources, ...options });
  await f.page.getByText('Minecraft Mod Creator').waitFor();
  return f;
}

async function create(f: FakePage, name: string, modId: string, pick?: (f: FakePage) => Promise<void>) {
  await f.page.getByRole('button', { name: /^(Neues Projekt|Projekt erstellen)$/ }).first().click();
  await f.page.getByLabel('Projekt Name').fill(name);
  await f.page.getByLabel(/^Mod ID/).fill(modId);
  await f.page.getByLabel('Author').fill('Alex');
  await pick?.(f);
  await f.page.getByRole('button', { name: 'Erstellen', exact: true }).click();
  await f.page.locator('header .name', { hasText: name }).waitFor();
}

const stored = async (f: FakePage) => {
  await storageSettled(f.page);
  return f.page.evaluate(() => localStorage.getItem('kilnworks-storage') ?? '');
};

describe('projects', () => {
  it('the creation dialog offers the catalogue per loader and keeps the mod id to [a-z0-9_]', async () => {
    const f = await studio();
    await f.page.getByText('Noch keine Projekte').waitFor();
    await f.page.getByRole('button', { name: 'Projekt erstellen' }).click();
    const select = f.page.getByLabel(/^Minecraft Version/);
    await expect.poll(() => offered(select)).toEqual(['1.21.4 — Aktuell (Forge 54.0.1)', '1.20.1 — Stabil (Forge 47.3.0)']);
    expect(await chosen(select)).toBe('1.20.1');
    await f.page.getByRole('button', { name: /NeoForge/ }).click();
    expect(await offered(select)).toEqual(['1.20.1 — Stabil (NeoForge 47.1.106)']);
    await f.page.getByRole('button', { name: /^Fabric/ }).click();
    expect(await offered(select)).toEqual(['1.21.4 — Aktuell (Fabric 0.16.9)', '1.20.1 — Stabil (Fabric 0.16.9)']);
    await f.page.getByLabel(/^Mod ID/).pressSequentially('My Mod-2!');
    expect(await f.page.getByLabel(/^Mod ID/).inputValue()).toBe('mymod2');
    const erstellen = f.page.getByRole('button', { name: 'Erstellen', exact: true });
    expect(await erstellen.isDisabled()).toBe(true);
    await f.page.getByLabel('Projekt Name').fill('Mine');
    await f.page.getByLabel('Author').fill('Alex');
    expect(await erstellen.isDisabled()).toBe(false);
    // The catalogue was cached for the next dialog.
    const cache = await f.page.evaluate(() => JSON.parse(localStorage.getItem('kilnworks-versions-cache') ?? 'null'));
    expect(cache.cacheVersion).toBe(4);
    expect(cache.versions.map((v: { id: string }) => v.id)).toEqual(['1.21.4', '1.20.1']);
  });

  it('creating, renaming, switching and deleting, and a reload keeps everything', async () => {
    const f = await studio();
    await create(f, 'Ruby Mod', 'ruby');
    await f.page.getByText('Übersicht').waitFor();
    await f.page.getByRole('button', { name: 'Zurück' }).click();
    await create(f, 'Second', 'second');
    await f.page.locator('header button.name').click();
    await f.page.getByLabel('Projektname').fill('Gems');
    await f.page.getByLabel('Projektname').press('Enter');
    await f.page.locator('header .name', { hasText: 'Gems' }).waitFor();
    await f.page.getByRole('button', { name: 'Zurück' }).click();
    await f.page.getByText('Projekte (2)').waitFor();
    expect(await f.page.locator('.project .name').allInnerTexts()).toEqual(['Ruby Mod', 'Gems']);
    await f.page.locator('.project', { hasText: 'Ruby Mod' }).click();
    await f.page.locator('header .name', { hasText: 'Ruby Mod' }).waitFor();

    await f.page.reload();
    await f.page.locator('header .name', { hasText: 'Ruby Mod' }).waitFor();
    await f.page.getByRole('button', { name: 'Zurück' }).click();
    const del = f.page.locator('.project', { hasText: 'Gems' }).getByRole('button', { name: 'Löschen', exact: true });
    await del.click();
    await f.page.getByRole('button', { name: 'Nochmal klicken zum Löschen', exact: true }).click();
    await f.page.getByText('Projekte (1)').waitFor();
    await f.page.reload();
    await f.page.getByText('Projekte (1)').waitFor();
    expect(JSON.parse(await stored(f)).state.projects.map((p: { name: string }) => p.name)).toEqual(['Ruby Mod']);
  });

  it('a first delete click alone deletes nothing after three seconds', async () => {
    const f = await studio();
    await create(f, 'Keep', 'keep');
    await f.page.getByRole('button', { name: 'Zurück' }).click();
    await f.page.locator('.project').getByRole('button', { name: 'Löschen', exact: true }).click();
    await f.page.getByRole('button', { name: 'Löschen', exact: true }).waitFor({ timeout: 5000 });
    await f.page.getByRole('button', { name: 'Löschen', exact: true }).click();
    expect(await f.page.locator('.project').count()).toBe(1);
  });

  it('a project file with markup in its texts shows them as text and replaces the stored project of its id', async () => {
    const hostile = '<img src=x onerror="window.__pwned=1">';
    const f = await studio();
    await create(f, 'Plain', 'plain');
    const id = JSON.parse(await stored(f)).state.currentProject.id;
    await f.script('load_project_dialog', { ok: JSON.stringify({ id, name: hostile, modId: '<b>x</b>', blocks: { 0: { id: 'b', name: 'ore', displayName: hostile } } }) });
    await f.page.getByRole('button', { name: 'Zurück' }).click();
    await f.page.getByRole('button', { name: 'Projekt öffnen' }).click();
    await f.page.locator('header .name', { hasText: hostile }).waitFor();
    await f.page.getByRole('button', { name: 'Blöcke', exact: true }).click();
    await f.page.locator('.open .title', { hasText: hostile }).waitFor();
    expect(await f.page.evaluate(() => (window as any).__pwned)).toBeUndefined();
    expect(await f.page.locator('img[src="x"]').count()).toBe(0);
    await f.page.getByText('Beim Öffnen repariert: blocks').waitFor();
    expect(JSON.parse(await stored(f)).state.projects).toHaveLength(1);

    await f.script('load_project_dialog', { ok: '{not json' });
    await f.page.getByRole('button', { name: 'Zurück' }).click();
    await f.page.getByRole('button', { name: 'Projekt öffnen' }).click();
    await f.page.getByText(/^Fehler beim Laden: /).waitFor();
  });

  it('a broken stored project is set aside with a notice, the others load', async () => {
    const f = await studio();
    await f.page.evaluate(() => {
      const p = (name: string) => ({ id: name, name, modId: name, version: '1.0.0', author: 'a', blocks: 'oops' });
      localStorage.setItem('kilnworks-storage', JSON.stringify({ state: { projects: [p('alpha'), 42, p('beta')], currentView: 'home' }, version: 0 }));
    });
    await f.page.reload();
    await f.page.getByText('Projekte (2)').waitFor();
    await f.page.getByText(/^Ein gespeichertes Projekt war beschädigt und wurde beiseitegelegt\./).waitFor();
    await f.page.locator('.project', { hasText: 'alpha' }).click();
    await f.page.getByText('Übersicht').waitFor();
    expect(await f.page.evaluate(() => JSON.parse(localStorage.getItem('kilnworks-set-aside') ?? '[]').map((e: any) => e.value))).toEqual([42]);
  });

  it('a full page storage warns, keeps working in memory and loses nothing stored', async () => {
    const f = await studio();
    await create(f, 'Before', 'before');
    const before = await stored(f);
    await f.page.evaluate(() => {
      // Fill the origin's storage up to what it refuses.
      let chunk = 'x'.repeat(1 << 20);
      for (let i = 0; chunk.length > 16; ) {
        try {
          localStorage.setItem(`filler-${i++}`, chunk);
        } catch {
          chunk = chunk.slice(chunk.length / 2);
        }
      }
    });
    await f.page.getByRole('button', { name: 'Zurück' }).click();
    await create(f, 'After', 'after');
    await f.page.getByText(/^Der Speicher der Seite ist voll/).waitFor();
    await f.page.getByRole('button', { name: 'Zurück' }).click();
    await f.page.getByText('Projekte (2)').waitFor();
    const kept = JSON.parse(await stored(f)).state;
    expect(kept.projects).toEqual(JSON.parse(before).state.projects);
  });
});

describe('settings', () => {
  it('API keys go to the credential store only, and come back from it after a reload', async () => {
    const f = await studio({ kilnworks_load_api_keys: { ok: { apiKey: '', openrouterKey: 'or-1' } } });
    await create(f, 'S', 's');
    await f.page.getByRole('button', { name: 'Einstellungen' }).click();
    await f.page.getByRole('button', { name: /API Key/ }).click();
    await f.page.getByLabel('Anthropic API Key').fill('sk-ant-secret');
    await f.page.getByRole('button', { name: /OpenRouter/ }).click();
    expect(await f.page.getByLabel('OpenRouter API Key').inputValue()).toBe('or-1');
    await choose(f.page.getByLabel('Modell', { exact: true }), { label: 'Eigenes Modell (unten eingeben)' });
    await f.page.getByLabel('Modell-ID').fill('vendor/own-model');
    await choose(f.page.getByLabel('Standard Mod Loader'), 'fabric');
    await f.page.getByRole('button', { name: 'Fertig' }).click();
    const writes = (await f.calls('kilnworks_store_api_key')).map((c) => c.args);
    expect(writes.at(-1)).toEqual({ provider: 'anthropic', key: 'sk-ant-secret' });
    expect(writes.every((w) => w!.provider === 'anthropic')).toBe(true);
    const state = JSON.parse(await stored(f)).state;
    expect(JSON.stringify(state)).not.toMatch(/sk-ant|or-1/);
    expect(state.settings).toMatchObject({ aiMode: 'api', apiProvider: 'openrouter', openrouterModel: 'vendor/own-model', defaultModLoader: 'fabric' });

    // After a reload the settings come from the page's storage and the keys from the store.
    await f.page.reload();
    await f.page.getByRole('button', { name: 'Einstellungen' }).click();
    expect(await f.page.getByLabel('OpenRouter API Key').inputValue()).toBe('or-1');
    expect(await chosen(f.page.getByLabel('Modell', { exact: true }))).toBe('__custom__');
    expect((await f.calls('kilnworks_load_api_keys')).length).toBe(1);
  });
});

describe('asking in the studio', () => {
  it('an element is deleted only after the question is confirmed; Escape keeps it', async () => {
    const f = await studio();
    await create(f, 'Ask', 'ask');
    await f.page.waitForFunction(() => localStorage.getItem('kilnworks-storage')?.includes('"Ask"'));
    await f.page.evaluate(() => {
      const s = JSON.parse(localStorage.getItem('kilnworks-storage')!);
      const blocks = [{ id: 'b1', name: 'ore', displayName: 'Rubinerz' }, { id: 'b2', name: 'gem', displayName: 'Gem' }];
      for (const p of [s.state.projects[0], s.state.currentProject]) p.blocks = blocks;
      localStorage.setItem('kilnworks-storage', JSON.stringify(s));
    });
    await f.page.reload();
    await f.page.getByRole('button', { name: 'Blöcke', exact: true }).click();
    const row = f.page.locator('li', { hasText: 'Rubinerz' });
    await row.getByRole('button', { name: 'Löschen' }).click();
    const ask = f.page.getByRole('alertdialog');
    await ask.getByText('„Rubinerz“ löschen?').waitFor();
    await f.page.keyboard.press('Escape');
    await ask.waitFor({ state: 'detached' });
    // The focus is back on the button that asked.
    expect(await f.page.evaluate(() => document.activeElement?.getAttribute('aria-label'))).toBe('Löschen');
    expect(await f.page.locator('li .title').allInnerTexts()).toEqual(['Rubinerz', 'Gem']);
    await row.getByRole('button', { name: 'Löschen' }).click();
    await ask.getByRole('button', { name: 'Löschen' }).click();
    await expect.poll(() => f.page.locator('li .title').allInnerTexts()).toEqual(['Gem']);
  });

  it('a creative tab is named in the studio\'s dialog, never the browser\'s prompt', async () => {
    const f = await studio();
    const prompts: string[] = [];
    f.page.on('dialog', (d) => void (prompts.push(d.message()), d.dismiss()));
    await create(f, 'Tabs', 'tabs');
    await f.page.getByRole('button', { name: 'GUI', exact: true }).click();
    const neu = f.page.locator('header', { has: f.page.getByRole('heading', { name: /^Creative Tabs/ }) }).getByRole('button', { name: 'Neu' });
    await neu.click();
    const dialog = f.page.getByRole('dialog', { name: 'Neuer Creative Tab' });
    await dialog.getByLabel(/^Tab-Name/).fill('My Items');
    await f.page.keyboard.press('Escape');
    await dialog.waitFor({ state: 'detached' });
    await neu.click();
    await dialog.getByLabel(/^Tab-Name/).fill('My Items');
    expect(await dialog.getByRole('button', { name: 'Erstellen' }).isDisabled()).toBe(true);
    await dialog.getByLabel(/^Anzeigename/).fill('Meine Items');
    await f.page.keyboard.press('Enter');
    await dialog.waitFor({ state: 'detached' });
    await f.page.getByText('custom:my_items').waitFor();
    await f.page.waitForFunction(() => localStorage.getItem('kilnworks-storage')?.includes('my_items'));
    const tabs = JSON.parse(await stored(f)).state.currentProject.creativeTabs;
    expect(tabs.map((t: { name: string; displayName: string }) => [t.name, t.displayName])).toEqual([['my_items', 'Meine Items']]);
    expect(prompts).toEqual([]);
  });
});

describe('settings: committing a key', () => {
  it('writes a key to the credential store once per commit (leaving the field, Enter, closing), never per keystroke', async () => {
    const f = await studio();
    await create(f, 'Keys', 'keys');
    await f.page.getByRole('button', { name: 'Einstellungen' }).click();
    await f.page.getByRole('button', { name: /API Key/ }).click();
    const writes = async () => (await f.calls('kilnworks_store_api_key')).map((c) => c.args);
    const anthropic = f.page.getByLabel('Anthropic API Key');
    await anthropic.pressSequentially('sk-ant-0123');
    expect(await writes()).toEqual([]);
    await anthropic.press('Tab');
    await expect.poll(writes).toEqual([{ provider: 'anthropic', key: 'sk-ant-0123' }]);
    // Leaving it again unchanged writes nothing; Enter commits what was typed since.
    await anthropic.focus();
    await anthropic.press('Tab');
    await anthropic.focus();
    await anthropic.press('End');
    await anthropic.pressSequentially('45');
    await anthropic.press('Enter');
    await expect.poll(writes).toEqual([
      { provider: 'anthropic', key: 'sk-ant-0123' },
      { provider: 'anthropic', key: 'sk-ant-012345' },
    ]);
    // A key typed and left by closing the dialog with Escape is committed once as well.
    await f.page.getByRole('button', { name: /OpenRouter/ }).click();
    await f.page.getByLabel('OpenRouter API Key').pressSequentially('or-key-9');
    await f.page.keyboard.press('Escape');
    await f.page.getByRole('dialog').waitFor({ state: 'detached' });
    await expect.poll(writes).toHaveLength(3);
    expect((await writes())[2]).toEqual({ provider: 'openrouter', key: 'or-key-9' });
  });
});

describe('run dialog', () => {
  async function withBlock(f: FakePage) {
    await create(f, 'Runner', 'Run Me');
    // The store is written a moment after a change.
    await f.page.waitForFunction(() => localStorage.getItem('kilnworks-storage')?.includes('Runner'));
    await f.page.evaluate(() => {
      const s = JSON.parse(localStorage.getItem('kilnworks-storage')!);
      const block = { id: 'b1', name: 'ore', displayName: 'Ore', textureUrl: '' };
      // A document from elsewhere may carry any mod id; the run folder never follows it out.
      for (const p of [s.state.projects[0], s.state.currentProject]) Object.assign(p, { blocks: [block], modId: 'Run.Me' });
      localStorage.setItem('kilnworks-storage', JSON.stringify(s));
    });
    await f.page.reload();
    await f.page.getByRole('button', { name: 'Run', exact: true }).click();
    await f.page.getByText('Minecraft testen').waitFor();
  }

  it('setup, running, success and an output failure, with the run folder named from the mod id', async () => {
    const f = await studio({ launch_minecraft: { hold: true } });
    expect(await f.page.getByRole('button', { name: 'Run', exact: true }).count()).toBe(0);
    await withBlock(f);
    await f.page.getByLabel(/Arbeitsspeicher \(RAM\)/).fill('6');
    await f.page.getByRole('button', { name: 'Minecraft starten' }).click();
    expect(await f.page.getByRole('button', { name: 'Schließen', exact: true }).isDisabled()).toBe(true);
    await f.page.getByText('Starte Gradle Build...').waitFor();
    await f.release('launch_minecraft', { ok: 'Minecraft gestartet (PID: 77)' });
    await f.page.getByText('Minecraft gestartet', { exact: true }).waitFor();
    await f.page.getByText('Gradle Build läuft').waitFor();
    const call = (await f.calls('launch_minecraft'))[0].args!;
    expect(call).toMatchObject({ projectPath: '/home/alex/.quorlauncher/Kilnworks/temp/run_me', gradleCommand: 'gradlew.bat', ramGb: 6 });
    expect(JSON.parse(call.projectData as string).blocks[0].name).toBe('ore');
    await f.page.evaluate(() => (window as any).__fake.emit('gradle-output', '> Task :compileJava'));
    await f.page.getByText('Kompiliere Mod...').waitFor();
    await f.page.evaluate(() => (window as any).__fake.emit('gradle-output', 'error: cannot find symbol'));
    await f.page.evaluate(() => (window as any).__fake.emit('gradle-output', 'BUILD FAILED in 4s'));
    await f.page.getByText('Build fehlgeschlagen', { exact: true }).waitFor();
    await f.page.getByRole('button', { name: 'KI Fix' }).click();
    expect(await f.page.getByText('Build fehlgeschlagen', { exact: true }).count()).toBe(0);
  });

  it('a failed start shows the error; an exit without errors stays success; a start while a run still counts is refused', async () => {
    const f = await studio({ launch_minecraft: [{ error: 'Command launch_minecraft not found' }, { ok: 'PID 5' }] });
    await withBlock(f);
    await f.page.getByRole('button', { name: 'Minecraft starten' }).click();
    await f.page.getByText('Fehler: Command launch_minecraft not found').waitFor();
    // Nothing was built: the dialog says the start failed, not a build.
    await f.page.getByText('Start nicht möglich', { exact: true }).waitFor();
    expect(await f.page.getByText('Build fehlgeschlagen', { exact: true }).count()).toBe(0);
    await f.page.getByRole('button', { name: 'Erneut versuchen' }).click();
    await f.page.getByRole('button', { name: 'Minecraft starten' }).click();
    await f.page.getByText('Gradle Build läuft').waitFor();
    await f.page.evaluate(() => (window as any).__fake.emit('gradle-exit', 'Process ended, exit code: 0'));
    await f.page.getByText('--- Process ended, exit code: 0 ---').waitFor();
    expect(await f.page.getByText('Minecraft gestartet', { exact: true }).count()).toBe(1);

    await f.page.getByRole('button', { name: 'Stoppen' }).click();
    expect((await f.calls('stop_minecraft')).length).toBe(1);
    await f.page.getByRole('button', { name: 'Minecraft starten' }).click();
    await f.page.getByText('Gradle Build läuft').waitFor();
    await f.page.getByRole('button', { name: 'Schließen', exact: true }).first().click();
    await f.page.getByRole('button', { name: 'Run', exact: true }).click();
    await f.page.getByRole('button', { name: 'Minecraft starten' }).click();
    await f.page.getByText('Fehler: Minecraft läuft bereits! Bitte erst beenden.').waitFor();
  });

  it("a run that ends before the game started shows the core's message, with Gradle's lines kept in the log", async () => {
    const f = await studio({ launch_minecraft: { ok: 'Gradle gestartet (PID: 5)' } });
    await withBlock(f);
    await f.page.getByRole('button', { name: 'Minecraft starten' }).click();
    await f.page.getByText('Gradle Build läuft').waitFor();
    const end =
      'Start fehlgeschlagen: Der Gradle-Wrapper konnte nicht heruntergeladen werden (keine Internetverbindung?) ' +
      '(Exit: exit code: 1). Das erzeugte Projekt liegt in: /home/alex/.quorlauncher/Kilnworks/temp/run_me';
    await f.page.evaluate(() => (window as any).__fake.emit('gradle-output', 'curl: (6) Could not resolve host: example'));
    await f.page.evaluate((text) => (window as any).__fake.emit('gradle-exit', text), end);
    await f.page.getByText('Build fehlgeschlagen', { exact: true }).waitFor();
    expect(await f.page.getByRole('alert').innerText()).toBe(end);
    const log = await f.page.locator('pre.log').innerText();
    expect(log).toContain('curl: (6) Could not resolve host: example');
    expect(log).not.toContain('Start fehlgeschlagen');
  });
});

it('without the app the studio is in web mode: no runs, keys kept in memory only', async () => {
  const context = await suite.browser.newContext();
  await fenceOffline(context, versionSources);
  const page = await context.newPage();
  try {
    await page.goto(`${suite.server.url}kilnworks/`);
    await page.getByRole('button', { name: 'Projekt erstellen' }).click();
    await page.getByLabel('Projekt Name').fill('Web');
    await page.getByLabel(/^Mod ID/).fill('web');
    await page.getByLabel('Author').fill('A');
    await page.getByRole('button', { name: 'Erstellen', exact: true }).click();
    await page.getByText('Übersicht').waitFor();
    expect(await page.title()).toBe('Kilnworks - Minecraft Mod Creator');
    await page.getByRole('button', { name: 'Einstellungen' }).click();
    await page.getByRole('button', { name: /API Key/ }).click();
    await page.getByLabel('Anthropic API Key').fill('sk-web');
    await page.getByRole('button', { name: 'Fertig' }).click();
    await storageSettled(page);
    await page.evaluate(() => {
      const s = JSON.parse(localStorage.getItem('kilnworks-storage')!);
      for (const p of [s.state.projects[0], s.state.currentProject]) p.items = [{ id: 'i', name: 'gem', displayName: 'Gem' }];
      localStorage.setItem('kilnworks-storage', JSON.stringify(s));
    });
    await page.reload();
    await page.getByRole('button', { name: 'Run', exact: true }).click();
    await page.getByText('Nicht verfügbar in der Web-Version').waitFor();
    expect(await page.evaluate(() => Object.values(localStorage).join('\n'))).not.toContain('sk-web');
  } finally {
    await context.close();
  }
});
