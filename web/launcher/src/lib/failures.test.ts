// What the player reads for each kind of failure the core reports, in both languages.
import { coreFailure } from '@quor/shared';
import { afterEach, describe, expect, it } from 'vitest';
import { explain, explainServiceFailure } from './failures';
import { setLocale, t } from './i18n';
import { SocialError } from './social';

const HTTP_500 =
  'HTTP-Fehler: HTTP status server error (500 Internal Server Error) for url (http://127.0.0.1:4100/v2/project/sodium/version)';
const KEYRING = "Keyring-Fehler: Couldn't access platform secure storage: Cannot autolaunch D-Bus without X11 $DISPLAY";

describe('failure texts', () => {
  afterEach(() => setLocale('en'));

  it.each([
    [
      'en',
      HTTP_500,
      'fail.install',
      'The mod could not be installed. The server had a problem (HTTP 500). Try again in a few minutes.',
    ],
    [
      'de',
      HTTP_500,
      'fail.install',
      'Die Mod konnte nicht installiert werden. Der Server hatte ein Problem (HTTP 500). Versuch es in ein paar Minuten noch einmal.',
    ],
    [
      'en',
      KEYRING,
      'fail.signIn',
      'Sign-in failed. Your sign-in could not be stored safely because no keyring is available. Start or unlock your system’s keyring (such as GNOME Keyring or KWallet), then try again.',
    ],
    [
      'en',
      'HTTP-Fehler: HTTP status client error (404 Not Found) for url (https://cdn.example/a.jar)',
      '',
      'The server does not have what was asked for (HTTP 404).',
    ],
    [
      'de',
      'HTTP-Fehler: error sending request for url (https://api.modrinth.com/v2/search): Could not resolve host: api.modrinth.com',
      'fail.install',
      'Die Mod konnte nicht installiert werden. Der Server war nicht erreichbar. Prüfe deine Internetverbindung und versuch es noch einmal.',
    ],
    [
      'en',
      'HTTP-Fehler: HTTP status client error (429 Too Many Requests) for url (x)',
      '',
      'The server is busy (HTTP 429). Wait a moment and try again.',
    ],
    // A zip without the pack's record is no pack; one that cannot be read at all may be damaged.
    [
      'en',
      'ZIP-Fehler: file not found in archive: quorprofile.json',
      'fail.import',
      'The pack could not be imported. This file is not a pack. A pack is a .quorpack file exported from QuorLauncher, or a CurseForge modpack zip with a manifest.json inside.',
    ],
    [
      'en',
      'ZIP-Fehler: not a zip archive (no end of central directory)',
      'fail.import',
      'The pack could not be imported. The file is not a zip archive at all, whatever its name ends in: it holds no pack.',
    ],
    [
      'de',
      'ZIP-Fehler: Truncated ZIP file data',
      'fail.import',
      'Das Paket konnte nicht importiert werden. Ein Archiv konnte nicht gelesen werden; es ist vielleicht beschädigt.',
    ],
    [
      'en',
      'Java nicht gefunden. Bitte in den Einstellungen einen Java-Pfad setzen.',
      'fail.launch',
      'The game could not be started. Java was not found. Choose the Java program in the settings, or leave the path empty so the launcher sets Java up itself.',
    ],
  ] as const)('%s: %s', (locale, core, action, want) => {
    setLocale(locale);
    const said = explain(coreFailure(core), action ? t(action) : undefined);
    expect(said.text).toBe(want);
    expect(said.detail).toBe(core);
  });

  // One instruction for a missing CurseForge key, the page's: the core's line is not added.
  it.each([
    [
      'en',
      'Kein CurseForge-API-Key hinterlegt („curseforge_api_key“ in config.json).',
      'fail.install',
      'The mod could not be installed. Mods from CurseForge need a CurseForge API key, and this copy of the launcher has none. Close the launcher, add your key as “curseforge_api_key” to config.json in the .quorlauncher folder in your home folder, and try again.',
    ],
    [
      'de',
      'CurseForge-Modpack braucht einen CurseForge-API-Key („curseforge_api_key“ in config.json), um die Mods zu laden.',
      'fail.import',
      'Das Paket konnte nicht importiert werden. Mods von CurseForge brauchen einen CurseForge-API-Key, und dieser Launcher hat keinen. Schließe den Launcher, trage deinen Key als „curseforge_api_key“ in die config.json im Ordner .quorlauncher in deinem Benutzerordner ein und versuche es erneut.',
    ],
  ] as const)('%s: %s', (locale, core, action, want) => {
    setLocale(locale);
    expect(explain(coreFailure(core), t(action))).toEqual({ text: want });
  });

  it("leaves the core's own sentence standing where the page knows nothing better", () => {
    const core = '2 Mod(s) konnten nicht geladen werden: a.jar, b.jar';
    expect(explain(coreFailure(core))).toEqual({ text: core });
    expect(explain(coreFailure(core), t('fail.sync'))).toEqual({ text: 'The server sync did not finish.', detail: core });
  });

  // The friends service is called by the page itself: its refusals and a missing connection
  // are no core texts, yet read the same way.
  it.each([
    ['en', new SocialError('Player not found', 404), 'The friend request could not be sent.', 'Player not found'],
    // A server fault's own word ("internal") explains nothing the status does not, whether the
    // page's call met it or the core's sign-in at the service.
    [
      'de',
      new SocialError('internal', 503),
      'Die Freundschaftsanfrage konnte nicht gesendet werden. Der Freunde-Dienst hatte ein Problem (HTTP 503). Versuche es in ein paar Minuten erneut.',
      undefined,
    ],
    [
      'en',
      'HTTP-Fehler: HTTP status server error (500 Internal Server Error) for url (http://127.0.0.1:9/api/auth.php)',
      'The friend request could not be sent. The friends service had a problem (HTTP 500). Try again in a few minutes.',
      undefined,
    ],
    [
      'de',
      new TypeError('Failed to fetch'),
      'Die Freundschaftsanfrage konnte nicht gesendet werden. Der Server war nicht erreichbar. Prüfe deine Internetverbindung und versuch es noch einmal.',
      'Failed to fetch',
    ],
    // The session refused by the friends service (its own reason, or none) or not reaching it
    // is the service's doing; only the player's own missing or expired tokens need a sign-in.
    [
      'en',
      'Authentifizierung fehlgeschlagen: internal',
      'The friend request could not be sent. The friends service did not let you in right now. Try again in a few minutes.',
      'Authentifizierung fehlgeschlagen: internal',
    ],
    [
      'en',
      'error decoding response body for url (http://127.0.0.1:9/api/auth.php)',
      'The friend request could not be sent. The friends service did not let you in right now. Try again in a few minutes.',
      'error decoding response body for url (http://127.0.0.1:9/api/auth.php)',
    ],
    [
      'en',
      'Authentifizierung fehlgeschlagen: Sitzung abgelaufen — bitte neu anmelden.',
      'The friend request could not be sent. Signing in did not work. Start the sign-in again.',
      'Authentifizierung fehlgeschlagen: Sitzung abgelaufen — bitte neu anmelden.',
    ],
  ] as const)('a failed friends call (%s): %s', (locale, failure, want, detail) => {
    setLocale(locale);
    expect(explainServiceFailure(failure, t('fail.friendAdd'))).toEqual({ text: want, detail });
  });
});
