// Every sound of a project needs a name of its own as the game reads it: the name is its file,
// its registry id and its field in the mod. New uploads always get one; a project saved by an
// older studio may hold sounds without a usable name ("" from an upload of "ö.ogg") or two
// whose names fold to one, which neither Run nor the export can build and which the studio
// offers no place to rename. Opening such a project names them as uploads are named.
import { gameName, SOUND_FALLBACK } from '../export/names';
import { foldName } from './names';
import type { CustomSound, StudioBlock, StudioEntity, StudioProject } from './types';

/** `base`, else `base_2`, `base_3`, ...: the first that `taken` does not hold. */
export function freeName(base: string, taken: ReadonlySet<string>): string {
  let name = base;
  for (let n = 2; taken.has(name); n++) name = `${base}_${n}`;
  return name;
}

/** A sound's id in the mod built: its name folded, "sound" when nothing is left (RULES.md, 5). */
export const soundId = (name: unknown) => gameName(name, SOUND_FALLBACK);

/** The ids the project's sounds have in the mod built. */
export const soundIds = (sounds: readonly (CustomSound | null | undefined)[]) =>
  new Set(sounds.map((s) => soundId(s?.name)));

type Renamed = { project: StudioProject; repairs: string[] };

/**
 * The project with a distinct usable name for each sound: a sound keeps its name when it folds
 * to something no earlier sound's name folds to; every other one gets the first free name of
 * what it folds to ("l_2" beside "l"), or of "sound" when it folds to nothing ("sound",
 * "sound_2"). A sound named by the modder thus keeps its name ahead of a nameless one. The
 * references that meant a nameless sound ("custom:", "custom:ö": the first of them, as Run
 * built it) now name it; a reference to a name that two sounds shared keeps meaning the first.
 */
export function nameSounds(p: StudioProject): Renamed {
  const sounds = Array.isArray(p.customSounds) ? p.customSounds : [];
  const folded = sounds.map((s) => foldName(s?.name));
  const taken = new Set<string>();
  const keeps = folded.map((f) => {
    if (f === '' || taken.has(f)) return false;
    taken.add(f);
    return true;
  });
  if (keeps.every(Boolean)) return { project: p, repairs: [] };
  const repairs: string[] = [];
  let nameless: string | null = null;
  const customSounds = sounds.map((s, i) => {
    if (keeps[i]) return s;
    const name = freeName(folded[i] || SOUND_FALLBACK, taken);
    taken.add(name);
    if (!folded[i]) nameless ??= name;
    repairs.push(`customSounds[${i}].name`);
    return { ...s, name };
  });
  const project = { ...p, customSounds };
  if (nameless !== null) {
    const follow = (ref: string | undefined) => (isNamelessRef(ref) ? `custom:${nameless}` : ref);
    if (Array.isArray(p.blocks)) project.blocks = p.blocks.map((b) => withBlockSound(b, follow));
    if (Array.isArray(p.entities)) project.entities = p.entities.map((e) => withEntitySounds(e, follow));
  }
  return { project, repairs };
}

/** "custom:" with a name that folds to nothing, as an entity reads it (blanks around it dropped). */
function isNamelessRef(ref: unknown): boolean {
  const t = typeof ref === 'string' ? ref.trim() : '';
  return t.startsWith('custom:') && foldName(t.slice(7)) === '';
}

function withBlockSound(b: StudioBlock, follow: (ref: string | undefined) => string | undefined): StudioBlock {
  return b && isNamelessRef(b.sound) ? { ...b, sound: follow(b.sound)! } : b;
}

function withEntitySounds(e: StudioEntity, follow: (ref: string | undefined) => string | undefined): StudioEntity {
  const slots = e?.sounds && typeof e.sounds === 'object' ? e.sounds : null;
  if (!slots || !Object.values(slots).some(isNamelessRef)) return e;
  const sounds = Object.fromEntries(Object.entries(slots).map(([k, v]) => [k, follow(v)]));
  return { ...e, sounds };
}
