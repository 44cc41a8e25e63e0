// The fixed images of an export and the assistant's pixel textures. The placeholder and the
// progress arrow are the native generator's own files (src/kilngen/shared), so Run and the
// export write the same bytes; the pixel textures come from the studio's one PNG writer (the
// same bytes in the page and in tests, no canvas needed).
import placeholderUrl from '../../../../../src/kilngen/shared/placeholder.png?inline';
import arrowUrl from '../../../../../src/kilngen/shared/progress_arrow.png?inline';
import { base64, encodePng } from '../texture/png';

function parseColour(text: string): number | null {
  const hex = text.startsWith('#') ? text.slice(1) : text;
  if (/^[0-9a-fA-F]{3}$/.test(hex)) return parseInt([...hex].map((c) => c + c).join('') + 'ff', 16);
  if (/^[0-9a-fA-F]{6}$/.test(hex)) return parseInt(hex + 'ff', 16);
  if (/^[0-9a-fA-F]{8}$/.test(hex)) return parseInt(hex, 16);
  return null;
}

const TRANSPARENT = new Set(['', 'transparent', '#00000000']);

/** 16 rows of 16 colour texts as a PNG data URL; null when a colour cannot be read. */
export function pixelsToDataUrl(rows: unknown[]): string | null {
  const rgba = new Uint8Array(16 * 16 * 4);
  const view = new DataView(rgba.buffer);
  for (let r = 0; r < Math.min(16, rows.length); r++) {
    const row = rows[r];
    if (!Array.isArray(row)) continue;
    for (let c = 0; c < Math.min(16, row.length); c++) {
      const v = String(row[c] ?? '');
      if (TRANSPARENT.has(v)) continue;
      const colour = parseColour(v);
      if (colour === null) return null;
      view.setUint32((r * 16 + c) * 4, colour >>> 0);
    }
  }
  return `data:image/png;base64,${base64(encodePng(16, 16, rgba))}`;
}

const DATA_URL = /^data:[^;,]*;base64,(.*)$/s;

/** Whether a text has the one data URL form that is decoded (without decoding it). */
export const isDataUrl = (url: unknown) =>
  typeof url === 'string' && DATA_URL.test(url) && url.length > url.indexOf(',') + 1;

/** The bytes of a "data:TYPE;base64,DATA" URL; null for anything else. */
export function decodeDataUrl(url: unknown): Uint8Array | null {
  const m = DATA_URL.exec(String(url ?? ''));
  if (!m) return null;
  try {
    const bin = atob(m[1]);
    if (!bin.length) return null;
    const out = new Uint8Array(bin.length);
    for (let i = 0; i < bin.length; i++) out[i] = bin.charCodeAt(i);
    return out;
  } catch {
    return null; // not base64: counts as missing, like any other unreadable image
  }
}

// After the decoder's pattern above: the images are decoded once, when the module loads.
/** The 16 x 16 stand-in for a missing or unreadable texture: a purple chequer of single pixels. */
export const PLACEHOLDER_PNG = decodeDataUrl(placeholderUrl)!;

/** The progress arrow a GUI's progress bar draws (22 x 15, grey on transparent). */
export const PROGRESS_ARROW_PNG = decodeDataUrl(arrowUrl)!;

/** A PNG's size as its header gives it. */
export function pngSize(png: Uint8Array): { width: number; height: number } {
  const view = new DataView(png.buffer, png.byteOffset, png.byteLength);
  return { width: view.getUint32(16), height: view.getUint32(20) };
}
