// The profile list as the core last answered it, and the profile last opened or launched.

import { attempt, FAILED } from '@quor/shared';
import { api } from './api';
import type { Profile } from './types';

export class Profiles {
  list = $state.raw<Profile[]>([]);
  /** The profile last opened or launched: the mod browser's default target. */
  activeId = $state<string | null>(null);

  async reload(): Promise<Profile[] | null> {
    const list = await attempt(() => api.listProfiles());
    if (list === FAILED) return null;
    this.list = list;
    return list;
  }

  /**
   * Saves `changes` over the stored record of `base.id` (over `base` itself when the profile is
   * new or no longer stored). Resolves with the stored profile; rejects with the core's text.
   *
   * `save_profile` replaces every field of the stored record with what it is sent. The page's
   * copy of a profile can be old: a game that ended meanwhile added play time, a launch set the
   * last-played time, a server sync changed the pack version. Saving that copy back would undo
   * those writes, so every save starts from the record as stored now and changes only the
   * fields the player edited.
   */
  async saveFields(base: Partial<Profile>, changes: Partial<Profile>): Promise<Profile> {
    let current: Partial<Profile> = base;
    if (base.id) {
      const list = await api.listProfiles();
      this.list = list;
      current = list.find((p) => p.id === base.id) ?? base;
    }
    // The store keeps an existing folder when none is sent and names a new one itself.
    const { folder: _folder, ...rest } = { ...current, ...changes };
    return api.saveProfile(rest);
  }
}

export const profiles = new Profiles();
