// The version catalogue of the creation and migration dialogs: built from the game's version
// list, Forge's promotions, Fabric's loader list and the Fabric API's releases, cached for a
// day, with a fixed table whenever that yields nothing.
import type { ModLoader } from './project/types';

export interface VersionInfo {
  id: string;
  name: string;
  minecraft: string;
  forge?: string;
  neoforge?: string;
  fabric?: string;
  fabricApi?: string;
  yarnMappings?: string;
  mappings?: string;
  forgeGradleVersion?: string;
  loomVersion?: string;
  javaVersion: number;
  status: 'stable' | 'latest' | 'beta' | 'legacy';
  supportedLoaders: ModLoader[];
}

type Row = [
  string,
  string,
  string,
  string,
  string,
  string,
  string,
  string,
  string,
  number,
  VersionInfo['status'],
  ModLoader[],
];
const FALLBACK_ROWS: Row[] = [
  [
    '1.20.1',
    '1.20.1 (Stable)',
    '1.20.1-47.2.0',
    '1.20.1-47.1.106',
    '0.15.11',
    '0.92.2+1.20.1',
    '1.20.1+build.10',
    '5.1.+',
    '1.4-SNAPSHOT',
    17,
    'stable',
    ['forge', 'neoforge', 'fabric'],
  ],
  ['1.21.1', '1.21.1 (NeoForge)', '', '21.1.241', '', '', '', '', '', 21, 'stable', ['neoforge']],
  [
    '1.20.4',
    '1.20.4 (Latest)',
    '1.20.4-49.0.31',
    '',
    '0.15.11',
    '0.97.0+1.20.4',
    '1.20.4+build.3',
    '6.0.+',
    '1.5-SNAPSHOT',
    17,
    'latest',
    ['forge', 'fabric'],
  ],
  [
    '1.19.4',
    '1.19.4 (Legacy)',
    '1.19.4-45.2.0',
    '',
    '0.15.11',
    '0.87.2+1.19.4',
    '1.19.4+build.2',
    '5.1.+',
    '1.4-SNAPSHOT',
    17,
    'stable',
    ['forge', 'fabric'],
  ],
  [
    '1.21',
    '1.21 (Beta)',
    '1.21-51.0.22',
    '',
    '0.16.0',
    '0.100.4+1.21',
    '1.21+build.9',
    '6.0.+',
    '1.7-SNAPSHOT',
    21,
    'beta',
    ['forge', 'fabric'],
  ],
  [
    '1.18.2',
    '1.18.2 (Legacy)',
    '1.18.2-40.2.0',
    '',
    '0.15.11',
    '0.77.0+1.18.2',
    '1.18.2+build.4',
    '5.1.+',
    '1.4-SNAPSHOT',
    17,
    'legacy',
    ['forge', 'fabric'],
  ],
  [
    '1.16.5',
    '1.16.5 (Legacy)',
    '1.16.5-36.2.39',
    '',
    '0.15.11',
    '0.42.0+1.16',
    '1.16.5+build.10',
    '3.+',
    '0.12-SNAPSHOT',
    8,
    'legacy',
    ['forge', 'fabric'],
  ],
  ['1.12.2', '1.12.2 (Legacy)', '1.12.2-14.23.5.2860', '', '', '', '', '3.+', '', 8, 'legacy', ['forge']],
  ['1.7.10', '1.7.10 (Legacy)', '1.7.10-10.13.4.1614', '', '', '', '', '3.+', '', 8, 'legacy', ['forge']],
];

function fromRow([
  id,
  name,
  forge,
  neoforge,
  fabric,
  fabricApi,
  yarn,
  fg,
  loom,
  javaVersion,
  status,
  loaders,
]: Row): VersionInfo {
  const v: VersionInfo = { id, name, minecraft: id, mappings: id, javaVersion, status, supportedLoaders: loaders };
  const set = (k: keyof VersionInfo, val: string) => {
    if (val) (v as unknown as Record<string, unknown>)[k] = val;
  };
  set('forge', forge);
  set('neoforge', neoforge);
  set('fabric', fabric);
  set('fabricApi', fabricApi);
  set('yarnMappings', yarn);
  set('forgeGradleVersion', fg);
  set('loomVersion', loom);
  return v;
}

