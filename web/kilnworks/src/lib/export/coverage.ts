// What each target's export holds of a project and what it leaves out, counted per kind, so
// the export dialog and the migration can say so before anything is lost.
import type { CodeLoader } from '../code/loader';
import type { StudioProject } from '../project/types';
import { hasBlockEntity } from './forge-blocks';

export interface Part {
  /** What is counted, in German ("Entities"). */
  label: string;
  count: number;
}

const count = (list: unknown) => (Array.isArray(list) ? list.length : 0);
const filled = (v: unknown) => typeof v === 'string' && v.trim() !== '';
const hasUseAnimation = (i: { useAnimation?: unknown; useDuration?: unknown }) =>
  typeof i.useAnimation === 'string' && i.useAnimation !== 'none' && Number(i.useDuration) > 0;

/** The element kinds an export of the target writes, with their counts in the project. */
const HELD: Record<CodeLoader, [string, keyof StudioProject][]> = {
  forge: [
    ['Blöcke', 'blocks'],
    ['Items', 'items'],
    ['Entities', 'entities'],
    ['Rezepte', 'recipes'],
    ['Enchantments', 'enchantments'],
    ['Loot Tables', 'lootTables'],
    ['Advancements', 'advancements'],
  ],
  neoforge: [
    ['Blöcke', 'blocks'],
    ['Items', 'items'],
    ['Rezepte', 'recipes'],
  ],
  fabric: [
    ['Blöcke', 'blocks'],
    ['Items', 'items'],
    ['Entities', 'entities'],
    ['Rezepte', 'recipes'],
    ['Enchantments', 'enchantments'],
    ['Loot Tables', 'lootTables'],
    ['Advancements', 'advancements'],
  ],
};

/** The non-zero counts of what the target's export holds. */
export const heldParts = (p: StudioProject, kind: CodeLoader): Part[] =>
  HELD[kind].map(([label, key]) => ({ label, count: count(p[key]) })).filter((x) => x.count > 0);

/** The non-zero counts of what the target's export leaves out of the project. */
export function leftOutParts(p: StudioProject, kind: CodeLoader): Part[] {
  const blockEntities = p.blocks.filter((b) => hasBlockEntity(p, b)).length;
  const parts: Part[] =
    kind === 'neoforge'
      ? [
          { label: 'Entities', count: count(p.entities) },
          { label: 'Enchantments', count: count(p.enchantments) },
          { label: 'Loot Tables', count: count(p.lootTables) },
          { label: 'Advancements', count: count(p.advancements) },
          { label: 'GUI-Screens', count: count(p.guiScreens) },
          { label: 'Block-Entities (Inventar, Tick-Code)', count: blockEntities },
          { label: 'Erz-Generierung', count: p.blocks.filter((b) => b.isOre).length },
        ]
      : kind === 'fabric'
        ? [
            { label: 'eigene Creative Tabs (ihre Einträge kommen in die Tabs des Spiels)', count: count(p.creativeTabs) },
            { label: 'GUI-Screens', count: count(p.guiScreens) },
            { label: 'Block-Entities (Inventar, Tick-Code)', count: blockEntities },
            { label: 'Entity-Code „Bei Spawn“', count: p.entities.filter((e) => filled(e.onSpawn)).length },
            { label: 'Nutzungs-Animationen von Items', count: p.items.filter(hasUseAnimation).length },
            {
              label: 'inkompatible Verzauberungen',
              count: p.enchantments.filter((e) => count(e.incompatible) > 0).length,
            },
            {
              label: 'Advancement-Kriterien außer Item erhalten, Entity töten, Biom betreten (werden „Manuell“)',
              count: p.advancements.filter(
                (a) =>
                  !['inventory_changed', 'killed_entity', 'enter_biome'].includes(
                    String(a.criteriaType ?? 'inventory_changed'),
                  ),
              ).length,
            },
            {
              label: 'Advancement-Belohnungen',
              count: p.advancements.filter(
                (a) => Number(a.rewardExperience) > 0 || count(a.rewardRecipes) > 0 || count(a.rewardLoot) > 0,
              ).length,
            },
          ]
        : [];
  return parts.filter((x) => x.count > 0);
}

export const partsText = (parts: Part[]) => parts.map((x) => `${x.label} (${x.count})`).join(', ');
