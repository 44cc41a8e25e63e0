// The small Markdown of assistant answers, read line by line into blocks and inline pieces.
// The page renders these as elements with text content, never as HTML, so markup in an answer
// shows as text; links carry only http and https addresses.
import { isWebUrl } from '@quor/shared';

export type Inline =
  | { kind: 'text'; text: string }
  | { kind: 'bold'; text: string }
  | { kind: 'em'; text: string }
  | { kind: 'code'; text: string }
  | { kind: 'link'; text: string; url: string };

export type Block =
  | { kind: 'code'; lang: string; text: string }
  | { kind: 'space' }
  | { kind: 'rule' }
  | { kind: 'heading'; level: 1 | 2 | 3; inline: Inline[] }
  | { kind: 'ul'; items: Inline[][] }
  | { kind: 'ol'; items: Inline[][] }
  | { kind: 'p'; inline: Inline[] };

const INLINE = /\*\*(.+?)\*\*|`([^`]+)`|\[([^\]]+)\]\(([^)\s]+)\)|\*([^*]+)\*/g;

export function inline(text: string): Inline[] {
  const out: Inline[] = [];
  let at = 0;
  for (const m of text.matchAll(INLINE)) {
    if (m.index! > at) out.push({ kind: 'text', text: text.slice(at, m.index) });
    if (m[1] !== undefined) out.push({ kind: 'bold', text: m[1] });
    else if (m[2] !== undefined) out.push({ kind: 'code', text: m[2] });
    else if (m[3] !== undefined)
      out.push(isWebUrl(m[4]) ? { kind: 'link', text: m[3], url: m[4] } : { kind: 'text', text: m[3] });
    else out.push({ kind: 'em', text: m[5] });
    at = m.index! + m[0].length;
  }
  if (at < text.length) out.push({ kind: 'text', text: text.slice(at) });
  return out;
}

export function blocks(text: string): Block[] {
  const out: Block[] = [];
  const lines = text.split('\n');
  for (let i = 0; i < lines.length; i++) {
    const line = lines[i];
    const fence = /^\s*```(.*)$/.exec(line);
    if (fence) {
      const body: string[] = [];
      for (i++; i < lines.length && !/^\s*```\s*$/.test(lines[i]); i++) body.push(lines[i]);
      out.push({ kind: 'code', lang: fence[1].trim(), text: body.join('\n') });
      continue;
    }
    if (!line.trim()) {
      if (out.at(-1)?.kind !== 'space') out.push({ kind: 'space' });
      continue;
    }
    if (/^\s*([-*_])(\s*\1){2,}\s*$/.test(line)) {
      out.push({ kind: 'rule' });
      continue;
    }
    const h = /^(#{1,3})\s+(.*)$/.exec(line);
    if (h) {
      out.push({ kind: 'heading', level: h[1].length as 1 | 2 | 3, inline: inline(h[2]) });
      continue;
    }
    const ul = /^\s*[-*]\s+(.*)$/.exec(line);
    const ol = /^\s*\d+\.\s+(.*)$/.exec(line);
    const item = ul ?? ol;
    if (item) {
      const kind = ul ? 'ul' : 'ol';
      const last = out.at(-1);
      if (last && last.kind === kind) last.items.push(inline(item[1]));
      else out.push({ kind, items: [inline(item[1])] });
      continue;
    }
    out.push({ kind: 'p', inline: inline(line) });
  }
  return out;
}
