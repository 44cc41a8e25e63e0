import { invoke } from './bridge';
import type { Account, AppConfig, DeviceCodeInfo, Profile, UpdateCheck } from './types';

export { appVersion, listen, openDialog, openPath, openUrl, saveDialog, startDragging } from './bridge';

/**
 * One method per core command the launcher uses; arguments are positional and travel under the
 * command's camelCase keys. Nothing is caught here: each caller shows the core's text itself.
 */
export const api = {
  getConfig: () => invoke<AppConfig>('get_config'),
  setConfig: (cfg: AppConfig) => invoke<null>('set_config', { cfg }),
  listProfiles: () => invoke<Profile[]>('list_profiles'),
  saveProfile: (profile: Partial<Profile>) => invoke<Profile>('save_profile', { profile }),
  deleteProfile: (id: string) => invoke<null>('delete_profile', { id }),
  exportProfile: (profileId: string, dest: string) => invoke<string>('export_profile', { profileId, dest }),
  importProfile: (src: string) => invoke<Profile>('import_profile', { src }),
  requestDeviceCode: () => invoke<DeviceCodeInfo>('auth_request_device_code'),
  authPoll: (deviceCode: string) => invoke<Account | null>('auth_poll', { deviceCode }),
  authOffline: (name: string) => invoke<Account>('auth_offline', { name }),
  setActiveAccount: (account: Account) => invoke<null>('set_active_account', { account }),
  switchAccount: (uuid: string) => invoke<Account | null>('switch_account', { uuid }),
  listAccounts: () => invoke<Account[]>('list_accounts'),
  removeAccount: (uuid: string) => invoke<Account | null>('remove_account', { uuid }),
  getActiveAccount: () => invoke<Account | null>('get_active_account'),
  logout: () => invoke<Account | null>('logout'),
  socialSession: () => invoke<string>('social_session'),
  modrinthSearch: (query: string, loader: string, gameVersion: string) =>
    invoke<unknown>('modrinth_search', { query, loader, gameVersion }),
  modrinthProject: (id: string) => invoke<unknown>('modrinth_project', { id }),
  modrinthVersions: (id: string, loader: string, gameVersion: string) =>
    invoke<unknown[]>('modrinth_versions', { id, loader, gameVersion }),
  modrinthInstall: (profileId: string, projectId: string, loader: string, gameVersion: string) =>
    invoke<string>('modrinth_install', { profileId, projectId, loader, gameVersion }),
  modrinthInstallVersion: (profileId: string, versionId: string) =>
    invoke<string>('modrinth_install_version', { profileId, versionId }),
  curseforgeSearch: (query: string, loader: string, gameVersion: string) =>
    invoke<unknown>('curseforge_search', { query, loader, gameVersion }),
  curseforgeInstall: (profileId: string, projectId: string, loader: string, gameVersion: string) =>
    invoke<string>('curseforge_install', { profileId, projectId, loader, gameVersion }),
  openInstanceFolder: (profileId: string) => invoke<null>('open_instance_folder', { profileId }),
  imageDataUri: (path: string) => invoke<string>('image_data_uri', { path }),
  isRunning: (profileId: string) => invoke<boolean>('is_running', { profileId }),
  listRunning: () => invoke<string[]>('list_running'),
  killInstance: (profileId: string) => invoke<null>('kill_instance', { profileId }),
  listMods: (profileId: string) => invoke<unknown[]>('list_mods', { profileId }),
  setModEnabled: (profileId: string, filename: string, enabled: boolean) =>
    invoke<null>('set_mod_enabled', { profileId, filename, enabled }),
  deleteMod: (profileId: string, filename: string) => invoke<null>('delete_mod', { profileId, filename }),
  listMcVersions: (includeSnapshots: boolean) =>
    invoke<{ id: string; type: string }[]>('list_mc_versions', { includeSnapshots }),
  listFabricLoaders: (mc: string) => invoke<string[]>('list_fabric_loaders', { mc }),
  syncServer: (profileId: string, url: string) => invoke<unknown>('sync_server', { profileId, url }),
  resolveServer: (input: string) => invoke<unknown>('resolve_server', { input }),
  previewManifest: (input: string) => invoke<unknown>('preview_manifest', { input }),
  launch: (profileId: string) => invoke<number>('launch', { profileId }),
  checkUpdate: () => invoke<UpdateCheck>('check_update'),
  installUpdate: () => invoke<null>('install_update'),
  importVanilla: (profileId: string, includeWorlds: boolean) =>
    invoke<string[]>('import_vanilla', { profileId, includeWorlds }),
  windowMinimize: () => invoke<null>('window_minimize'),
  windowClose: () => invoke<null>('window_close'),
  windowToggleMaximize: () => invoke<null>('window_toggle_maximize'),
  setAccentIcon: (green: boolean) => invoke<null>('set_accent_icon', { green }),
};

export type Api = typeof api;
