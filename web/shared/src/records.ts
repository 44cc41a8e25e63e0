// Records as the core answers them (snake_case keys, in the core's field order).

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

export interface McVersion {
  id: string;
  type: string;
}

// --- Mods -----------------------------------------------------------------------------------

export interface InstalledMod {
  filename: string;
  name: string;
  version: string;
  authors: string;
  description: string;
  enabled: boolean;
  size: number;
  icon: string;
  source: string;
  mod_id: string;
  sha1: string;
}

/** One hit of a Modrinth or CurseForge search. */
export interface SearchHit {
  project_id: string;
  slug: string;
  title: string;
  description: string;
  author: string;
  downloads: number;
  follows: number;
  icon_url: string | null;
  categories: string[];
  versions: string[];
  project_type: string;
}

export interface SearchResponse {
  hits: SearchHit[];
  total_hits: number;
}

export interface VersionFile {
  url: string;
  filename: string;
  hashes: { sha1: string | null; sha512: string | null };
  primary: boolean;
  size: number;
}

export interface VersionDependency {
  version_id: string | null;
  project_id: string | null;
  dependency_type: string;
}

export interface ProjectVersion {
  id: string;
  project_id: string;
  name: string;
  version_number: string;
  game_versions: string[];
  loaders: string[];
  files: VersionFile[];
  dependencies: VersionDependency[];
  date_published: string;
  changelog: string | null;
}

/**
 * Modrinth's project record, passed through by the core unchanged: only the keys the launcher
 * reads are named, and any of them may be missing from what the service sends.
 */
export interface ModrinthProject {
  slug?: string;
  title?: string;
  description?: string;
  body?: string;
  icon_url?: string | null;
  downloads?: number;
  followers?: number;
  categories?: string[];
  gallery?: { url: string; title?: string | null }[];
  loaders?: string[];
  game_versions?: string[];
  source_url?: string | null;
  issues_url?: string | null;
  wiki_url?: string | null;
  discord_url?: string | null;
  [key: string]: unknown;
}

// --- Server sync ----------------------------------------------------------------------------

export interface ManifestFile {
  path: string;
  hashes: { sha1: string | null; sha256: string | null; sha512: string | null } | null;
  file_size: number;
  env: { client: string | null; server: string | null } | null;
  managed: boolean;
  downloads: string[];
}

export interface ManifestMod {
  name: string;
  filename: string;
  sha256: string;
  url: string;
  modrinth_id: string | null;
}

export interface ServerManifest {
  manifest_version: number;
  server_name: string;
  server_address: string;
  pack_version: string;
  minecraft: string;
  loader: { type: string; version: string };
  recommended_ram: number;
  files: ManifestFile[];
  mods: ManifestMod[];
}

export interface ResolvedManifest {
  url: string;
  manifest: ServerManifest;
  source: 'quorsync' | 'web';
}

export interface SyncResult {
  downloaded: number;
  removed: number;
  kept: number;
  pack_version: string;
  server_address: string;
  minecraft_version: string;
  loader: string;
  loader_version: string;
}

// --- Studio ---------------------------------------------------------------------------------

export interface SystemRequirements {
  java_installed: boolean;
  java_version: string | null;
  gradle_installed: boolean;
  gradle_version: string | null;
  platform: string;
  available_memory: number;
}

export interface JarExportResult {
  success: boolean;
  message: string;
  path: string | null;
}

// --- Event payloads -------------------------------------------------------------------------

export interface LaunchProgress {
  stage: string;
  current: number;
  total: number;
  detail: string;
}

export interface GameLogLine {
  line: string;
  stream: 'stdout' | 'stderr';
}

export interface GameExit {
  code: number | null;
  pid: number;
}

export interface ImportProgress {
  current: number;
  total: number;
  detail: string;
}

export interface SyncProgress {
  stage: 'fetch' | 'hash' | 'download' | 'done';
  current: number;
  total: number;
  detail: string;
}
