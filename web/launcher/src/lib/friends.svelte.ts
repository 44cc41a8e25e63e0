// The friends client: the service token from the core, the service calls, and the poll loop
// that keeps the lists, the conversations and the sidebar's badge current while a Microsoft
// account is active.
//
// Every answer belongs to the account that asked: an account change bumps `epoch`, and an
// answer that comes back under an older epoch is dropped, so nothing of one account is ever
// shown to the next. A failing service is polled less and less often, never faster than 3 s.

import { toast } from '@quor/shared';
import { explainServiceFailure } from './failures';
import { api } from './api';
import {
  mergeMessages,
  pollDelay,
  socialRequest,
  unreadOf,
  type FetchFn,
  type FriendsAnswer,
  type PollAnswer,
  type SocialConv,
  type SocialFriend,
  type SocialMessage,
} from './social';
import type { Account } from './types';

export interface FriendsDeps {
  session: () => Promise<string>;
  base: () => Promise<string>;
  fetch: FetchFn;
  notify: (text: string) => void;
}

const defaultDeps: FriendsDeps = {
  session: () => api.socialSession(),
  base: () => api.socialBase(),
  fetch: (url, init) => fetch(url, init),
  notify: (text) => toast(text, 'info'),
};

/** Thrown instead of an answer that arrived after the account changed. */
export class StaleAnswer extends Error {}

export class Friends {
  friends = $state.raw<SocialFriend[]>([]);
  incoming = $state.raw<SocialFriend[]>([]);
  outgoing = $state.raw<SocialFriend[]>([]);
  convs = $state.raw<SocialConv[]>([]);
  messages = $state.raw<Record<string, SocialMessage[]>>({});
  openConv = $state<number | null>(null);
  unread = $state(0);
  pendingIn = $state(0);
  /** Whether the last poll of the service succeeded. */
  ready = $state(false);
  /** Whether the last poll failed: the service (or the way to it) is down, not the account. */
  failing = $state(false);
  /** Set by the friends view while it is shown: its open conversation is not announced. */
  viewShown = false;

  private running = false;
  private cursor = 0;
  private failures = 0;
  private timer: ReturnType<typeof setTimeout> | null = null;
  // Polls may overlap (a poll asked for at once beside the timed one); an answer older than
  // the last one applied would move the cursor back and announce messages a second time.
  private pollsStarted = 0;
  private pollApplied = 0;
  private epoch = 0;
  // The session token lives only in this field: never in the page's storage, never logged.
  private token: string | null = null;
  private tokenAsk: Promise<string> | null = null;
  private askFor: string | undefined;
  private baseAsk: Promise<string> | null = null;

  constructor(private deps: FriendsDeps = defaultDeps) {}

  pollingRunning(): boolean {
    return this.running;
  }

  tokenCached(): boolean {
    return this.token !== null;
  }

  clearToken(): void {
    this.token = null;
    this.tokenAsk = null;
  }

  /**
   * The cached token, or one from the core. Given `refused` (the token the service just turned
   * away), a fresh one: several requests refused at once share one renewal, and a token that
   * has already been replaced is not renewed again.
   */
  getToken(refused?: string): Promise<string> {
    const renew = refused !== undefined;
    if (this.token !== null && (!renew || this.token !== refused)) return Promise.resolve(this.token);
    if (this.tokenAsk && (!renew || this.askFor === refused)) return this.tokenAsk;
    const epoch = this.epoch;
    const ask = this.deps.session().then((tok) => {
      if (epoch === this.epoch && this.tokenAsk === ask) this.token = tok;
      return tok;
    });
    this.tokenAsk = ask;
    this.askFor = refused;
    this.token = null;
    const settle = () => {
      if (this.tokenAsk === ask) this.tokenAsk = null;
    };
    ask.then(settle, settle);
    return ask;
  }

  private base(): Promise<string> {
    if (!this.baseAsk) {
      this.baseAsk = this.deps.base().then((b) => String(b).replace(/\/+$/, ''));
      this.baseAsk.catch(() => (this.baseAsk = null));
    }
    return this.baseAsk;
  }

  /** An authenticated request; rejects with StaleAnswer when the account changed meanwhile. */
  async request<T = Record<string, unknown>>(path: string, method = 'GET', body?: unknown): Promise<T> {
    const epoch = this.epoch;
    const answer = await socialRequest<T>(
      { base: () => this.base(), token: (refused) => this.getToken(refused), fetch: this.deps.fetch },
      path,
      method,
      body,
    );
    if (epoch !== this.epoch) throw new StaleAnswer('the account changed');
    return answer;
  }

  feedbackUrl(): Promise<string> {
    return this.base().then((b) => `${b}/feedback.php`);
  }

