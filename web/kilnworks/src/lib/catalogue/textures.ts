// Pictures of the game's own blocks and items, fetched from a public mirror of the game's
// 1.20.1 texture files and kept for the page's life.
import { studioEnvironment } from '../env';
import { blobDataUrl } from '../editors/files';

/** Where the mirror keeps the texture folders ("/item/…", "/block/…"), below its origin. */
export const TEXTURE_PATH = '/InventivetalentDev/minecraft-assets/1.20.1/assets/minecraft/textures';

// Blocks whose picture lives under another file name than their id.
const ALTERNATIVES: Record<string, string> = {
  furnace: 'furnace_front',
  blast_furnace: 'blast_furnace_front',
  smoker: 'smoker_front',
  crafting_table: 'crafting_table_front',
  enchanting_table: 'enchanting_table_top',
  chest: 'chest_front',
  barrel: 'barrel_top',
  dispenser: 'dispenser_front_horizontal',
  observer: 'observer_front',
  dropper: 'dropper_front_horizontal',
  piston: 'piston_side',
  sticky_piston: 'piston_top_sticky',
  jack_o_lantern: 'jack_o_lantern',
  beacon: 'beacon',
};

export type Fetcher = (url: string) => Promise<Blob | null>;

export interface TextureLookup {
  (id: string): Promise<string | null>;
  /** The picture already fetched for an id, without asking anyone. */
  cached(id: string): string | null | undefined;
}

/** The file names tried for an id, in order. */
export function textureCandidates(id: string): string[] {
  const name = id.slice(id.indexOf(':') + 1);
  const alt = ALTERNATIVES[name];
  return alt && alt !== name ? [name, alt] : [name];
}

/**
 * A lookup with its own cache: each id is asked of the mirror once (item folder, then block
 * folder, for each candidate name); an id no folder has is remembered as missing.
 */
export function createTextureLookup(base: () => Promise<string>, get: Fetcher, toDataUrl = blobDataUrl): TextureLookup {
  const found = new Map<string, string>();
  const missing = new Set<string>();
  const pending = new Map<string, Promise<string | null>>();

  async function fetchOne(id: string): Promise<string | null> {
    const root = await base();
    for (const name of textureCandidates(id)) {
      for (const folder of ['item', 'block']) {
        const blob = await get(`${root}/${folder}/${name}.png`).catch(() => null);
        if (blob) return toDataUrl(blob);
      }
    }
    return null;
  }

  const lookup = ((id: string) => {
    if (found.has(id)) return Promise.resolve(found.get(id)!);
    if (missing.has(id)) return Promise.resolve(null);
    let p = pending.get(id);
    if (!p) {
      p = fetchOne(id)
        .catch(() => null)
        .then((url) => {
          pending.delete(id);
          if (url) found.set(id, url);
          else missing.add(id);
          return url;
        });
      pending.set(id, p);
    }
    return p;
  }) as TextureLookup;
  lookup.cached = (id) => (found.has(id) ? found.get(id)! : missing.has(id) ? null : undefined);
  return lookup;
}

const PNG_SIGNATURE = [137, 80, 78, 71, 13, 10, 26, 10];

async function httpGet(url: string): Promise<Blob | null> {
  const res = await fetch(url, { credentials: 'omit' });
  if (!res.ok) return null;
  const bytes = new Uint8Array(await res.arrayBuffer());
  // Only PNG files become pictures, whatever type the mirror names: an error page is none.
  if (!PNG_SIGNATURE.every((b, i) => bytes[i] === b)) return null;
  return new Blob([bytes], { type: 'image/png' });
}

/** The page's one lookup. */
export const vanillaTextureLookup: TextureLookup = createTextureLookup(
  async () => (await studioEnvironment()).sources.textures + TEXTURE_PATH,
  httpGet,
);

/** Runs the jobs with at most `limit` at a time. */
export async function limited<T>(items: readonly T[], limit: number, job: (item: T) => Promise<unknown>): Promise<void> {
  let next = 0;
  const worker = async () => {
    while (next < items.length) await job(items[next++]);
  };
  await Promise.all(Array.from({ length: Math.min(limit, items.length) }, worker));
}
