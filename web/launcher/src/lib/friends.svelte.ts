// The friends service's data and the client's controls as the frame and the account screens
// use them. The service calls and the poll step itself belong to the friends client, which
// fills in the marked places; this class already keeps the rule of when polling may run (a
// Microsoft account only) and what stopping resets.

import type { Account } from './types';

export class Friends {
  friends = $state.raw<unknown[]>([]);
  incoming = $state.raw<unknown[]>([]);
  outgoing = $state.raw<unknown[]>([]);
  convs = $state.raw<unknown[]>([]);
  messages = $state.raw<Record<string, unknown[]>>({});
  openConv = $state<number | string | null>(null);
  unread = $state(0);
  pendingIn = $state(0);
  /** Whether the last poll of the service succeeded. */
  ready = $state(false);

  private running = false;
  // The friends client's cached session token.
  private token: string | null = null;

  pollingRunning(): boolean {
    return this.running;
  }

  tokenCached(): boolean {
    return this.token !== null;
  }

  clearToken(): void {
    this.token = null;
  }

  startPolling(account: Account | null): void {
    if (!account || account.kind !== 'online') {
      this.stopPolling();
      return;
    }
    if (this.running) return;
    this.running = true;
    // The friends client's first poll step goes here.
  }

  stopPolling(): void {
    this.running = false;
    this.ready = false;
    this.unread = 0;
    this.pendingIn = 0;
  }

  /** Another account is active now: nothing of the previous one's session may be used. */
  restart(account: Account | null): void {
    this.clearToken();
    this.stopPolling();
    this.startPolling(account);
  }
}

export const friends = new Friends();
