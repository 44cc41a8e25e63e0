// Where the game finds a loot table of the mod: below its loot-table folder, in the folder of
// the table's type. A chest table "ruins" is read as "<modid>:chests/ruins", so that is the id
// every reward and entry has to name; "<modid>:ruins" would resolve to no table at all.

/** The table types the folder may be named after: anything else would steer the path. */
export const LOOT_TYPES = ['block', 'entity', 'chest', 'fishing'] as const;

/** The folder the game looks in for each table type. */
export const LOOT_FOLDER: Record<(typeof LOOT_TYPES)[number], string> = {
  block: 'blocks',
  entity: 'entities',
  chest: 'chests',
  fishing: 'gameplay/fishing',
};

/** A table's type as the writers read it: an unknown one is a block's table. */
export const lootType = (t: unknown): (typeof LOOT_TYPES)[number] =>
  (LOOT_TYPES as readonly string[]).includes(String(t)) ? (t as (typeof LOOT_TYPES)[number]) : 'block';

/** The path of a table's id: its type's folder and its name ("chests/ruins"). */
export const lootPath = (type: unknown, name: string) => `${LOOT_FOLDER[lootType(type)]}/${name}`;

// In any letter case, as references are read ("Ruby-Mod:Chests/Ruins").
const FOLDERED = new RegExp(`^(?:${Object.values(LOOT_FOLDER).join('|')})/(.+)$`, 'i');

/** The table name inside a path that begins with one of the folders; null for any other path. */
export function lootNameIn(path: string): string | null {
  return FOLDERED.exec(path)?.[1] ?? null;
}
