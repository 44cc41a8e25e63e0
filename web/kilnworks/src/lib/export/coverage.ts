// What each target's export holds of a project and what it leaves out, counted per kind, so
// the export dialog and the migration can say so before anything is lost.
import type { CodeLoader } from '../code/loader';
import { KINDS, kindsWhere, type KindEntry } from '../project/kinds';
import type { StudioProject } from '../project/types';
import { hasBlockEntity } from './forge-blocks';

export interface Part {
  /** What is counted, in German ("Entities"). */
  label: string;
  count: number;
}

const count = (list: unknown) => (Array.isArray(list) ? list.length : 0);
const filled = (v: unknown) => typeof v === 'string' && v.trim() !== '';
/** Whether an item's use animation applies: a right click's Java then gives way to it (Forge, NeoForge, Run). */
export const hasUseAnimation = (i: { useAnimation?: unknown; useDuration?: unknown }) =>
  typeof i.useAnimation === 'string' && i.useAnimation !== 'none' && Number(i.useDuration) > 0;

/** What the export dialog names for entities whose class the modder wrote in full. */
export const OWN_ENTITY_CLASS = 'Voller Java-Code der Entity-Klasse (stattdessen die generierte)';

/** The counted element kinds an export of the target writes, with their counts in the project. */
export const heldParts = (p: StudioProject, kind: CodeLoader): Part[] =>
  kindsWhere((k) => k.counted && k.writes[kind])
    .map((l) => ({ label: KINDS[l].label, count: count(p[l]) }))
    .filter((x) => x.count > 0);

/** The overview's kinds the target's export leaves out. */
const leftOutKinds = (p: StudioProject, kind: CodeLoader): Part[] =>
  kindsWhere((k) => k.card && !k.writes[kind]).map((l) => {
    const k: KindEntry = KINDS[l];
    return { label: k.leftOut ?? k.label, count: count(p[l]) };
  });

/** The non-zero counts of what the target's export leaves out of the project. */
export function leftOutParts(p: StudioProject, kind: CodeLoader): Part[] {
  const blockEntities = p.blocks.filter((b) => hasBlockEntity(p, b)).length;
  const parts: Part[] =
    kind === 'neoforge'
      ? [
          { label: 'Block-Entities (Inventar, Tick-Code)', count: blockEntities },
          { label: 'Erz-Generierung', count: p.blocks.filter((b) => b.isOre).length },
        ]
      : kind === 'fabric'
        ? [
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
  // An entity's own full class replaces the generated one only where Run builds it; an export
  // that writes entities writes the generated class.
  const ownClasses: Part[] = KINDS.entities.writes[kind]
    ? [{ label: OWN_ENTITY_CLASS, count: p.entities.filter((e) => filled(e.fullJavaOverride)).length }]
    : [];
  return [...leftOutKinds(p, kind), ...parts, ...ownClasses].filter((x) => x.count > 0);
}

export const partsText = (parts: Part[]) => parts.map((x) => `${x.label} (${x.count})`).join(', ');
