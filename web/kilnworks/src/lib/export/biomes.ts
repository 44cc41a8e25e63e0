// The entity editor's spawn buttons and older advancement presets name some biomes by words
// the game does not know: "mountains" (renamed windswept_hills in 1.18) and the dimensions
// "nether" and "end" (their biomes are nether_wastes and the_end; "the_nether" is no biome).
// The game reads a biome only by its id, and a biome modifier naming an unknown one keeps the
// mod's data from loading, so the writers put the biome the word means.
const GAME_BIOME: Record<string, string> = {
  mountains: 'windswept_hills',
  nether: 'nether_wastes',
  the_nether: 'nether_wastes',
  end: 'the_end',
};

/** The game's id of a biome the studio offers by another word; any other text as it is (trimmed). */
export function gameBiome(text: unknown): string {
  const t = String(text ?? '').trim();
  const m = /^(?:minecraft:)?([a-z_]+)$/.exec(t);
  return m && Object.hasOwn(GAME_BIOME, m[1]) ? `minecraft:${GAME_BIOME[m[1]]}` : t;
}
