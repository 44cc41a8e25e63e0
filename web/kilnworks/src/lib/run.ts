// Running a project in a development client: the run folder, the stages reported from
// Gradle's output, and one run at a time per page.
import { errorText, type InvokeOf, type ListenOf } from '@quor/shared';
import { GeneratorRefused, generatorRefusal } from './generator-refusal';
import { holdsProcedureCode, procedurePatch } from './code/procedures';
import { repairProject } from './project/open';
import { giveItemProblems, olderJavaProblems, referenceProblems, runNames } from './project/references';
import type { StudioProject } from './project/types';
import { longNames } from './project/validate';

export const ALREADY_RUNNING = 'Minecraft läuft bereits! Bitte erst beenden.';

/** The run folder's last segment: no document can point the run anywhere else. */
export function runFolderName(modId: string): string {
  const name = String(modId ?? '')
    .toLowerCase()
    .replace(/[^a-z0-9_]/g, '_');
  return name || 'kilnworks_mod';
}

/** What Run and Build JAR answer a project that names elements it no longer holds, as the export does. */
export const missingText = (problems: string[]) => `Das Projekt verweist auf Fehlendes: ${problems.join('; ')}`;

/** What Run and Build JAR answer Java an older studio kept that no mod built can compile. */
export const olderJavaText = (problems: string[]) => `Das Projekt enthält Java älterer Versionen: ${problems.join('; ')}`;

/**
 * Run's answer to a document it refuses before building, or null: names too long for the mod's
 * files (as the export refuses them), else what is missing, then older Java.
 */
export function runRefusal(project: StudioProject): string | null {
  const long = longNames(project);
  if (long.length) return long.join('; ');
  const missing = [...referenceProblems(project), ...giveItemProblems(project)];
  const older = olderJavaProblems(project, 'run');
  const said = [missing.length ? missingText(missing) : '', older.length ? olderJavaText(older) : ''];
  return said.filter(Boolean).join(' – ') || null;
}

/**
 * The document as the native generator (Run, Build JAR) takes it. It always writes a Forge mod,
 * so the classes compiled from the procedures are compiled again in Forge's names; a NeoForge
 * or Fabric project's would not build there. A document that did not come through opening (the
 * assistant's, an older store's) is repaired as the export repairs it (a name stored as a
 * number becomes its text), so Run builds the elements Export would. A document naming an
 * element it does not hold is refused here, in the studio's words, before the generator would
 * refuse it in its own.
 */
export function generatorDocument(document: StudioProject): string {
  const project = generatorProject(document);
  const refusal = runRefusal(project);
  // A refusal, not a failure: the run dialog shows it as its message rather than a log line.
  if (refusal) throw new GeneratorRefused(refusal);
  return JSON.stringify(project);
}

/**
 * The document repaired, its procedures in Forge's names, the items they give under the names
 * the generator registers: what the generator builds from. The generator reads every other
 * reference itself, by the same rules.
 */
export function generatorProject(document: StudioProject): StudioProject {
  const r = repairProject(document);
  if (!r.ok) throw `Kein Projekt (${r.reason})`;
  const project = r.project;
  const procedures = project.procedures ?? [];
  return holdsProcedureCode(project) ? { ...project, ...procedurePatch(project, procedures, 'forge', runNames) } : project;
}

const STAGES: [(l: string) => boolean, number, string | null][] = [
  [(l) => l.includes('BUILD SUCCESSFUL'), 80, 'Build erfolgreich! Minecraft startet...'],
  [(l) => l.includes('BUILD FAILED'), 50, 'Build fehlgeschlagen!'],
  [(l) => l.includes('Launching target'), 90, 'Minecraft wird gestartet...'],
  [(l) => l.includes('Downloading'), 40, null],
  [(l) => l.includes('Compiling') || l.includes('compileJava'), 60, 'Kompiliere Mod...'],
  [(l) => l.includes(':runClient'), 70, 'Starte Minecraft Client...'],
  [(l) => l.includes('loaded!') || l.includes('setup complete'), 95, null],
];

