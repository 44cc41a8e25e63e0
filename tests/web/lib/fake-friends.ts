// A stateful stand-in for the friends-and-chat service on 127.0.0.1: players, friendships and
// requests, conversations with messages, a poll cursor, read marks, the feedback endpoint, and
// the cross-origin answers a browser page needs (preflight included). Tokens are minted by
// `auth.php` (any non-empty mc_token) or directly by a test with `signIn`.
import { loopback } from './close';

interface User {
  uuid: string;
  name: string;
  online: boolean;
}
interface Message {
  id: number;
  conv_id: number;
  sender_uuid: string;
  sender_name: string;
  body: string;
  created_at: string;
}
interface Conv {
  id: number;
  a: string;
  b: string;
  read: Record<string, number>;
}

export interface FakeFriends {
  url: string;
  /** A player (created when new) and a fresh session token for them. */
  signIn(uuid: string, name: string, online?: boolean): string;
  /** Every token of the player stops working: their next call gets a 401. */
  expireTokens(uuid: string): void;
  /** Requests seen, as "METHOD /path?query". */
  log: string[];
  /** Authorization headers seen, in order. */
  auths: string[];
  feedback: unknown[];
  /** The feedback endpoint's next answers (status and body), used in order; then 200 ok. */
  feedbackAnswers: { status: number; body: string }[];
  /** While set, every call of the service (its sign-in included) answers this status. */
  down: number | null;
  close(): Promise<void>;
}

const CORS = {
  'Access-Control-Allow-Origin': '*',
  'Access-Control-Allow-Headers': 'Authorization, Content-Type',
  'Access-Control-Allow-Methods': 'GET, POST, OPTIONS',
};

const now = () => new Date().toISOString().slice(0, 19).replace('T', ' ');

