import { describe, expect, it } from 'vitest';
import { at, emptyGrid, floodFill, gridToDataUrl, History, rgbaToGrid, type Grid } from './grid';
import { crc32, encodePng } from './png';
import { PixelState } from './pixel-state.svelte';
// Checked with an independent PNG reader (signature, chunk checksums, 16x16 RGBA header, the
// pixels of goldenGrid); the studio must keep writing exactly these bytes.
import GOLDEN from '../../../test/fixtures/golden-16.png?inline';

/** The drawing behind the golden file: a red diagonal, a blue 4x4 block, the rest transparent. */
function goldenGrid(): Grid {
  const g = emptyGrid();
  for (let i = 0; i < 16; i++) g[at(i, i)] = '#ff0000';
  for (let y = 10; y < 14; y++) for (let x = 2; x < 6; x++) g[at(x, y)] = '#1a237e';
  return g;
}

describe('PNG output', () => {
  it('gives the golden file byte for byte', () => {
    expect(gridToDataUrl(goldenGrid())).toBe(GOLDEN);
  });

  it('checksums chunks with the standard CRC-32', () => {
    expect(crc32(new TextEncoder().encode('IEND'))).toBe(0xae426082);
    expect(crc32(new TextEncoder().encode('123456789'))).toBe(0xcbf43926);
  });

  it('refuses pixels that do not fill the picture', () => {
    expect(() => encodePng(2, 2, new Uint8Array(15))).toThrow();
  });
});

describe('picture to grid', () => {
  it('scales a 32x32 picture to 16x16 and keeps nearly transparent pixels transparent', () => {
    const w = 32;
    const rgba = new Uint8Array(w * w * 4);
    for (let y = 0; y < w; y++) {
      for (let x = 0; x < w; x++) {
        const i = (y * w + x) * 4;
        // left half green and opaque; right half blue with alpha 9 (below the cut-off)
        rgba.set(x < 16 ? [0, 200, 0, 255] : [0, 0, 255, 9], i);
      }
    }
    rgba.set([255, 255, 255, 10], (1 * w + 1) * 4); // alpha 10 counts as a colour
    const g = rgbaToGrid(rgba, w, w);
    expect(g[at(0, 0)]).toBe('#ffffff');
    expect(g[at(7, 5)]).toBe('#00c800');
    expect(g[at(8, 5)]).toBe('');
    expect(g.filter((c) => c === '').length).toBe(128);
  });
});

describe('fill', () => {
  it.each([
    ['fills the region above the diagonal only (4 neighbours: no crossing it)', '#00ff00', 120],
    ['changes nothing when the colour is the same', '', 0],
  ])('%s', (_t, colour, changed) => {
    const g = goldenGrid();
    const out = floodFill(g, 15, 0, colour);
    expect(out.filter((c, i) => c !== g[i]).length).toBe(changed);
    if (!changed) expect(out).toBe(g);
  });
});

describe('drawing history', () => {
  it('keeps at most 50 states, dropping the oldest', () => {
    const h = new History(50);
    for (let i = 0; i < 60; i++) h.record(Array(256).fill(String(i)));
    let steps = 0;
    let last: Grid | null = null;
    for (let g = h.undo(); g; g = h.undo()) {
      last = g;
      steps++;
    }
    expect(steps).toBe(49);
    expect(last![0]).toBe('10');
  });

  it('records a stroke when it ends, fills when they change something; the pipette returns to the pencil', () => {
    const s = new PixelState();
    s.down(1, 1);
    s.move(2.5, 1);
    s.move(40, -3); // outside the grid: the edge pixel
    expect(s.canUndo).toBe(false);
    s.up();
    expect([s.grid[at(1, 1)], s.grid[at(2, 1)], s.grid[at(15, 0)]]).toEqual(['#ff0000', '#ff0000', '#ff0000']);
    s.undo();
    expect(s.grid.every((c) => c === '')).toBe(true);
    s.redo();
    s.tool = 'picker';
    s.colour = '#000000';
    s.down(0, 0); // transparent: the colour stays
    expect([s.colour, s.tool]).toEqual(['#000000', 'pencil']);
    s.tool = 'picker';
    s.down(1, 1);
    expect([s.colour, s.tool]).toEqual(['#ff0000', 'pencil']);
    s.tool = 'fill';
    s.down(1, 1); // same colour: nothing recorded
    s.undo();
    expect(s.grid.every((c) => c === '')).toBe(true);
  });
});
