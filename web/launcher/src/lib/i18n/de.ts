import type { TextKey } from './en';

// German texts, UTF-8 with umlauts and typographic quotes („…“).
export const de: Record<TextKey, string> = {
  'nav.friends': 'Freunde',
  'nav.home': 'Start',
  'nav.mods': 'Mods',
  'nav.sync': 'Server-Sync',
  'nav.settings': 'Einstellungen',
  'nav.kilnworks': 'Mod-Creator',

  'account.accounts': 'Konten',
  'account.add': 'Konto hinzufügen',
  'account.active': 'Aktiv',
  'account.remove': 'Entfernen',
  'account.removeTitle': '{name} entfernen?',
  'account.removeBody': 'Das meldet das Konto auf diesem Gerät ab. Du kannst es jederzeit wieder hinzufügen.',
  'account.switched': 'Gewechselt zu {name}',
  'account.microsoft': 'Microsoft',
  'account.offline': 'Offline',

  'kilnworks.title': 'Mod-Creator',
  'kilnworks.subtitle': 'Minecraft-Mods visuell bauen — ohne Programmieren. Powered by Kilnworks.',
  'kilnworks.loading': 'Kilnworks wird geladen …',
  'kilnworks.missingTitle': 'Kilnworks noch nicht installiert',
  'kilnworks.missingSub': 'Die Mod-Creator-Dateien sind in diesem Build noch nicht enthalten.',

  'win.minimize': 'Minimieren',
  'win.maximize': 'Maximieren',
  'win.close': 'Schließen',

  'update.isAvailable': 'ist verfügbar',
  'update.installing': 'Wird installiert …',
  'update.updateNow': 'Jetzt aktualisieren',
  'update.later': 'Später',

  'boot.starting': 'QuorLauncher startet …',

  'common.delete': 'Löschen',
  'common.cancel': 'Abbrechen',
  'common.back': 'Zurück',

  'toast.codeCopied': 'Code kopiert.',
  'toast.welcome': 'Willkommen, {name}!',
  'toast.offlineMode': 'Offline-Modus: {name}',

  'login.tagline': 'Dein schlanker Minecraft-Launcher',
  'login.signInMicrosoft': 'Mit Microsoft anmelden',
  'login.playOffline': 'Offline spielen',
  'login.step1': '1 · Öffne die Anmeldeseite und gib den Code ein:',
  'login.copyHint': 'Klicken zum Kopieren',
  'login.openUri': '{uri} öffnen',
  'login.waiting': 'Warte auf Bestätigung …',
  'login.playerName': 'Spielername',
  'login.offlineHint': 'Offline-Modus funktioniert nur auf Servern mit online-mode=false.',
  'login.letsGo': "Los geht's",
  'login.nameTooShort': 'Name muss mind. 3 Zeichen haben.',
};
