// The GUI editor's undo history: element lists, newest last, at most 100 kept.
import type { GuiElement } from '../project/types';

export const HISTORY_LIMIT = 100;

export class GuiHistory {
  private states: GuiElement[][];
  private at: number;

  constructor(initial: GuiElement[]) {
    this.states = [initial];
    this.at = 0;
  }

  /** Records a new list: redo states go, the oldest goes past the limit, the newest is current. */
  record(elements: GuiElement[]): void {
    this.states = this.states.slice(0, this.at + 1);
    this.states.push(elements);
    if (this.states.length > HISTORY_LIMIT) this.states.splice(0, this.states.length - HISTORY_LIMIT);
    this.at = this.states.length - 1;
  }

  undo(): GuiElement[] | null {
    if (this.at === 0) return null;
    return this.states[--this.at];
  }

  redo(): GuiElement[] | null {
    if (this.at >= this.states.length - 1) return null;
    return this.states[++this.at];
  }

  get size(): number {
    return this.states.length;
  }
  get canUndo(): boolean {
    return this.at > 0;
  }
  get canRedo(): boolean {
    return this.at < this.states.length - 1;
  }
}
