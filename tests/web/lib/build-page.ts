// Builds the launcher page once per run from the current sources, so the browser tests never
// look at a stale bundle, and reports the production sizes.
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import path from 'node:path';
import { launcherDir, pageDir } from './paths';

export const JS_LIMIT = 250 * 1024;

export default function setup(): void {
  execFileSync('npx', ['vite', 'build', '--outDir', pageDir, '--emptyOutDir', '--logLevel', 'warn'], {
    cwd: launcherDir,
    stdio: 'inherit',
  });
  const assets = path.join(pageDir, 'assets');
  let js = 0;
  let css = 0;
  for (const f of fs.readdirSync(assets)) {
    const size = fs.statSync(path.join(assets, f)).size;
    if (f.endsWith('.js')) js += size;
    if (f.endsWith('.css')) css += size;
  }
  console.log(`launcher page bundle: JS ${js} bytes, CSS ${css} bytes, total ${js + css} bytes (uncompressed)`);
  if (js > JS_LIMIT) throw new Error(`launcher page JS is ${js} bytes, over the ${JS_LIMIT} byte budget`);
}
