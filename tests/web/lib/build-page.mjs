// Builds the launcher page once from the current sources, so the browser tests never look at a
// stale bundle, and reports the production sizes. Vitest runs it as the global setup; under
// ctest it runs once as its own entry (`node lib/build-page.mjs`) before the browser test
// files, which then run side by side with QUOR_PAGE_BUILT=1 and leave the page alone.
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

const here = path.dirname(fileURLToPath(import.meta.url));
const repo = path.resolve(here, '../../..');
const launcherDir = path.join(repo, 'web', 'launcher');
/** The page as the tests build it; kept apart from web/launcher/dist, which the app embeds. */
const pageDir = path.join(repo, 'tests', 'web', '.page');
const studioDir = path.join(repo, 'web', 'kilnworks');

export const JS_LIMIT = 250 * 1024;
export const STUDIO_JS_LIMIT = 300 * 1024;

export function buildPage() {
  execFileSync('npx', ['vite', 'build', '--outDir', pageDir, '--emptyOutDir', '--logLevel', 'warn'], {
    cwd: launcherDir,
    stdio: 'inherit',
  });
  report('launcher', path.join(pageDir, 'assets'), JS_LIMIT);
  // The studio sits where the app serves it, below the launcher page, so the launcher's
  // Mod Creator view finds it in its frame.
  const studioOut = path.join(pageDir, 'kilnworks');
  execFileSync('npx', ['vite', 'build', '--outDir', studioOut, '--emptyOutDir', '--logLevel', 'warn'], {
    cwd: studioDir,
    stdio: 'inherit',
  });
  reportFirstScreen('studio', studioOut, STUDIO_JS_LIMIT);
}

function report(name, assets, limit) {
  let js = 0;
  let css = 0;
  for (const f of fs.readdirSync(assets)) {
    const size = fs.statSync(path.join(assets, f)).size;
    if (f.endsWith('.js')) js += size;
    if (f.endsWith('.css')) css += size;
  }
  console.log(`${name} page bundle: JS ${js} bytes, CSS ${css} bytes, total ${js + css} bytes (uncompressed)`);
  if (js > limit) throw new Error(`${name} page JS is ${js} bytes, over the ${limit} byte budget`);
}

/**
 * The studio fetches its editors, the code editor and the 3D preview on first use, so its
 * budget holds for what the first screen loads: the page's module script and the modules
 * it preloads. The files fetched later are reported beside it.
 */
function reportFirstScreen(name, dir, limit) {
  const html = fs.readFileSync(path.join(dir, 'index.html'), 'utf8');
  const first = new Set();
  for (const m of html.matchAll(/<(?:script[^>]*type="module"[^>]*src|link[^>]*rel="modulepreload"[^>]*href)="([^"]+)"/g))
    first.add(path.basename(m[1]));
  let js = 0;
  let later = 0;
  const assets = path.join(dir, 'assets');
  for (const f of fs.readdirSync(assets)) {
    if (!f.endsWith('.js')) continue;
    const size = fs.statSync(path.join(assets, f)).size;
    if (first.has(f)) js += size;
    else later += size;
  }
  if (first.size === 0 || js === 0) throw new Error(`${name} page: no module script found in index.html`);
  console.log(`${name} page: first screen JS ${js} bytes in ${first.size} files; loaded on use ${later} bytes (uncompressed)`);
  if (js > limit) throw new Error(`${name} page first screen JS is ${js} bytes, over the ${limit} byte budget`);
}

export default function setup() {
  if (process.env.QUOR_PAGE_BUILT === '1') {
    if (!fs.existsSync(path.join(pageDir, 'index.html'))) throw new Error(`QUOR_PAGE_BUILT is set but ${pageDir} holds no page`);
    return;
  }
  buildPage();
}

if (process.argv[1] && path.resolve(process.argv[1]) === fileURLToPath(import.meta.url)) buildPage();
