// The element kinds of a project, each described once: its list in the document, how the
// studio names it, where it is shown and edited, and which targets write it. Every other table
// of kinds reads from this one; the document's type decides which lists exist, so a list the
// document gains without an entry here, or an entry a table keyed by kind leaves out, fails the
// type check.
import type { Component } from 'svelte';
import type { StudioProject } from './types';

/** The keys a type names itself, without the index signature that lets unknown keys travel along. */
type Named<T> = keyof { [K in keyof T as string extends K ? never : number extends K ? never : K]: 0 };

/** Every key of the document that holds a list of elements. */
export type ElementList = {
  [K in Named<StudioProject>]-?: NonNullable<StudioProject[K]> extends readonly unknown[] ? K : never;
}[Named<StudioProject>];

/** What writes a project: the three loaders' exports and Run's native generator. */
export type Target = 'forge' | 'neoforge' | 'fabric' | 'run';

/** The workspace tabs that show a kind's elements. */
export type KindTab = 'blocks' | 'items' | 'entities' | 'gameplay' | 'gui' | 'textures' | 'code' | 'procedures';

export type EditorModule = { default: Component };

interface Editor {
  /** The store's name for the kind: its editing id is `editing<kind>Id`. */
  kind: string;
  /** The view that shows the editor. */
  view: string;
  /** The editor's component, fetched on first use. */
  load: () => Promise<EditorModule>;
}

export interface KindEntry {
  /** The list's heading, in German as the studio shows it. */
  label: string;
  /** One element in a message ("Block „x“"). */
  word: string;
  /** The workspace tab that lists the elements; none for kinds picked only inside editors. */
  tab?: KindTab;
  /** A new project carries the list; for the others an absent list means an empty one. */
  required: boolean;
  /** Counted as the project's entries (project list, export dialog). */
  counted: boolean;
  /** Makes a project worth exporting or running, and counts on the overview's badge. */
  content: boolean;
  /** A count card of its own on the overview. */
  card: boolean;
  editor?: Editor;
  /** The assistant's word for the kind in its actions ("remove_loot_table"). */
  assistant?: string;
  /** How the export dialog names the kind where a target leaves it out, if not by its label. */
  leftOut?: string;
  /**
   * Whether each target writes something of the list's elements: an export when its archive
   * holds something of one element, Run when the native generator reads the list. Textures
   * reach a target only through the elements that use them; procedures reach the exports as
   * the classes they compile to, and Run the same way, through the custom classes the page
   * compiles them to before the generator reads the document.
   */
  writes: Record<Target, boolean>;
}

const ALL = { forge: true, neoforge: true, fabric: true, run: true };
const NONE = { forge: false, neoforge: false, fabric: false, run: false };
const EXPORTS = { forge: true, neoforge: false, fabric: true, run: false };

