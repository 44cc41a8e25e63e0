// The friends service's records as the page reads them, and one authenticated request with its
// rules: the bearer token, one retry after a 401 with a fresh token, an answer that is not JSON
// read as an empty object, and a time limit so a service that never answers cannot hold a poll.

export interface SocialFriend {
  uuid: string;
  name?: string;
  online?: boolean;
  avatar?: string;
}

export interface SocialConv {
  id: number;
  other?: { uuid?: string; name?: string };
  last_id: number;
  last_read_id: number;
}

export interface SocialMessage {
  id: number;
  conv_id: number;
  sender_uuid?: string;
  sender_name?: string;
  body?: string;
  mine?: boolean;
  created_at?: string;
}

export interface PollAnswer {
  ok?: boolean;
  conversations: SocialConv[];
  messages: SocialMessage[];
  cursor: number;
  pending_in: number;
}

export interface FriendsAnswer {
  friends: SocialFriend[];
  incoming: SocialFriend[];
  outgoing: SocialFriend[];
}

export const REQUEST_TIMEOUT_MS = 10_000;

/** A failure the service reported; `message` is its text or "HTTP <status>". */
export class SocialError extends Error {
  constructor(
    message: string,
    readonly status: number,
  ) {
    super(message);
    this.name = 'SocialError';
  }
}

export type FetchFn = (url: string, init: RequestInit) => Promise<Response>;

async function readJson(res: Response): Promise<Record<string, unknown>> {
  try {
    const v = JSON.parse(await res.text());
    return v && typeof v === 'object' && !Array.isArray(v) ? v : {};
  } catch {
    // A body that is not JSON says nothing more than its status does.
    return {};
  }
}

/** One request with a time limit; the abort shows as an error naming the time-out. */
export async function timedFetch(
  fetchFn: FetchFn,
  url: string,
  init: RequestInit,
  ms = REQUEST_TIMEOUT_MS,
): Promise<Response> {
  const ctl = new AbortController();
  const timer = setTimeout(() => ctl.abort(), ms);
  try {
    return await fetchFn(url, { ...init, signal: ctl.signal });
  } catch (e) {
    if (ctl.signal.aborted) throw new Error(`timed out after ${ms / 1000} s`, { cause: e });
    throw e;
  } finally {
    clearTimeout(timer);
  }
}

export interface RequestDeps {
  base: () => Promise<string>;
  /** The current token; given the token the service refused, a fresh one instead. */
  token: (refused?: string) => Promise<string>;
  fetch: FetchFn;
}

export async function socialRequest<T = Record<string, unknown>>(
  deps: RequestDeps,
  path: string,
  method = 'GET',
  body?: unknown,
): Promise<T> {
  const url = `${await deps.base()}/api/${path}`;
  const once = async (token: string) => {
    const headers: Record<string, string> = { Authorization: `Bearer ${token}` };
    if (body !== undefined) headers['Content-Type'] = 'application/json';
    return timedFetch(deps.fetch, url, { method, headers, body: body === undefined ? undefined : JSON.stringify(body) });
  };
  const token = await deps.token();
  let res = await once(token);
  if (res.status === 401) res = await once(await deps.token(token));
  const data = await readJson(res);
  if (res.status < 200 || res.status >= 300 || data.ok === false) {
    throw new SocialError(typeof data.error === 'string' && data.error ? data.error : `HTTP ${res.status}`, res.status);
  }
  return data as T;
}

/** Merges messages into a conversation map: no second copy of an id, ascending by id. */
export function mergeMessages(
  store: Record<string, SocialMessage[]>,
  incoming: SocialMessage[],
): Record<string, SocialMessage[]> {
  if (!Array.isArray(incoming) || incoming.length === 0) return store;
  const out = { ...store };
  for (const m of incoming) {
    const key = String(m.conv_id);
    const list = out[key] === store[key] ? [...(store[key] ?? [])] : out[key];
    if (!list.some((x) => x.id === m.id)) list.push(m);
    list.sort((a, b) => a.id - b.id);
    out[key] = list;
  }
  return out;
}

/** The unread figure: each conversation's unread messages, none counted below 0. */
export function unreadOf(convs: SocialConv[]): number {
  let sum = 0;
  for (const c of convs) sum += Math.max(0, (Number(c.last_id) || 0) - (Number(c.last_read_id) || 0));
  return sum;
}

/** Delay before the next poll: 3 s normally, doubling after each failure in a row, at most 60 s. */
export function pollDelay(failures: number): number {
  if (failures <= 0) return 3000;
  return Math.min(60_000, 3000 * 2 ** Math.min(failures, 5));
}

/** "2026-12-14 18:05:09" as UTC, shown as local hours:minutes. */
export function messageTime(createdAt: string | undefined): string {
  if (!createdAt) return '';
  const d = new Date(createdAt.replace(' ', 'T') + 'Z');
  if (Number.isNaN(d.getTime())) return '';
  return `${String(d.getHours()).padStart(2, '0')}:${String(d.getMinutes()).padStart(2, '0')}`;
}
