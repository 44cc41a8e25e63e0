// Ids of the project's own elements, for the gameplay editors' quick buttons.
import { lootPath } from '../project/loot-path';
import type { StudioProject } from '../project/types';

type Kind = 'blocks' | 'items' | 'entities' | 'recipes' | 'lootTables';

/**
 * Project ids ("modId:name") of the named elements of the kinds, in the order given; none
 * without a project. A loot table's id is the one the game reads it by, its type's folder
 * before its name ("modId:chests/name").
 */
export const projectIds = (p: StudioProject | null | undefined, ...kinds: Kind[]): string[] =>
  p
    ? kinds.flatMap((k) =>
        ((p[k] ?? []) as { name: string; type?: unknown }[])
          .filter((e) => e.name)
          .map((e) => `${p.modId}:${k === 'lootTables' ? lootPath(e.type, e.name) : e.name}`),
      )
    : [];
