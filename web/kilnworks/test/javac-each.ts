// Compiling generated Java trees in the tests: one JVM runs javac over each tree below a folder
// on its own (tests/kilnworks/java/JavacEach.java), so one tree's errors never hide another's.
import { execFileSync } from 'node:child_process';
import { fileURLToPath } from 'node:url';

const DRIVER = fileURLToPath(new URL('../../../tests/kilnworks/java/JavacEach.java', import.meta.url));

/** A short-lived JVM starts faster with the first compiler tier and the serial collector. */
export const QUICK_JVM = ['-XX:TieredStopAtLevel=1', '-XX:+UseSerialGC'];

/** Compiles every tree below `root` against the classes in `classes`; the failing trees with their error lines. */
export function javacEach(classes: string, root: string, threads: number): Map<string, string[]> {
  let out: string;
  try {
    out = execFileSync('java', [...QUICK_JVM, DRIVER, classes, root, String(threads)], {
      stdio: 'pipe',
      maxBuffer: 64 << 20,
    }).toString();
  } catch (e) {
    const err = e as { stdout?: Buffer; stderr?: Buffer };
    out = String(err.stdout ?? '');
    if (!out.includes('FAIL ')) throw new Error(`${out}${String(err.stderr ?? e)}`, { cause: e });
  }
  const failed = new Map<string, string[]>();
  for (const block of out.split(/^FAIL /m).slice(1)) {
    const [name, ...lines] = block.split('\n');
    failed.set(
      name,
      lines.filter((l) => l.includes(': error: ')),
    );
  }
  return failed;
}
