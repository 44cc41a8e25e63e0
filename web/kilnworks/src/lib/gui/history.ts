// The GUI editor's undo history: element lists, at most 100 kept, starting at the opened screen's.
import type { GuiElement } from '../project/types';
import { UndoHistory } from '../editors/history';

export const HISTORY_LIMIT = 100;

export class GuiHistory extends UndoHistory<GuiElement[]> {
  constructor(initial: GuiElement[]) {
    super(HISTORY_LIMIT);
    this.record(initial);
  }
}
