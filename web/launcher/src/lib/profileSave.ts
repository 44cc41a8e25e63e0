// `save_profile` replaces every field of the stored record with what it is sent. The page's
// copy of a profile can be old: a game that ended meanwhile added play time, a launch set the
// last-played time, a server sync changed the pack version. Saving that copy back would undo
// those writes, so every save starts from the record as stored now and changes only the
// fields the player edited.

import { api } from './api';
import { profiles } from './stores';
import type { Profile } from './types';

/**
 * Saves `changes` over the stored record of `base.id` (over `base` itself when the profile is
 * new or no longer stored). Resolves with the stored profile; rejects with the core's text.
 */
export async function saveProfileFields(base: Partial<Profile>, changes: Partial<Profile>): Promise<Profile> {
  let current: Partial<Profile> = base;
  if (base.id) {
    const list = await api.listProfiles();
    profiles.set(list);
    current = list.find((p) => p.id === base.id) ?? base;
  }
  // The store keeps an existing folder when none is sent and names a new one itself.
  const { folder: _folder, ...rest } = { ...current, ...changes };
  return api.saveProfile(rest);
}
