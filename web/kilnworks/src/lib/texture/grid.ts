// The pixel editor's picture: 16 x 16 colours, each "#" + six hex digits or "" for transparent.
import { UndoHistory } from '../editors/history';
import { encodePng, pngDataUrl } from './png';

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

/**
 * Any picture's pixels brought to 16 x 16 by taking the nearest source pixel (no smoothing);
 * a pixel with alpha below 10 is transparent, any other keeps its colour.
 */
export function rgbaToGrid(rgba: Uint8ClampedArray | Uint8Array, width: number, height: number): Grid {
  const out = emptyGrid();
  for (let y = 0; y < SIZE; y++) {
    for (let x = 0; x < SIZE; x++) {
      const sx = Math.min(width - 1, Math.floor(((x + 0.5) * width) / SIZE));
      const sy = Math.min(height - 1, Math.floor(((y + 0.5) * height) / SIZE));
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

/** Reads a picture (a data URL or an object URL) into a grid; the page only. */
export async function loadGrid(url: string): Promise<Grid> {
  const img = new Image();
  img.src = url;
  await img.decode();
  const w = img.naturalWidth || SIZE;
  const h = img.naturalHeight || SIZE;
  const canvas = document.createElement('canvas');
  canvas.width = w;
  canvas.height = h;
  const ctx = canvas.getContext('2d', { willReadFrequently: true })!;
  ctx.imageSmoothingEnabled = false;
  ctx.drawImage(img, 0, 0);
  return rgbaToGrid(ctx.getImageData(0, 0, w, h).data, w, h);
}
