// Pictures of the game's own items that one view fetches: each id is asked for once, at most
// `atOnce` at a time, and each picture shows as soon as it arrives.
import { limited, vanillaTextureLookup } from '../catalogue/textures';

export class VanillaPictures {
  /** The pictures arrived so far by id; null for an id the game has no picture for. */
  found = $state<Record<string, string | null>>({});
  /** True while a batch is being fetched. */
  loading = $state(false);
  private readonly askedFor = new Set<string>();

  constructor(private readonly atOnce = Infinity) {}

  asked(id: string): boolean {
    return this.askedFor.has(id);
  }

  /** Fetches the pictures of the ids not asked for yet. */
  fetch(ids: readonly string[]): void {
    const fresh = ids.filter((id) => !this.askedFor.has(id));
    if (!fresh.length) return;
    for (const id of fresh) this.askedFor.add(id);
    this.loading = true;
    void limited(fresh, this.atOnce, async (id) => {
      const url = await vanillaTextureLookup(id);
      this.found = { ...this.found, [id]: url };
    }).finally(() => (this.loading = false));
  }
}
