// A copy of a project for another loader or game version, with notes on what has to be
// adapted by hand.
import { newId, nowIso } from '../project/defaults';
import type { ModLoader, StudioProject } from '../project/types';
import { FALLBACK_VERSIONS, type VersionInfo } from '../versions';
import { isProcedureClass } from '../code/classes';
import { codeLoader, LOADER_LABEL as CODE_LABEL, type CodeLoader } from '../code/loader';
import { procedurePatch } from '../code/procedures';
import { handWrittenGoals, handWrittenMethods } from '../editors/entity';
import { leftOutParts, partsText } from './coverage';

export interface MigrationWarning {
  type: 'info' | 'version_change' | 'custom_code' | 'api_difference';
  severity: 'info' | 'warning' | 'error';
  message: string;
}

export const LOADER_LABEL: Record<ModLoader, string> = { forge: 'Forge', neoforge: 'NeoForge', fabric: 'Fabric' };

const minor = (v: string) => Number(v.split('.')[1] ?? 0);
const javaOf = (v: string) => (minor(v) >= 21 ? 21 : minor(v) >= 17 ? 17 : minor(v) === 16 ? 16 : 8);
const filled = (v: unknown) => typeof v === 'string' && v.trim() !== '';

function codeWarnings(p: StudioProject, loaderChanges: boolean): MigrationWarning[] {
  const out: MigrationWarning[] = [];
  const custom =
    [...p.blocks, ...p.items].some((e) => filled(e.customImports) || filled(e.customMethods)) ||
    p.entities.some((e) => filled(e.customImports) || filled(handWrittenMethods(e)) || filled(handWrittenGoals(e)));
  if (custom)
    out.push({
      type: 'custom_code',
      severity: 'warning',
      message:
        'Custom Java-Code (Imports/Methoden) muss manuell angepasst werden — APIs können sich zwischen Versionen und Loadern unterscheiden.',
    });
  if (loaderChanges && p.entities.some((e) => ['onTick', 'onHurt', 'onSpawn', 'onDeath'].some((k) => filled(e[k]))))
    out.push({
      type: 'api_difference',
      severity: 'info',
      message: 'Entity Event-Hooks (onTick, onHurt, etc.) — API-Methodennamen unterscheiden sich zwischen Forge und Fabric.',
    });
  return out;
}

/**
 * What cannot follow the project to another loader's API: procedures are compiled anew for it,
 * but hand-written classes and the event code of blocks and items keep the old loader's names.
 */
function loaderCodeWarnings(p: StudioProject, from: CodeLoader, to: CodeLoader): MigrationWarning[] {
  if (from === to) return [];
  const out: MigrationWarning[] = [];
  const own = (p.customClasses ?? []).filter((c) => !isProcedureClass(c) && filled(c.code)).map((c) => c.name);
  if (own.length)
    out.push({
      type: 'custom_code',
      severity: 'warning',
      message: `Eigene Klassen (${own.join(', ')}) werden nicht übertragen: Imports, Mod-Annotation und Events von ${CODE_LABEL[from]} müssen für ${CODE_LABEL[to]} von Hand angepasst werden.`,
    });
  if ([...p.blocks, ...p.items].some((e) => ['onRightClick', 'onBreak', 'onAttack'].some((k) => filled(e[k]))))
    out.push({
      type: 'custom_code',
      severity: 'warning',
      message: `Event-Code von Blöcken und Items (onRightClick, onBreak, onAttack) nutzt die Namen von ${CODE_LABEL[from]} und muss für ${CODE_LABEL[to]} angepasst werden.`,
    });
  if (p.procedures?.length)
    out.push({ type: 'info', severity: 'info', message: `Prozeduren werden für ${CODE_LABEL[to]} neu erzeugt.` });
  return out;
}