  friendsList = () => this.request<FriendsAnswer>('friends.php');
  addFriend = (name: string) => this.request<{ state?: string }>('friend_add.php', 'POST', { name });
  respond = (uuid: string, action: 'accept' | 'decline' | 'remove') =>
    this.request('friend_respond.php', 'POST', { uuid, action });
  poll = (cursor: number) => this.request<PollAnswer>(`poll.php?since=${encodeURIComponent(cursor)}`);
  history = (conv: number, before = 0) =>
    this.request<{ messages: SocialMessage[] }>(`messages.php?conv=${encodeURIComponent(conv)}&before=${before}`);
  send = (target: { conv_id: number } | { to_uuid: string }, body: string) =>
    this.request('send.php', 'POST', { ...target, body });
  read = (conv: number, lastId: number) => this.request('read.php', 'POST', { conv_id: conv, last_id: lastId });

  /** Fetches the three lists; an answer for another account is dropped. */
  async refreshLists(): Promise<void> {
    const a = await this.friendsList();
    this.friends = Array.isArray(a.friends) ? a.friends : [];
    this.incoming = Array.isArray(a.incoming) ? a.incoming : [];
    this.outgoing = Array.isArray(a.outgoing) ? a.outgoing : [];
  }

  mergeMessages(list: SocialMessage[]): void {
    const next = mergeMessages(this.messages, list);
    if (next !== this.messages) this.messages = next;
  }

  startPolling(account: Account | null): void {
    if (!account || account.kind !== 'online') {
      this.stopPolling();
      return;
    }
    if (this.running) return;
    this.running = true;
    this.cursor = 0;
    this.failures = 0;
    void this.pollOnce(this.epoch);
  }

  stopPolling(): void {
    this.running = false;
    this.epoch++;
    if (this.timer !== null) clearTimeout(this.timer);
    this.timer = null;
    this.cursor = 0;
    this.failures = 0;
    this.ready = false;
    this.failing = false;
    this.unread = 0;
    this.pendingIn = 0;
  }

  /** While the loop runs: the pending step is dropped and a poll runs now. */
  pollNow(): void {
    if (!this.running) return;
    if (this.timer !== null) clearTimeout(this.timer);
    this.timer = null;
    void this.pollOnce(this.epoch);
  }

  /** Another account is active now: nothing of the previous one's session or lists stays. */
  restart(account: Account | null): void {
    this.clearToken();
    this.stopPolling();
    this.friends = [];
    this.incoming = [];
    this.outgoing = [];
    this.convs = [];
    this.messages = {};
    this.openConv = null;
    this.startPolling(account);
  }

  private async pollOnce(epoch: number): Promise<void> {
    if (!this.running || epoch !== this.epoch) return;
    const seq = ++this.pollsStarted;
    try {
      const a = await this.poll(this.cursor);
      if (seq > this.pollApplied) {
        this.pollApplied = seq;
        this.applyPoll(a);
      }
      this.failures = 0;
    } catch (e) {
      if (e instanceof StaleAnswer || epoch !== this.epoch) return;
      this.clearToken();
      this.ready = false;
      this.failing = true;
      this.failures++;
    }
    if (this.running && epoch === this.epoch && this.timer === null) {
      this.timer = setTimeout(() => {
        this.timer = null;
        void this.pollOnce(epoch);
      }, pollDelay(this.failures));
    }
  }

  private applyPoll(a: PollAnswer): void {
    const convs = Array.isArray(a.conversations) ? a.conversations : [];
    const msgs = Array.isArray(a.messages) ? a.messages : [];
    this.cursor = Number(a.cursor) || 0;
    this.convs = convs;
    this.pendingIn = Number(a.pending_in) || 0;
    this.ready = true;
    this.failing = false;
    for (const m of msgs) {
      if (m.mine) continue;
      if (this.viewShown && m.conv_id === this.openConv) continue;
      this.deps.notify(`${m.sender_name ?? ''}: ${String(m.body ?? '').slice(0, 80)}`);
    }
    this.mergeMessages(msgs);
    const open = this.openConv === null ? undefined : convs.find((c) => c.id === this.openConv);
    if (open && open.last_id > open.last_read_id) {
      // A read mark that does not arrive is sent again with the next poll's figures.
      this.read(open.id, open.last_id).catch(() => {});
    }
    this.unread = unreadOf(convs);
  }
}

export const friends = new Friends();

/** Shows a failed friends call: what failed, what to do, and the service's or core's words. */
export function showSocialFailure(e: unknown, action: string): void {
  const { text, detail } = explainServiceFailure(e, action);
  // The service's own refusal ("Player not found") is read at once; the core's words fold.
  toast(text, 'error', detail, { detailReadable: typeof e !== 'string' });
}
