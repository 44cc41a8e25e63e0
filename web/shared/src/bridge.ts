// The page's only way to the core and to the shell. Nothing is injected into the page as a
// global API object: this module picks a transport once and every screen goes through it.
//
// Two transports exist:
// - WebKit (the app window): `window.webkit.messageHandlers.quor.postMessage(message)` returns
//   a promise of `{ok: value}` or `{error: text}`. Messages are `{cmd, args}` for core commands
//   and `{shell, ...fields}` for shell calls (listed below). Core events arrive as a DOM
//   `CustomEvent("quor:event", {detail: {event, payload, request?}})` on the app's top page,
//   in emission order. A page in a frame of the app's page (the studio) takes the handler of
//   its own window or else of the top window, and hears the events on the top window
//   (`frameTransport`); a page that reaches neither is in web mode (`isDesktop` false).
// - HTTP (`quorctl serve`, a plain browser): `POST /__quor/invoke/<cmd>` with the JSON argument
//   object and the header `X-Quor-Token`, answering `{ok}` or `{error}`; events come from
//   `EventSource('/__quor/events?token=...')`, each message's data `{event, payload}`; shell
//   calls other than openUrl are `POST /__quor/shell/<name>` with the fields as JSON body. The
//   token comes from the page address (`?token=`) and is kept in sessionStorage so a reload of
//   a bare path still works. It is the launcher's road in web mode; a page without a core in
//   web mode (the studio) sets `webOnlyTransport` instead (`setWebModeTransport`).
//
// Shell calls (not core commands, so they never appear in the core's command list):
//   openUrl    {url}                         opens an http or https address in the default browser
//   openPath   {path}                        opens a file, folder or address with the system
//   openDialog {options: DialogOptions}      native open dialog; the chosen path or null
//   saveDialog {options: DialogOptions}      native save dialog; the chosen path or null
//   appVersion {}                            the program version text, e.g. "0.5.4"
//   startDrag  {}                            starts moving the window with the pressed mouse button
//
// Every failure rejects with a plain string (the core's error text unchanged), so screens can
// show it in a toast as is. `invoke` and `listen` are typed by the tables in commands.ts.

import { requireWebUrl } from './addresses';
import type { ArgsParam, CommandName, EventName, Events, ResultOf } from './commands';

export interface QuorEvent<T> {
  event: string;
  payload: T;
  /** The id of the request the event answers, where the core sent one (the assistant's). */
  request?: string;
}

export type EventHandler<T> = (e: QuorEvent<T>) => void;

export interface DialogFilter {
  name: string;
  extensions: string[];
}

export interface DialogOptions {
  title?: string;
  filters?: DialogFilter[];
  /** Save dialog: the proposed file name (or path). */
  defaultPath?: string;
  /** Open dialog: only false is supported; the answer is one path. */
  multiple?: boolean;
  /** Open dialog: choose a folder instead of a file. */
  directory?: boolean;
}

export type ShellCall = 'openUrl' | 'openPath' | 'openDialog' | 'saveDialog' | 'appVersion' | 'startDrag';

export interface Transport {
  invoke(cmd: string, args: Record<string, unknown>): Promise<unknown>;
  listen(event: string, handler: EventHandler<unknown>): Promise<() => void>;
  shell(call: ShellCall, fields: Record<string, unknown>): Promise<unknown>;
}

type Reply = { ok?: unknown; error?: unknown };

export function errorText(e: unknown): string {
  if (typeof e === 'string') return e;
  if (e && typeof e === 'object' && 'message' in e && typeof (e as Error).message === 'string') {
    return (e as Error).message;
  }
  return String(e);
}

function unwrap(reply: unknown): unknown {
  if (reply && typeof reply === 'object') {
    const r = reply as Reply;
    if ('error' in r) throw errorText(r.error);
    if ('ok' in r) return r.ok === undefined ? null : r.ok;
  }
  throw 'Ungültige Antwort des Kerns';
}

// One table of listeners per transport; both transports feed it from their own event source.
class Listeners {
  private byEvent = new Map<string, Set<EventHandler<unknown>>>();

