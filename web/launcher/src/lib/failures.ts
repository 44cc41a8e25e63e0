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

// The core's texts for a missing CurseForge key point to a settings card the launcher does not
// have; the key is a setting of config.json.
const CURSEFORGE_KEY = 'CurseForge-API-Key';
// An archive that opened but holds no pack record: a zip, just not a pack.
const NOT_A_PACK = 'file not found in archive: quorprofile.json';

/** The advice for a kind of failure; empty where the core's own sentence says it best. */
export function failureAdvice(f: CoreFailure): string {
  if (f.kind === 'http') return httpAdvice(f);
  if (f.kind === 'other' && f.text.includes(CURSEFORGE_KEY)) return t('fail.curseforgeKey');
  if (f.kind === 'zip' && f.detail.startsWith(NOT_A_PACK)) return t('fail.notAPack');
  const key = ADVICE[f.kind];
  return key ? t(key) : '';
}

export function explain(f: CoreFailure, action?: string): Explained {
  const text = [action, failureAdvice(f)].filter(Boolean).join(' ');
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

/**
 * A failed call to the friends service, which the page makes itself. A string is the core's
 * failure (a refused sign-in token) and is explained like every other; the service's own refusal
 * ("Player not found") is its best explanation and stays the detail; a request that reached no
 * server, or timed out, is the player's connection or the service being away.
 */
export function explainServiceFailure(e: unknown, action: string): Explained {
  if (typeof e === 'string') {
    const f = coreFailure(e);
    if (!serviceTurnedAway(f)) return explain(f, action);
    return { text: [action, t('fail.friendsService')].join(' '), detail: f.text };
  }
  const detail = e instanceof Error ? e.message : String(e);
  const status = typeof (e as { status?: unknown })?.status === 'number' ? (e as { status: number }).status : undefined;
  let advice = '';
  if (status === undefined) advice = t('fail.offline');
  else if (status >= 500) advice = t('fail.httpServer', { status });
  // A server fault's own word ("internal") says nothing the status has not said.
  if (status !== undefined && status >= 500) return { text: [action, advice].join(' ') };
  return { text: [action, advice].filter(Boolean).join(' '), detail };
}

/** Every failure the launcher shows from now on goes through `explain`. */
export function installFailureTexts(): void {
  setFailureExplainer(explain);
}
