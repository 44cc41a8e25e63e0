// The active account and the stored ones, as the frame, the sign-in screen and the account
// menu show them.

import { attempt, FAILED, toast } from '@quor/shared';
import { api } from './api';
import { friends } from './friends.svelte';
import { t } from './i18n';
import { welcomeText } from './signin.svelte';
import type { Account } from './types';

export class Accounts {
  active = $state.raw<Account | null>(null);
  /** The stored accounts as the account menu last read them. */
  list = $state.raw<Account[]>([]);
  private loads = 0;

  // Only the newest answer is shown, so a slow early read cannot replace a fresher list. A
  // list that cannot be read shows as empty: the menu still offers adding an account.
  async reloadList(): Promise<void> {
    const n = ++this.loads;
    let answer: Account[];
    try {
      answer = await api.listAccounts();
    } catch {
      answer = [];
    }
    if (n === this.loads) this.list = answer;
  }

  /** A sign-in produced `account`: it becomes the active one. False when the core refused. */
  async signedIn(account: Account): Promise<boolean> {
    if ((await attempt(() => api.setActiveAccount({ account }), { action: t('fail.signIn') })) === FAILED) return false;
    this.active = account;
    friends.restart(account);
    toast(welcomeText(account, t), 'success');
    return true;
  }

  async switchTo(account: Account): Promise<void> {
    const now = await attempt(() => api.switchAccount({ uuid: account.uuid }), { action: t('fail.account') });
    if (now === FAILED || !now) return;
    this.active = now;
    friends.restart(now);
    toast(t('account.switched', { name: now.name }), 'success');
  }

  async remove(account: Account): Promise<void> {
    const now = await attempt(() => api.removeAccount({ uuid: account.uuid }), { action: t('fail.account') });
    if (now === FAILED) return;
    this.active = now ?? null;
    void this.reloadList();
    friends.restart(now ?? null);
  }
}

export const accounts = new Accounts();
