// Hand-written classes of the Code tab.
import type { CustomClass } from '../project/types';
import { newId } from '../project/defaults';
import type { CodeLoader } from './loader';

/** The import a new class starts with: the loader's Mod annotation, or Fabric's entry point, which stands in for it. */
const MOD_IMPORT: Record<CodeLoader, string> = {
  forge: 'import net.minecraftforge.fml.common.Mod;',
  neoforge: 'import net.neoforged.fml.common.Mod;',
  fabric: 'import net.fabricmc.api.ModInitializer;',
};

export const classTemplate = (loader: CodeLoader) =>
  [
    MOD_IMPORT[loader],
    '',
    '// Tipp: Diese Klasse wird 1:1 in das exportierte Mod-Projekt geschrieben.',
    '// Die package-Zeile fügt Kilnworks automatisch hinzu.',
    'public class NewClass {',
    '',
    '}',
  ].join('\n');

export const newCustomClass = (loader: CodeLoader): CustomClass => ({
  id: newId(),
  name: 'NewClass',
  packageSuffix: '',
  code: classTemplate(loader),
  description: '',
});

/** Classes compiled from procedures are rewritten from them; the Code tab lists every class. */
export const isProcedureClass = (c: CustomClass) => String(c.id).startsWith('proc_');
