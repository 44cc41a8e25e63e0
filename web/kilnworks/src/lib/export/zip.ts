// The archive of an export, written on the page's own thread: the page's content policy
// allows no workers, so the streaming writer runs synchronously and each byte file is decoded
// just before it is compressed and dropped right after.
import { strToU8, Zip, ZipDeflate } from 'fflate';
import type { ExportFiles } from './output';

/** A path that stays inside the archive's root: relative, "/"-separated, no "." or ".." parts. */
export function insideRoot(path: string): boolean {
  if (!path || path.startsWith('/') || path.includes('\\') || /^[A-Za-z]:/.test(path)) return false;
  return path.split('/').every((part) => part !== '' && part !== '.' && part !== '..');
}

/** The zip's bytes as chunks, in file order: text files first, then byte files. */
export function zipChunks(e: ExportFiles): Uint8Array[] {
  const chunks: Uint8Array[] = [];
  let failure: Error | null = null;
  const zip = new Zip((err, data) => {
    if (err) failure = err;
    else chunks.push(data);
  });
  const add = (path: string, data: Uint8Array) => {
    if (!insideRoot(path)) throw new Error(`Ungültiger Pfad im Export: ${path}`);
    const entry = new ZipDeflate(path, { level: 6 });
    zip.add(entry);
    entry.push(data, true);
  };
  for (const [path, text] of Object.entries(e.files)) add(path, strToU8(text));
  for (const [path, read] of Object.entries(e.binaryFiles)) add(path, read());
  zip.end();
  if (failure) throw failure;
  return chunks;
}

export function zipBlob(e: ExportFiles): Blob {
  return new Blob(zipChunks(e) as BlobPart[], { type: 'application/zip' });
}
