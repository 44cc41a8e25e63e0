// Svelte names each component's scoped styles by a hash of the component's file path, which it
// is handed absolute: two clones of the same sources would build different pages, and the
// program that embeds them would be compiled again in each. This hashes the path below the
// checkout instead. Every front end's svelte.config.js uses it.
import { relative } from 'node:path';
import { fileURLToPath } from 'node:url';

const checkout = fileURLToPath(new URL('../..', import.meta.url));

/** @param {{ hash: (input: string) => string, css: string, filename?: string }} options */
export function cssHash({ hash, css, filename }) {
  const known = filename !== undefined && filename !== '(unknown)';
  return `svelte-${hash(known ? relative(checkout, filename) : css)}`;
}
