// Builds the launcher page once per run from the current sources, so the browser tests never
// look at a stale bundle, and reports the production sizes.
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import path from 'node:path';
import { launcherDir, pageDir, studioDir } from './paths';

export const JS_LIMIT = 250 * 1024;
export const STUDIO_JS_LIMIT = 300 * 1024;

export default function setup(): void {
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
  report('studio', path.join(studioOut, 'assets'), STUDIO_JS_LIMIT);
}

function report(name: string, assets: string, limit: number): void {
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
