import type { InstalledMod } from '@quor/shared';

// Pure helpers shared by the profile grid, the profile page and its mods table.

export const DEFAULT_PICTURE = '/default-profile.webp';

export const LOADER_COLORS: Record<string, string> = {
  fabric: '#c8a45c',
  forge: '#c47f42',
  neoforge: '#e07a3c',
  quilt: '#9b5bd6',
  vanilla: '#5aa9e6',
};

export function loaderColor(loader: string): string {
  return LOADER_COLORS[loader] ?? LOADER_COLORS.vanilla;
}

export const LOADER_CHOICES: { label: string; value: string }[] = [
  { label: 'Vanilla', value: 'vanilla' },
  { label: 'Fabric', value: 'fabric' },
  { label: 'Quilt', value: 'quilt' },
  { label: 'Forge', value: 'forge' },
  { label: 'NeoForge', value: 'neoforge' },
];

export function loaderLabel(loader: string): string {
  return LOADER_CHOICES.find((c) => c.value === loader)?.label ?? loader;
}

/** Only real images are shown; keywords like "grass" or "star" mean the built-in picture. */
export function pictureSrc(icon: string | undefined | null): string {
  return typeof icon === 'string' && icon.startsWith('data:') ? icon : DEFAULT_PICTURE;
}

/** Names for a toast's second line: the first `most`, then how many more there are. */
export function namesList(names: string[], most = 8): string {
  const shown = names.slice(0, most).join(', ');
  return names.length > most ? `${shown} … (+${names.length - most})` : shown;
}

export function playTimeText(seconds: number | undefined | null): string {
  const s = typeof seconds === 'number' && Number.isFinite(seconds) ? seconds : 0;
  if (s < 60) return '<1m';
  const hours = Math.floor(s / 3600);
  const minutes = Math.floor((s % 3600) / 60);
  return hours >= 1 ? `${hours}h ${minutes}m` : `${minutes}m`;
}

/** How long one run of the game lasted: "45s", "2m 5s", "1h 2m". */
export function runTimeText(seconds: number): string {
  const s = Number.isFinite(seconds) && seconds > 0 ? Math.floor(seconds) : 0;
  if (s < 60) return `${s}s`;
  const hours = Math.floor(s / 3600);
  const minutes = Math.floor((s % 3600) / 60);
  return hours >= 1 ? `${hours}h ${minutes}m` : `${minutes}m ${s % 60}s`;
}

/**
 * Whole days from the local midnight of `value` to the local midnight of `now`, or null when
 * `value` is not a date. Rounding absorbs the hour that a daylight-saving change adds or takes.
 */
export function daysSince(value: string | undefined | null, now: Date = new Date()): number | null {
  if (!value) return null;
  const d = new Date(value);
  if (Number.isNaN(d.getTime())) return null;
  const midnight = (x: Date) => new Date(x.getFullYear(), x.getMonth(), x.getDate()).getTime();
  return Math.round((midnight(now) - midnight(d)) / 86_400_000);
}

export type Translate = (key: string, params?: Record<string, unknown>) => string;

export function lastPlayedText(value: string | undefined | null, t: Translate, now: Date = new Date()): string {
  const days = daysSince(value, now);
  if (days === null) return '';
  if (days <= 0) return t('detail.today');
  if (days === 1) return t('detail.yesterday');
  if (days < 7) return t('detail.daysAgo', { n: days });
  return new Date(value as string).toLocaleDateString();
}

/**
 * The name an exported pack is offered under: the profile's name and ".quorpack". Slashes and
 * other characters a file name cannot hold become "-", so the name never points the save
 * dialog into a folder.
 */
export function packFileName(profileName: string): string {
  const name = [...profileName]
    .map((c) => (c < ' ' || '\\/:*?"<>|'.includes(c) ? '-' : c))
    .join('')
    .trim();
  return `${name || 'profile'}.quorpack`;
}

export function sizeText(bytes: number): string {
  if (bytes >= 1_000_000) return `${(bytes / 1_000_000).toFixed(1)} MB`;
  if (bytes >= 1_000) return `${Math.round(bytes / 1_000)} KB`;
  return `${bytes} B`;
}

export interface Progress {
  stage: string;
  current: number;
  total: number;
  detail: string;
  /** While Forge or NeoForge installs: the loader, its version and the step ("fetch", "run"). */
  loader?: string;
  loader_version?: string;
  loader_step?: string;
}

/** Percentage of a bar: 0 without a total, never below 0 or above 100. */
export function progressPercent(p: Pick<Progress, 'current' | 'total'> | null | undefined): number {
  if (!p || !p.total || !Number.isFinite(p.current / p.total)) return 0;
  return Math.min(100, Math.max(0, Math.round((p.current / p.total) * 100)));
}

const ENV_LABELS: Record<string, string> = {
  fabric: 'Fabric',
  quilt: 'Quilt',
  forge: 'Forge',
  neoforge: 'NeoForge',
  unknown: '—',
};

export function envLabel(source: string): string {
  return ENV_LABELS[source] ?? source;
}

// The mod record is the core's answer type; re-exported for the views that import it from here.
export type { InstalledMod };

/**
 * A jar the core could not read whole at this listing (no permission, a failing disk, no
 * digest to be had). The list hashes every mod that brings no icon of its own, and only a
 * hashed mod can get an icon from the Modrinth look-up, so no icon and no hash means the
 * hash failed. The core reads such a jar again at the next listing.
 */
export function unread(mod: Pick<InstalledMod, 'icon' | 'sha1'>): boolean {
  return !mod.icon && !mod.sha1;
}

export type SortKey = 'name' | 'active';
export type SortDir = 'asc' | 'desc';

/**
 * The rows of the mods table. Names sort as people sort them in the page's language: letter
 * case and accents aside, and numbers by their value ("Mod 2" before "Mod 10").
 */
export function visibleMods(
  mods: InstalledMod[],
  filter: string,
  key: SortKey,
  dir: SortDir,
  locale = 'en',
): InstalledMod[] {
  const f = filter.trim().toLowerCase();
  const kept = f
    ? mods.filter((m) => [m.name, m.filename, m.authors].some((v) => (v ?? '').toLowerCase().includes(f)))
    : [...mods];
  const collator = new Intl.Collator(locale, { numeric: true, sensitivity: 'base' });
  const byName = (a: InstalledMod, b: InstalledMod) =>
    collator.compare(a.name ?? '', b.name ?? '') || collator.compare(a.filename ?? '', b.filename ?? '');
  const cmp =
    key === 'active'
      ? (a: InstalledMod, b: InstalledMod) => (a.enabled === b.enabled ? byName(a, b) : a.enabled ? -1 : 1)
      : byName;
  return kept.sort(dir === 'desc' ? (a, b) => cmp(b, a) : cmp);
}

/** Header click: the same key flips the direction, another key starts ascending. */
export function nextSort(current: { key: SortKey; dir: SortDir }, clicked: SortKey): { key: SortKey; dir: SortDir } {
  if (current.key === clicked) return { key: clicked, dir: current.dir === 'asc' ? 'desc' : 'asc' };
  return { key: clicked, dir: 'asc' };
}
