// What every element editor does on Save and Cancel: write the element into its list (one
// update), forget which element was edited and return to the project view.
import type { ElementKind, StudioStore } from './store/store.svelte';

/** The list with the element replacing the one of the same id, or appended. */
export function replaceOrAppend<T extends { id: string }>(list: readonly T[] | undefined, el: T): T[] {
  const l = list ?? [];
  return l.some((x) => x.id === el.id) ? l.map((x) => (x.id === el.id ? el : x)) : [...l, el];
}

/** The stored element being edited, or null for a new one. */
export function editedElement<T extends { id: string }>(list: readonly T[] | undefined, id: string | null): T | null {
  return id === null ? null : ((list ?? []).find((x) => x.id === id) ?? null);
}

export function leaveEditor(store: StudioStore, kind: ElementKind, resetId = true): void {
  if (resetId) store[`editing${kind}Id`] = null;
  store.setCurrentView('project');
}
