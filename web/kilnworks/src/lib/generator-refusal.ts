// The native generator (Run, Build JAR) refuses a document it cannot turn into a mod that
// compiles, naming the parts to change in its own English. The studio says it in German, in the
// words its export uses for the same refusals, and adds where the project was to be generated.

/** A refusal of the generator, worded for the modder. */
export class GeneratorRefused extends Error {}

const KINDS: [string, string][] = [
  // The longer phrases first: "(its block item)" holds the words "block" and "item".
  ['(its block entity)', '(seine Block-Entity)'],
  ['(its block item)', '(sein Block-Item)'],
  ['(its spawn egg)', '(sein Spawn-Ei)'],
  ['(its screen)', '(sein Screen)'],
  ['(its model)', '(sein Modell)'],
  ['the progress arrow', 'der Fortschrittspfeil'],
  ['GUI screen', 'GUI'],
  ['creative tab', 'Creative Tab'],
  ['custom class', 'Klasse'],
  ['ore block', 'Erz-Block'],
  ['block', 'Block'],
  ['item', 'Item'],
  ['entity', 'Entity'],
  ['sound', 'Sound'],
  ['recipe', 'Rezept'],
  ['property', 'Eigenschaft'],
  ['animation', 'Animation'],
  ['variant', 'Variante'],
];

/** "block 'lamp' property 'lit'" -> "Block „lamp“ Eigenschaft „lit“": only the words outside the names change. */
function who(owner: string): string {
  if (owner === 'the generated code') return 'der erzeugte Code';
  const mod = /^the mod id '(.*)'$/.exec(owner);
  if (mod) return `die Mod-ID „${mod[1]}“`;
  return owner
    .split(/('[^']*')/)
    .map((part) => {
      if (part.startsWith("'") && part.endsWith("'") && part.length > 1) return `„${part.slice(1, -1)}“`;
      let out = part;
      for (const [en, de] of KINDS) out = out.split(en).join(de);
      return out;
    })
    .join('');
}

function scope(text: string): string {
  if (text === 'the main class') return 'in der Hauptklasse';
  if (text === "the mod's package") return 'im Paket der Mod';
  if (text === "the mod's registers") return 'in den Registern der Mod';
  if (text.startsWith("the mod's package ")) return `im Paket ${text.slice(18)} der Mod`;
  return text.replace(/^class /, 'in der Klasse ');
}

type Reword = [RegExp, (...m: string[]) => string];

/** Each sentence the generator refuses with, and its German. */
const SENTENCES: Reword[] = [
  [
    /^(.+) and (.+) would both be named (\S+) in (.+); give (.+) another name$/,
    (a, b, name, where, give) =>
      `${who(a)} und ${who(b)} würden beide „${name}“ heißen (${scope(where)}); ` +
      (give === 'one of them' ? 'benenne einen von beiden um' : `benenne ${who(give)} um`),
  ],
  [
    /^(.+) would be named (\S+) like Java's own java\.lang\.\S+, which the mod's code then could not reach; give it another name$/,
    (a, name) => `${who(a)} und Java selbst würden beide „${name}“ heißen; gib einen anderen Namen`,
  ],
  [
    /^(.+) would get a class name of (\d+) characters \('(.*)'\), too long for its class file \(at most (\d+) bytes\); give it a shorter name$/,
    (a, n, start, max) =>
      `${who(a)}: der Klassenname hätte ${n} Zeichen („${start}“), zu lang für seine Klassendatei (höchstens ${max} Bytes)`,
  ],
  [
    /^(.+) has a name of \d+ characters, more than the (\d+) the studio takes; give it a shorter name$/,
    (a, max) => `${who(a)}: Name darf höchstens ${max} Zeichen lang sein`,
  ],
  [
    /^(.+) would get a file name of (\d+) bytes \('(.*)'\), more than the (\d+) a file system allows; give it a shorter name$/,
    (a, n, start, max) => `${who(a)}: der Name ist zu lang – die Datei „${start}“ hätte ${n} Bytes (höchstens ${max})`,
  ],
  [
    /^(.+) and (.+) would both write (.+); give one of them another name$/,
    (a, b, path) => `${who(a)} und ${who(b)} würden beide „${path}“ schreiben`,
  ],
  [
    /^(.+): the tempt goal's item '(.*)' is no item id; choose an item such as minecraft:wheat$/,
    (a, item) => `${who(a)}: „${item}“ ist kein Item; wähle ein Item wie minecraft:wheat`,
  ],
  [
    /^(.+): its \w+ sound '(.*)' names a sound the project does not have; .*$/,
    (a, sound) => `${who(a)}: der Sound „${sound}“ ist kein Sound des Projekts`,
  ],
  [
    /^(.+): its \w+ sound '(.*)' is no sound of the game; .*$/,
    (a, sound) => `${who(a)}: den Sound „${sound}“ gibt es im Spiel nicht`,
  ],
];

const PREFIX = 'Failed to generate: ';

/**
 * The generator's refusal in the studio's words (`title` says what could not happen), or null
 * for any other failure. A sentence this page does not know yet keeps its English words.
 */
export function generatorRefusal(text: string, title: string, projectPath: string): GeneratorRefused | null {
  const at = text.indexOf(PREFIX);
  if (at < 0) return null;
  const reason = text.slice(at + PREFIX.length).trim();
  let said = reason;
  for (const [pattern, reword] of SENTENCES) {
    const m = pattern.exec(reason);
    if (m) {
      said = reword(...m.slice(1));
      break;
    }
  }
  return new GeneratorRefused(`${title}: ${said}. Das Projekt liegt in: ${projectPath}`);
}
