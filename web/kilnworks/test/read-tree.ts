// A tree a generator wrote to disk, read back in the form the page's generators return.
import fs from 'node:fs';
import path from 'node:path';
import type { Tree } from '../src/lib/project/tree-diff';

/** Every file below `root`, keyed by its path with "/" separators. */
export function readTree(root: string): Tree {
  const tree: Tree = new Map();
  for (const rel of fs.readdirSync(root, { recursive: true }).map(String)) {
    const full = path.join(root, rel);
    if (fs.statSync(full).isFile()) tree.set(rel.split(path.sep).join('/'), new Uint8Array(fs.readFileSync(full)));
  }
  return tree;
}
