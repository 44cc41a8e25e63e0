// A small PNG writer for the fixed images of an export and the assistant's pixel textures.
// It runs the same in the page and in tests (no canvas needed) and gives the same bytes for
// the same pixels.
import { zlibSync } from 'fflate';

const CRC_TABLE = (() => {
  const t = new Uint32Array(256);
  for (let n = 0; n < 256; n++) {
    let c = n;
    for (let k = 0; k < 8; k++) c = c & 1 ? 0xedb88320 ^ (c >>> 1) : c >>> 1;
    t[n] = c >>> 0;
  }
  return t;
})();

function crc32(bytes: Uint8Array): number {
  let c = 0xffffffff;
  for (const b of bytes) c = CRC_TABLE[(c ^ b) & 0xff] ^ (c >>> 8);
  return (c ^ 0xffffffff) >>> 0;
}

function chunk(type: string, data: Uint8Array): Uint8Array {
  const out = new Uint8Array(12 + data.length);
  const view = new DataView(out.buffer);
  view.setUint32(0, data.length);
  for (let i = 0; i < 4; i++) out[4 + i] = type.charCodeAt(i);
  out.set(data, 8);
  view.setUint32(8 + data.length, crc32(out.subarray(4, 8 + data.length)));
  return out;
}

/** RGBA pixels (row by row, 4 bytes each) as PNG bytes. */
export function encodePng(width: number, height: number, rgba: Uint8Array): Uint8Array {
  const raw = new Uint8Array((width * 4 + 1) * height);
  for (let y = 0; y < height; y++) raw.set(rgba.subarray(y * width * 4, (y + 1) * width * 4), y * (width * 4 + 1) + 1);
  const header = new Uint8Array(13);
  const hv = new DataView(header.buffer);
  hv.setUint32(0, width);
  hv.setUint32(4, height);
  header.set([8, 6, 0, 0, 0], 8);
  const parts = [
    new Uint8Array([137, 80, 78, 71, 13, 10, 26, 10]),
    chunk('IHDR', header),
    chunk('IDAT', zlibSync(raw, { level: 9 })),
    chunk('IEND', new Uint8Array(0)),
  ];
  const out = new Uint8Array(parts.reduce((n, p) => n + p.length, 0));
  let at = 0;
  for (const p of parts) (out.set(p, at), (at += p.length));
  return out;
}

function image(width: number, height: number, colour: (x: number, y: number) => number): Uint8Array {
  const rgba = new Uint8Array(width * height * 4);
  for (let y = 0; y < height; y++)
    for (let x = 0; x < width; x++) new DataView(rgba.buffer).setUint32((y * width + x) * 4, colour(x, y) >>> 0);
  return encodePng(width, height, rgba);
}

/** The 16 x 16 stand-in for a missing or unreadable texture: a magenta and black chequer. */
export const PLACEHOLDER_PNG = image(16, 16, (x, y) => (((x >> 3) + (y >> 3)) % 2 ? 0x000000ff : 0xf800f8ff));

/** The progress arrow a GUI's progress bar draws (24 x 17, white on transparent). */
export const PROGRESS_ARROW_PNG = image(24, 17, (x, y) => {
  const d = Math.abs(y - 8);
  const inside = x < 15 ? d <= 2 : x - 15 <= 8 - d;
  return inside ? 0xffffffff : 0;
});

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
  return `data:image/png;base64,${toBase64(encodePng(16, 16, rgba))}`;
}

export function toBase64(bytes: Uint8Array): string {
  let s = '';
  for (let i = 0; i < bytes.length; i += 0x8000) s += String.fromCharCode(...bytes.subarray(i, i + 0x8000));
  return btoa(s);
}

const DATA_URL = /^data:[^;,]*;base64,(.*)$/s;

/** Whether a text has the one data URL form that is decoded (without decoding it). */
export const isDataUrl = (url: unknown) => typeof url === 'string' && DATA_URL.test(url) && url.length > url.indexOf(',') + 1;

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
