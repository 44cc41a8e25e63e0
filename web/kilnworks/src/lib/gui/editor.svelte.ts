// The GUI editor's state: the screen being edited, the selection, the drag or resize in
// progress, the grid and snap settings and the undo history.
import type { GuiElement, GuiScreen } from '../project/types';
import { defaultGuiElement } from '../project/defaults';
import { GuiHistory } from './history';
import { dragTo, duplicate, nudge, placeNew, resizeTo, TEMPLATES } from './layout';

type Gesture = { kind: 'move' | 'resize'; id: string; dx: number; dy: number; before: string };

const typing = (t: EventTarget | null) =>
  typeof HTMLElement !== 'undefined' &&
  t instanceof HTMLElement &&
  (t.tagName === 'INPUT' || t.tagName === 'TEXTAREA' || t.tagName === 'SELECT' || t.isContentEditable);

export class GuiEditorState {
  screen = $state<GuiScreen>() as GuiScreen;
  selectedId = $state<string | null>(null);
  grid = $state(true);
  step = $state(2);
  private gesture: Gesture | null = null;
  private history: GuiHistory;
  /** Bumped on every history change, so undo/redo buttons follow. */
  version = $state(0);
  /** The element a run of arrow-key moves is moving: the run is one undo step, grown by each key. */
  private nudging: string | null = null;

  constructor(screen: GuiScreen) {
    this.screen = screen;
    this.history = new GuiHistory(this.copy());
  }

  get selected(): GuiElement | null {
    return this.screen.elements.find((e) => e.id === this.selectedId) ?? null;
  }
  get canUndo(): boolean {
    void this.version;
    return this.history.canUndo;
  }
  get canRedo(): boolean {
    void this.version;
    return this.history.canRedo;
  }

  private copy(): GuiElement[] {
    return $state.snapshot(this.screen.elements) as GuiElement[];
  }
  private record(): void {
    this.nudging = null;
    this.history.record(this.copy());
    this.version++;
  }
  private restore(list: GuiElement[] | null): void {
    this.nudging = null;
    if (!list) return;
    this.screen.elements = structuredClone(list);
    if (!this.selected) this.selectedId = null;
    this.version++;
  }

  add(type: string): void {
    const e = placeNew(type, this.screen, this.step);
    this.screen.elements.push(e);
    this.selectedId = e.id;
    this.record();
  }
  remove(id: string | null = this.selectedId): void {
    if (!id) return;
    this.screen.elements = this.screen.elements.filter((e) => e.id !== id);
    if (this.selectedId === id) this.selectedId = null;
    this.record();
  }
  duplicateSelected(): void {
    const s = this.selected;
    if (!s) return;
    const copy = duplicate($state.snapshot(s) as GuiElement);
    this.screen.elements.push(copy);
    this.selectedId = copy.id;
    this.record();
  }
  applyTemplate(index: number): void {
    this.screen.width = 176;
    this.screen.height = 166;
    this.screen.elements = TEMPLATES[index][1](this.screen.displayName);
    this.selectedId = null;
    this.record();
  }
  resetSize(): void {
    const s = this.selected;
    if (!s) return;
    const d = defaultGuiElement(s.type);
    s.width = d.width;
    s.height = d.height;
  }
  undo = () => this.restore(this.history.undo());
  redo = () => this.restore(this.history.redo());

  /** Pointer down at GUI position (x, y) on an element, or on empty canvas (id null). */
  press(id: string | null, x: number, y: number, kind: 'move' | 'resize' = 'move'): void {
    this.nudging = null;
    this.selectedId = id;
    const e = this.selected;
    if (!e) return;
    const dx = kind === 'move' ? x - e.x : x - (e.x + e.width);
    const dy = kind === 'move' ? y - e.y : y - (e.y + e.height);
    this.gesture = { kind, id: e.id, dx, dy, before: JSON.stringify([e.x, e.y, e.width, e.height]) };
  }
  drag(x: number, y: number): void {
    const g = this.gesture;
    const e = g && this.screen.elements.find((el) => el.id === g.id);
    if (!g || !e) return;
    if (g.kind === 'move') Object.assign(e, dragTo(x - g.dx, y - g.dy, this.screen, this.step));
    else Object.assign(e, resizeTo(x - g.dx - e.x, y - g.dy - e.y, this.step));
  }
  release(): void {
    const g = this.gesture;
    this.gesture = null;
    const e = g && this.screen.elements.find((el) => el.id === g.id);
    // A click that moved nothing leaves no undo state behind.
    if (e && JSON.stringify([e.x, e.y, e.width, e.height]) !== g.before) this.record();
  }

  /** The editor's keys; true when the key was used. */
  key(ev: KeyboardEvent): boolean {
    const mod = ev.ctrlKey || ev.metaKey;
    const k = ev.key.toLowerCase();
    if (mod && k === 'z' && !ev.shiftKey) return (this.undo(), true);
    if (mod && (k === 'y' || (k === 'z' && ev.shiftKey))) return (this.redo(), true);
    if (mod && k === 'd') return (this.duplicateSelected(), true);
    if (typing(ev.target)) return false;
    const s = this.selected;
    if (!s) return false;
    if (ev.key === 'Delete' || ev.key === 'Backspace') return (this.remove(), true);
    const to = nudge(s, ev.key, ev.shiftKey ? 1 : this.step);
    if (!to) return false;
    if (to.x === s.x && to.y === s.y) return true;
    Object.assign(s, to);
    if (this.nudging === s.id) {
      this.history.amend(this.copy());
      this.version++;
    } else {
      this.record();
      this.nudging = s.id;
    }
    return true;
  }
}
