// One name per element within a kind: the exporters and the generator turn a name into file
// names, registry ids and Java fields, so two names that end up the same there would collide
// in the mod. Names are compared the way the exporters make them safe (case and separators do
// not tell two names apart); blocks and items share one set, as they share the item registry.
import { safeName } from '../export/names';
import { technicalName } from './names';
import { KINDS, type ElementList } from './kinds';
import type { StudioProject, ValidationIssue } from './types';

export type NamedList = Exclude<ElementList, 'textures' | 'customClasses' | 'procedures'>;

/** The lists whose names must differ from a name of `list`. */
const sharing = (list: NamedList): NamedList[] => (list === 'blocks' || list === 'items' ? ['blocks', 'items'] : [list]);

/** The key two names collide on. */
export const nameKey = (name: unknown) => safeName(name, '');

/**
 * Why `name` cannot be used for an element of `list` (the element `ownId` itself excepted),
 * or null when it is free.
 */
export function nameTaken(
  project: StudioProject | null | undefined,
  list: NamedList,
  name: unknown,
  ownId?: string,
): string | null {
  const key = nameKey(name);
  if (!project || !key) return null;
  for (const l of sharing(list)) {
    const other = ((project[l] as { id?: string; name?: unknown }[] | undefined) ?? []).find(
      (e) => e && e.id !== ownId && nameKey(e.name) === key,
    );
    if (other)
      return `Der Name „${String(name)}“ ist schon vergeben: ${KINDS[l].word} „${String(other.name)}“ ergäbe im Mod denselben Namen „${key}“`;
  }
  return null;
}

/** The name rule as an editor's validation issue (the name as Save will write it). */
export function nameIssues(
  project: StudioProject | null | undefined,
  list: NamedList,
  el: { id?: string; name?: unknown },
): ValidationIssue[] {
  const taken = nameTaken(project, list, technicalName(String(el.name ?? '')), el.id);
  return taken ? [{ field: 'name', message: taken, severity: 'error' }] : [];
}
