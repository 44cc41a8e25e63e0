// Sounds the user uploads from an editor: they join the project at once, not on Save.
import { newId } from '../project/defaults';
import type { CustomSound } from '../project/types';
import { strictName } from '../project/names';
import { nameTaken } from '../project/unique';
import type { StudioStore } from '../store/store.svelte';
import { MAX_SOUND_BYTES, pickFile, readDataUrl } from './files';

/** A sound's technical name from its file name: no ".ogg", lower case, "_" for blanks, [a-z0-9_]. */
export const soundName = (fileName: string) => strictName(fileName.replace(/\.ogg$/i, ''));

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
    const sound: CustomSound = {
      id: newId(),
      name: soundName(file.name),
      displayName: soundDisplayName(file.name),
      oggDataUrl,
    };
    const taken = nameTaken(store.currentProject, 'customSounds', sound.name);
    if (taken) {
      problem(taken);
      return null;
    }
    store.updateProject({ customSounds: [...(store.currentProject?.customSounds ?? []), sound] });
    return `custom:${sound.name}`;
  } catch (e) {
    problem(e instanceof Error ? e.message : String(e));
    return null;
  }
}
