// Editor views and code tabs, each loaded on first use so the studio's first screen stays small.
import type { Component } from 'svelte';

type Lazy = () => Promise<{ default: Component }>;

export const EDITOR_VIEWS: Record<string, Lazy> = {
  'recipe-editor': () => import('./gameplay/RecipeEditor.svelte'),
  'enchantment-editor': () => import('./gameplay/EnchantmentEditor.svelte'),
  'loot-table-editor': () => import('./gameplay/LootTableEditor.svelte'),
  'advancement-editor': () => import('./gameplay/AdvancementEditor.svelte'),
  'gui-editor': () => import('./gui/GuiEditor.svelte'),
};

export const CODE_TABS: Record<string, Lazy> = {
  code: () => import('./code/CustomClassesTab.svelte'),
  procedures: () => import('./code/ProceduresTab.svelte'),
};
