// The pixel editor's drawing state: the grid, the tool, the colour and the undo history.
import { at, emptyGrid, floodFill, History, SIZE, type Grid } from './grid';

export type Tool = 'pencil' | 'eraser' | 'fill' | 'picker';

export const PALETTE = [
  '#000000',
  '#3f3f3f',
  '#7f7f7f',
  '#bfbfbf',
  '#ffffff',
  '#5c3a1e',
  '#8b5a2b',
  '#c28e5a',
  '#ff0000',
  '#b30000',
  '#ff7f7f',
  '#ff8800',
  '#ffbb55',
  '#ffff00',
  '#c8c800',
  '#fff59d',
  '#00ff00',
  '#2e7d32',
  '#7cb342',
  '#00ffff',
  '#00838f',
  '#80deea',
  '#0000ff',
  '#1a237e',
  '#64b5f6',
  '#ff00ff',
  '#7b1fa2',
  '#ce93d8',
  '#4a2c2a',
  '#9e9e7a',
  '#37474f',
  '#ffd700',
];

const inGrid = (n: number) => Math.max(0, Math.min(SIZE - 1, Math.floor(n)));

export class PixelState {
  grid = $state<Grid>(emptyGrid());
  tool = $state<Tool>('pencil');
  colour = $state('#ff0000');
  canUndo = $state(false);
  canRedo = $state(false);
  private history = new History(50);
  private painting = false;

  constructor(grid?: Grid) {
    if (grid) this.grid = grid;
    this.record();
  }

  private record(): void {
    this.history.record(this.grid);
    this.flags();
  }

  private flags(): void {
    this.canUndo = this.history.canUndo;
    this.canRedo = this.history.canRedo;
  }

  private paint(x: number, y: number): void {
    const i = at(inGrid(x), inGrid(y));
    const c = this.tool === 'eraser' ? '' : this.colour;
    if (this.grid[i] === c) return;
    const next = [...this.grid];
    next[i] = c;
    this.grid = next;
  }

  /** The picture the editor opens with: the history starts at it. */
  start(grid: Grid): void {
    this.history = new History(50);
    this.grid = grid;
    this.record();
  }

  /** A picture loaded into the editor; recorded like a stroke. */
  load(grid: Grid): void {
    this.grid = grid;
    this.record();
  }

  /** Button pressed on the pixel (x, y), positions outside the grid taken to its edge. */
  down(x: number, y: number): void {
    const cx = inGrid(x);
    const cy = inGrid(y);
    if (this.tool === 'pencil' || this.tool === 'eraser') {
      this.painting = true;
      this.paint(cx, cy);
    } else if (this.tool === 'fill') {
      const next = floodFill(this.grid, cx, cy, this.colour);
      if (next !== this.grid) {
        this.grid = next;
        this.record();
      }
    } else {
      const c = this.grid[at(cx, cy)];
      if (c) this.colour = c;
      this.tool = 'pencil';
    }
  }

  move(x: number, y: number): void {
    if (this.painting) this.paint(x, y);
  }

  /** Button released or the pointer left the grid: a stroke ends. */
  up(): void {
    if (!this.painting) return;
    this.painting = false;
    this.record();
  }

  clear(): void {
    this.grid = emptyGrid();
    this.record();
  }

  undo(): void {
    const g = this.history.undo();
    if (g) this.grid = g;
    this.flags();
  }

  redo(): void {
    const g = this.history.redo();
    if (g) this.grid = g;
    this.flags();
  }
}
