// What an export must not hold, checked over the files it wrote: two parts of the project at
// one path, a file or class name no file system takes, a class that one of its package's
// imports would hide. Each finding names the part of the project to change.
import JAVA_LANG from '../../../../../src/kilngen/shared/java_lang.json';
import { shown } from './names';
import { GENERATED, type Out } from './output';

/** The longest file name most file systems (and the zip tools that unpack into them) take. */
export const NAME_LIMIT = 255;

const bytes = (s: string) => new TextEncoder().encode(s).length;

/** The class files javac makes of a source: the top-level class, its named and anonymous inner classes. */
function classFiles(stem: string, source: string): string[] {
  const out = [`${stem}.class`];
  for (const m of source.matchAll(/\b(?:class|interface|enum|record)\s+([A-Za-z_$][\w$]*)/g))
    if (m[1] !== stem) out.push(`${stem}$${m[1]}.class`);
  if (/\bnew\s+[\w.]+(?:<[^>;]*>)?\s*\([^;{]*\)\s*\{/.test(source)) out.push(`${stem}$1.class`);
  return out;
}

/** One finding per part of the project: its longest file name beyond the limit. */
function tooLong(out: Out): string[] {
  const longest = new Map<string, string>();
  for (const { path, owner } of out.owners.values()) {
    const names = path.split('/');
    const stem = path.endsWith('.java') ? names[names.length - 1].slice(0, -5) : null;
    if (stem !== null && path in out.files) names.push(...classFiles(stem, out.files[path]));
    for (const n of names) if (bytes(n) > NAME_LIMIT && bytes(n) > bytes(longest.get(owner) ?? '')) longest.set(owner, n);
  }
  return [...longest].map(
    ([owner, n]) =>
      `${owner}: der Name ist zu lang – die Datei „${shown(n)}“ hätte ${bytes(n)} Bytes (höchstens ${NAME_LIMIT})`,
  );
}

/**
 * A class of the generated code that an import in its own file would hide: javac then takes the
 * imported class. (Other classes name the main class in full, so a main class named like a class
 * they import is no clash.)
 */
function hidden(out: Out): string[] {
  const found: string[] = [];
  for (const [path, text] of Object.entries(out.files)) {
    if (!path.endsWith('.java') || out.handWritten.has(path)) continue;
    const stem = path.slice(path.lastIndexOf('/') + 1, -5);
    for (const m of text.matchAll(/^import\s+[\w.]+\.(\w+)\s*;/gm)) {
      const owner = out.owners.get(path.toLowerCase())?.owner ?? GENERATED;
      if (m[1] === stem) found.push(`${owner} und der erzeugte Code würden beide „${m[1]}“ heißen`);
    }
  }
  return [...new Set(found)];
}

const LANG = new Set<string>(JAVA_LANG);
const folder = (path: string) => path.slice(0, path.lastIndexOf('/'));
const stemOf = (path: string) => path.slice(path.lastIndexOf('/') + 1, -'.java'.length);

/**
 * A hand-written class named like one of java.lang in a package that generated classes share:
 * every class sees java.lang's names unqualified, so the generated code's String or Override
 * would name the modder's class instead, as the native generator refuses too.
 */
function hidesJavaLang(out: Out): string[] {
  const generated = new Set(
    Object.keys(out.files)
      .filter((path) => path.endsWith('.java') && !out.handWritten.has(path))
      .map(folder),
  );
  return [...out.handWritten]
    .filter((path) => LANG.has(stemOf(path)) && generated.has(folder(path)))
    .map(
      (path) =>
        `${out.owners.get(path.toLowerCase())?.owner ?? GENERATED} und Java selbst würden beide „${stemOf(path)}“ heißen`,
    );
}

/** Every finding over an exporter's files; none for an export that can be unpacked and compiled. */
export function exportProblems(out: Out): string[] {
  return [...out.clashes, ...tooLong(out), ...hidden(out), ...hidesJavaLang(out)];
}
