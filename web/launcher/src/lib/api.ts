import { invoke, type ArgsParam, type CommandName, type ResultOf } from '@quor/shared';

export { appVersion, listen, openDialog, openPath, openUrl, saveDialog, startDragging } from '@quor/shared';

/**
 * The method of one command: it takes the command's argument object as the core's table types
 * it (none for a command that reads none), so no key is spelt here.
 */
function call<C extends CommandName>(cmd: C) {
  return (...args: ArgsParam<C>): Promise<ResultOf<C>> => invoke(cmd, ...args);
}

/**
 * One method per core command the launcher uses. Nothing is caught here: each caller shows the
 * core's text itself.
 */
export const api = {
  getConfig: call('get_config'),
  setConfig: call('set_config'),
  listProfiles: call('list_profiles'),
  saveProfile: call('save_profile'),
  updateProfileFields: call('update_profile_fields'),
  deleteProfile: call('delete_profile'),
  exportProfile: call('export_profile'),
  importProfile: call('import_profile'),
  microsoftAvailable: call('auth_microsoft_available'),
  requestDeviceCode: call('auth_request_device_code'),
  authPoll: call('auth_poll'),
  authOffline: call('auth_offline'),
  setActiveAccount: call('set_active_account'),
  switchAccount: call('switch_account'),
  listAccounts: call('list_accounts'),
  removeAccount: call('remove_account'),
  getActiveAccount: call('get_active_account'),
  logout: call('logout'),
  socialSession: call('social_session'),
  socialBase: call('social_base'),
  modrinthSearch: call('modrinth_search'),
  modrinthProject: call('modrinth_project'),
  modrinthVersions: call('modrinth_versions'),
  modrinthInstall: call('modrinth_install'),
  modrinthInstallVersion: call('modrinth_install_version'),
  curseforgeSearch: call('curseforge_search'),
  curseforgeInstall: call('curseforge_install'),
  openInstanceFolder: call('open_instance_folder'),
  imageDataUri: call('image_data_uri'),
  isRunning: call('is_running'),
  listRunning: call('list_running'),
  killInstance: call('kill_instance'),
  listMods: call('list_mods'),
  setModEnabled: call('set_mod_enabled'),
  deleteMod: call('delete_mod'),
  listMcVersions: call('list_mc_versions'),
  listFabricLoaders: call('list_fabric_loaders'),
  listFabricGameVersions: call('list_fabric_game_versions'),
  listForgeGameVersions: call('list_forge_game_versions'),
  syncServer: call('sync_server'),
  resolveServer: call('resolve_server'),
  previewManifest: call('preview_manifest'),
  launch: call('launch'),
  checkUpdate: call('check_update'),
  installUpdate: call('install_update'),
  importVanilla: call('import_vanilla'),
  vanillaGameDir: call('vanilla_game_dir'),
  windowMinimize: call('window_minimize'),
  windowClose: call('window_close'),
  windowToggleMaximize: call('window_toggle_maximize'),
  setAccentIcon: call('set_accent_icon'),
};

export type Api = typeof api;
