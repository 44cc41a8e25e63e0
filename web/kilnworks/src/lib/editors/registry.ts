// The editor views, each fetched on first use so the studio's first screen carries none of
// them (nor the code editor, the 3D preview and the catalogues they bring along).
import { ELEMENT_LISTS, KINDS, type EditorModule, type KindEntry } from '../project/kinds';

/** Each element kind's editor, by the view that shows it. */
export const EDITOR_VIEWS: Record<string, () => Promise<EditorModule>> = Object.fromEntries(
  ELEMENT_LISTS.flatMap((l) => {
    const e = (KINDS[l] as KindEntry).editor;
    return e ? [[e.view, e.load]] : [];
  }),
);

/** The workspace's code tabs, fetched like the editors. */
export const CODE_TABS: Record<string, () => Promise<EditorModule>> = {
  code: () => import('../../components/editors/code/CustomClassesTab.svelte'),
  procedures: () => import('../../components/editors/code/ProceduresTab.svelte'),
};

/** Every view the studio treats as an editor. */
export const EDITOR_VIEW_NAMES = Object.keys(EDITOR_VIEWS);

const loaded = new Map<string, Promise<EditorModule>>();

/** The view's editor, fetched once per page; null for a view that is no editor. */
export function loadEditor(view: string): Promise<EditorModule> | null {
  const load = EDITOR_VIEWS[view];
  if (!load) return null;
  let p = loaded.get(view);
  if (!p) {
    p = load();
    // A failed fetch may be tried again on the next opening.
    p.catch(() => loaded.delete(view));
    loaded.set(view, p);
  }
  return p;
}

/** Fetches every editor while the page is idle, so even the first opening is quick. */
export function prefetchEditors(): void {
  const idle =
    (globalThis as { requestIdleCallback?: (cb: () => void) => void }).requestIdleCallback ??
    ((cb: () => void) => setTimeout(cb, 200));
  idle(() => {
    for (const view of Object.keys(EDITOR_VIEWS))
      loadEditor(view)?.catch((e) => console.warn(`Editor ${view} nicht vorab geladen:`, e));
  });
}
