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

// Vitest sets NODE_ENV to "test", which would give the page Svelte's development build: larger,
// slower and not what the app embeds. The tests and the budget look at the production page.
const env = { ...process.env, NODE_ENV: 'production' };

export function buildPage() {
  execFileSync('npx', ['vite', 'build', '--outDir', pageDir, '--emptyOutDir', '--logLevel', 'warn', '--manifest'], {
    cwd: launcherDir,
    stdio: 'inherit',
    env,
  });
  report('launcher', path.join(pageDir, 'assets'), JS_LIMIT, startScripts(pageDir));
  // The studio sits where the app serves it, below the launcher page, so the launcher's
  // Mod Creator view finds it in its frame.
  const studioOut = path.join(pageDir, 'kilnworks');
  execFileSync('npx', ['vite', 'build', '--outDir', studioOut, '--emptyOutDir', '--logLevel', 'warn', '--manifest'], {
    cwd: studioDir,
    stdio: 'inherit',
    env,
  });
  // The studio fetches its editors, the code editor and the 3D preview on first use.
  report('studio', path.join(studioOut, 'assets'), STUDIO_JS_LIMIT, startScripts(studioOut));
}

/**
 * The script files the page loads before it can show anything: the entry and what it imports
 * statically. Chunks it imports on demand (the markdown stack of a project page, the studio's
 * editors) are not among them; the budget is about the start of the page.
 */
function startScripts(outDir) {
  const manifest = JSON.parse(fs.readFileSync(path.join(outDir, '.vite', 'manifest.json'), 'utf8'));
  const files = new Set();
  const visit = (key) => {
    const chunk = manifest[key];
    if (!chunk || files.has(chunk.file)) return;
    files.add(chunk.file);
    for (const k of chunk.imports ?? []) visit(k);
  };
  for (const [key, chunk] of Object.entries(manifest)) if (chunk.isEntry) visit(key);
  return new Set([...files].map((f) => path.basename(f)));
}

/** Sums the page's script and style sizes; the budget holds for the scripts in `start`. */
function report(name, assets, limit, start) {
  let js = 0;
  let lazy = 0;
  let css = 0;
  for (const f of fs.readdirSync(assets)) {
    const size = fs.statSync(path.join(assets, f)).size;
    if (f.endsWith('.js') && !start.has(f)) lazy += size;
    else if (f.endsWith('.js')) js += size;
    if (f.endsWith('.css')) css += size;
  }
  if (js === 0) throw new Error(`${name} page: no start script found in the build manifest`);
  console.log(`${name} page bundle: JS ${js} bytes in ${start.size} files, JS loaded on demand ${lazy} bytes, CSS ${css} bytes, total ${js + lazy + css} bytes (uncompressed)`);
  if (js > limit) throw new Error(`${name} page JS is ${js} bytes, over the ${limit} byte budget`);
}

export default function setup() {
  if (process.env.QUOR_PAGE_BUILT === '1') {
    if (!fs.existsSync(path.join(pageDir, 'index.html'))) throw new Error(`QUOR_PAGE_BUILT is set but ${pageDir} holds no page`);
    return;
  }
  buildPage();
}

if (process.argv[1] && path.resolve(process.argv[1]) === fileURLToPath(import.meta.url)) buildPage();
