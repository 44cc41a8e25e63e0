// Generated from the core's command registry (quorctl-core --commands-ts); do not edit.
// After adding, renaming or removing a command, one of its arguments or its answer:
//   cmake --build build --target commands_ts records_ts
// commands.ts fails the type check while its table and this list differ.

import type { Account, AppConfig, DeviceCodeInfo, GameDir, ImportedProfile, InstalledMod, JarExportResult, McVersion, Profile, ProjectVersion, ResolvedManifest, SearchResponse, ServerManifest, StudioEnvironment, StudioKeys, SyncResult, SystemRequirements, UpdateCheck } from './records';

/** Every command name the core registers, in byte order. */
export type RegisteredCommand =
  | 'auth_microsoft_available'
  | 'auth_offline'
  | 'auth_poll'
  | 'auth_request_device_code'
  | 'check_claude_cli'
  | 'check_system_requirements'
  | 'check_update'
  | 'create_project_directory'
  | 'curseforge_install'
  | 'curseforge_search'
  | 'delete_mod'
  | 'delete_profile'
  | 'download_gradle_wrapper'
  | 'execute_gradle_command'
  | 'export_profile'
  | 'export_project_as_jar'
  | 'get_active_account'
  | 'get_config'
  | 'greet'
  | 'image_data_uri'
  | 'import_profile'
  | 'import_vanilla'
  | 'install_update'
  | 'is_running'
  | 'kill_instance'
  | 'kilnworks_environment'
  | 'kilnworks_load_api_keys'
  | 'kilnworks_store_api_key'
  | 'launch'
  | 'launch_minecraft'
  | 'list_accounts'
  | 'list_fabric_game_versions'
  | 'list_fabric_loaders'
  | 'list_forge_game_versions'
  | 'list_mc_versions'
  | 'list_mods'
  | 'list_profiles'
  | 'list_running'
  | 'load_project_dialog'
  | 'load_project_from_file'
  | 'logout'
  | 'modrinth_install'
  | 'modrinth_install_version'
  | 'modrinth_project'
  | 'modrinth_search'
  | 'modrinth_versions'
  | 'open_file_explorer'
  | 'open_instance_folder'
  | 'preview_manifest'
  | 'remove_account'
  | 'resolve_server'
  | 'save_export_dialog'
  | 'save_profile'
  | 'save_project_dialog'
  | 'save_project_to_file'
  | 'send_ai_message'
  | 'send_ai_message_api'
  | 'set_accent_icon'
  | 'set_active_account'
  | 'set_config'
  | 'set_mod_enabled'
  | 'social_base'
  | 'social_session'
  | 'stop_ai_message'
  | 'stop_minecraft'
  | 'switch_account'
  | 'sync_server'
  | 'update_profile_fields'
  | 'vanilla_game_dir'
  | 'window_close'
  | 'window_minimize'
  | 'window_toggle_maximize'
  | 'write_project_file';

