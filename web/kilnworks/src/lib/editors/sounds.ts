// Sounds the user uploads from an editor: they join the project at once, not on Save.
import { newId } from '../project/defaults';
import type { CustomSound } from '../project/types';
import { SOUND_FALLBACK } from '../export/names';
import { foldName, technicalName } from '../project/names';
import { freeName, soundIds } from '../project/sound-names';
import type { StudioStore } from '../store/store.svelte';
import { MAX_SOUND_BYTES, pickFile, readDataUrl } from './files';

/**
 * A sound's technical name from its file name: no ".ogg", lower case, white space runs to "_",
 * then folded as the game reads names ("Müller" is `m_ller`), so Run and the exports take it
 * as it stands. Empty when nothing is left ("ö.ogg").
 */
export const soundName = (fileName: string) => foldName(technicalName(fileName.replace(/\.ogg$/i, '')));

/**
 * The name of an upload: its file's name (`soundName`), or "sound" when that leaves nothing
 * ("ö.ogg", "音.ogg"); then "_2", "_3", ... after it while another sound of the project has it
 * as the generators name them (an older sound stored without a name is "sound" there). So
 * "äl.ogg" beside "öl.ogg" (both "l") is `l_2`, and two uploads are always two sounds.
 */
export function freeSoundName(sounds: readonly CustomSound[], fileName = ''): string {
  return freeName(soundName(fileName) || SOUND_FALLBACK, soundIds(sounds));
}

export const soundDisplayName = (fileName: string) => fileName.replace(/\.ogg$/i, '');

/**
 * Asks for an .ogg file, checks its size, and adds it to the project. Resolves to the sound
 * reference ("custom:" + name), or null when nothing was added; `problem` hears why not.
 */
export async function uploadSound(store: StudioStore, problem: (text: string) => void): Promise<string | null> {
  const file = await pickFile('.ogg');
  if (!file) return null;
  try {
    const oggDataUrl = await readDataUrl(file, MAX_SOUND_BYTES);
    const sounds = store.currentProject?.customSounds ?? [];
    const sound: CustomSound = {
      id: newId(),
      name: freeSoundName(sounds, file.name),
      displayName: soundDisplayName(file.name),
      oggDataUrl,
    };
    store.updateProject({ customSounds: [...sounds, sound] });
    return `custom:${sound.name}`;
  } catch (e) {
    problem(e instanceof Error ? e.message : String(e));
    return null;
  }
}
