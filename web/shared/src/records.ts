// Records as the core answers them (snake_case keys, in the core's field order).
// The records the core declares with field lists are generated into records.generated.ts;
// what is here is the rest (answers built by hand, event payloads, pass-through records).

export type {
  Account,
  AppConfig,
  InstalledMod,
  Loader,
  Profile,
  ProjectVersion,
  SearchHit,
  SearchResponse,
  VersionFile,
  VersionFileHashes,
} from './records.generated';
export type { Dependency as VersionDependency } from './records.generated';
import type { Profile } from './records.generated';

export interface DeviceCodeInfo {
  user_code: string;
  verification_uri: string;
  device_code: string;
  expires_in: number;
  interval: number;
  message?: string;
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
  /** While a Forge or NeoForge installer is fetched ("fetch") or runs ("run"): which loader. */
  loader?: string;
  loader_version?: string;
  loader_step?: 'fetch' | 'run';
}

export interface GameLogLine {
  line: string;
  stream: 'stdout' | 'stderr';
  /** The game's process id, as the launch answered it. */
  pid: number;
}

export interface GameExit {
  code: number | null;
  pid: number;
  /** How long the game ran, in whole seconds. */
  seconds: number;
  /** The player stopped it through the launcher (a killed process has no exit code). */
  stopped: boolean;
}

/** The answer of an import: the new profile, and the pack's entries left out when there are any. */
export interface ImportedProfile extends Profile {
  left_out?: string[];
}

/** The entries of a pack just written that an import on Windows would have to leave out. */
export interface ExportWindowsNames {
  dest: string;
  entries: string[];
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
