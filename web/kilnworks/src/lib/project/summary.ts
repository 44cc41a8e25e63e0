// The text the assistant gets about the open project with every message.
import { KINDS } from './kinds';
import { CODE_FIELDS, type StudioBlock, type StudioEntity, type StudioItem, type StudioProject } from './types';

const LOADER_NAMES: Record<string, string> = { forge: 'Forge', neoforge: 'NeoForge', fabric: 'Fabric' };

function codeLines(el: Record<string, unknown>, keys: readonly string[]): string[] {
  return keys.filter((k) => typeof el[k] === 'string' && el[k] !== '').map((k) => `    ${k}: ${el[k]}`);
}

function blockLine(b: StudioBlock): string[] {
  let s = `  - ${b.name} ("${b.displayName}") hardness=${b.hardness} resistance=${b.resistance} light=${b.lightLevel} sound=${b.sound}`;
  if (b.transparent) s += ' transparent';
  if (b.requiresToolToBreak) s += ' requiresTool';
  if (b.isOre) s += ' [Erz]';
  if (b.blockEntity)
    s += ` [BlockEntity: inv=${b.blockEntity.inventorySize}, ticker=${b.blockEntity.hasTicker ? 'true' : 'false'}]`;
  const props = Array.isArray(b.blockstateProperties) ? b.blockstateProperties : [];
  if (props.length) s += ` [Blockstates: ${props.map((p) => `${p.name}(${p.type})=${p.defaultValue}`).join(', ')}]`;
  const faces = b.faceTextures ? Object.values(b.faceTextures).some(Boolean) : false;
  if (b.textureUrl || faces) s += ' [hat Textur - NICHT NEU ERSTELLEN]';
  const variants = Array.isArray(b.blockstateVariants) ? b.blockstateVariants : [];
  if (variants.some((v) => v.textureUrl)) s += ' [Varianten-Texturen vorhanden]';
  s += ` tab=${b.creativeTab}`;
  return [s, ...codeLines(b, CODE_FIELDS.block)];
}

function itemLine(i: StudioItem): string[] {
  let s = `  - ${i.name} ("${i.displayName}") stack=${i.stackSize} rarity=${i.rarity}`;
  if (i.durability && i.durability !== 0) s += ` durability=${i.durability}`;
  if (i.isTool) s += ` [Werkzeug: ${i.toolType}/${i.toolTier}]`;
  if (i.isArmor) s += ` [Rüstung: ${i.armorSlot}]`;
  if (i.isFood) s += ` [Essen: hunger=${i.foodHunger} sat=${i.foodSaturation}]`;
  if (i.textureUrl) s += ' [hat Textur]';
  s += ` tab=${i.creativeTab}`;
  return [s, ...codeLines(i, CODE_FIELDS.item)];
}

function entityLine(e: StudioEntity): string[] {
  let s = `  - ${e.name} ("${e.displayName}") hp=${e.health} speed=${e.speed} atk=${e.attackDamage} armor=${e.armor} type=${e.entityType}`;
  if (e.hostile) s += ' hostile';
  if (Array.isArray(e.drops) && e.drops.length) s += ` drops=[${e.drops.join(',')}]`;
  if (Array.isArray(e.spawnBiomes) && e.spawnBiomes.length) s += ` biomes=[${e.spawnBiomes.join(',')}]`;
  if (e.textureUrl) s += ' [hat Textur]';
  return [s, ...codeLines(e, CODE_FIELDS.entity)];
}

function section<T>(title: string, list: T[] | undefined, line: (el: T) => string[]): string[] {
  if (!list?.length) return [];
  return [`${title} (${list.length}):`, ...list.flatMap(line)];
}

function names(title: string, list: { name: string }[] | undefined): string[] {
  return list?.length ? [`${title} (${list.length}): ${list.map((e) => e.name).join(', ')}`] : [];
}

export function projectSummary(p: StudioProject | null): string {
  if (!p) return 'Kein Projekt geladen.';
  const lines = [
    `Mod: "${p.name}" (${p.modId}) v${p.version}`,
    `Mod Loader: ${LOADER_NAMES[p.modLoader] ?? 'Forge'}`,
    `Minecraft: ${p.minecraftVersion || '1.20.1'}`,
    ...section(KINDS.blocks.label, p.blocks, blockLine),
    ...section(KINDS.items.label, p.items, itemLine),
    ...section(KINDS.entities.label, p.entities, entityLine),
    ...names(KINDS.recipes.label, p.recipes),
    ...names(KINDS.enchantments.label, p.enchantments),
  ];
  const tabs = p.creativeTabs ?? [];
  if (tabs.length)
    lines.push(
      `${KINDS.creativeTabs.label} (${tabs.length}): ${tabs.map((t) => `${t.name} ("${t.displayName}")`).join(', ')}`,
    );
  lines.push(
    ...section(KINDS.guiScreens.label, p.guiScreens, (g) => [
      `  - ${g.name} ("${g.displayName}") [${g.type}, ${(g.elements ?? []).length} Elemente${g.linkedBlock ? `, linked: ${g.linkedBlock}` : ''}]`,
    ]),
    ...names(KINDS.lootTables.label, p.lootTables),
    ...names(KINDS.advancements.label, p.advancements),
    ...section(KINDS.textures.label, p.textures, (t) => [
      `  - "${t.name}"${t.sourceType ? ` (Quelle: ${t.sourceType}: ${t.sourceName ?? ''})` : ''}`,
    ]),
  );
  return lines.join('\n');
}
