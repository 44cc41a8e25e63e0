// Whatever type a document's field has, an export either succeeds or is refused with a text
// for the modder; it never ends in a script error.
import { describe, expect, it } from 'vitest';
import { ELEMENT_SHAPES } from '../project/shape';
import type { ElementList } from '../project/kinds';
import type { ModLoader, StudioProject } from '../project/types';
import { fixture } from '../../../test/fixture';
import { exportFiles } from './index';
import { ExportRefused } from './names';

/** The fixture with one element of each list, and a procedure. */
function small(loader: ModLoader): StudioProject {
  const p = fixture(loader) as StudioProject & Record<string, unknown[]>;
  for (const list of Object.keys(ELEMENT_SHAPES)) if (Array.isArray(p[list])) p[list] = p[list].slice(0, 1);
  p.blocks = [fixture(loader).blocks[2]];
  p.guiScreens![0].linkedBlock = p.blocks[0].name;
  p.procedures = [{ id: 'p', name: 'P', trigger: 'rightClickBlock', actions: [{ kind: 'give', params: {} }] }];
  p.textures = [{ id: 't', name: 'T', dataUrl: '', createdAt: '' }];
  return p;
}

const WRONG: unknown[] = [null, 7, 'text', true, {}, [7]];
const CASES = Object.entries(ELEMENT_SHAPES).flatMap(([list, fields]) =>
  Object.keys(fields).map((field) => [list as ElementList, field] as const),
);

describe.each<ModLoader>(['forge', 'neoforge', 'fabric'])('a %s export of wrong-typed fields', (loader) => {
  const base = small(loader);
  it.each(CASES)('%s.%s', (list, field) => {
    for (const wrong of WRONG) {
      const p = structuredClone(base) as unknown as Record<string, Record<string, unknown>[]>;
      p[list][0] = { ...p[list][0], [field]: wrong };
      try {
        exportFiles(p as unknown as StudioProject);
      } catch (e) {
        expect(e, `${JSON.stringify(wrong)}: ${String(e)}`).toBeInstanceOf(ExportRefused);
      }
    }
  });
});
