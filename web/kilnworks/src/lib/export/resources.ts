// Assets every exporter writes: block states, models, textures, the language file and sounds.
import type { BlockstateVariant, Face, StudioBlock, StudioProject } from '../project/types';
import { gameName, who } from './names';
import { json, type Flavour, type Out } from './output';
import { decodeDataUrl, PLACEHOLDER_PNG } from './png';
import { blockstateJson, drawnVariants, type StateEntry } from './blockstate';

export const FACES = ['up', 'down', 'north', 'south', 'east', 'west'] as const;

/** The image of a data URL, or the placeholder when it is missing or unreadable. */
export const textureBytes = (url: unknown) => () => decodeDataUrl(url) ?? PLACEHOLDER_PNG;

/** A variant's files: the block's name, "_", the combination with "," and "=" as "_" ("lamp_level_0"). */
export const variantSuffix = (condition: string) => gameName(condition.replace(/[,=]/g, '_'), 'variant');

const hasFaces = (b: StudioBlock) => b.textureMode === 'per_face';

function blockModel(out: Out, b: StudioBlock, flavour: Flavour) {
  const m = out.modId;
  if (!hasFaces(b)) return { parent: 'minecraft:block/cube_all', textures: { all: `${m}:block/${b.name}` } };
  const textures: Record<string, string> = {};
  for (const f of FACES)
    textures[f] = flavour !== 'fabric' && !b.faceTextures?.[f] ? `${m}:block/${b.name}` : `${m}:block/${b.name}_${f}`;
  textures.particle = textures.north;
  return { parent: 'minecraft:block/cube', textures };
}

/**
 * A see-through block's own model asks Forge and NeoForge to draw it cut out, else its clear
 * pixels show black (Fabric's client class sets the layer instead). Variant and hand-written
 * models are left as they are, as the native generator leaves them.
 */
function withRenderType(model: Record<string, unknown>, b: StudioBlock, flavour: Flavour): Record<string, unknown> {
  return b.transparent && flavour !== 'fabric' ? { ...model, render_type: 'minecraft:cutout' } : model;
}

function customModel(b: StudioBlock): string | null {
  if (typeof b.customModelJson !== 'string' || !b.customModelJson.trim()) return null;
  try {
    JSON.parse(b.customModelJson);
    return b.customModelJson;
  } catch {
    return null; // not JSON: the generated cube model stands in
  }
}

const hasText = (v: unknown) => typeof v === 'string' && v !== '';
/** A variant with a face image of its own is a cube of six faces; one with only a texture shows it on every face. */
const hasFaceImage = (v: BlockstateVariant) => FACES.some((f) => hasText(v.faceTextures?.[f]));

/**
 * The image a face of a variant drawn per face shows: its own, else the variant's texture, else
 * what the block shows there (its face image, else its texture), else the placeholder. Run's
 * generator takes the same images in the same order, so no face the modder drew is dropped and
 * none they left out shows the missing-texture pattern.
 */
const variantFace = (b: StudioBlock, v: BlockstateVariant, f: Face) => () =>
  decodeDataUrl(v.faceTextures?.[f]) ??
  decodeDataUrl(v.textureUrl) ??
  (hasFaces(b) ? decodeDataUrl(b.faceTextures?.[f]) : null) ??
  decodeDataUrl(b.textureUrl) ??
  PLACEHOLDER_PNG;

/** The model and textures of a state's own variant, named after the state. */
function writeVariant(out: Out, b: StudioBlock, v: BlockstateVariant, name: string): void {
  const a = out.assets;
  const ref = `${out.modId}:block/${name}`;
  if (!hasFaceImage(v)) {
    out.json(`${a}/models/block/${name}.json`, { parent: 'minecraft:block/cube_all', textures: { all: ref } });
    out.bytes(`${a}/textures/block/${name}.png`, textureBytes(v.textureUrl));
    return;
  }
  const textures: Record<string, string> = Object.fromEntries(FACES.map((f) => [f, `${ref}_${f}`]));
  out.json(`${a}/models/block/${name}.json`, {
    parent: 'minecraft:block/cube',
    textures: { ...textures, particle: textures.north },
  });
  for (const f of FACES) out.bytes(`${a}/textures/block/${name}_${f}.png`, variantFace(b, v, f));
}

