// The one way a screen reports a failed call. Screens wrap a call in `attempt` instead of
// writing their own try/catch/toast, and learn from its answer whether to go on.
//
// The core answers a failure with one German text whose beginning names its kind ("HTTP-Fehler:
// ", "Keyring-Fehler: ", …) followed by the detail of whatever failed. A page that installs an
// explainer (`setFailureExplainer`) turns that into what the player needs: what failed and what
// to do about it, in the page's language, with the core's text kept as the detail. Without an
// explainer the core's text is shown as it is.

import { errorText } from './bridge';
import { toast } from './toasts.svelte';

/** What `attempt` answers when the work failed (the failure has been shown by then). */
export const FAILED: unique symbol = Symbol('failed');
export type Failed = typeof FAILED;

/** The core's kinds of failure, as its error texts begin. */
export type FailureKind =
  'http' | 'io' | 'json' | 'zip' | 'keyring' | 'auth' | 'hash' | 'notFound' | 'javaNotFound' | 'other';

/** A failure as the core reported it, read into its parts. */
export interface CoreFailure {
  kind: FailureKind;
  /** The whole text as the player may read it (see `readableError`). */
  text: string;
  /** The text after the kind's beginning. */
  detail: string;
  /** An HTTP failure's status, when the server answered with one. */
  status?: number;
  /** An HTTP failure where no server answered at all (no connection, no name, time-out). */
  unreachable?: boolean;
}

/** What the player reads: the sentence, and the core's own words beneath it. */
export interface Explained {
  text: string;
  detail?: string;
}

export type Explainer = (failure: CoreFailure, action?: string) => Explained;

// The beginnings of the core's error texts, one per kind (Other has none).
const PREFIXES: [string, FailureKind][] = [
  ['HTTP-Fehler: ', 'http'],
  ['IO-Fehler: ', 'io'],
  ['JSON-Fehler: ', 'json'],
  ['ZIP-Fehler: ', 'zip'],
  ['Keyring-Fehler: ', 'keyring'],
  ['Authentifizierung fehlgeschlagen: ', 'auth'],
  ['Hash-Verifikation fehlgeschlagen fuer ', 'hash'],
  ['Nicht gefunden: ', 'notFound'],
];
const JAVA_NOT_FOUND = 'Java nicht gefunden.';
const HTTP_STATUS = /HTTP status (?:client|server) error \((\d{3})\b/;
// The transfer library's words for a request that reached no server.
const UNREACHABLE =
  /error sending request|could not resolve|couldn't resolve|couldn't connect|connection refused|timed out|timeout was reached|network is unreachable/i;

/**
 * A failure's text as the player reads it: the core's own words stay, but an address in it
 * loses its query and its percent escapes (a search's address is mostly encoded filters).
 */
export function readableError(text: string): string {
  return text.replace(/\bhttps?:\/\/[^\s()]+/g, (url) => {
    const bare = url.split(/[?#]/, 1)[0];
    try {
      return decodeURI(bare);
    } catch {
      return bare;
    }
  });
}

/** Reads a failure (the core's text, or anything thrown) into its kind and parts. */
export function coreFailure(error: unknown): CoreFailure {
  const text = readableError(errorText(error));
  if (text.startsWith(JAVA_NOT_FOUND)) return { kind: 'javaNotFound', text, detail: text };
  for (const [prefix, kind] of PREFIXES) {
    if (!text.startsWith(prefix)) continue;
    const detail = text.slice(prefix.length);
    if (kind !== 'http') return { kind, text, detail };
    const status = HTTP_STATUS.exec(detail);
    if (status) return { kind, text, detail, status: Number(status[1]) };
    return { kind, text, detail, unreachable: UNREACHABLE.test(detail) };
  }
  return { kind: 'other', text, detail: text };
}

let explainer: Explainer | null = null;

/** The page's explainer for every failure shown from now on; null shows the core's text. */
export function setFailureExplainer(fn: Explainer | null): void {
  explainer = fn;
}

/** What the player reads about a failure; `action` says what failed, in the page's language. */
export function explainFailure(error: unknown, action?: string): Explained {
  const failure = coreFailure(error);
  if (explainer) return explainer(failure, action);
  return action ? { text: action, detail: failure.text } : { text: failure.text };
}

export interface AttemptOptions {
  /** Told true before the work starts and false once it has ended, either way. */
  busy?: (on: boolean) => void;
  /** What failed, in the page's language ("The mod could not be installed."). */
  action?: string;
  /** Turns the failure's explanation into the toast's text (a screen's own sentence around it). */
  message?: (text: string) => string;
}

/**
 * Shows a failure as an error toast: what failed and what to do, with the core's text beneath.
 * With `message`, the screen's own sentence takes the explanation (or the core's text, where
 * there is none) in its place.
 */
export function showFailure(error: unknown, options: Pick<AttemptOptions, 'action' | 'message'> = {}): void {
  const { text, detail } = explainFailure(error, options.message ? undefined : options.action);
  toast(options.message ? options.message(text) : text, 'error', detail);
}

/** Runs `work`; a failure is shown as an error toast and answered with FAILED. */
export async function attempt<T>(work: () => Promise<T>, options: AttemptOptions = {}): Promise<T | Failed> {
  options.busy?.(true);
  try {
    return await work();
  } catch (e) {
    showFailure(e, options);
    return FAILED;
  } finally {
    options.busy?.(false);
  }
}
