// The studio's one way to the core. The launcher window gives its pages a message handler
// (`webkit.messageHandlers.quor`) and delivers core events as "quor:event" DOM events on its
// top page; the studio runs in a frame of that page, so it looks for both in its own window
// first and then in the top window (same origin). Without a handler the studio is in web mode.

type Handler = { postMessage(message: unknown): Promise<unknown> };
type Reply = { ok?: unknown; error?: unknown };

function handlerOf(w: unknown): Handler | undefined {
  try {
    return (w as { webkit?: { messageHandlers?: { quor?: Handler } } } | null)?.webkit?.messageHandlers?.quor;
  } catch {
    return undefined; // a foreign top window cannot be read, and then offers nothing
  }
}

function topWindow(): Window | undefined {
  try {
    return globalThis.top && globalThis.top !== globalThis.window ? globalThis.top : undefined;
  } catch {
    return undefined;
  }
}

function found(): { handler: Handler; events: EventTarget } | null {
  const own = handlerOf(globalThis);
  const top = topWindow();
  const handler = own ?? handlerOf(top);
  if (!handler) return null;
  let events: EventTarget = globalThis as unknown as EventTarget;
  if (top) {
    try {
      top.addEventListener; // throws for a foreign top
      events = top;
    } catch {
      /* keep our own window */
    }
  }
  return { handler, events };
}

/** Desktop mode: the page API of the app is reachable. Decided afresh on every call. */
export function isDesktop(): boolean {
  return found() !== null;
}

export function errorText(e: unknown): string {
  if (typeof e === 'string') return e;
  if (e instanceof Error) return e.message;
  if (e && typeof e === 'object' && 'message' in e) return String((e as { message: unknown }).message);
  return String(e);
}

export async function invoke<T>(cmd: string, args: Record<string, unknown> = {}): Promise<T> {
  const f = found();
  if (!f) throw 'Nicht verfügbar in der Web-Version';
  let reply: unknown;
  try {
    reply = await f.handler.postMessage({ cmd, args });
  } catch (e) {
    throw errorText(e);
  }
  const r = reply as Reply | null;
  if (r && typeof r === 'object' && 'error' in r) throw errorText(r.error);
  if (r && typeof r === 'object' && 'ok' in r) return (r.ok ?? null) as T;
  throw 'Ungültige Antwort des Kerns';
}

/**
 * Calls `handler` with each payload of the event, and the request id the core sent beside it,
 * until the returned function is called.
 */
export async function listen<T>(event: string, handler: (payload: T, request?: string) => void): Promise<() => void> {
  const f = found();
  if (!f) return () => {};
  const target = f.events;
  const on = (e: Event) => {
    const d = (e as CustomEvent).detail as { event?: unknown; payload?: unknown; request?: unknown } | null;
    if (d && d.event === event) handler(d.payload as T, typeof d.request === 'string' ? d.request : undefined);
  };
  target.addEventListener('quor:event', on);
  return () => target.removeEventListener('quor:event', on);
}

/** Opens an http or https address in the user's browser, through the app when there is one. */
export async function openUrl(url: string): Promise<void> {
  let scheme = '';
  try {
    scheme = new URL(url).protocol;
  } catch {
    throw `Ungültige Adresse: ${url}`;
  }
  if (scheme !== 'http:' && scheme !== 'https:') throw `Adresse nicht erlaubt: ${url}`;
  const f = found();
  if (!f) {
    globalThis.open?.(url, '_blank', 'noopener');
    return;
  }
  const r = (await f.handler.postMessage({ shell: 'openUrl', url })) as Reply | null;
  if (r && typeof r === 'object' && 'error' in r) throw errorText(r.error);
}
