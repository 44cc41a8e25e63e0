// English texts of failures: what the player can do about each kind of failure the core
// reports, and what failed (the sentence in front, named by the screen that called).
export const failEn = {
  'fail.httpServer': 'The server had a problem (HTTP {status}). Try again in a few minutes.',
  'fail.httpMissing': 'The server does not have what was asked for (HTTP {status}).',
  'fail.httpDenied': 'The server refused access (HTTP {status}).',
  'fail.httpBusy': 'The server is busy (HTTP {status}). Wait a moment and try again.',
  'fail.httpStatus': 'The server turned the request down (HTTP {status}).',
  'fail.offline': 'The server could not be reached. Check your internet connection and try again.',
  'fail.http': 'The answer from the server could not be used. Try again later.',
  'fail.io':
    'A file could not be read or written. Check that there is free disk space and that the folder may be written to.',
  'fail.json': 'Some data could not be read: it is damaged or not in the expected form.',
  'fail.zip': 'An archive could not be read; it may be damaged.',
  'fail.keyring':
    'Your sign-in could not be stored safely because no keyring is available. Start or unlock your system’s keyring (such as GNOME Keyring or KWallet), then try again.',
  'fail.auth': 'Signing in did not work. Start the sign-in again.',
  'fail.friendsService': 'The friends service did not let you in right now. Try again in a few minutes.',
  'fail.curseforgeKey':
    'Mods from CurseForge need a CurseForge API key, and this copy of the launcher has none. Close the launcher, add your key as “curseforge_api_key” to config.json in the .quorlauncher folder in your home folder, and try again.',
  'fail.notAPack':
    'This file is not a pack. A pack is a .quorpack file exported from QuorLauncher, or a CurseForge modpack zip with a manifest.json inside.',
  'fail.javaDownload': 'Java {major}, which this Minecraft version needs, could not be set up.',
  'fail.javaPath':
    'You can set the Java path in the settings to a Java {major} already on this computer, or try again later.',
  'fail.hash': 'A download arrived damaged (its checksum does not match). Try again.',
  'fail.notFound': 'Something the launcher needed was not found.',
  'fail.java':
    'Java was not found. Choose the Java program in the settings, or leave the path empty so the launcher sets Java up itself.',

  'fail.install': 'The mod could not be installed.',
  'fail.launch': 'The game could not be started.',
  'fail.signIn': 'Sign-in failed.',
  'fail.export': 'The profile could not be exported.',
  'fail.import': 'The pack could not be imported.',
  'fail.sync': 'The server sync did not finish.',
  'fail.stop': 'The game could not be stopped.',
  'fail.delete': 'The profile could not be deleted.',
  'fail.save': 'The profile could not be saved.',
  'fail.settings': 'The settings could not be saved.',
  'fail.settingsLoad': 'The settings could not be loaded.',
  'fail.update': 'The update could not be installed.',
  'fail.updateCheck': 'Checking for updates did not work.',
  'fail.modList': 'The mod list could not be loaded.',
  'fail.modChange': 'The mod could not be changed.',
  'fail.modPage': 'The mod page could not be loaded.',
  'fail.picture': 'The profile picture could not be changed.',
  'fail.folder': 'The folder could not be opened.',
  'fail.vanilla': 'The files could not be taken over from the Minecraft launcher.',
  'fail.account': 'The account could not be changed.',
  'fail.versions': 'The list of Minecraft versions could not be loaded.',
  'fail.profiles': 'The profiles could not be loaded.',
  'fail.open': 'The link could not be opened.',
  'fail.friendAdd': 'The friend request could not be sent.',
  'fail.friendAnswer': 'The friend list could not be changed.',
  'fail.message': 'The message could not be sent.',
  'fail.window': 'The window did not respond.',
} as const;
