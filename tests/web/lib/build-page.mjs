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
  report('studio', path.join(studioOut, 'assets'), null);
  firstScreen('studio', studioOut, STUDIO_JS_LIMIT);
}

// The studio loads its assistant panel and its export dialogs when first opened: its budget
// holds for what the first screen loads, the files its index page names.
function firstScreen(name, dir, limit) {
  const html = fs.readFileSync(path.join(dir, 'index.html'), 'utf8');
  const files = [...html.matchAll(/(?:src|href)="\.?\/?(assets\/[^"]+\.js)"/g)].map((m) => m[1]);
  const js = files.reduce((n, f) => n + fs.statSync(path.join(dir, f)).size, 0);
  console.log(`${name} first screen: JS ${js} bytes in ${files.length} files (uncompressed)`);
  if (!files.length) throw new Error(`${name} index page names no script`);
  if (js > limit) throw new Error(`${name} first screen JS is ${js} bytes, over the ${limit} byte budget`);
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
  if (limit !== null && js > limit) throw new Error(`${name} page JS is ${js} bytes, over the ${limit} byte budget`);
}

export default function setup() {
  if (process.env.QUOR_PAGE_BUILT === '1') {
    if (!fs.existsSync(path.join(pageDir, 'index.html'))) throw new Error(`QUOR_PAGE_BUILT is set but ${pageDir} holds no page`);
    return;
  }
  buildPage();
}

if (process.argv[1] && path.resolve(process.argv[1]) === fileURLToPath(import.meta.url)) buildPage();
