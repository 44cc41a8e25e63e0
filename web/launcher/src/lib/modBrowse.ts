// Pure rules of the mod browser, the project page and the server sync view.
import type { InstalledMod, ServerManifest, SyncResult } from '@quor/shared';
import type { Translate } from './profileView';

/** The performance set, installed in this order. */
export const PERF_PACK = [
  'sodium',
  'lithium',
  'ferrite-core',
  'starlight',
  'entityculling',
  'immediatelyfast',
  'modernfix',
] as const;

/** How long a finished install keeps its bar on screen. */
export const BAR_LINGER_MS = 1600;

/** Counts in a short form: 1.2M, 3.4k, or the plain number. */
export function shortCount(n: number | null | undefined): string {
  const v = typeof n === 'number' && Number.isFinite(n) ? n : 0;
  if (v >= 1_000_000) return `${(v / 1_000_000).toFixed(1)}M`;
  if (v >= 1_000) return `${(v / 1_000).toFixed(1)}k`;
  return String(v);
}

/** Searching and listing versions: a vanilla profile asks for every loader. */
export function searchLoader(loader: string): string {
  return loader === 'vanilla' ? '' : loader;
}

/** Installing: a vanilla profile gets the Fabric build, the most common one. */
export function installLoader(loader: string): string {
  return loader === 'vanilla' ? 'fabric' : loader;
}

/** Lower-cased mod ids and names of what a profile holds, empty values left out. */
export function installedSet(mods: readonly Pick<InstalledMod, 'mod_id' | 'name'>[]): Set<string> {
  const set = new Set<string>();
  for (const m of mods) {
    for (const v of [m.mod_id, m.name]) if (typeof v === 'string' && v !== '') set.add(v.toLowerCase());
  }
  return set;
}

/** A project counts as installed when its slug or its title names something the profile holds. */
export function countsAsInstalled(set: ReadonlySet<string>, p: { slug?: string | null; title?: string | null }): boolean {
  return [p.slug, p.title].some((v) => typeof v === 'string' && v !== '' && set.has(v.toLowerCase()));
}

/** The number shown under "Files": the files, else the mods, of a manifest. */
export function manifestFileCount(m: Pick<ServerManifest, 'files' | 'mods'>): number {
  return m.files.length > 0 ? m.files.length : m.mods.length;
}

/** The muted line under a finished sync's figures. */
export function syncResultLine(r: SyncResult, t: Translate): string {
  let line = `Pack ${r.pack_version || '—'} · MC ${r.minecraft_version} · ${r.loader} ${r.loader_version}`;
  if (r.server_address) line += ` · ${t('sync.connectsTo', { addr: r.server_address })}`;
  return line;
}

/** A project's own links in the order the side card shows them, the empty ones left out. */
export function projectLinks(p: Record<string, unknown> | null): { key: string; url: string }[] {
  if (!p) return [];
  const links: [string, string][] = [
    ['md.linkSource', 'source_url'],
    ['md.linkIssues', 'issues_url'],
    ['md.linkWiki', 'wiki_url'],
    ['md.linkDiscord', 'discord_url'],
  ];
  return links.flatMap(([key, field]) => {
    const url = p[field];
    return typeof url === 'string' && url !== '' ? [{ key, url }] : [];
  });
}
