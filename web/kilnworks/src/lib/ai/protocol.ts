// The assistant's tagged answer format: "[ACTION:type]" followed by one JSON object per change,
// "[PLAN_QUESTION] question [OPTIONS] a | b" lines, and the text around them. Parsing never
// evaluates anything: an object is found by counting braces outside strings and read with
// JSON.parse; what does not parse is dropped.

export const ACTION_LABELS = {
  add_block: 'Block erstellen',
  add_item: 'Item erstellen',
  add_entity: 'Entity erstellen',
  add_recipe: 'Rezept erstellen',
  add_creative_tab: 'Creative Tab erstellen',
  add_gui: 'GUI erstellen',
  set_gui: 'GUI bearbeiten',
  add_advancement: 'Advancement erstellen',
  add_enchantment: 'Enchantment erstellen',
  add_loot_table: 'Loot Table erstellen',
  add_sound: 'Sound erstellen',
  add_custom_class: 'Custom-Klasse erstellen',
  remove_block: 'Block entfernen',
  remove_item: 'Item entfernen',
  remove_entity: 'Entity entfernen',
  remove_recipe: 'Rezept entfernen',
  remove_creative_tab: 'Creative Tab entfernen',
  remove_gui: 'GUI entfernen',
  remove_advancement: 'Advancement entfernen',
  remove_enchantment: 'Enchantment entfernen',
  remove_loot_table: 'Loot Table entfernen',
  remove_sound: 'Sound entfernen',
  remove_custom_class: 'Custom-Klasse entfernen',
  set_texture: 'Textur setzen',
  assign_texture: 'Textur zuweisen',
  set_code: 'Code setzen',
  read_element: 'Element lesen',
} as const;

export type ActionType = keyof typeof ACTION_LABELS;
export type ActionData = Record<string, unknown>;

export interface AiAction {
  type: ActionType;
  label: string;
  data: ActionData;
  applied: boolean;
  /** Set when the user turned down an action that carries code. */
  declined?: boolean;
}

export interface PlanQuestion {
  question: string;
  options: string[];
  answered?: string;
}

const isType = (t: string): t is ActionType => Object.prototype.hasOwnProperty.call(ACTION_LABELS, t);
const TAG = /\[ACTION:([A-Za-z_]+)\]/g;

/** The end (exclusive) of the JSON object starting at `start`, or -1 when it never closes. */
export function objectEnd(text: string, start: number): number {
  let depth = 0;
  let inString = false;
  for (let i = start; i < text.length; i++) {
    const c = text[i];
    if (inString) {
      if (c === '\\') i++;
      else if (c === '"') inString = false;
    } else if (c === '"') inString = true;
    else if (c === '{') depth++;
    else if (c === '}' && --depth === 0) return i + 1;
  }
  return -1;
}

function subject(d: ActionData): string {
  if (d.textureName != null) return `${d.textureName} → ${d.target ?? ''}`;
  for (const k of ['displayName', 'name', 'target']) if (d[k] != null && d[k] !== '') return String(d[k]);
  return '?';
}

export const labelOf = (type: ActionType, d: ActionData) => `${ACTION_LABELS[type]}: ${subject(d)}`;

interface Block {
  start: number;
  end: number;
  action: AiAction | null;
}

function blocks(text: string): Block[] {
  const out: Block[] = [];
  for (const m of text.matchAll(TAG)) {
    if (!isType(m[1])) continue;
    const start = m.index!;
    let at = start + m[0].length;
    while (at < text.length && /\s/.test(text[at])) at++;
    if (text[at] !== '{') {
      out.push({ start, end: start + m[0].length, action: null });
      continue;
    }
    const end = objectEnd(text, at);
    if (end < 0) {
      // An object cut off by the end of the answer: neither applied nor shown.
      out.push({ start, end: text.length, action: null });
      break;
    }
    let data: unknown;
    try {
      data = JSON.parse(text.slice(at, end));
    } catch {
      data = null; // a broken object drops only its own action
    }
    const ok = data !== null && typeof data === 'object' && !Array.isArray(data);
    out.push({
      start,
      end,
      action: ok ? { type: m[1], label: labelOf(m[1], data as ActionData), data: data as ActionData, applied: false } : null,
    });
  }
  return out.filter((b, i) => i === 0 || b.start >= out[i - 1].end);
}

const PLAN_LINE = /^.*?\[PLAN_QUESTION\](.*?)\[OPTIONS\](.*)$/;

export function planQuestions(text: string): PlanQuestion[] {
  const out: PlanQuestion[] = [];
  for (const line of text.split('\n')) {
    const m = PLAN_LINE.exec(line);
    if (!m) continue;
    out.push({
      question: m[1].trim(),
      options: m[2]
        .split('|')
        .map((o) => o.trim())
        .filter(Boolean),
    });
  }
  return out;
}

const dropPlanLines = (text: string) => text.replace(/\[PLAN_QUESTION\].*?\[OPTIONS\][^\n]*/g, '');

/** A finished answer: its actions in text order, its questions and the text to show. */
export function parseAnswer(text: string): { actions: AiAction[]; questions: PlanQuestion[]; display: string } {
  const bs = blocks(text);
  let display = '';
  let at = 0;
  for (const b of bs) {
    display += text.slice(at, b.start);
    at = b.end;
  }
  display += text.slice(at);
  return {
    actions: bs.flatMap((b) => (b.action ? [b.action] : [])),
    questions: planQuestions(text),
    display: dropPlanLines(display).trim(),
  };
}

const PARTIAL_TAG = /\[(?:A(?:C(?:T(?:I(?:O(?:N(?::[A-Za-z_]*)?)?)?)?)?)?)?$/;

/** The text shown while an answer streams: no action blocks, no open or partial tag. */
export function liveDisplay(buffer: string): string {
  let out = '';
  let at = 0;
  TAG.lastIndex = 0;
  for (const m of buffer.matchAll(TAG)) {
    if (m.index! < at) continue;
    out += buffer.slice(at, m.index);
    let i = m.index! + m[0].length;
    while (i < buffer.length && /\s/.test(buffer[i])) i++;
    if (i >= buffer.length) return trimEnd(out); // the tag's object has not arrived yet
    if (buffer[i] !== '{') {
      at = i;
      continue;
    }
    const close = buffer.indexOf('}', i);
    if (close < 0) return trimEnd(out);
    i = close + 1;
    while (i < buffer.length && (buffer[i] === ' ' || buffer[i] === '\t')) i++;
    if (buffer[i] === '\r') i++;
    if (buffer[i] === '\n') i++;
    at = i;
  }
  out += buffer.slice(at);
  return trimEnd(dropPlanLines(out.replace(/\[PLAN_QUESTION\][^\n]*$/, '')).replace(PARTIAL_TAG, ''));
}

const trimEnd = (s: string) => dropPlanLines(s).replace(PARTIAL_TAG, '').replace(/\s+$/, '');
