import { invoke, type ArgsOf, type ArgsParam, type CommandName, type RequiredKeys } from '@quor/shared';

export { appVersion, listen, openDialog, openPath, openUrl, saveDialog, startDragging } from '@quor/shared';

/** The keys a command's method takes, in order: every key the command requires, no other. */
type KeyList<C extends CommandName, K extends readonly (keyof ArgsOf<C>)[]> =
  Exclude<RequiredKeys<ArgsOf<C>>, K[number]> extends never ? K : ['missing', Exclude<RequiredKeys<ArgsOf<C>>, K[number]>];

/**
 * The method of one command: its arguments are positional, in the order of `keys`, each typed
 * as the shared command table types it, and travel under their keys.
 */
function call<C extends CommandName, const K extends readonly (keyof ArgsOf<C>)[]>(cmd: C, ...keys: KeyList<C, K>) {
  return (...values: { [I in keyof K]: ArgsOf<C>[K[I]] }) => {
    const args = Object.fromEntries(keys.map((k, i) => [k, values[i]]));
    return invoke(cmd, ...([args] as unknown as ArgsParam<C>));
  };
}

/**
 * One method per core command the launcher uses. Nothing is caught here: each caller shows the
 * core's text itself.
 */
export const api = {
  getConfig: call('get_config'),
  setConfig: call('set_config', 'cfg'),
  listProfiles: call('list_profiles'),
  saveProfile: call('save_profile', 'profile'),
  updateProfileFields: call('update_profile_fields', 'profileId', 'fields'),
  deleteProfile: call('delete_profile', 'id'),
  exportProfile: call('export_profile', 'profileId', 'dest'),
  importProfile: call('import_profile', 'src'),
  microsoftAvailable: call('auth_microsoft_available'),
  requestDeviceCode: call('auth_request_device_code'),
  authPoll: call('auth_poll', 'deviceCode'),
  authOffline: call('auth_offline', 'name'),
  setActiveAccount: call('set_active_account', 'account'),
  switchAccount: call('switch_account', 'uuid'),
  listAccounts: call('list_accounts'),
  removeAccount: call('remove_account', 'uuid'),
  getActiveAccount: call('get_active_account'),
  logout: call('logout'),
  socialSession: call('social_session'),
  socialBase: call('social_base'),
  modrinthSearch: call('modrinth_search', 'query', 'loader', 'gameVersion'),
  modrinthProject: call('modrinth_project', 'id'),
  modrinthVersions: call('modrinth_versions', 'id', 'loader', 'gameVersion'),
  modrinthInstall: call('modrinth_install', 'profileId', 'projectId', 'loader', 'gameVersion'),
  modrinthInstallVersion: call('modrinth_install_version', 'profileId', 'versionId'),
  curseforgeSearch: call('curseforge_search', 'query', 'loader', 'gameVersion'),
  curseforgeInstall: call('curseforge_install', 'profileId', 'projectId', 'loader', 'gameVersion'),
  openInstanceFolder: call('open_instance_folder', 'profileId'),
  imageDataUri: call('image_data_uri', 'path'),
  isRunning: call('is_running', 'profileId'),
  listRunning: call('list_running'),
  killInstance: call('kill_instance', 'profileId'),
  listMods: call('list_mods', 'profileId'),
  setModEnabled: call('set_mod_enabled', 'profileId', 'filename', 'enabled'),
  deleteMod: call('delete_mod', 'profileId', 'filename'),
  listMcVersions: call('list_mc_versions', 'includeSnapshots'),
  listFabricLoaders: call('list_fabric_loaders', 'mc'),
  listFabricGameVersions: call('list_fabric_game_versions'),
  listForgeGameVersions: call('list_forge_game_versions', 'loader'),
  syncServer: call('sync_server', 'profileId', 'url'),
  resolveServer: call('resolve_server', 'input'),
  previewManifest: call('preview_manifest', 'input'),
  launch: call('launch', 'profileId'),
  checkUpdate: call('check_update'),
  installUpdate: call('install_update'),
  importVanilla: call('import_vanilla', 'profileId', 'includeWorlds'),
  vanillaGameDir: call('vanilla_game_dir'),
  windowMinimize: call('window_minimize'),
  windowClose: call('window_close'),
  windowToggleMaximize: call('window_toggle_maximize'),
  setAccentIcon: call('set_accent_icon', 'green'),
};

export type Api = typeof api;
