// What the player reads when a call to the core fails: what failed (the screen names it), what
// to do about it (by the kind of failure the core reported), and the core's own words beneath.
import { coreFailure, setFailureExplainer, type CoreFailure, type Explained } from '@quor/shared';
import { t } from './i18n';
import type { TextKey } from './i18n/en';

function httpAdvice(f: CoreFailure): string {
  const status = f.status;
  if (status === undefined) return t(f.unreachable ? 'fail.offline' : 'fail.http');
  if (status >= 500) return t('fail.httpServer', { status });
  if (status === 404 || status === 410) return t('fail.httpMissing', { status });
  if (status === 401 || status === 403) return t('fail.httpDenied', { status });
  if (status === 429) return t('fail.httpBusy', { status });
  return t('fail.httpStatus', { status });
}

const ADVICE: Partial<Record<CoreFailure['kind'], TextKey>> = {
  io: 'fail.io',
  json: 'fail.json',
  zip: 'fail.zip',
  keyring: 'fail.keyring',
  auth: 'fail.auth',
  hash: 'fail.hash',
  notFound: 'fail.notFound',
  javaNotFound: 'fail.java',
};

// A missing CurseForge key: the page says where the key goes (config.json, the launcher has no
// card for it) and how to get there.
const CURSEFORGE_KEY = 'CurseForge-API-Key';
// An archive that opened but holds no pack record: a zip, just not a pack.
const NOT_A_PACK = 'file not found in archive: quorprofile.json';
// The zip reader's word for a file that is no zip at all (a text file named .zip): nothing
// damaged, just not what its name says.
const NOT_AN_ARCHIVE = 'not a zip archive';

const isCurseforgeKey = (f: CoreFailure) => f.kind === 'other' && f.text.includes(CURSEFORGE_KEY);

/** The advice for a kind of failure; empty where the core's own sentence says it best. */
export function failureAdvice(f: CoreFailure): string {
  if (f.kind === 'http') return httpAdvice(f);
  if (isCurseforgeKey(f)) return t('fail.curseforgeKey');
  if (f.kind === 'zip' && f.detail.startsWith(NOT_A_PACK)) return t('fail.notAPack');
  if (f.kind === 'zip' && f.detail.startsWith(NOT_AN_ARCHIVE)) return t('fail.notAnArchive');
  const key = ADVICE[f.kind];
  return key ? t(key) : '';
}

export function explain(f: CoreFailure, action?: string): Explained {
  const text = [action, failureAdvice(f)].filter(Boolean).join(' ');
  // The key's instruction is the whole story: the core's line beneath would only say it again.
  if (isCurseforgeKey(f)) return { text };
  return text ? { text, detail: f.text } : { text: f.text };
}

// The session's own refusals that a new sign-in mends: no account, an offline one, no stored or
// no renewable game token. Any other refusal is the friends service's answer (its "error", or
// none at all), and a failure of another kind is the way to it: neither is the player's sign-in.
const ACCOUNT_REFUSALS = [
  'Kein Account',
  'Freunde & Chat',
  'Kein Minecraft-Token',
  'Kein Refresh-Token',
  'Sitzung abgelaufen',
];

function serviceTurnedAway(f: CoreFailure): boolean {
  if (f.kind === 'other') return true;
  return f.kind === 'auth' && !ACCOUNT_REFUSALS.some((p) => f.detail.startsWith(p));
}

// A fault of the friends service itself: its status says it all (its own word, such as
// "internal", or its error page tells the player nothing more), whichever call met it.
function serviceFault(action: string, status: number): Explained {
  return { text: [action, t('fail.friendsServiceFault', { status })].join(' ') };
}

/**
 * A failed call to the friends service, which the page makes itself. A string is the core's
 * failure (its sign-in at the service) and is explained like every other; the service's own
 * refusal ("Player not found") is its best explanation and stays the detail; a request that
 * reached no server, or timed out, is the player's connection or the service being away.
 */
export function explainServiceFailure(e: unknown, action: string): Explained {
  if (typeof e === 'string') {
    const f = coreFailure(e);
    if (f.kind === 'http' && f.status !== undefined && f.status >= 500) return serviceFault(action, f.status);
    if (!serviceTurnedAway(f)) return explain(f, action);
    return { text: [action, t('fail.friendsService')].join(' '), detail: f.text };
  }
  const detail = e instanceof Error ? e.message : String(e);
  const status = typeof (e as { status?: unknown })?.status === 'number' ? (e as { status: number }).status : undefined;
  if (status !== undefined && status >= 500) return serviceFault(action, status);
  return { text: [action, status === undefined ? t('fail.offline') : ''].filter(Boolean).join(' '), detail };
}

/** Every failure the launcher shows from now on goes through `explain`. */
export function installFailureTexts(): void {
  setFailureExplainer(explain);
}
