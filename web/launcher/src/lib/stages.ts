// Progress events carry a stage besides the core's German line. Where the page knows the
// stage, it says it in the player's language; a stage it does not know keeps the core's line.
import { t } from './i18n';
import type { TextKey } from './i18n/en';

interface StagedProgress {
  stage?: unknown;
  current?: unknown;
  total?: unknown;
  detail?: unknown;
  // A Forge or NeoForge installation names its loader, version and step.
  loader?: unknown;
  loader_version?: unknown;
  loader_step?: unknown;
}

const LAUNCH: Record<string, TextKey> = {
  java: 'stage.java',
  prepare: 'stage.prepare',
  libraries: 'stage.libraries',
  assets: 'stage.assets',
  starting: 'stage.starting',
  launched: 'stage.launched',
};

const SYNC: Record<string, TextKey> = {
  fetch: 'stage.syncFetch',
  hash: 'stage.syncHash',
  download: 'stage.syncDownload',
  done: 'stage.syncDone',
};

function text(table: Record<string, TextKey>, p: StagedProgress | null | undefined): string {
  if (!p) return '';
  const key = typeof p.stage === 'string' && Object.hasOwn(table, p.stage) ? table[p.stage] : undefined;
  if (!key) return String(p.detail ?? '');
  return t(key, { current: Number(p.current ?? 0), total: Number(p.total ?? 0) });
}

// The loader's official installer can run for minutes: the line says which loader it installs.
function loaderText(p: StagedProgress): string | null {
  if (typeof p.loader !== 'string' || !p.loader) return null;
  const version = typeof p.loader_version === 'string' ? p.loader_version : '';
  return t(p.loader_step === 'run' ? 'stage.loaderRun' : 'stage.loaderFetch', { loader: p.loader, version });
}

/** The line a launch's progress card shows. */
export const launchStageText = (p: StagedProgress | null | undefined) => (p && loaderText(p)) || text(LAUNCH, p);
/** The line a server sync's progress card shows. */
export const syncStageText = (p: StagedProgress | null | undefined) => text(SYNC, p);
