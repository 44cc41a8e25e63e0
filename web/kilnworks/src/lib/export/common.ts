// Files every exporter writes the same way: README, run scripts, the project copy, custom classes.
import type { StudioProject } from '../project/types';
import { pkgOf } from './java';
import type { Out } from './output';

/** A class's source with the package line of where it is written (one the code brings is replaced). */
export function withPackage(code: string, pkg: string): string {
  const body = code.replace(/^(\s*(\/\/[^\n]*|\/\*[\s\S]*?\*\/)?\s*)*package\s+[\w.]+\s*;[ \t]*\n?/, '');
  return `package ${pkg};\n\n${body.replace(/^\s*\n/, '')}`;
}

export function writeCustomClasses(out: Out, p: StudioProject): void {
  for (const c of p.customClasses ?? []) {
    const pkg = pkgOf(p.modId) + (c.packageSuffix ? `.${c.packageSuffix}` : '');
    out.java(pkg, c.name, withPackage(String(c.code ?? ''), pkg));
  }
}

export function writeReadme(out: Out, p: StudioProject, loaderLine: string): void {
  const list = (title: string, lines: string[]) =>
    lines.length ? `## ${title}\n${lines.map((l) => `- ${l}`).join('\n')}\n\n` : '';
  out.text(
    'README.md',
    `# ${p.name}\n\n${p.description || ''}\n\n- Author: ${p.author}\n- Version: ${p.version}\n- Mod ID: ${p.modId}\n\n` +
      list(
        'Blocks',
        p.blocks.map((b) => `${b.displayName} (${b.name})`),
      ) +
      list(
        'Items',
        p.items.map((i) => `${i.displayName} (${i.name})`),
      ) +
      list(
        'Entities',
        p.entities.map((e) => `${e.displayName} (${e.hostile ? 'Hostile' : 'Passive'})`),
      ) +
      list(
        'Recipes',
        p.recipes.map((r) => r.name),
      ) +
      list(
        'Enchantments',
        p.enchantments.map((e) => e.displayName),
      ) +
      `## Testing\n\n1. ${loaderLine}\n2. Run \`./gradlew runClient\`\n\n## Building\n\nRun \`./gradlew build\`; the jar is in build/libs.\n`,
  );
}

export function writeRunScripts(out: Out, sh = true): void {
  out.text('run_client.bat', '@echo off\necho Starting Minecraft client...\ngradlew runClient\npause\n');
  if (sh) out.text('run_client.sh', '#!/bin/sh\n./gradlew runClient\n');
}

export const projectCopy = (out: Out, p: StudioProject) => out.text('kilnworks-project.json', JSON.stringify(p, null, 2));

/** A text inside a TOML basic string. */
export const toml = (s: unknown) =>
  String(s ?? '')
    .replace(/\\/g, '\\\\')
    .replace(/"/g, '\\"')
    .replace(/\n/g, '\\n')
    .replace(/\r/g, '\\r')
    .replace(/\t/g, '\\t');
/** A text inside a TOML literal multi-line string (''' ... '''): it may not contain the closing quotes. */
export const tomlLiteral = (s: unknown) => String(s ?? '').replace(/'''/g, "''");
