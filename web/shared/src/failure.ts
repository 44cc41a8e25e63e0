// The one way a screen reports a failed call: the core's text, unchanged, in an error toast.
// Screens wrap a call in `attempt` instead of writing their own try/catch/toast, and learn
// from its answer whether to go on.

import { errorText } from './bridge';
import { toast } from './toasts.svelte';

/** What `attempt` answers when the work failed (the failure has been shown by then). */
export const FAILED: unique symbol = Symbol('failed');
export type Failed = typeof FAILED;

export interface AttemptOptions {
  /** Told true before the work starts and false once it has ended, either way. */
  busy?: (on: boolean) => void;
  /** Turns the failure's text into the toast's text (a screen's own sentence around it). */
  message?: (text: string) => string;
}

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

/** Shows a failure as an error toast. */
export function showFailure(error: unknown, message?: (text: string) => string): void {
  const text = readableError(errorText(error));
  toast(message ? message(text) : text, 'error');
}

/** Runs `work`; a failure is shown as an error toast and answered with FAILED. */
export async function attempt<T>(work: () => Promise<T>, options: AttemptOptions = {}): Promise<T | Failed> {
  options.busy?.(true);
  try {
    return await work();
  } catch (e) {
    showFailure(e, options.message);
    return FAILED;
  } finally {
    options.busy?.(false);
  }
}