/** The arguments each command reads, as it declares them. */
export interface RegisteredArgs {
  auth_microsoft_available: Record<string, never>;
  auth_offline: {
    name: string;
  };
  auth_poll: {
    deviceCode: string;
  };
  auth_request_device_code: Record<string, never>;
  check_claude_cli: Record<string, never>;
  check_system_requirements: Record<string, never>;
  check_update: Record<string, never>;
  create_project_directory: {
    projectPath: string;
  };
  curseforge_install: {
    profileId: string;
    projectId: string;
    loader: string;
    gameVersion: string;
  };
  curseforge_search: {
    query: string;
    loader: string;
    gameVersion: string;
  };
  delete_mod: {
    profileId: string;
    filename: string;
  };
  delete_profile: {
    id: string;
  };
  download_gradle_wrapper: {
    projectPath: string;
  };
  execute_gradle_command: {
    projectPath: string;
    command: string;
    args: string[];
  };
  export_profile: {
    profileId: string;
    dest: string;
  };
  export_project_as_jar: {
    projectPath: string;
    outputPath: string;
    projectData?: string | null;
  };
  get_active_account: Record<string, never>;
  get_config: Record<string, never>;
  greet: {
    name: string;
  };
  image_data_uri: {
    path: string;
  };
  import_profile: {
    src: string;
  };
  import_vanilla: {
    profileId: string;
    includeWorlds: boolean;
  };
  install_update: Record<string, never>;
  is_running: {
    profileId: string;
  };
  kill_instance: {
    profileId: string;
  };
  kilnworks_environment: Record<string, never>;
  kilnworks_load_api_keys: Record<string, never>;
  kilnworks_store_api_key: {
    provider: string;
    key: string;
  };
  launch: {
    profileId: string;
  };
  launch_minecraft: {
    projectPath: string;
    gradleCommand: string;
    projectData: string;
    ramGb?: number | null;
  };
  list_accounts: Record<string, never>;
  list_fabric_game_versions: Record<string, never>;
  list_fabric_loaders: {
    mc: string;
  };
  list_forge_game_versions: {
    loader: string;
  };
  list_mc_versions: {
    includeSnapshots: boolean;
  };
  list_mods: {
    profileId: string;
  };
  list_profiles: Record<string, never>;
  list_running: Record<string, never>;
  load_project_dialog: Record<string, never>;
  load_project_from_file: {
    filePath: string;
  };
  logout: Record<string, never>;
  modrinth_install: {
    profileId: string;
    projectId: string;
    loader: string;
    gameVersion: string;
  };
  modrinth_install_version: {
    profileId: string;
    versionId: string;
  };
  modrinth_project: {
    id: string;
  };
  modrinth_search: {
    query: string;
    loader: string;
    gameVersion: string;
  };
  modrinth_versions: {
    id: string;
    loader: string;
    gameVersion: string;
  };
  open_file_explorer: {
    path: string;
  };
  open_instance_folder: {
    profileId: string;
  };
  preview_manifest: {
    input: string;
  };
  remove_account: {
    uuid: string;
  };
  resolve_server: {
    input: string;
  };
  save_export_dialog: {
    fileName: string;
    dataUrl: string;
  };
  save_profile: {
    profile: Partial<Profile>;
  };
  save_project_dialog: {
    projectJson: string;
  };
  save_project_to_file: {
    filePath: string;
    projectJson: string;
  };
  send_ai_message: {
    message: string;
    context: string;
    history?: string | null;
    model?: string | null;
    effort?: string | null;
    images?: string[] | null;
    requestId?: string | null;
  };
  send_ai_message_api: {
    apiKey: string;
    model: string;
    effort?: string | null;
    message: string;
    context: string;
    history?: string | null;
    images?: string[] | null;
    provider?: string | null;
    requestId?: string | null;
  };
  set_accent_icon: {
    green: boolean;
  };
  set_active_account: {
    account: Account;
  };
  set_config: {
    cfg: Partial<AppConfig>;
  };
  set_mod_enabled: {
    profileId: string;
    filename: string;
    enabled: boolean;
  };
  social_base: Record<string, never>;
  social_session: Record<string, never>;
  stop_ai_message: Record<string, never>;
  stop_minecraft: Record<string, never>;
  switch_account: {
    uuid: string;
  };
  sync_server: {
    profileId: string;
    url: string;
  };
  update_profile_fields: {
    profileId: string;
    fields: Partial<Profile>;
  };
  vanilla_game_dir: Record<string, never>;
  window_close: Record<string, never>;
  window_minimize: Record<string, never>;
  window_toggle_maximize: Record<string, never>;
  write_project_file: {
    filePath: string;
    content: string;
  };
}

/** The answer of each command that declares it, as the core writes it. */
export interface RegisteredResults {
  auth_microsoft_available: boolean;
  auth_offline: Account;
  auth_poll: Account | null;
  auth_request_device_code: DeviceCodeInfo;
  check_system_requirements: SystemRequirements;
  check_update: UpdateCheck;
  curseforge_search: SearchResponse;
  export_project_as_jar: JarExportResult;
  get_active_account: Account | null;
  get_config: AppConfig;
  import_profile: ImportedProfile;
  import_vanilla: string[];
  kilnworks_environment: StudioEnvironment;
  kilnworks_load_api_keys: StudioKeys;
  list_accounts: Account[];
  list_mc_versions: McVersion[];
  list_mods: InstalledMod[];
  list_profiles: Profile[];
  logout: Account | null;
  modrinth_search: SearchResponse;
  modrinth_versions: ProjectVersion[];
  preview_manifest: ServerManifest;
  remove_account: Account | null;
  resolve_server: ResolvedManifest;
  save_profile: Profile;
  switch_account: Account | null;
  sync_server: SyncResult;
  update_profile_fields: Profile;
  vanilla_game_dir: GameDir;
}