export function migrateProject(
  project: StudioProject,
  target: ModLoader,
  catalogue: readonly VersionInfo[],
  targetVersion?: string,
): { project: StudioProject; warnings: MigrationWarning[] } {
  const rows = catalogue.length ? catalogue : FALLBACK_VERSIONS;
  const loader: ModLoader = project.modLoader ?? 'forge';
  const current = project.minecraftVersion || '1.20.1';
  if (loader === target && (!targetVersion || targetVersion === current))
    return {
      project,
      warnings: [{ type: 'info', severity: 'info', message: 'Keine Änderungen nötig — Loader und Version sind identisch.' }],
    };
  const warnings: MigrationWarning[] = [];
  const wanted = targetVersion || current;
  let row = rows.find((r) => r.minecraft === wanted && r.supportedLoaders.includes(target));
  if (!row) {
    row = rows.find((r) => r.supportedLoaders.includes(target));
    if (!row)
      return {
        project,
        warnings: [
          { type: 'version_change', severity: 'error', message: `Keine kompatible Version für ${target} gefunden.` },
        ],
      };
    if (row.minecraft !== wanted)
      warnings.push({
        type: 'version_change',
        severity: 'warning',
        message: `MC Version ${wanted} wird von ${target} nicht unterstützt. Wechsel auf ${row.minecraft}.`,
      });
  }
  if (row.minecraft !== current) {
    if (Math.abs(minor(row.minecraft) - minor(current)) >= 3)
      warnings.push({
        type: 'version_change',
        severity: 'warning',
        message: `Großer Versionssprung: ${current} → ${row.minecraft}. Minecraft-APIs haben sich stark verändert.`,
      });
    else warnings.push({ type: 'version_change', severity: 'info', message: `MC Version: ${current} → ${row.minecraft}.` });
    if (javaOf(current) !== row.javaVersion)
      warnings.push({
        type: 'version_change',
        severity: 'info',
        message: `Java-Version ändert sich: Java ${javaOf(current)} → Java ${row.javaVersion}.`,
      });
  }
  warnings.push(...codeWarnings(project, loader !== target));
  if (loader === 'forge' && target === 'fabric')
    warnings.push({
      type: 'api_difference',
      severity: 'info',
      message:
        'Forge → Fabric: DeferredRegister wird durch Registry.register() ersetzt. mods.toml wird durch fabric.mod.json ersetzt.',
    });
  if (loader === 'fabric' && target === 'forge')
    warnings.push({
      type: 'api_difference',
      severity: 'info',
      message:
        'Fabric → Forge: Registry.register() wird durch DeferredRegister ersetzt. fabric.mod.json wird durch mods.toml ersetzt.',
    });
  if (loader === 'neoforge' && target !== 'neoforge')
    warnings.push({
      type: 'api_difference',
      severity: 'info',
      message: `NeoForge → ${LOADER_LABEL[target]}: Registrierungen und Metadaten-Datei werden für den neuen Loader erzeugt.`,
    });
  const parts: string[] = [];
  if (loader !== target) parts.push(LOADER_LABEL[target]);
  if (targetVersion && row.minecraft !== current) parts.push(row.minecraft);
  const copy: StudioProject = {
    ...structuredClone(project),
    id: newId(),
    modLoader: target,
    minecraftVersion: row.minecraft,
    lastModified: nowIso(),
    name: parts.length ? `${project.name} (${parts.join(' ')})` : project.name,
  };
  const [from, to] = [codeLoader(project), codeLoader(copy)];
  warnings.push(...loaderCodeWarnings(project, from, to));
  // Said before the move: what the copy's export will not hold that the original's did.
  const before = new Set(leftOutParts(project, from).map((x) => x.label));
  const lost = leftOutParts(copy, to).filter((x) => !before.has(x.label));
  if (lost.length)
    warnings.push({
      type: 'api_difference',
      severity: 'warning',
      message: `Nicht im ${CODE_LABEL[to]}-Export (bleibt im Projekt, wird aber nicht erzeugt): ${partsText(lost)}.`,
    });
  if (from !== to && copy.procedures?.length) Object.assign(copy, procedurePatch(copy, copy.procedures, to));
  return { project: copy, warnings };
}
