// English texts. Keys are grouped by their first part; de.ts must hold exactly the same keys
// with the same placeholders (checked by the dictionary test).
export const en = {
  'nav.friends': 'Friends',
  'nav.home': 'Home',
  'nav.mods': 'Mods',
  'nav.sync': 'Server sync',
  'nav.settings': 'Settings',
  'nav.kilnworks': 'Mod Creator',

  'account.accounts': 'Accounts',
  'account.add': 'Add account',
  'account.active': 'Active',
  'account.remove': 'Remove',
  'account.removeTitle': 'Remove {name}?',
  'account.removeBody': 'This signs the account out on this device. You can add it again anytime.',
  'account.switched': 'Switched to {name}',
  'account.microsoft': 'Microsoft',
  'account.offline': 'Offline',

  'kilnworks.title': 'Mod Creator',
  'kilnworks.subtitle': 'Build Minecraft mods visually — no coding. Powered by Kilnworks.',
  'kilnworks.loading': 'Loading Kilnworks …',
  'kilnworks.missingTitle': 'Kilnworks not installed yet',
  'kilnworks.missingSub': 'The Mod Creator assets are not bundled in this build yet.',

  'win.minimize': 'Minimize',
  'win.maximize': 'Maximize',
  'win.close': 'Close',

  'update.isAvailable': 'is available',
  'update.installing': 'Installing …',
  'update.updateNow': 'Update now',
  'update.later': 'Later',

  'boot.starting': 'QuorLauncher is starting …',

  'common.delete': 'Delete',
  'common.cancel': 'Cancel',
  'common.back': 'Back',

  'toast.codeCopied': 'Code copied.',
  'toast.welcome': 'Welcome, {name}!',
  'toast.offlineMode': 'Offline mode: {name}',

  'login.tagline': 'Your lightweight Minecraft launcher',
  'login.signInMicrosoft': 'Sign in with Microsoft',
  'login.playOffline': 'Play offline',
  'login.step1': '1 · Open the sign-in page and enter the code:',
  'login.copyHint': 'Click to copy',
  'login.openUri': 'Open {uri}',
  'login.waiting': 'Waiting for confirmation …',
  'login.playerName': 'Player name',
  'login.offlineHint': 'Offline mode only works on servers with online-mode=false.',
  'login.letsGo': "Let's go",
  'login.nameTooShort': 'Name must be at least 3 characters.',
} as const;

export type TextKey = keyof typeof en;