function writeBlock(out: Out, b: StudioBlock, flavour: Flavour): void {
  const a = out.assets;
  const m = out.modId;
  const drawn = drawnVariants(b);
  const written = new Set<string>();
  const entry = (key: string): StateEntry => {
    const v = drawn.get(key);
    const textured = v && (hasText(v.textureUrl) || hasFaceImage(v));
    const name = `${b.name}_${variantSuffix(key)}`;
    const e: StateEntry = { model: `${m}:block/${textured ? name : b.name}` };
    if (v && typeof v.rotationY === 'number' && v.rotationY) e.y = v.rotationY;
    if (textured && !written.has(name)) {
      written.add(name);
      writeVariant(out, b, v, name);
    }
    return e;
  };
  out.json(`${a}/blockstates/${b.name}.json`, blockstateJson(b, { model: `${m}:block/${b.name}` }, entry));
  const custom = flavour !== 'fabric' ? customModel(b) : null;
  if (custom) out.text(`${a}/models/block/${b.name}.json`, custom);
  else out.json(`${a}/models/block/${b.name}.json`, withRenderType(blockModel(out, b, flavour), b, flavour));
  out.json(`${a}/models/item/${b.name}.json`, { parent: `${m}:block/${b.name}` });
  out.bytes(`${a}/textures/block/${b.name}.png`, textureBytes(b.textureUrl));
  if (hasFaces(b))
    for (const f of FACES) out.bytes(`${a}/textures/block/${b.name}_${f}.png`, textureBytes(b.faceTextures?.[f]));
}

/** The title of each creative tab, under the key the tab's code asks for. */
function tabTitles(p: StudioProject): Record<string, string> {
  return Object.fromEntries(
    (p.creativeTabs ?? []).map((t) => [`itemGroup.${p.modId}.${t.name}`, String(t.displayName ?? t.name)]),
  );
}

function lang(p: StudioProject, flavour: Flavour): Record<string, string> {
  const m = p.modId;
  const l: Record<string, string> = {};
  for (const b of p.blocks) l[`block.${m}.${b.name}`] = String(b.displayName ?? b.name);
  for (const i of p.items) l[`item.${m}.${i.name}`] = String(i.displayName ?? i.name);
  // NeoForge titles its tabs too; it writes none of the other kinds below.
  if (flavour === 'neoforge') return { ...l, ...tabTitles(p) };
  for (const e of p.entities) {
    l[`entity.${m}.${e.name}`] = String(e.displayName ?? e.name);
    if (e.spawnEgg !== false) l[`item.${m}.${e.name}_spawn_egg`] = `${e.displayName ?? e.name} Spawn Egg`;
  }
  for (const e of p.enchantments) l[`enchantment.${m}.${e.name}`] = String(e.displayName ?? e.name);
  for (const a of p.advancements) {
    l[`advancements.${m}.${a.name}`] = String(a.displayName ?? a.name);
    l[`advancements.${m}.${a.name}.description`] = String(a.description ?? '');
  }
  if (flavour === 'forge') {
    Object.assign(l, tabTitles(p));
    for (const g of p.guiScreens ?? []) l[`gui.${m}.${g.name}`] = String(g.displayName ?? g.name);
  }
  for (const s of p.customSounds ?? []) l[`subtitles.${m}.${s.name}`] = String(s.displayName ?? s.name);
  return l;
}

/** Block states, models, textures, language file and sounds of a normalised project. */
export function writeResources(out: Out, p: StudioProject, flavour: Flavour): void {
  const a = out.assets;
  for (const b of p.blocks) out.as(who.block(b.name), () => writeBlock(out, b, flavour));
  for (const i of p.items)
    out.as(who.item(i.name), () => {
      out.json(`${a}/models/item/${i.name}.json`, {
        parent: 'minecraft:item/generated',
        textures: { layer0: `${out.modId}:item/${i.name}` },
      });
      out.bytes(`${a}/textures/item/${i.name}.png`, textureBytes(i.textureUrl));
    });
  if (flavour !== 'neoforge') {
    for (const e of p.entities) {
      out.as(who.entity(e.name), () => out.bytes(`${a}/textures/entity/${e.name}.png`, textureBytes(e.textureUrl)));
      if (e.spawnEgg !== false)
        out.as(who.egg(e.name), () =>
          out.json(`${a}/models/item/${e.name}_spawn_egg.json`, { parent: 'minecraft:item/template_spawn_egg' }),
        );
    }
  }
  out.text(`${a}/lang/en_us.json`, json(lang(p, flavour)));
  const sounds = p.customSounds ?? [];
  if (sounds.length) {
    const table: Record<string, unknown> = {};
    for (const s of sounds) {
      // A sound without bytes (none recorded, or data that does not read) has no file, as in
      // Run, and its event lists none: the game would look for a missing file on every play.
      const ogg = decodeDataUrl(s.oggDataUrl);
      // The sound file is the mod's own: without the namespace the game would look in its own.
      table[s.name] = { sounds: ogg ? [`${out.modId}:${s.name}`] : [], subtitle: `subtitles.${out.modId}.${s.name}` };
      if (ogg) out.as(who.sound(s.name), () => out.bytes(`${a}/sounds/${s.name}.ogg`, () => ogg));
    }
    out.json(`${a}/sounds.json`, table);
  }
}