export async function startFakeFriends(): Promise<FakeFriends> {
  const users = new Map<string, User>();
  const tokens = new Map<string, string>();
  const friendships = new Set<string>(); // "a|b" sorted
  const requests: { from: string; to: string }[] = [];
  const convs: Conv[] = [];
  const messages: Message[] = [];
  let lastId = 0;
  let tokenNo = 0;
  const pair = (a: string, b: string) => [a, b].sort().join('|');
  const entry = (u: User) => ({ uuid: u.uuid, name: u.name, online: u.online });

  const fake: FakeFriends = {
    url: '',
    log: [],
    auths: [],
    feedback: [],
    feedbackAnswers: [],
    down: null,
    signIn(uuid, name, online = true) {
      if (!users.has(uuid)) users.set(uuid, { uuid, name, online });
      const tok = `session-${++tokenNo}-${name}`;
      tokens.set(tok, uuid);
      return tok;
    },
    expireTokens(uuid) {
      for (const [t, u] of [...tokens]) if (u === uuid) tokens.delete(t);
    },
    close: () => server.close(),
  };

  const view = (m: Message, me: string) => ({ ...m, mine: m.sender_uuid === me });
  const convOf = (c: Conv, me: string) => {
    const other = users.get(c.a === me ? c.b : c.a)!;
    const last = messages.filter((m) => m.conv_id === c.id).at(-1);
    return { id: c.id, other: entry(other), last_id: last?.id ?? 0, last_read_id: c.read[me] ?? 0 };
  };

  function route(me: User, path: string, q: URLSearchParams, body: any): [number, unknown] {
    const mine = convs.filter((c) => c.a === me.uuid || c.b === me.uuid);
    switch (path) {
      case 'friends.php': {
        const fr = [...users.values()].filter((u) => friendships.has(pair(me.uuid, u.uuid)));
        return [200, {
          ok: true,
          friends: fr.map(entry),
          incoming: requests.filter((r) => r.to === me.uuid).map((r) => entry(users.get(r.from)!)),
          outgoing: requests.filter((r) => r.from === me.uuid).map((r) => entry(users.get(r.to)!)),
        }];
      }
      case 'friend_add.php': {
        const other = [...users.values()].find((u) => u.name.toLowerCase() === String(body?.name ?? '').toLowerCase());
        if (!other || other.uuid === me.uuid) return [404, { ok: false, error: 'Player not found' }];
        if (friendships.has(pair(me.uuid, other.uuid))) return [200, { ok: true, state: 'already_friends' }];
        if (requests.some((r) => r.from === me.uuid && r.to === other.uuid)) return [200, { ok: true, state: 'pending' }];
        const back = requests.findIndex((r) => r.from === other.uuid && r.to === me.uuid);
        if (back >= 0) {
          requests.splice(back, 1);
          friendships.add(pair(me.uuid, other.uuid));
          return [200, { ok: true, state: 'accepted' }];
        }
        requests.push({ from: me.uuid, to: other.uuid });
        return [200, { ok: true, state: 'requested' }];
      }
      case 'friend_respond.php': {
        const uuid = String(body?.uuid ?? '');
        const i = requests.findIndex((r) => r.from === uuid && r.to === me.uuid);
        if (body?.action === 'remove') {
          friendships.delete(pair(me.uuid, uuid));
          return [200, { ok: true }];
        }
        if (i < 0) return [404, { ok: false, error: 'No such request' }];
        requests.splice(i, 1);
        if (body?.action === 'accept') friendships.add(pair(me.uuid, uuid));
        return [200, { ok: true }];
      }
      case 'poll.php': {
        const since = Number(q.get('since') ?? 0);
        const ids = new Set(mine.map((c) => c.id));
        return [200, {
          ok: true,
          conversations: mine.map((c) => convOf(c, me.uuid)),
          messages: messages.filter((m) => m.id > since && ids.has(m.conv_id)).map((m) => view(m, me.uuid)),
          cursor: lastId,
          pending_in: requests.filter((r) => r.to === me.uuid).length,
        }];
      }
      case 'messages.php': {
        const c = mine.find((x) => x.id === Number(q.get('conv')));
        if (!c) return [404, { ok: false, error: 'No such conversation' }];
        return [200, { ok: true, messages: messages.filter((m) => m.conv_id === c.id).map((m) => view(m, me.uuid)) }];
      }
      case 'send.php': {
        const text = String(body?.body ?? '').trim();
        if (!text) return [400, { ok: false, error: 'Empty message' }];
        let c = body?.conv_id !== undefined ? mine.find((x) => x.id === Number(body.conv_id)) : undefined;
        if (!c && body?.to_uuid) {
          if (!friendships.has(pair(me.uuid, String(body.to_uuid)))) return [403, { ok: false, error: 'Not friends' }];
          c = mine.find((x) => x.a === body.to_uuid || x.b === body.to_uuid);
          if (!c) convs.push((c = { id: convs.length + 1, a: me.uuid, b: String(body.to_uuid), read: {} }));
        }
        if (!c) return [404, { ok: false, error: 'No such conversation' }];
        const m = { id: ++lastId, conv_id: c.id, sender_uuid: me.uuid, sender_name: me.name, body: text, created_at: now() };
        messages.push(m);
        c.read[me.uuid] = m.id;
        return [200, { ok: true, id: m.id }];
      }
      case 'read.php': {
        const c = mine.find((x) => x.id === Number(body?.conv_id));
        if (c) c.read[me.uuid] = Math.max(c.read[me.uuid] ?? 0, Number(body?.last_id) || 0);
        return [200, { ok: true }];
      }
    }
    return [404, { ok: false, error: 'Unknown endpoint' }];
  }

  const server = await loopback((req, res) => {
    const chunks: Buffer[] = [];
    req.on('data', (c) => chunks.push(c));
    req.on('end', () => {
      const url = new URL(req.url ?? '/', 'http://x');
      fake.log.push(`${req.method} ${url.pathname}${url.search}`);
      const send = (status: number, body: unknown, raw = false) =>
        res.writeHead(status, { ...CORS, 'Content-Type': 'application/json' }).end(raw ? String(body) : JSON.stringify(body));
      if (req.method === 'OPTIONS') return res.writeHead(204, CORS).end();
      let body: any;
      try {
        body = chunks.length ? JSON.parse(Buffer.concat(chunks).toString('utf8')) : undefined;
      } catch {
        return send(400, { ok: false, error: 'Bad JSON' });
      }
      if (url.pathname === '/feedback.php') {
        fake.feedback.push(body);
        const next = fake.feedbackAnswers.shift();
        return next ? send(next.status, next.body, true) : send(200, { ok: true });
      }
      const path = url.pathname.replace(/^\/api\//, '');
      if (fake.down !== null) return send(fake.down, { ok: false, error: 'internal' });
      if (path === 'auth.php') {
        if (!body?.mc_token || !body?.uuid) return send(400, { error: 'mc token invalid' });
        return send(200, { token: fake.signIn(String(body.uuid), String(body.name ?? '')) });
      }
      const auth = String(req.headers.authorization ?? '');
      fake.auths.push(auth);
      const me = users.get(tokens.get(auth.replace(/^Bearer /, '')) ?? '');
      if (!me) return send(401, { ok: false, error: 'Unauthorized' });
      const [status, answer] = route(me, path, url.searchParams, body);
      send(status, answer);
    });
  });
  fake.url = server.base;
  return fake;
}