  add(event: string, handler: EventHandler<unknown>): () => void {
    let set = this.byEvent.get(event);
    if (!set) {
      set = new Set();
      this.byEvent.set(event, set);
    }
    // A wrapper makes the same handler registered twice two independent registrations.
    const entry: EventHandler<unknown> = (e) => handler(e);
    set.add(entry);
    return () => {
      const s = this.byEvent.get(event);
      if (!s) return;
      s.delete(entry);
      if (s.size === 0) this.byEvent.delete(event);
    };
  }

  deliver(message: unknown): void {
    if (!message || typeof message !== 'object') return;
    const { event, payload, request } = message as QuorEvent<unknown>;
    if (typeof event !== 'string') return;
    const set = this.byEvent.get(event);
    if (!set) return;
    const e: QuorEvent<unknown> = typeof request === 'string' ? { event, payload, request } : { event, payload };
    for (const h of [...set]) {
      try {
        h(e);
      } catch (err) {
        // One faulty screen must not stop the others from seeing the event.
        console.error(err);
      }
    }
  }
}

interface WebKitHandler {
  postMessage(message: unknown): Promise<unknown>;
}

function handlerOf(w: unknown): WebKitHandler | undefined {
  try {
    return (w as { webkit?: { messageHandlers?: { quor?: WebKitHandler } } } | null)?.webkit?.messageHandlers?.quor;
  } catch {
    return undefined; // a foreign top window cannot be read, and then offers nothing
  }
}

/** The parts of a window the choice of transport looks at. */
export interface PageWindow {
  top?: unknown;
  window?: unknown;
}

/** The top window when the page runs in a frame of a page it may read; undefined otherwise. */
function readableTop(w: PageWindow): EventTarget | undefined {
  try {
    const top = w.top as EventTarget | null | undefined;
    if (!top || top === w.window || top === w) return undefined;
    if (typeof top.addEventListener !== 'function') return undefined; // throws for a foreign top
    return top;
  } catch {
    return undefined;
  }
}

/** Where the app window is reached from this page: its message handler and its events. */
export interface AppWindow {
  handler: WebKitHandler;
  events: EventTarget;
}

/**
 * The app window as this page reaches it: the handler of its own window or else of the top
 * window, and the top window's events when the page is in a frame (the core delivers them to
 * the app's top page only). Null in a plain browser.
 */
export function appWindow(w: PageWindow = globalThis as PageWindow): AppWindow | null {
  const top = readableTop(w);
  const handler = handlerOf(w) ?? (top ? handlerOf(top) : undefined);
  if (!handler) return null;
  return { handler, events: top ?? (w as unknown as EventTarget) };
}

/** Desktop mode: the app window is reachable from this page. Decided afresh on every call. */
export function isDesktop(): boolean {
  return appWindow() !== null;
}

export function webkitTransport(
  handler: WebKitHandler,
  target: EventTarget = globalThis as unknown as EventTarget,
): Transport {
  const listeners = new Listeners();
  target.addEventListener('quor:event', (e: Event) => listeners.deliver((e as CustomEvent).detail));
  const post = async (message: Record<string, unknown>) => {
    let reply: unknown;
    try {
      reply = await handler.postMessage(message);
    } catch (e) {
      throw errorText(e);
    }
    return unwrap(reply);
  };
  return {
    invoke: (cmd, args) => post({ cmd, args }),
    listen: async (event, handler) => listeners.add(event, handler),
    shell: (call, fields) => post({ ...fields, shell: call }),
  };
}

/** The app window's transport for this page, also from inside a frame; null in a plain browser. */
export function frameTransport(w?: PageWindow): Transport | null {
  const app = appWindow(w);
  return app ? webkitTransport(app.handler, app.events) : null;
}

const TOKEN_KEY = 'quor.token';

function sessionToken(): string {
  const fromUrl = new URLSearchParams(globalThis.location?.search ?? '').get('token');
  try {
    if (fromUrl) {
      sessionStorage.setItem(TOKEN_KEY, fromUrl);
      return fromUrl;
    }
    return sessionStorage.getItem(TOKEN_KEY) ?? '';
  } catch {
    return fromUrl ?? '';
  }
}

/** Opens a checked web address in a new browser tab (web mode has no system browser call). */
function openInBrowser(url: string): null {
  requireWebUrl(url);
  globalThis.open?.(url, '_blank', 'noopener');
  return null;
}

