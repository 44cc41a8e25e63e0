// Progress lines in the player's language where the stage is known, the core's line otherwise.
import { afterEach, describe, expect, it } from 'vitest';
import { setLocale } from './i18n';
import { launchStageText, syncStageText } from './stages';

describe('stage texts', () => {
  afterEach(() => setLocale('en'));

  it.each([
    [
      'en',
      launchStageText,
      { stage: 'assets', current: 50, total: 3200, detail: 'Assets werden geladen …' },
      'Loading assets … (50/3200)',
    ],
    [
      'de',
      launchStageText,
      { stage: 'assets', current: 50, total: 3200, detail: 'Assets werden geladen …' },
      'Assets werden geladen … (50/3200)',
    ],
    [
      'en',
      launchStageText,
      { stage: 'java', current: 0, total: 1, detail: 'Java 21 wird heruntergeladen …' },
      'Setting up Java …',
    ],
    [
      'en',
      launchStageText,
      { stage: 'starting', current: 1, total: 1, detail: 'Minecraft wird gestartet …' },
      'Starting Minecraft …',
    ],
    ['en', syncStageText, { stage: 'download', current: 2, total: 3, detail: 'Lade x.jar …' }, 'Updating mods … (2/3)'],
    [
      'de',
      syncStageText,
      { stage: 'hash', current: 0, total: 1, detail: 'Lokale Mods werden geprüft …' },
      'Mods im Profil werden geprüft …',
    ],
    [
      'en',
      launchStageText,
      {
        stage: 'prepare',
        current: 0,
        total: 1,
        detail: 'Loader-Installer wird ausgeführt (kann einen Moment dauern) …',
        loader: 'NeoForge',
        loader_version: '21.1.77',
        loader_step: 'run',
      },
      'Installing NeoForge 21.1.77 — the official installer is running, this can take a few minutes …',
    ],
    [
      'de',
      launchStageText,
      {
        stage: 'prepare',
        current: 0,
        total: 1,
        detail: 'Forge 52.0.40 wird installiert (offizieller Installer) …',
        loader: 'Forge',
        loader_version: '52.0.40',
        loader_step: 'fetch',
      },
      'Forge 52.0.40 wird installiert (offizieller Installer) …',
    ],
    // A stage the page does not know, and a launch stage in a sync event, keep the core's line.
    [
      'en',
      launchStageText,
      { stage: 'unpacking', current: 0, total: 1, detail: 'Natives werden entpackt …' },
      'Natives werden entpackt …',
    ],
    ['en', syncStageText, { stage: 'assets', current: 0, total: 1, detail: 'Zeile' }, 'Zeile'],
    ['en', launchStageText, { stage: 'toString', detail: 'kein Schlüssel' }, 'kein Schlüssel'],
    ['en', launchStageText, null, ''],
  ])('%s %#', (locale, fn, payload, want) => {
    setLocale(locale);
    expect(fn(payload)).toBe(want);
  });
});
