// The mods of the profile on the profile page, and what the page does to them.

import { askConfirm, attempt, showFailure, toast } from '@quor/shared';
import { api } from './api';
import { t } from './i18n';
import { nextSort, type InstalledMod, type SortDir, type SortKey } from './profileView';

export class ProfileMods {
  list = $state.raw<InstalledMod[]>([]);
  loading = $state(false);
  /** File names of the mods with a change under way; their switches wait for it. */
  busy = $state<Record<string, boolean>>({});
  // The table's filter and order, kept while the player looks at the other tab.
  filter = $state('');
  sortKey = $state<SortKey>('name');
  sortDir = $state<SortDir>('asc');
  private loadCounter = 0;

  /** `profileId` reads the id of the profile the page shows now. */
  constructor(private readonly profileId: () => string) {}

  // Only the newest load's answer is taken: another profile's list must not land on this page.
  async load(): Promise<void> {
    const mine = ++this.loadCounter;
    const id = this.profileId();
    this.loading = true;
    try {
      const list = await api.listMods({ profileId: id });
      if (mine === this.loadCounter) this.list = Array.isArray(list) ? list : [];
    } catch (e) {
      if (mine === this.loadCounter) showFailure(e, { action: t('fail.modList') });
    } finally {
      if (mine === this.loadCounter) this.loading = false;
    }
  }

  /** Header click: the same key flips the direction, another key starts ascending. */
  sortBy(key: SortKey): void {
    ({ key: this.sortKey, dir: this.sortDir } = nextSort({ key: this.sortKey, dir: this.sortDir }, key));
  }

  async toggle(m: InstalledMod): Promise<void> {
    await this.change(m, () =>
      api.setModEnabled({ profileId: this.profileId(), filename: m.filename, enabled: !m.enabled }),
    );
  }

  async remove(m: InstalledMod): Promise<void> {
    const ok = await askConfirm({
      title: t('confirm.deleteModTitle'),
      body: t('confirm.deleteModBody', { name: m.name }),
      confirmText: t('common.delete'),
      cancelText: t('common.cancel'),
      danger: true,
    });
    if (!ok) return;
    await this.change(m, async () => {
      await api.deleteMod({ profileId: this.profileId(), filename: m.filename });
      toast(t('toast.modRemoved', { name: m.name }), 'info');
    });
  }

  private async change(m: InstalledMod, work: () => Promise<unknown>): Promise<void> {
    await attempt(
      async () => {
        await work();
        await this.load();
      },
      { busy: (on) => this.setBusy(m.filename, on), action: t('fail.modChange') },
    );
  }

  private setBusy(filename: string, on: boolean): void {
    if (on) {
      this.busy = { ...this.busy, [filename]: true };
    } else {
      const { [filename]: _, ...rest } = this.busy;
      this.busy = rest;
    }
  }
}
