// The profile list as the core last answered it, and the profile last opened or launched.

import { attempt, FAILED } from '@quor/shared';
import { api } from './api';
import { t } from './i18n';
import type { Profile } from './types';

export class Profiles {
  list = $state.raw<Profile[]>([]);
  /** The profile last opened or launched: the mod browser's default target. */
  activeId = $state<string | null>(null);

  async reload(): Promise<Profile[] | null> {
    const list = await attempt(() => api.listProfiles(), { action: t('fail.profiles') });
    if (list === FAILED) return null;
    this.list = list;
    return list;
  }

  /**
   * Saves `changes` over the stored record of `base.id`, or `base` with `changes` as a new profile
   * when it has no id. Resolves with the stored profile; rejects with the core's text.
   *
   * The page's copy of a profile can be old: a game that ended meanwhile added play time, a
   * launch set the last-played time, a server sync changed the pack version. So a stored profile
   * is changed by `update_profile_fields`, which sets only the fields the player edited inside
   * the core's locked read-change-write of the list: nothing another writer stored between the
   * page's reading and this save is taken back.
   */
  async saveFields(base: Partial<Profile>, changes: Partial<Profile>): Promise<Profile> {
    if (!base.id) {
      // The store names the new profile's folder itself.
      const { folder: _folder, ...fresh } = { ...base, ...changes };
      return api.saveProfile({ profile: fresh });
    }
    const { id: _id, ...fields } = changes;
    const stored = await api.updateProfileFields({ profileId: base.id, fields });
    this.list = this.list.map((p) => (p.id === stored.id ? stored : p));
    return stored;
  }
}

export const profiles = new Profiles();
