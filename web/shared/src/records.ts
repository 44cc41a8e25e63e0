// Records as the core answers them (snake_case keys, in the core's field order).
// The records the core declares with field lists are generated into records.generated.ts;
// the event payloads with the event map into events.generated.ts; what is here is the rest
// (answers built by hand, pass-through records).

import type { ServerManifest } from './records.generated';

export type {
  Account,
  AppConfig,
  DeviceCodeInfo,
  InstalledMod,
  Loader,
  ManifestFile,
  Profile,
  ProjectVersion,
  SearchHit,
  SearchResponse,
  ServerManifest,
  SyncResult,
  VersionFile,
  VersionFileHashes,
} from './records.generated';
export type { SimpleMod as ManifestMod } from './records.generated';
export type { Dependency as VersionDependency } from './records.generated';
import type { Profile } from './records.generated';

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

export interface ResolvedManifest {
  url: string;
  manifest: ServerManifest;
  source: 'quorsync' | 'web';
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

/** The answer of an import: the new profile, and the pack's entries left out when there are any. */
export interface ImportedProfile extends Profile {
  left_out?: string[];
}

// Written from the core's event table with the event map (events.generated.ts).
export type {
  ExportWindowsNames,
  GameExit,
  GameLogLine,
  ImportProgress,
  LaunchProgress,
  SyncProgress,
} from './events.generated';