export const FALLBACK_VERSIONS: readonly VersionInfo[] = FALLBACK_ROWS.map(fromRow);

export const CACHE_KEY = 'kilnworks-versions-cache';
const CACHE_VERSION = 4;
const DAY_MS = 86_400_000;
const FIXED_RELEASES = ['1.21', '1.20.4', '1.20.1', '1.19.4', '1.18.2', '1.16.5', '1.12.2', '1.7.10'];

/** Where the four sources live; the desktop app names them (and only they pass its policy). */
export interface VersionSources {
  mojang: string;
  forge: string;
  fabric: string;
  modrinth: string;
  /** The mirror of the game's texture files the pickers show pictures from. */
  textures: string;
}

export const DEFAULT_SOURCES: VersionSources = {
  mojang: 'https://piston-meta.mojang.com',
  forge: 'https://files.minecraftforge.net',
  fabric: 'https://meta.fabricmc.net',
  modrinth: 'https://api.modrinth.com',
  textures: 'https://raw.githubusercontent.com',
};

const part = (v: string, i: number) => Number.parseInt(v.split('.')[i] ?? '0', 10) || 0;

function isObj(v: unknown): v is Record<string, unknown> {
  return typeof v === 'object' && v !== null && !Array.isArray(v);
}

function releases(manifest: unknown): string[] {
  const list = isObj(manifest) && Array.isArray(manifest.versions) ? manifest.versions : [];
  return list
    .filter((v): v is Record<string, unknown> => isObj(v) && v.type === 'release' && typeof v.id === 'string')
    .map((v) => v.id as string)
    .filter((id) => part(id, 1) > 7 || (part(id, 1) === 7 && part(id, 2) >= 10));
}

function forgeBuilds(promotions: unknown): Map<string, string> {
  const out = new Map<string, string>();
  const promos = isObj(promotions) && isObj(promotions.promos) ? promotions.promos : {};
  for (const [key, value] of Object.entries(promos)) {
    const m = /^(.+)-(recommended|latest)$/.exec(key);
    if (!m || typeof value !== 'string') continue;
    if (m[2] === 'recommended' || !out.has(m[1])) out.set(m[1], `${m[1]}-${value}`);
  }
  return out;
}

function fabricLoader(loaders: unknown): string {
  const stable = Array.isArray(loaders)
    ? loaders.find((l) => isObj(l) && l.stable === true && typeof l.version === 'string')
    : undefined;
  return stable ? (stable.version as string) : '0.15.11';
}

function fabricApis(versions: unknown): Map<string, string> {
  const out = new Map<string, string>();
  for (const v of Array.isArray(versions) ? versions : []) {
    if (!isObj(v) || !Array.isArray(v.loaders) || !v.loaders.includes('fabric') || typeof v.version_number !== 'string')
      continue;
    for (const g of Array.isArray(v.game_versions) ? v.game_versions : [])
      if (typeof g === 'string' && !out.has(g)) out.set(g, v.version_number);
  }
  return out;
}

const STATUS_LABEL: Record<VersionInfo['status'], string> = {
  latest: 'Aktuell',
  beta: 'Beta',
  legacy: 'Legacy',
  stable: 'Stabil',
};
export const statusLabel = (s: VersionInfo['status']) => STATUS_LABEL[s];

