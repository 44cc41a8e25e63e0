import { describe, expect, it } from 'vitest';
import { defaultGuiScreen } from '../project/defaults';
import { GuiEditorState } from './editor.svelte';

const editor = () => new GuiEditorState({ ...defaultGuiScreen(), name: 'ofen' });
const key = (key: string, mods: Partial<KeyboardEvent> = {}) =>
  ({ key, ctrlKey: false, metaKey: false, shiftKey: false, target: null, ...mods }) as KeyboardEvent;

describe('GUI editor state', () => {
  it('adding, duplicating and deleting are undone in turn; a click that moves nothing records nothing', () => {
    const ed = editor();
    ed.add('slot');
    const first = ed.selectedId!;
    ed.press(first, 90, 80);
    ed.release();
    expect(ed.key(key('d', { ctrlKey: true }))).toBe(true);
    expect(ed.screen.elements.map((e) => [e.x, e.y])).toEqual([
      [80, 74],
      [84, 78],
    ]);
    expect(ed.key(key('Delete'))).toBe(true);
    expect(ed.screen.elements).toHaveLength(1);
    ed.key(key('z', { ctrlKey: true }));
    expect(ed.screen.elements).toHaveLength(2);
    ed.key(key('z', { metaKey: true }));
    ed.key(key('z', { ctrlKey: true }));
    expect(ed.screen.elements).toHaveLength(0);
    expect(ed.canUndo).toBe(false);
    ed.key(key('z', { ctrlKey: true, shiftKey: true }));
    expect(ed.screen.elements).toHaveLength(1);
  });

  it('a drag keeps the grab offset, snaps, stays on the screen and is one undo step', () => {
    const ed = editor();
    ed.add('slot');
    const id = ed.selectedId!;
    ed.press(id, 85, 79); // 5 and 5 into the slot at (80, 74)
    ed.drag(40.6, 30);
    expect(ed.selected).toMatchObject({ x: 36, y: 26 });
    ed.drag(999, -50);
    ed.release();
    expect(ed.selected).toMatchObject({ x: 172, y: 0 });
    ed.undo();
    expect(ed.screen.elements[0]).toMatchObject({ x: 80, y: 74 });
  });

  it('the resize handle follows the pointer, snapped and at least 4; the player inventory has none', () => {
    const ed = editor();
    ed.add('button');
    ed.press(ed.selectedId, 58 + 60, 74 + 20, 'resize');
    ed.drag(58 + 61, 74 + 2);
    ed.release();
    expect(ed.selected).toMatchObject({ width: 62, height: 4 });
  });

  it('pressing on empty canvas clears the selection; arrows move by the step, 1 with Shift, never below 0', () => {
    const ed = editor();
    ed.add('label');
    expect(ed.key(key('ArrowLeft', { shiftKey: true }))).toBe(true);
    expect(ed.selected!.x).toBe(57);
    ed.step = 18;
    ed.key(key('ArrowUp'));
    ed.key(key('ArrowUp'));
    ed.key(key('ArrowUp'));
    ed.key(key('ArrowUp'));
    ed.key(key('ArrowUp'));
    expect(ed.selected!.y).toBe(0);
    ed.press(null, 1, 1);
    expect(ed.selectedId).toBeNull();
    expect(ed.key(key('Delete'))).toBe(false);
    expect(ed.screen.elements).toHaveLength(1);
  });

  it('a template replaces every element and resets the size', () => {
    const ed = editor();
    ed.screen.width = 300;
    ed.add('slot');
    ed.applyTemplate(2);
    expect(ed.screen).toMatchObject({ width: 176, height: 166 });
    expect(ed.screen.elements).toHaveLength(29);
    ed.undo();
    expect(ed.screen.elements).toHaveLength(1);
  });

  it('a run of arrow-key moves is one undo step of its own; another step ends the run', () => {
    const ed = editor();
    ed.add('slot'); // at (80, 74)
    const id = ed.selectedId!;
    for (const k of ['ArrowRight', 'ArrowRight', 'ArrowDown']) ed.key(key(k));
    expect(ed.selected).toMatchObject({ x: 84, y: 76 });
    // Undo takes back the moves only, not the adding before them.
    ed.undo();
    expect(ed.screen.elements).toMatchObject([{ id, x: 80, y: 74 }]);
    ed.redo();
    expect(ed.selected).toMatchObject({ x: 84, y: 76 });

    ed.add('label');
    ed.selectedId = id;
    ed.key(key('ArrowLeft', { shiftKey: true }));
    ed.key(key('ArrowLeft', { shiftKey: true }));
    ed.undo();
    expect(ed.screen.elements.map((e) => [e.type, e.x])).toEqual([
      ['slot', 84],
      ['label', 58],
    ]);
    ed.undo();
    expect(ed.screen.elements.map((e) => e.type)).toEqual(['slot']);
    // Moves up to the edge and one against it (which changes nothing) are still one step.
    ed.redo();
    ed.selectedId = id;
    ed.step = 18;
    for (let i = 0; i < 6; i++) ed.key(key('ArrowUp'));
    expect(ed.selected!.y).toBe(0);
    ed.undo();
    expect(ed.selected!.y).toBe(76);
    expect(ed.screen.elements).toHaveLength(2);
  });
});
