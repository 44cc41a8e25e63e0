// Hand-written classes of the Code tab.
import type { CustomClass } from '../project/types';
import { newId } from '../project/defaults';

export const CLASS_TEMPLATE = [
  'import net.minecraftforge.fml.common.Mod;',
  '',
  '// Tipp: Diese Klasse wird 1:1 in das exportierte Mod-Projekt geschrieben.',
  '// Die package-Zeile fügt Kilnworks automatisch hinzu.',
  'public class NewClass {',
  '',
  '}',
].join('\n');

export const newCustomClass = (): CustomClass => ({ id: newId(), name: 'NewClass', packageSuffix: '', code: CLASS_TEMPLATE, description: '' });

/** Classes compiled from procedures are rewritten from them; the Code tab lists every class. */
export const isProcedureClass = (c: CustomClass) => String(c.id).startsWith('proc_');
