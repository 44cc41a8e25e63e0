// Generated files are written from templates: the file's text as one multi-line string, with a
// named placeholder ({{name}}) wherever a value goes. Each placeholder must get a value and
// each value must have a placeholder, so a misspelt or forgotten name is a failure the
// exporters' tests see instead of a stray "{{name}}" in a modder's project. The native
// generator follows the same rule.

export type Slots = Record<string, string | number | boolean>;

/** A template (not the document) is wrong: a programming error, never shown as a modder's fault. */
export class TemplateError extends Error {}

/**
 * The template with every placeholder replaced by its value. Values are copied as they are:
 * braces or a placeholder-like text inside a value stay text.
 */
export function fill(tmpl: string, slots: Slots): string {
  const used = new Set<string>();
  let out = '';
  let at = 0;
  for (;;) {
    const open = tmpl.indexOf('{{', at);
    if (open < 0) break;
    const close = tmpl.indexOf('}}', open + 2);
    if (close < 0) throw new TemplateError(`template: unclosed placeholder at offset ${open}`);
    const name = tmpl.slice(open + 2, close);
    if (!Object.hasOwn(slots, name)) throw new TemplateError(`template: no value for {{${name}}}`);
    used.add(name);
    out += tmpl.slice(at, open) + String(slots[name]);
    at = close + 2;
  }
  out += tmpl.slice(at);
  for (const name of Object.keys(slots))
    if (!used.has(name)) throw new TemplateError(`template: value '${name}' has no placeholder`);
  return out;
}

/** Each item through `piece`, joined without separator (each piece ends its own lines). */
export const each = <T>(list: readonly T[], piece: (item: T, index: number) => string): string => list.map(piece).join('');
