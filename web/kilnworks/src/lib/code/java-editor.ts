// The code editor behind every Java field. This module pulls in the whole editor library, so
// the field loads it only when a field is first shown and the studio's first screen stays small.
import { Compartment, EditorState } from '@codemirror/state';
import {
  drawSelection,
  EditorView,
  highlightActiveLine,
  highlightActiveLineGutter,
  highlightSpecialChars,
  keymap,
  lineNumbers,
  placeholder as placeholderText,
} from '@codemirror/view';
import { java } from '@codemirror/lang-java';
import { bracketMatching, HighlightStyle, indentOnInput, indentUnit, syntaxHighlighting } from '@codemirror/language';
import { closeBrackets, closeBracketsKeymap } from '@codemirror/autocomplete';
import { defaultKeymap, history, historyKeymap, indentWithTab } from '@codemirror/commands';
import { tags as t } from '@lezer/highlight';

const FONT = "'JetBrains Mono', 'Fira Code', 'Cascadia Code', Consolas, monospace";

const theme = EditorView.theme(
  {
    '&': { height: '100%', backgroundColor: '#1b1e24', color: '#d7dae0', fontSize: '12px' },
    '&.cm-focused': { outline: '1px solid #f08a24' },
    '.cm-scroller': { fontFamily: FONT, lineHeight: '1.5' },
    '.cm-content': { caretColor: '#f0f0f0' },
    '.cm-cursor, .cm-dropCursor': { borderLeftColor: '#f0f0f0' },
    '.cm-gutters': { backgroundColor: '#16191e', color: '#6b7280', border: 'none', fontSize: '11px' },
    '.cm-activeLine': { backgroundColor: '#ffffff0a' },
    '.cm-activeLineGutter': { backgroundColor: '#ffffff0f', color: '#c0c6d0' },
    '&.cm-focused .cm-selectionBackground, .cm-selectionBackground, ::selection': { backgroundColor: '#3a4456' },
    '.cm-matchingBracket': { backgroundColor: '#f08a2433', outline: '1px solid #f08a2488' },
    '.cm-placeholder': { color: '#6b7280' },
  },
  { dark: true },
);

const colours = HighlightStyle.define([
  { tag: [t.keyword, t.modifier, t.controlKeyword, t.definitionKeyword], color: '#cc7832' },
  { tag: [t.typeName, t.className], color: '#e6c07b' },
  { tag: [t.string, t.character], color: '#98c379' },
  { tag: [t.number, t.bool, t.null], color: '#6897bb' },
  { tag: [t.comment, t.lineComment, t.blockComment], color: '#7f848e', fontStyle: 'italic' },
  { tag: t.annotation, color: '#bbb529' },
  { tag: [t.function(t.variableName), t.function(t.propertyName)], color: '#61afef' },
  { tag: t.operator, color: '#d7dae0' },
]);

export interface JavaEditorOptions {
  text: string;
  readOnly: boolean;
  placeholder: string;
  label: string;
  /** Called with the whole text after every edit. */
  onChange: (text: string) => void;
}

export interface JavaEditor {
  /** Replaces the text unless it is already shown (an edit's own echo changes nothing). */
  setText(text: string): void;
  setReadOnly(readOnly: boolean): void;
  destroy(): void;
}

export function createJavaEditor(parent: HTMLElement, o: JavaEditorOptions): JavaEditor {
  const access = new Compartment();
  const lock = (ro: boolean) => [EditorState.readOnly.of(ro), EditorView.editable.of(!ro)];
  let quiet = false;
  const view = new EditorView({
    parent,
    state: EditorState.create({
      doc: o.text,
      extensions: [
        lineNumbers(),
        highlightActiveLineGutter(),
        highlightSpecialChars(),
        history(),
        drawSelection(),
        indentOnInput(),
        bracketMatching(),
        closeBrackets(),
        highlightActiveLine(),
        EditorState.tabSize.of(4),
        indentUnit.of('    '),
        keymap.of([...closeBracketsKeymap, ...defaultKeymap, ...historyKeymap, indentWithTab]),
        java(),
        syntaxHighlighting(colours),
        theme,
        placeholderText(o.placeholder),
        EditorView.contentAttributes.of({ 'aria-label': o.label }),
        access.of(lock(o.readOnly)),
        EditorView.updateListener.of((u) => {
          if (u.docChanged && !quiet) o.onChange(u.state.doc.toString());
        }),
      ],
    }),
  });
  return {
    setText(text) {
      const now = view.state.doc.toString();
      if (now === text) return;
      quiet = true;
      try {
        view.dispatch({ changes: { from: 0, to: now.length, insert: text } });
      } finally {
        quiet = false;
      }
    },
    setReadOnly(ro) {
      view.dispatch({ effects: access.reconfigure(lock(ro)) });
    },
    destroy() {
      view.destroy();
    },
  };
}
