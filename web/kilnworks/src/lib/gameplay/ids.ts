// Ids of the project's own elements, for the gameplay editors' quick buttons.
import type { StudioProject } from '../project/types';

type Kind = 'blocks' | 'items' | 'entities' | 'recipes' | 'lootTables';

/** Project ids ("modId:name") of the named elements of the kinds, in the order given; none without a project. */
export const projectIds = (p: StudioProject | null | undefined, ...kinds: Kind[]): string[] =>
  p
    ? kinds.flatMap((k) => ((p[k] ?? []) as { name: string }[]).filter((e) => e.name).map((e) => `${p.modId}:${e.name}`))
    : [];
