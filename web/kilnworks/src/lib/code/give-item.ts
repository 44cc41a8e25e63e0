// The item of a "give item" action. It is a reference, an item id as the item pickers write
// it ("minecraft:diamond", "Ruby-Mod:gem"), so that it follows a rename, is named when the
// item goes, and is written for whichever mod is built: each keeps the items in ModItems of
// the mod's package, which the procedures' package does not see, so the Java finds the item
// through the game's item registry by the id it is registered under in that mod. Older documents hold Java instead; what of it
// recognisably names one of the mod's own items is read as that item, the rest stays Java.
import { yarnRef } from './procedures-fabric';
import type { CodeLoader } from './loader';
import { heldElements, ownNamespace, refKey, type Registered } from '../project/reference-key';
import { loaderModId } from '../project/names';
import { capitalise, pascalCase, safeName } from '../export/names';
import type { StudioProject } from '../project/types';

/** The action's default: the game's diamond. */
export const GIVE_DEFAULT = 'minecraft:diamond';

type Own = Pick<StudioProject, 'modId' | 'blocks' | 'items' | 'entities'>;
const text = (v: unknown) => (typeof v === 'string' ? v.trim() : '');
const upper = (name: unknown) => refKey(name).toUpperCase();

/** The classes that held the mod's items in older mods: the exports' registers and the main class as either generator named it. */
function itemHolders(p: Own): string[] {
  const id = loaderModId(p.modId);
  return ['ModItems', 'ModBlocks', capitalise(id), pascalCase(id), `${pascalCase(id)}Mod`, `_${pascalCase(id)}`];
}

/** The mod's item an older action's Java names ("ModItems.GEM.get()", "RubyMod.RUBY_ORE_ITEM.get()"), as an id. */
function ownJava(java: string, p: Own): string | null {
  const m = /^(?:[A-Za-z_$][\w$]*\.)*([A-Za-z_$][\w$]*)\.(_?[A-Z0-9_]+)(?:\.get\(\))?$/.exec(java);
  if (!m) return null;
  const holders = itemHolders(p);
  if (!holders.includes(m[1])) return null;
  const field = m[2].replace(/^_(?=\d)/, '');
  const named = (list: unknown, suffixes: string[], tail = '') =>
    (Array.isArray(list) ? list : [])
      .map((e) => (e && typeof e === 'object' ? (e as { name?: unknown; spawnEgg?: unknown }) : {}))
      .find(
        (e) => refKey(e.name) !== '' && suffixes.some((s) => upper(e.name) + s === field) && (!tail || e.spawnEgg !== false),
      )?.name;
  const item = named(p.items, ['']) ?? named(p.blocks, ['', '_ITEM']);
  if (item !== undefined) return `${String(p.modId ?? '')}:${refKey(item)}`;
  const egg = named(p.entities, ['_SPAWN_EGG'], 'egg');
  return egg !== undefined ? `${String(p.modId ?? '')}:${refKey(egg)}_spawn_egg` : null;
}

/** What Java holds and no typed item id does: a call, a choice, a statement's end, a block, a comment, a line break. */
const JAVA_MARKS = /[()?;{}\r\n]|\/\/|\/\*/;

/**
 * The item a give action names as an item id: the id it holds, or the id of the mod's own item
 * older Java names. Null for Java that names anything else: it is written as it stands.
 */
export function giveItemId(value: unknown, p: Own): string | null {
  const t = text(value) || GIVE_DEFAULT;
  // One colon and nothing of Java's is an id, as typed ("Ruby-Mod:Ruby Gem"); a choice
  // ("cond ? Items.APPLE : Items.BREAD") or a comment holding a colon is Java.
  if (/^[^:]*:[^:]*$/.test(t) && !JAVA_MARKS.test(t)) return t;
  return ownJava(t, p);
}

/**
 * The class of the older item layout that Java kept as written names ("ModItems" in
 * "ModItems.GEM.get() // Edelstein"), or null. Such Java is no give of one item that could be
 * read as its id, and builds on no side: every mod keeps the items in ModItems of another
 * package than the procedures', and none has the fields an older mod had.
 */
export function oldItemLayout(value: unknown, p: Own): string | null {
  if (giveItemId(value, p) !== null) return null;
  const code = text(value)
    .replace(/\/\*[\s\S]*?(\*\/|$)/g, ' ')
    .replace(/\/\/.*$/gm, ' ');
  const m = new RegExp(`(?<![\\w$])(${itemHolders(p).join('|')})\\s*\\.\\s*_?[A-Z0-9_]+(?![\\w$])`).exec(code);
  return m ? m[1] : null;
}

/** An item id as the registry of the loader's API looks it up. */
function registryLookup(id: string, loader: CodeLoader): string {
  const colon = id.indexOf(':');
  const [ns, path] = [JSON.stringify(id.slice(0, colon)), JSON.stringify(id.slice(colon + 1))];
  if (loader === 'fabric')
    return `net.minecraft.registry.Registries.ITEM.get(new net.minecraft.util.Identifier(${ns}, ${path}))`;
  if (loader === 'neoforge')
    return `net.minecraft.core.registries.BuiltInRegistries.ITEM.get(net.minecraft.resources.ResourceLocation.fromNamespaceAndPath(${ns}, ${path}))`;
  return `net.minecraftforge.registries.ForgeRegistries.ITEMS.getValue(new net.minecraft.resources.ResourceLocation(${ns}, ${path}))`;
}

/**
 * How the actions of one project write their items for one mod: a reference to the mod's own
 * item under the id it is registered under there (`registered`: the exports' safe names by
 * default), any other id as it is, older Java as it stands (in yarn's names for Fabric).
 */
export function giveItemWriter(p: Own, loader: CodeLoader, registered: Registered = safeName): (value: unknown) => string {
  let items: Map<string, string> | undefined;
  return (value) => {
    const id = giveItemId(value, p);
    if (id === null) return loader === 'fabric' ? yarnRef(text(value)) : text(value);
    const colon = id.indexOf(':');
    if (!ownNamespace(id.slice(0, colon), p.modId)) return registryLookup(id, loader);
    items ??= heldElements(p as StudioProject, registered).get('item')!;
    const key = refKey(id.slice(colon + 1));
    return registryLookup(`${loaderModId(p.modId)}:${items.get(key) ?? key}`, loader);
  };
}