export function httpTransport(token: string = sessionToken()): Transport {
  const listeners = new Listeners();
  let source: EventSource | null = null;
  const post = async (path: string, body: Record<string, unknown>) => {
    let res: Response;
    try {
      res = await fetch(path, {
        method: 'POST',
        headers: { 'Content-Type': 'application/json', 'X-Quor-Token': token },
        body: JSON.stringify(body),
      });
    } catch (e) {
      throw errorText(e);
    }
    let reply: unknown;
    try {
      reply = await res.json();
    } catch {
      throw `HTTP ${res.status}`;
    }
    return unwrap(reply);
  };
  return {
    invoke: (cmd, args) => post(`/__quor/invoke/${encodeURIComponent(cmd)}`, args),
    listen: async (event, handler) => {
      if (!source) {
        source = new EventSource(`/__quor/events?token=${encodeURIComponent(token)}`);
        source.onmessage = (m) => {
          try {
            listeners.deliver(JSON.parse(m.data));
          } catch {
            /* a malformed message carries nothing to deliver */
          }
        };
      }
      return listeners.add(event, handler);
    },
    shell: async (call, fields) => {
      if (call === 'openUrl') return openInBrowser(String(fields.url ?? ''));
      return post(`/__quor/shell/${call}`, fields);
    },
  };
}

/**
 * Web mode without a core: every command and shell call fails with `text`, events never come,
 * and web addresses open in a new browser tab.
 */
export function webOnlyTransport(text: string): Transport {
  return {
    invoke: async () => {
      throw text;
    },
    listen: async () => () => {},
    shell: async (call, fields) => {
      if (call === 'openUrl') return openInBrowser(String(fields.url ?? ''));
      throw text;
    },
  };
}

let current: Transport | null = null;
let webMode: () => Transport = () => httpTransport();

function transport(): Transport {
  current ??= frameTransport() ?? webMode();
  return current;
}

/** Replaces the transport (tests use a fake); null chooses afresh on the next call. */
export function setTransport(t: Transport | null): void {
  current = t;
}

/** What the page uses in web mode, where no app window is reachable (`quorctl serve`'s by default). */
export function setWebModeTransport(make: () => Transport): void {
  webMode = make;
  current = null;
}

/**
 * `invoke` as handed to code that sends only the commands `Names` and reads their answers as
 * unknown (so a test can hand it a plain fake).
 */
export type InvokeOf<Names extends CommandName> = <C extends Names>(cmd: C, ...args: ArgsParam<C>) => Promise<unknown>;
/** `listen` as handed to code that hears the payloads of the events `Names` and their request ids. */
export type ListenOf<Names extends EventName> = <E extends Names>(
  event: E,
  handler: (payload: Events[E], request?: string) => void,
) => Promise<() => void>;

/** `listen`, calling `handler` with each payload and the request id the core sent beside it. */
export function listenPayloads<E extends EventName>(
  event: E,
  handler: (payload: Events[E], request?: string) => void,
): Promise<() => void> {
  return listen(event, (e) => handler(e.payload, e.request));
}

export function invoke<C extends CommandName>(cmd: C, ...args: ArgsParam<C>): Promise<ResultOf<C>> {
  return transport().invoke(cmd, (args[0] ?? {}) as Record<string, unknown>) as Promise<ResultOf<C>>;
}

export function listen<E extends EventName>(event: E, handler: EventHandler<Events[E]>): Promise<() => void> {
  return transport().listen(event, handler as EventHandler<unknown>);
}

/** Opens an http or https address in the player's browser; any other address is refused. */
export async function openUrl(url: string): Promise<void> {
  requireWebUrl(url);
  await transport().shell('openUrl', { url });
}

export async function openPath(path: string): Promise<void> {
  await transport().shell('openPath', { path });
}

export function openDialog(options: DialogOptions = {}): Promise<string | null> {
  return transport().shell('openDialog', { options: { multiple: false, ...options } }) as Promise<string | null>;
}

export function saveDialog(options: DialogOptions = {}): Promise<string | null> {
  return transport().shell('saveDialog', { options }) as Promise<string | null>;
}

export function appVersion(): Promise<string> {
  return transport().shell('appVersion', {}) as Promise<string>;
}

/** Call from a mousedown (primary button) on the title bar's drag region. */
export async function startDragging(): Promise<void> {
  await transport().shell('startDrag', {});
}
