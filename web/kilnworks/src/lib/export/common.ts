// Files every exporter writes the same way: README, run scripts, the project copy, custom classes.
import type { StudioProject } from '../project/types';
import { pkgOf } from './java';
import { javaPath, type Out } from './output';
import { who } from './names';
import { fill } from './template';

const WITH_PACKAGE = String.raw`package {{pkg}};

{{body}}`;

/** A class's source with the package line of where it is written (one the code brings is replaced). */
export function withPackage(code: string, pkg: string): string {
  const body = code.replace(/^(\s*(\/\/[^\n]*|\/\*[\s\S]*?\*\/)?\s*)*package\s+[\w.]+\s*;[ \t]*\n?/, '');
  return fill(WITH_PACKAGE, { pkg, body: body.replace(/^\s*\n/, '') });
}

export function writeCustomClasses(out: Out, p: StudioProject): void {
  for (const c of p.customClasses ?? []) {
    const pkg = pkgOf(p.modId) + (c.packageSuffix ? `.${c.packageSuffix}` : '');
    out.as(who.customClass(c.name), () => out.java(pkg, c.name, withPackage(String(c.code ?? ''), pkg)));
    out.handWritten.add(javaPath(pkg, c.name));
  }
}

const README = `# {{name}}

{{description}}

- Author: {{author}}
- Version: {{version}}
- Mod ID: {{modId}}

{{lists}}## Testing

1. {{loaderLine}}
2. This folder has no Gradle wrapper yet. With Gradle installed, run
   \`gradle wrapper --gradle-version {{gradle}}\` here once: it writes \`gradlew\`,
   \`gradlew.bat\` and \`gradle/wrapper/gradle-wrapper.jar\`
3. Run \`./gradlew runClient\` (on Windows \`gradlew runClient\` or \`run_client.bat\`)

## Building

Run \`./gradlew build\`; the jar is in build/libs.
`;

const README_LIST = `## {{title}}
{{lines}}

`;

/**
 * The read-me, with how to test and build. The archive holds no Gradle wrapper (its jar is
 * Gradle's own binary, not something the page writes), so the read-me says how to make one
 * with the Gradle version the build's plugin works with: `gradle` names it.
 */
export function writeReadme(out: Out, p: StudioProject, loaderLine: string, gradle: string): void {
  const list = (title: string, lines: string[]) =>
    lines.length ? fill(README_LIST, { title, lines: lines.map((l) => `- ${l}`).join('\n') }) : '';
  const lists =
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
    );
  out.text(
    'README.md',
    fill(README, {
      name: p.name,
      description: p.description || '',
      author: p.author,
      version: p.version,
      modId: p.modId,
      lists,
      loaderLine,
      gradle,
    }),
  );
}

const RUN_BAT = String.raw`@echo off
echo Starting Minecraft client...
gradlew runClient
pause
`;

const RUN_SH = String.raw`#!/bin/sh
./gradlew runClient
`;

export function writeRunScripts(out: Out, sh = true): void {
  out.text('run_client.bat', RUN_BAT);
  if (sh) out.text('run_client.sh', RUN_SH);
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
