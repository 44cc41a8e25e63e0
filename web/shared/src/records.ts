// Records as the core answers them, in the core's field order. Every record a command reads
// or answers is generated from its field list into records.generated.ts; the event payloads
// with the event map into events.generated.ts; what is here is the rest (pass-through records).

export type * from './records.generated';
export type { SimpleMod as ManifestMod } from './records.generated';
export type { Dependency as VersionDependency } from './records.generated';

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

// Written from the core's event table with the event map (events.generated.ts).
export type {
  ExportWindowsNames,
  GameExit,
  GameLogLine,
  ImportProgress,
  LaunchProgress,
  SyncProgress,
} from './events.generated';
