// Turning a studio project into a mod source archive for its loader.
import type { StudioProject } from '../project/types';
import { exportFabric } from './fabric';
import { exportForge } from './forge';
import { normalise } from './names';
import { exportNeoForge } from './neoforge';
import type { ExportFiles } from './output';
import { zipBlob } from './zip';

export interface ExportResult extends ExportFiles {
  zipBlob: Blob;
}

/** Which exporter serves a project. */
export function exporterOf(p: Pick<StudioProject, 'modLoader' | 'minecraftVersion'>): 'forge' | 'neoforge' | 'fabric' {
  const loader = p.modLoader ?? 'forge';
  if (loader === 'fabric') return 'fabric';
  if (loader === 'neoforge' && String(p.minecraftVersion ?? '').startsWith('1.21')) return 'neoforge';
  return 'forge';
}

/** The files of a project's export, without the archive. */
export function exportFiles(project: StudioProject): ExportFiles {
  const kind = exporterOf(project);
  if (kind === 'fabric') return exportFabric(normalise(project));
  if (kind === 'neoforge') return exportNeoForge(normalise(project, true));
  return exportForge(normalise(project));
}

export function exportProject(project: StudioProject): ExportResult {
  const files = exportFiles(project);
  return { files: files.files, binaryFiles: files.binaryFiles, zipBlob: zipBlob(files) };
}

export function archiveName(project: StudioProject): string {
  const p = normalise(project, true);
  return `${p.modId}-v${p.version}.zip`;
}
