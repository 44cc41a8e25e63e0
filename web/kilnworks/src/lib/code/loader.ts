// Which loader's names the generated and hand-written code of a project is written in.
import type { StudioProject } from '../project/types';

export type CodeLoader = 'forge' | 'neoforge' | 'fabric';

/**
 * The loader whose API the exported code uses: Fabric; NeoForge from 1.21 on; otherwise
 * Forge (NeoForge on 1.20.1 still builds against Forge's packages).
 */
export function codeLoader(p: Pick<StudioProject, 'modLoader' | 'minecraftVersion'>): CodeLoader {
  const loader = p.modLoader ?? 'forge';
  if (loader === 'fabric') return 'fabric';
  if (loader === 'neoforge' && String(p.minecraftVersion ?? '').startsWith('1.21')) return 'neoforge';
  return 'forge';
}

export const LOADER_LABEL: Record<CodeLoader, string> = { forge: 'Forge', neoforge: 'NeoForge', fabric: 'Fabric' };
