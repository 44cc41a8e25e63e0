// The pixel editor's picture: 16 x 16 colours, each "#" + six hex digits or "" for transparent.
import { UndoHistory } from '../editors/history';
import { encodePng, pngDataUrl } from './png';
import { decodeDataUrl } from '../export/png';
import { pictureSize, pictureTooLarge, type PictureSize } from './picture-size';

export const SIZE = 16;
export type Grid = string[];

export const emptyGrid = (): Grid => Array(SIZE * SIZE).fill('');
export const at = (x: number, y: number) => y * SIZE + x;

/** A colour text as the colour field accepts it while typing: "#" and up to six hex digits. */
export const COLOUR_TYPING = /^#[0-9a-fA-F]{0,6}$/;
export const isColour = (c: string) => /^#[0-9a-fA-F]{6}$/.test(c);

/** 4-neighbour flood fill of the clicked pixel's colour; the same grid when nothing changes. */
export function floodFill(grid: Grid, x: number, y: number, colour: string): Grid {
  const from = grid[at(x, y)];
  if (from === colour) return grid;
  const out = [...grid];
  const stack: [number, number][] = [[x, y]];
  while (stack.length) {
    const [cx, cy] = stack.pop()!;
    if (cx < 0 || cy < 0 || cx >= SIZE || cy >= SIZE || out[at(cx, cy)] !== from) continue;
    out[at(cx, cy)] = colour;
    stack.push([cx + 1, cy], [cx - 1, cy], [cx, cy + 1], [cx, cy - 1]);
  }
  return out;
}

const hex = (n: number) => n.toString(16).padStart(2, '0');

/** The source pixel a grid cell takes: the one under the cell's centre. */
function nearest(x: number, y: number, width: number, height: number): [number, number] {
  return [
    Math.min(width - 1, Math.floor(((x + 0.5) * width) / SIZE)),
    Math.min(height - 1, Math.floor(((y + 0.5) * height) / SIZE)),
  ];
}

/**
 * Any picture's pixels brought to 16 x 16 by taking the nearest source pixel (no smoothing);
 * a pixel with alpha below 10 is transparent, any other keeps its colour.
 */
export function rgbaToGrid(rgba: Uint8ClampedArray | Uint8Array, width: number, height: number): Grid {
  const out = emptyGrid();
  for (let y = 0; y < SIZE; y++) {
    for (let x = 0; x < SIZE; x++) {
      const [sx, sy] = nearest(x, y, width, height);
      const i = (sy * width + sx) * 4;
      if (rgba[i + 3] < 10) continue;
      out[at(x, y)] = `#${hex(rgba[i])}${hex(rgba[i + 1])}${hex(rgba[i + 2])}`;
    }
  }
  return out;
}

export function gridToRgba(grid: Grid): Uint8Array {
  const out = new Uint8Array(SIZE * SIZE * 4);
  grid.forEach((c, i) => {
    if (!isColour(c)) return;
    const n = Number.parseInt(c.slice(1), 16);
    out.set([(n >> 16) & 255, (n >> 8) & 255, n & 255, 255], i * 4);
  });
  return out;
}

/** The grid as a 16 x 16 PNG data URL, transparent where empty. */
export const gridToDataUrl = (grid: Grid) => pngDataUrl(encodePng(SIZE, SIZE, gridToRgba(grid)));

/** The recorded states of a drawing: at most `limit`, each kept and handed out as its own copy. */
export class History extends UndoHistory<Grid> {
  constructor(limit = 50) {
    super(limit, (grid) => [...grid]);
  }
}

/** A picture the pixel editor will not read; its message says why. */
export class PictureRefused extends Error {}

function refuseLarge(size: PictureSize): void {
  const why = pictureTooLarge(size);
  if (why) throw new PictureRefused(why);
}

/**
 * Reads a picture (a data URL or an object URL) into a grid; the page only. A picture larger
 * than the editor reads is refused from its stated size before anything decodes it, and only
 * the 256 pixels the grid takes are ever drawn, never the whole picture.
 */
export async function loadGrid(url: string): Promise<Grid> {
  const stated = url.startsWith('data:') ? pictureSize(decodeDataUrl(url) ?? new Uint8Array(0)) : null;
  if (stated) refuseLarge(stated);
  const img = new Image();
  img.src = url;
  await img.decode();
  const w = img.naturalWidth || SIZE;
  const h = img.naturalHeight || SIZE;
  refuseLarge({ width: w, height: h });
  const canvas = document.createElement('canvas');
  canvas.width = SIZE;
  canvas.height = SIZE;
  const ctx = canvas.getContext('2d', { willReadFrequently: true })!;
  ctx.imageSmoothingEnabled = false;
  for (let y = 0; y < SIZE; y++)
    for (let x = 0; x < SIZE; x++) {
      const [sx, sy] = nearest(x, y, w, h);
      ctx.drawImage(img, sx, sy, 1, 1, x, y, 1, 1);
    }
  return rgbaToGrid(ctx.getImageData(0, 0, SIZE, SIZE).data, SIZE, SIZE);
}