/** Every kind, in the order the document lists them. */
export const KINDS = {
  blocks: {
    label: 'Blöcke',
    word: 'Block',
    tab: 'blocks',
    required: true,
    counted: true,
    content: true,
    card: true,
    editor: {
      kind: 'Block',
      view: 'block-editor',
      load: () => import('../../components/editors/block/BlockEditor.svelte'),
    },
    assistant: 'block',
    writes: ALL,
  },
  items: {
    label: 'Items',
    word: 'Item',
    tab: 'items',
    required: true,
    counted: true,
    content: true,
    card: true,
    editor: {
      kind: 'Item',
      view: 'item-editor',
      load: () => import('../../components/editors/item/ItemEditor.svelte'),
    },
    assistant: 'item',
    writes: ALL,
  },
  entities: {
    label: 'Entities',
    word: 'Entity',
    tab: 'entities',
    required: true,
    counted: true,
    content: true,
    card: true,
    editor: {
      kind: 'Entity',
      view: 'entity-editor',
      load: () => import('../../components/editors/entity/EntityEditor.svelte'),
    },
    assistant: 'entity',
    writes: { ...ALL, neoforge: false },
  },
  recipes: {
    label: 'Rezepte',
    word: 'Rezept',
    tab: 'gameplay',
    required: true,
    counted: true,
    content: true,
    card: true,
    editor: {
      kind: 'Recipe',
      view: 'recipe-editor',
      load: () => import('../../components/editors/gameplay/RecipeEditor.svelte'),
    },
    assistant: 'recipe',
    writes: ALL,
  },
  enchantments: {
    label: 'Enchantments',
    word: 'Enchantment',
    tab: 'gameplay',
    required: true,
    counted: true,
    content: true,
    card: true,
    editor: {
      kind: 'Enchantment',
      view: 'enchantment-editor',
      load: () => import('../../components/editors/gameplay/EnchantmentEditor.svelte'),
    },
    assistant: 'enchantment',
    writes: EXPORTS,
  },
  lootTables: {
    label: 'Loot Tables',
    word: 'Loot Table',
    tab: 'gameplay',
    required: true,
    counted: true,
    content: true,
    card: true,
    editor: {
      kind: 'LootTable',
      view: 'loot-table-editor',
      load: () => import('../../components/editors/gameplay/LootTableEditor.svelte'),
    },
    assistant: 'loot_table',
    writes: EXPORTS,
  },
  advancements: {
    label: 'Advancements',
    word: 'Advancement',
    tab: 'gameplay',
    required: true,
    counted: true,
    content: true,
    card: true,
    editor: {
      kind: 'Advancement',
      view: 'advancement-editor',
      load: () => import('../../components/editors/gameplay/AdvancementEditor.svelte'),
    },
    assistant: 'advancement',
    writes: EXPORTS,
  },
  guiScreens: {
    label: 'GUI Screens',
    word: 'GUI',
    tab: 'gui',
    required: false,
    counted: false,
    content: true,
    card: true,
    editor: {
      kind: 'GuiScreen',
      view: 'gui-editor',
      load: () => import('../../components/editors/gui/GuiEditor.svelte'),
    },
    assistant: 'gui',
    leftOut: 'GUI-Screens',
    writes: { forge: true, neoforge: false, fabric: false, run: true },
  },
  customSounds: {
    label: 'Eigene Sounds',
    word: 'Sound',
    required: false,
    counted: false,
    content: false,
    card: false,
    assistant: 'sound',
    writes: ALL,
  },
  creativeTabs: {
    label: 'Creative Tabs',
    word: 'Creative Tab',
    tab: 'gui',
    required: false,
    counted: false,
    content: false,
    card: true,
    assistant: 'creative_tab',
    leftOut: 'eigene Creative Tabs (ihre Einträge kommen in die Tabs des Spiels)',
    writes: { ...ALL, fabric: false },
  },
  textures: {
    label: 'Textur-Bibliothek',
    word: 'Textur',
    tab: 'textures',
    required: true,
    counted: false,
    content: false,
    card: false,
    writes: NONE,
  },
  customClasses: {
    label: 'Custom-Klassen',
    word: 'Klasse',
    tab: 'code',
    required: true,
    counted: false,
    content: false,
    card: false,
    assistant: 'custom_class',
    writes: ALL,
  },
  procedures: {
    label: 'Prozeduren',
    word: 'Prozedur',
    tab: 'procedures',
    required: false,
    counted: false,
    content: false,
    card: false,
    writes: { ...ALL, run: false },
  },
} as const satisfies Record<ElementList, KindEntry>;

type Kinds = typeof KINDS;

/** The element lists, in the order the document lists them. */
export const ELEMENT_LISTS = Object.keys(KINDS) as ElementList[];

/** The kinds that hold `flag`, in document order. */
export const kindsWhere = (flag: (k: KindEntry) => boolean): ElementList[] => ELEMENT_LISTS.filter((l) => flag(KINDS[l]));

/** Lists a new project always carries (the others may be absent). */
export const REQUIRED_LISTS: readonly ElementList[] = kindsWhere((k) => k.required);

/** The lists whose elements have an editor of their own. */
export type EditedList = { [L in ElementList]: Kinds[L] extends { editor: Editor } ? L : never }[ElementList];

/** The store's name of an edited kind ("LootTable"). */
export type ElementKind = Kinds[EditedList]['editor']['kind'];

/** The list an edited kind's elements are kept in. */
export const LIST_OF = Object.fromEntries(
  ELEMENT_LISTS.flatMap((l) => {
    const e = (KINDS[l] as KindEntry).editor;
    return e ? [[e.kind, l]] : [];
  }),
) as Record<ElementKind, EditedList>;

/** The edited kinds, in document order. */
export const EDITED_KINDS = Object.keys(LIST_OF) as ElementKind[];

/** Whether the target writes the list. */
export const writes = (list: ElementList, target: Target): boolean => KINDS[list].writes[target];