/** The progress a Gradle output line reports, or null. */
export function stageOf(line: string): [number, string] | null {
  for (const [test, pct, text] of STAGES) if (test(line)) return [pct, text ?? line.trim()];
  return null;
}

/**
 * A progress report; `echo` marks a text taken from Gradle's output or exit event, which a
 * log that follows those events itself already shows.
 */
export type Report = (percent: number, text: string, echo?: boolean) => void;

export interface RunDeps {
  desktop: () => boolean;
  invoke: InvokeOf<'launch_minecraft' | 'stop_minecraft'>;
  listen: ListenOf<'gradle-output' | 'gradle-exit'>;
  environment: () => Promise<{ dataDir: string | null; pathSeparator: string }>;
  wait?: (ms: number) => Promise<void>;
}

export class Runner {
  running = false;
  private unlisten: (() => void)[] = [];

  constructor(private deps: RunDeps) {}

  private end(): void {
    for (const u of this.unlisten.splice(0)) u();
    this.running = false;
  }

  async start(project: StudioProject, ramGb: number, report: Report): Promise<void> {
    if (this.running) throw ALREADY_RUNNING;
    const wait = this.deps.wait ?? ((ms) => new Promise<void>((r) => setTimeout(r, ms)));
    if (!this.deps.desktop()) {
      report(10, 'Web-Version: Simulierte Testumgebung');
      await wait(500);
      report(50, 'Für echtes Testing: Desktop-App verwenden oder Projekt exportieren');
      await wait(500);
      report(100, 'Export das Projekt und starte lokal mit ./gradlew runClient');
      return;
    }
    this.running = true;
    let projectPath = '';
    try {
      report(10, 'Erstelle Mod-Projekt...');
      const env = await this.deps.environment();
      if (!env.dataDir) throw 'Datenordner der App unbekannt';
      const sep = env.pathSeparator;
      projectPath = [env.dataDir.replace(/[\\/]+$/, ''), 'Kilnworks', 'temp', runFolderName(project.modId)].join(sep);
      report(20, 'Generiere Mod-Dateien...');
      this.unlisten.push(
        await this.deps.listen('gradle-output', (line) => {
          const s = stageOf(String(line));
          if (s) report(s[0], s[1], s[1] === String(line).trim());
        }),
        await this.deps.listen('gradle-exit', (payload) => {
          report(100, String(payload), true);
          this.end();
        }),
      );
      report(30, 'Starte Gradle Build...');
      const ram = Math.min(16, Math.max(2, Math.round(ramGb) || 4));
      const result = await this.deps.invoke('launch_minecraft', {
        projectPath,
        gradleCommand: 'gradlew.bat',
        projectData: generatorDocument(project),
        ramGb: ram,
      });
      report(50, String(result));
    } catch (e) {
      this.end();
      throw generatorRefusal(errorText(e), 'Start nicht möglich', projectPath) ?? e;
    }
  }

  async stop(): Promise<void> {
    this.end();
    try {
      await this.deps.invoke('stop_minecraft');
    } catch {
      /* nothing to stop is as good as stopped */
    }
  }
}

const FAULT = /error|Error|FAILED|Exception/;

/** The assistant's message for a failed run: the telling log lines between fences. */
export function aiFixMessage(log: string[]): string {
  const faults = log.filter((l) => FAULT.test(l)).slice(-10);
  const lines = faults.length ? faults : log.slice(-5);
  return [
    'Build/Run-Fehler beheben:',
    '```',
    ...lines,
    '```',
    'Bitte analysiere den Fehler und behebe ihn mit den passenden Actions.',
  ].join('\n');
}

/**
 * Whether the run's end text says it stopped before the game started: the core then says what
 * failed and where the generated project lies, which the dialog shows as its message while
 * Gradle's own lines stay in the log as details.
 */
export const startFailed = (payload: string) => payload.startsWith('Start fehlgeschlagen');

/** Whether a line or exit payload seen by the dialog means the run failed. */
export const outputFailed = (line: string) => line.includes('BUILD FAILED') || line.includes('Compilation failed');
export const exitFailed = (payload: string) =>
  startFailed(payload) || ['exit code: 1', 'exit code: 2', 'FAILED'].some((t) => payload.includes(t));
