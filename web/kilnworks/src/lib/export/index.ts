// Turning a studio project into a mod source archive for its loader.
import type { StudioProject } from '../project/types';
import { codeLoader } from '../code/loader';
import { holdsProcedureCode, procedurePatch } from '../code/procedures';
import { exportFabric } from './fabric';
import { exportForge } from './forge';
import { exportProblems } from './checks';
import { documentProblems } from './rules';
import { ExportRefused, normalise, safeName } from './names';
import { repairProject } from '../project/open';
import { longNames } from '../project/validate';
import { giveItemProblems, olderJavaProblems, referenceProblems, resolveReferences } from '../project/references';
import { exportNeoForge } from './neoforge';
import type { ExportFiles } from './output';
import { zipBlob } from './zip';

export interface ExportResult extends ExportFiles {
  zipBlob: Blob;
}

/** Which exporter serves a project. */
export const exporterOf = codeLoader;

/**
 * The exporters import the mod's own packages (blocks, gui, ...) by wildcard; a package that
 * holds no class in this export cannot be imported, so those lines go.
 */
function dropEmptyImports(out: ExportFiles): ExportFiles {
  const packages = new Set(
    Object.keys(out.files)
      .filter((n) => n.endsWith('.java'))
      .map((n) =>
        n
          .replace(/^src\/main\/java\//, '')
          .replace(/\/[^/]+$/, '')
          .replace(/\//g, '.'),
      ),
  );
  for (const [n, text] of Object.entries(out.files))
    if (n.endsWith('.java'))
      out.files[n] = text.replace(/^import (net\.kilnworks\.[\w.]+)\.\*;\n/gm, (line, pkg: string) =>
        packages.has(pkg) ? line : '',
      );
  return out;
}

/** The files of a project's export, without the archive. */
export function exportFiles(document: StudioProject): ExportFiles {
  // A document that did not come through opening (the assistant's, an older store's) may hold
  // fields of another type; the exporters read each field as its type.
  const r = repairProject(document);
  if (!r.ok) throw new ExportRefused([`kein Projekt (${r.reason})`]);
  const original = r.project;
  const long = longNames(original);
  if (long.length) throw new ExportRefused(long);
  const kind = exporterOf(original);
  // The NeoForge 1.21.1 export writes no entities, so it has no spawn eggs to name.
  const eggs = kind !== 'neoforge';
  const missing = [
    ...referenceProblems(original, eggs),
    ...giveItemProblems(original),
    ...olderJavaProblems(original, kind),
  ];
  if (missing.length) throw new ExportRefused(missing);
  // Every reference as the element it names is registered in this export; the procedures'
  // classes compiled for the loader exported to, whatever the project held before (a class
  // whose procedure is gone goes with it, as in the studio).
  const resolved = { ...original, ...resolveReferences(original, safeName, eggs) };
  const procedures = Array.isArray(resolved.procedures) ? resolved.procedures : [];
  const project = holdsProcedureCode(resolved) ? { ...resolved, ...procedurePatch(resolved, procedures, kind) } : resolved;
  const normalised = normalise(project, kind === 'neoforge');
  const refused = documentProblems(normalised, kind);
  if (refused.length) throw new ExportRefused(refused);
  const out =
    kind === 'fabric'
      ? exportFabric(normalised)
      : kind === 'neoforge'
        ? exportNeoForge(normalised)
        : exportForge(normalised);
  const problems = exportProblems(out);
  if (problems.length) throw new ExportRefused(problems);
  return dropEmptyImports(out);
}

export function exportProject(project: StudioProject): ExportResult {
  const files = exportFiles(project);
  return { files: files.files, binaryFiles: files.binaryFiles, zipBlob: zipBlob(files) };
}

export function archiveName(project: StudioProject): string {
  const p = normalise(project, true);
  return `${p.modId}-v${p.version}.zip`;
}
