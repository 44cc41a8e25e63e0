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

const WHITE = /[\t\n\f\r ]/g;

/**
 * Base64 as the browser decodes it (atob): white space dropped, "=" only at the end of whole
 * groups; null when it does not decode.
 */
function base64Bytes(text: string): Uint8Array | null {
  let bin: string;
  try {
    bin = atob(text.replace(WHITE, ''));
  } catch {
    return null; // not base64: counts as missing, like any other unreadable image
  }
  const out = new Uint8Array(bin.length);
  for (let i = 0; i < bin.length; i++) out[i] = bin.charCodeAt(i);
  return out;
}

/** A payload with its %XX escapes decoded, as bytes (its other characters in UTF-8). */
function unescaped(text: string): Uint8Array {
  const raw = new TextEncoder().encode(text);
  if (!text.includes('%')) return raw;
  const out: number[] = [];
  const hex = (b: number | undefined) => b !== undefined && /[0-9a-fA-F]/.test(String.fromCharCode(b));
  for (let i = 0; i < raw.length; i++) {
    if (raw[i] === 0x25 && hex(raw[i + 1]) && hex(raw[i + 2])) {
      out.push(parseInt(String.fromCharCode(raw[i + 1], raw[i + 2]), 16));
      i += 2;
    } else out.push(raw[i]);
  }
  return Uint8Array.from(out);
}

/**
 * The bytes of a data URL as the browser reads it, the studio's previews included: with the
 * base64 marker (";base64" ending the media type, any case) the base64 payload, without it
 * the payload itself with its %XX escapes decoded. Tabs and line ends anywhere, blanks at the
 * ends and a "#" with what follows are no part of it. Null for anything else, for broken
 * base64 and for no bytes at all (a 0-byte image is none). Run's generator reads them alike
 * (util::decode_data_url; the shared cases: tests/kilnworks/data_urls.json).
 */
export function decodeDataUrl(url: unknown): Uint8Array | null {
  if (typeof url !== 'string') return null;
  // eslint-disable-next-line no-control-regex
  const text = url.replace(/^[\u0000-\u0020]+|[\u0000-\u0020]+$/g, '').replace(/[\t\n\r]/g, '');
  const m = /^data:([^,#]*),([^#]*)/i.exec(text);
  if (!m) return null;
  const base64 = /;[ ]*base64$/i.test(m[1].replace(/^[\t\n\f\r ]+|[\t\n\f\r ]+$/g, ''));
  // An escape stands for one byte; any character outside base64's alphabet fails it alike.
  const bytes = base64
    ? base64Bytes(m[2].replace(/%([0-9a-fA-F]{2})/g, (_, h: string) => String.fromCharCode(parseInt(h, 16))))
    : unescaped(m[2]);
  return bytes?.length ? bytes : null;
}

// After the decoder's patterns above: the images are decoded once, when the module loads.
/** The 16 x 16 stand-in for a missing or unreadable texture: a purple chequer of single pixels. */
export const PLACEHOLDER_PNG = decodeDataUrl(placeholderUrl)!;

/** The progress arrow a GUI's progress bar draws (22 x 15, grey on transparent). */
export const PROGRESS_ARROW_PNG = decodeDataUrl(arrowUrl)!;

/** A PNG's size as its header gives it. */
export function pngSize(png: Uint8Array): { width: number; height: number } {
  const view = new DataView(png.buffer, png.byteOffset, png.byteLength);
  return { width: view.getUint32(16), height: view.getUint32(20) };
}
