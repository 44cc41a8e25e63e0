// The editor views, each fetched on first use so the studio's first screen carries none of
// them (nor the code editor, the 3D preview and the catalogues they bring along).
import type { Component } from 'svelte';

export type EditorModule = { default: Component };

export const EDITOR_VIEWS: Record<string, () => Promise<EditorModule>> = {
  'block-editor': () => import('../../components/editors/block/BlockEditor.svelte'),
  'item-editor': () => import('../../components/editors/item/ItemEditor.svelte'),
  'entity-editor': () => import('../../components/editors/entity/EntityEditor.svelte'),
  'recipe-editor': () => import('../../components/editors/gameplay/RecipeEditor.svelte'),
  'enchantment-editor': () => import('../../components/editors/gameplay/EnchantmentEditor.svelte'),
  'loot-table-editor': () => import('../../components/editors/gameplay/LootTableEditor.svelte'),
  'advancement-editor': () => import('../../components/editors/gameplay/AdvancementEditor.svelte'),
  'gui-editor': () => import('../../components/editors/gui/GuiEditor.svelte'),
};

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
