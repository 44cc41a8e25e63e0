// Records as the core answers them (snake_case keys).

export interface Account {
  uuid: string;
  name: string;
  xuid: string;
  kind: string;
}

export interface DeviceCodeInfo {
  user_code: string;
  verification_uri: string;
  device_code: string;
  expires_in: number;
  interval: number;
  message?: string;
}

export type Loader = 'vanilla' | 'fabric' | 'forge' | 'neoforge' | 'quilt';

export interface Profile {
  id: string;
  name: string;
  minecraft_version: string;
  loader: Loader;
  loader_version: string;
  ram_mb: number;
  sync_url: string;
  last_pack_version: string;
  server_address: string;
  auto_sync: boolean;
  auto_join: boolean;
  icon: string;
  created_at: string;
  last_played: string;
  play_seconds: number;
  folder?: string;
}

export interface AppConfig {
  ram_mb: number;
  java_path: string;
  jvm_args: string;
  accent: string;
  close_on_launch: boolean;
  curseforge_api_key: string;
  locale: string;
  bg_theme: string;
  discord_rpc: boolean;
  discord_app_id: string;
  discord_show_ip: boolean;
}

export interface UpdateCheck {
  available: boolean;
  current: string;
  latest: string;
  notes: string;
}

export type ViewId = 'home' | 'mods' | 'sync' | 'friends' | 'kilnworks' | 'settings';
