/// <reference types="node" />
// The exported trees compile: every exporter's fixture (with a procedure per trigger using
// every action, and a new class from the loader's template) and a few hundred seeded random
// documents are written to disk and compiled with javac against the compile-only stand-ins of
// each loader's API in tests/javastubs. A failing random document is printed with its seed.
// Runs when QUOR_JAVAC is set (the ctest entry sets it); QUOR_JAVAC_OUT keeps the trees.
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { describe, expect, it } from 'vitest';
import { classTemplate } from '../code/classes';
import { codeLoader } from '../code/loader';
import { ACTION_KINDS, newAction, procedurePatch, TRIGGER_IDS } from '../code/procedures';
import type { ModLoader, StudioProject } from '../project/types';
import { fixture } from './fixture';
import { exportFiles } from './index';
import { randomProject } from './random-project';

const env = process.env;
const STUBS = fileURLToPath(new URL('../../../../../tests/javastubs/', import.meta.url));
const RANDOM = Number(env.QUOR_JAVAC_RANDOM ?? 150);
const FIRST_SEED = Number(env.QUOR_JAVAC_SEED ?? 1);

const CASES: [ModLoader, string, string][] = [
  ['forge', '1.20.1', 'forge-1.20.1'],
  ['neoforge', '1.20.1', 'forge-1.20.1'], // the legacy build compiles against Forge's API
  ['neoforge', '1.21.1', 'neoforge-1.21.1'],
  ['fabric', '1.20.1', 'fabric-1.20.1'],
];

/** The fixture with one procedure per trigger, using every action, and a class from the template. */
function withCode(p: StudioProject): StudioProject {
  const procedures = TRIGGER_IDS.map((trigger, i) => ({
    id: `p${i}`,
    name: `All ${trigger}`,
    trigger,
    actions: ACTION_KINDS.map(newAction),
  }));
  const tmpl = classTemplate(codeLoader(p)).replace('public class NewClass', 'public class Template');
  const q = {
    ...p,
    customClasses: [
      ...p.customClasses,
      { id: 'tmpl', name: 'Template', packageSuffix: 'util', code: tmpl, description: '' },
    ],
  };
  return { ...q, ...procedurePatch(q, procedures) };
}

function write(root: string, project: StudioProject): string[] {
  const files = exportFiles(project).files;
  const java = Object.keys(files).filter((n) => n.endsWith('.java'));
  for (const n of java) {
    fs.mkdirSync(path.join(root, path.dirname(n)), { recursive: true });
    fs.writeFileSync(path.join(root, n), files[n]);
  }
  return java.map((n) => path.join(root, n));
}

function javac(args: string[]): string {
  try {
    execFileSync('javac', ['-nowarn', '-Xmaxerrs', '100', '-encoding', 'UTF-8', ...args], {
      stdio: 'pipe',
      maxBuffer: 64 << 20,
    });
    return '';
  } catch (e) {
    return String((e as { stderr?: Buffer }).stderr ?? e);
  }
}

describe.skipIf(!env.QUOR_JAVAC).each(CASES)('the %s %s export compiles against %s', (loader, version, stubs) => {
  it('fixture and random documents', () => {
    const base = env.QUOR_JAVAC_OUT
      ? path.join(env.QUOR_JAVAC_OUT, `${loader}-${version}`)
      : fs.mkdtempSync(path.join(os.tmpdir(), 'kiln-javac-'));
    fs.rmSync(base, { recursive: true, force: true });
    const stubDir = path.join(STUBS, stubs);
    const stubFiles = fs
      .readdirSync(stubDir, { recursive: true })
      .map(String)
      .filter((f) => f.endsWith('.java'))
      .map((f) => path.join(stubDir, f));
    const classes = path.join(base, 'stubs');
    expect(javac(['-d', classes, ...stubFiles])).toBe('');
    // Each document gets its own mod id, so all trees compile in one run of the compiler.
    const docs = new Map<string, StudioProject>();
    const sources = write(path.join(base, 'fixture'), withCode(fixture(loader, version)));
    for (let seed = FIRST_SEED; seed < FIRST_SEED + RANDOM; seed++) {
      const doc = randomProject(seed, loader);
      if (loader === 'neoforge') doc.minecraftVersion = version;
      docs.set(`r${seed}`, doc);
      sources.push(...write(path.join(base, `r${seed}`), doc));
    }
    const errors = javac(['-cp', classes, '-d', path.join(base, 'classes'), ...sources]);
    if (errors) {
      const seeds = [...new Set([...errors.matchAll(/\/(r\d+)\/src\//g)].map((m) => m[1]))];
      const shown = seeds
        .slice(0, 2)
        .map((s) => `seed ${s.slice(1)} (${loader} ${version}):\n${JSON.stringify(docs.get(s))}`);
      throw new Error(`${errors.split('\n').slice(0, 60).join('\n')}\n${shown.join('\n\n')}`);
    }
    if (!env.QUOR_JAVAC_OUT) fs.rmSync(base, { recursive: true, force: true });
  }, 600_000);
});