/** The catalogue from the four answers; a failed source is undefined. */
export function buildCatalogue(manifest: unknown, promotions: unknown, loaders: unknown, fabricApi: unknown): VersionInfo[] {
  const found = releases(manifest);
  const list = found.length ? found : FIXED_RELEASES;
  const newest = found[0] ?? '1.20.1';
  const forge = forgeBuilds(promotions);
  const loader = fabricLoader(loaders);
  const apis = fabricApis(fabricApi);
  const fallback = new Map(FALLBACK_VERSIONS.map((v) => [v.id, v]));
  const out: VersionInfo[] = [];
  for (const id of list) {
    const m = part(id, 1);
    const p = part(id, 2);
    const fb = fallback.get(id);
    const forgeVersion = forge.get(id) ?? fb?.forge;
    const neoforge = fb?.neoforge;
    const api = apis.get(id);
    const fabric = m >= 14 && (api !== undefined || m >= 19);
    const loaders: ModLoader[] = [];
    if (forgeVersion) loaders.push('forge');
    if (neoforge) loaders.push('neoforge');
    if (fabric) loaders.push('fabric');
    if (!loaders.length) continue;
    const status: VersionInfo['status'] = id === newest ? 'latest' : m < part(newest, 1) - 2 ? 'legacy' : 'stable';
    const v: VersionInfo = {
      id,
      name: `${id} (${STATUS_LABEL[status]})`,
      minecraft: id,
      yarnMappings: `${id}+build.1`,
      mappings: id,
      fabric: loader,
      javaVersion: m >= 21 ? 21 : m >= 17 ? 17 : m >= 16 ? 16 : 8,
      status,
      supportedLoaders: loaders,
    };
    if (forgeVersion) {
      v.forge = forgeVersion;
      v.forgeGradleVersion = m >= 20 && p >= 4 ? '6.0.+' : m >= 17 ? '5.1.+' : '3.+';
    }
    if (neoforge) v.neoforge = neoforge;
    if (api !== undefined) v.fabricApi = api;
    if (fabric)
      v.loomVersion =
        m >= 21
          ? '1.7-SNAPSHOT'
          : m >= 20
            ? '1.5-SNAPSHOT'
            : m >= 18
              ? '1.4-SNAPSHOT'
              : m >= 16
                ? '0.12-SNAPSHOT'
                : '0.10-SNAPSHOT';
    out.push(v);
  }
  return out;
}

export interface CatalogueDeps {
  storage: { getItem(k: string): string | null; setItem(k: string, v: string): void };
  fetchJson: (url: string) => Promise<unknown>;
  sources: VersionSources;
  now?: () => number;
}

function cached(deps: CatalogueDeps): VersionInfo[] | null {
  try {
    const c: unknown = JSON.parse(deps.storage.getItem(CACHE_KEY) ?? 'null');
    const now = (deps.now ?? Date.now)();
    if (
      isObj(c) &&
      c.cacheVersion === CACHE_VERSION &&
      typeof c.timestamp === 'number' &&
      now - c.timestamp < DAY_MS &&
      Array.isArray(c.versions) &&
      c.versions.length > 0
    )
      return c.versions as VersionInfo[];
  } catch {
    /* an unreadable cache is rebuilt */
  }
  return null;
}

export async function loadCatalogue(deps: CatalogueDeps): Promise<VersionInfo[]> {
  const hit = cached(deps);
  if (hit) return hit;
  try {
    const s = deps.sources;
    const get = (url: string) => deps.fetchJson(url).catch(() => undefined);
    const answers = await Promise.all([
      get(`${s.mojang}/mc/game/version_manifest_v2.json`),
      get(`${s.forge}/net/minecraftforge/forge/promotions_slim.json`),
      get(`${s.fabric}/v2/versions/loader`),
      get(`${s.modrinth}/v2/project/P7dR8mSH/version`),
    ]);
    const list = buildCatalogue(...answers);
    if (!list.length) throw new Error('no versions');
    try {
      deps.storage.setItem(
        CACHE_KEY,
        JSON.stringify({ versions: list, timestamp: (deps.now ?? Date.now)(), cacheVersion: CACHE_VERSION }),
      );
    } catch {
      /* a full storage only costs the next dialog another fetch */
    }
    return list;
  } catch (e) {
    console.warn('Failed to fetch versions from API, using fallback:', e);
    return [...FALLBACK_VERSIONS];
  }
}

export const rowsFor = (list: readonly VersionInfo[], loader: ModLoader) =>
  list.filter((v) => v.supportedLoaders.includes(loader));
