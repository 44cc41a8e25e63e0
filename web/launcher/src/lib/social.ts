import { get } from 'svelte/store';
import { account, socialPendingIn, socialReady, socialUnread } from './stores';

// The friends-service client's controls as the frame and the account screens use them. The
// service calls and the poll step itself belong to the friends client, which fills in the
// marked places; this module already keeps the rule of when polling may run (a Microsoft
// account only) and what stopping resets.

let running = false;
let token: string | null = null;

export function socialPollingRunning(): boolean {
  return running;
}

export function clearSocialToken(): void {
  token = null;
}

export function startSocialPolling(): void {
  const a = get(account);
  if (!a || a.kind !== 'online') {
    stopSocialPolling();
    return;
  }
  if (running) return;
  running = true;
  // The friends client's first poll step goes here.
}

export function stopSocialPolling(): void {
  running = false;
  socialReady.set(false);
  socialUnread.set(0);
  socialPendingIn.set(0);
}

// Kept for the friends client's cached session token.
export function socialTokenCached(): boolean {
  return token !== null;
}
