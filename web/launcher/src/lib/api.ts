import { invoke } from '@quor/shared';
import type { Account, AppConfig, Profile } from './types';

export { appVersion, listen, openDialog, openPath, openUrl, saveDialog, startDragging } from '@quor/shared';

/**
 * One method per core command the launcher uses; arguments are positional and travel under the
 * command's camelCase keys. Nothing is caught here: each caller shows the core's text itself.
 */
export const api = {
  getConfig: () => invoke('get_config'),
  setConfig: (cfg: AppConfig) => invoke('set_config', { cfg }),
  listProfiles: () => invoke('list_profiles'),
  saveProfile: (profile: Partial<Profile>) => invoke('save_profile', { profile }),
  updateProfileFields: (profileId: string, fields: Partial<Profile>) =>
    invoke('update_profile_fields', { profileId, fields }),
  deleteProfile: (id: string) => invoke('delete_profile', { id }),
  exportProfile: (profileId: string, dest: string) => invoke('export_profile', { profileId, dest }),
  importProfile: (src: string) => invoke('import_profile', { src }),
  requestDeviceCode: () => invoke('auth_request_device_code'),
  authPoll: (deviceCode: string) => invoke('auth_poll', { deviceCode }),
  authOffline: (name: string) => invoke('auth_offline', { name }),
  setActiveAccount: (account: Account) => invoke('set_active_account', { account }),
  switchAccount: (uuid: string) => invoke('switch_account', { uuid }),
  listAccounts: () => invoke('list_accounts'),
  removeAccount: (uuid: string) => invoke('remove_account', { uuid }),
  getActiveAccount: () => invoke('get_active_account'),
  logout: () => invoke('logout'),
  socialSession: () => invoke('social_session'),
  socialBase: () => invoke('social_base'),
  modrinthSearch: (query: string, loader: string, gameVersion: string) =>
    invoke('modrinth_search', { query, loader, gameVersion }),
  modrinthProject: (id: string) => invoke('modrinth_project', { id }),
  modrinthVersions: (id: string, loader: string, gameVersion: string) =>
    invoke('modrinth_versions', { id, loader, gameVersion }),
  modrinthInstall: (profileId: string, projectId: string, loader: string, gameVersion: string) =>
    invoke('modrinth_install', { profileId, projectId, loader, gameVersion }),
  modrinthInstallVersion: (profileId: string, versionId: string) =>
    invoke('modrinth_install_version', { profileId, versionId }),
  curseforgeSearch: (query: string, loader: string, gameVersion: string) =>
    invoke('curseforge_search', { query, loader, gameVersion }),
  curseforgeInstall: (profileId: string, projectId: string, loader: string, gameVersion: string) =>
    invoke('curseforge_install', { profileId, projectId, loader, gameVersion }),
  openInstanceFolder: (profileId: string) => invoke('open_instance_folder', { profileId }),
  imageDataUri: (path: string) => invoke('image_data_uri', { path }),
  isRunning: (profileId: string) => invoke('is_running', { profileId }),
  listRunning: () => invoke('list_running'),
  killInstance: (profileId: string) => invoke('kill_instance', { profileId }),
  listMods: (profileId: string) => invoke('list_mods', { profileId }),
  setModEnabled: (profileId: string, filename: string, enabled: boolean) =>
    invoke('set_mod_enabled', { profileId, filename, enabled }),
  deleteMod: (profileId: string, filename: string) => invoke('delete_mod', { profileId, filename }),
  listMcVersions: (includeSnapshots: boolean) => invoke('list_mc_versions', { includeSnapshots }),
  listFabricLoaders: (mc: string) => invoke('list_fabric_loaders', { mc }),
  listFabricGameVersions: () => invoke('list_fabric_game_versions'),
  listForgeGameVersions: (loader: string) => invoke('list_forge_game_versions', { loader }),
  syncServer: (profileId: string, url: string) => invoke('sync_server', { profileId, url }),
  resolveServer: (input: string) => invoke('resolve_server', { input }),
  previewManifest: (input: string) => invoke('preview_manifest', { input }),
  launch: (profileId: string) => invoke('launch', { profileId }),
  checkUpdate: () => invoke('check_update'),
  installUpdate: () => invoke('install_update'),
  importVanilla: (profileId: string, includeWorlds: boolean) => invoke('import_vanilla', { profileId, includeWorlds }),
  windowMinimize: () => invoke('window_minimize'),
  windowClose: () => invoke('window_close'),
  windowToggleMaximize: () => invoke('window_toggle_maximize'),
  setAccentIcon: (green: boolean) => invoke('set_accent_icon', { green }),
};

export type Api = typeof api;
