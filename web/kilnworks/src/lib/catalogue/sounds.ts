// The game's sounds the studio offers and writes: which of a mob's sound slots the game has,
// and each sound's constant in each loader's names. A few constants are holders of a sound
// event, not the event itself; Java that wants the event gets the holder's value.
import type { CodeLoader } from '../code/loader';
import MOBS from '../../../../../src/kilngen/shared/mob_sounds.json';

export type SoundSlot = 'ambient' | 'hurt' | 'death' | 'step';

/**
 * The mobs of the entity editor's sound choice, with the slots the game has a sound for (a
 * creeper only hisses when hurt or dying; some have no step sound). The native generator reads
 * the same file.
 */
export const MOB_SOUNDS = MOBS as readonly { mob: string; label: string; slots: readonly SoundSlot[] }[];

/** The mobs that have a sound for the slot. */
export const mobsFor = (slot: SoundSlot) => MOB_SOUNDS.filter((m) => m.slots.includes(slot));

/**
 * Whether the game has the sound as far as the studio can tell: a mob sound of the table only
 * for the slots the mob has; any other name is taken as the modder wrote it.
 */
export function gameHasSound(name: string): boolean {
  const m = /^(?:minecraft:)?entity\.([a-z_]+)\.([a-z_]+)$/.exec(name);
  const mob = m && MOB_SOUNDS.find((x) => x.mob === m[1]);
  return !mob || (mob.slots as readonly string[]).includes(m[2]);
}

/**
 * The game's constants, in each loader's names, that hold a sound event instead of being one
 * (Holder.Reference in Mojang's names, RegistryEntry.Reference in yarn's). 1.21 made more
 * of them holders than 1.20.1.
 */
const NOTE_BLOCK = [
  'BANJO',
  'BASEDRUM',
  'BASS',
  'BELL',
  'BIT',
  'CHIME',
  'COW_BELL',
  'DIDGERIDOO',
  'FLUTE',
  'GUITAR',
  'HARP',
  'HAT',
  'IRON_XYLOPHONE',
  'PLING',
  'SNARE',
  'XYLOPHONE',
];
const HOLDERS: Record<CodeLoader, ReadonlySet<string>> = {
  forge: new Set([...NOTE_BLOCK.map((n) => `NOTE_BLOCK_${n}`), 'AMBIENT_CAVE']),
  neoforge: new Set([...NOTE_BLOCK.map((n) => `NOTE_BLOCK_${n}`), 'AMBIENT_CAVE', 'GENERIC_EXPLODE']),
  fabric: new Set([...NOTE_BLOCK.map((n) => `BLOCK_NOTE_BLOCK_${n}`), 'AMBIENT_CAVE']),
};

/** Whether the loader's constant of that name is a holder of a sound event. */
export const isSoundHolder = (constant: string, loader: CodeLoader) => HOLDERS[loader].has(constant);

/** A constant of the game's SoundEvents where Java wants the event: a holder gives its value. */
export const soundEvent = (reference: string, constant: string, loader: CodeLoader) =>
  isSoundHolder(constant, loader) ? `${reference}.value()` : reference;

/**
 * A sound reference as a procedure's parameter holds it ("net.minecraft.sounds.SoundEvents.X"),
 * as the event playSound wants: a holder gives its value. Anything else is written as typed.
 */
export function soundJava(raw: string, loader: CodeLoader): string {
  const m = /^net\.minecraft\.sounds?\.SoundEvents\.(\w+)$/.exec(raw.trim());
  return m ? soundEvent(raw.trim(), m[1], loader) : raw;
}
