import type { failEn } from './fail.en';

// German texts of failures (see fail.en.ts).
export const failDe: Record<keyof typeof failEn, string> = {
  'fail.httpServer': 'Der Server hatte ein Problem (HTTP {status}). Versuch es in ein paar Minuten noch einmal.',
  'fail.httpMissing': 'Der Server hat das Angefragte nicht (HTTP {status}).',
  'fail.httpDenied': 'Der Server hat den Zugriff verweigert (HTTP {status}).',
  'fail.httpBusy': 'Der Server ist ausgelastet (HTTP {status}). Warte einen Moment und versuch es dann noch einmal.',
  'fail.httpStatus': 'Der Server hat die Anfrage abgelehnt (HTTP {status}).',
  'fail.offline': 'Der Server war nicht erreichbar. Prüfe deine Internetverbindung und versuch es noch einmal.',
  'fail.http': 'Mit der Antwort des Servers ließ sich nichts anfangen. Versuch es später noch einmal.',
  'fail.io':
    'Eine Datei konnte nicht gelesen oder geschrieben werden. Prüfe, ob genug Speicherplatz frei ist und ob der Ordner beschreibbar ist.',
  'fail.json': 'Daten konnten nicht gelesen werden: Sie sind beschädigt oder nicht in der erwarteten Form.',
  'fail.zip': 'Ein Archiv konnte nicht gelesen werden; es ist vielleicht beschädigt.',
  'fail.keyring':
    'Deine Anmeldung konnte nicht sicher gespeichert werden, weil kein Schlüsselbund verfügbar ist. Starte oder entsperre den Schlüsselbund deines Systems (etwa GNOME Keyring oder KWallet) und versuch es dann noch einmal.',
  'fail.auth': 'Die Anmeldung hat nicht geklappt. Starte sie noch einmal.',
  'fail.friendsService': 'Der Freunde-Dienst lässt dich gerade nicht herein. Versuche es in ein paar Minuten erneut.',
  'fail.friendsServiceFault':
    'Der Freunde-Dienst hatte ein Problem (HTTP {status}). Versuche es in ein paar Minuten erneut.',
  'fail.curseforgeKey':
    'Mods von CurseForge brauchen einen CurseForge-API-Key, und dieser Launcher hat keinen. Schließe den Launcher, trage deinen Key als „curseforge_api_key“ in die config.json im Ordner .quorlauncher in deinem Benutzerordner ein und versuche es erneut.',
  'fail.notAPack':
    'Diese Datei ist kein Pack. Ein Pack ist eine aus QuorLauncher exportierte .quorpack-Datei oder ein CurseForge-Modpack-Zip mit einer manifest.json darin.',
  'fail.notAnArchive': 'Die Datei ist gar kein Zip-Archiv, auch wenn ihr Name so endet: Sie enthält kein Paket.',
  'fail.javaDownload': 'Java {major}, das diese Minecraft-Version braucht, konnte nicht eingerichtet werden.',
  'fail.javaPath':
    'Du kannst in den Einstellungen den Java-Pfad auf ein Java {major} setzen, das schon auf diesem Computer ist, oder es später erneut versuchen.',
  'fail.hash': 'Ein Download kam beschädigt an (die Prüfsumme stimmt nicht). Versuch es noch einmal.',
  'fail.notFound': 'Etwas, das der Launcher braucht, wurde nicht gefunden.',
  'fail.java':
    'Java wurde nicht gefunden. Wähle das Java-Programm in den Einstellungen oder lass den Pfad leer, damit der Launcher Java selbst einrichtet.',

  'fail.install': 'Die Mod konnte nicht installiert werden.',
  'fail.launch': 'Das Spiel konnte nicht gestartet werden.',
  'fail.signIn': 'Die Anmeldung ist fehlgeschlagen.',
  'fail.export': 'Das Profil konnte nicht exportiert werden.',
  'fail.import': 'Das Paket konnte nicht importiert werden.',
  'fail.sync': 'Die Server-Synchronisation wurde nicht fertig.',
  'fail.stop': 'Das Spiel konnte nicht beendet werden.',
  'fail.delete': 'Das Profil konnte nicht gelöscht werden.',
  'fail.save': 'Das Profil konnte nicht gespeichert werden.',
  'fail.settings': 'Die Einstellungen konnten nicht gespeichert werden.',
  'fail.settingsLoad': 'Die Einstellungen konnten nicht geladen werden.',
  'fail.update': 'Das Update konnte nicht installiert werden.',
  'fail.updateCheck': 'Die Suche nach Updates hat nicht geklappt.',
  'fail.modList': 'Die Mod-Liste konnte nicht geladen werden.',
  'fail.modChange': 'Die Mod konnte nicht geändert werden.',
  'fail.modPage': 'Die Mod-Seite konnte nicht geladen werden.',
  'fail.picture': 'Das Profilbild konnte nicht geändert werden.',
  'fail.folder': 'Der Ordner konnte nicht geöffnet werden.',
  'fail.vanilla': 'Die Dateien konnten nicht aus dem Minecraft Launcher übernommen werden.',
  'fail.account': 'Das Konto konnte nicht gewechselt werden.',
  'fail.versions': 'Die Liste der Minecraft-Versionen konnte nicht geladen werden.',
  'fail.profiles': 'Die Profile konnten nicht geladen werden.',
  'fail.open': 'Der Link konnte nicht geöffnet werden.',
  'fail.friendAdd': 'Die Freundschaftsanfrage konnte nicht gesendet werden.',
  'fail.friendAnswer': 'Die Freundesliste konnte nicht geändert werden.',
  'fail.message': 'Die Nachricht konnte nicht gesendet werden.',
  'fail.window': 'Das Fenster hat nicht reagiert.',
};
