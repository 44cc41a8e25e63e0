// What an exporter produces: text files and byte files by path. Byte files are kept as the
// way to read them, not the bytes: the archive decodes each one as it writes it, so a project
// with large textures or sounds never holds them twice.
export type Bytes = () => Uint8Array;

export interface ExportFiles {
  files: Record<string, string>;
  binaryFiles: Record<string, Bytes>;
}

export type Flavour = 'forge' | 'neoforge' | 'fabric';

export const json = (v: unknown) => JSON.stringify(v, null, 2) + '\n';

/** Whom the files written now belong to, when nothing else is said. */
export const GENERATED = 'der erzeugte Code';

export class Out implements ExportFiles {
  files: Record<string, string> = {};
  binaryFiles: Record<string, Bytes> = {};
  /** The element whose files are written now, named for the modder ("Block „lamp“"). */
  owner = GENERATED;
  /** Every path with its owner, by its case-folded form: Windows does not tell "A" from "a". */
  readonly owners = new Map<string, { path: string; owner: string }>();
  /** The paths of the hand-written classes. */
  readonly handWritten = new Set<string>();
  /** Texts naming two owners of one path. */
  readonly clashes: string[] = [];
  constructor(readonly modId: string) {}

  /** Writes with `owner` as the owner of every file `write` makes. */
  as(owner: string, write: () => void): void {
    const before = this.owner;
    this.owner = owner;
    try {
      write();
    } finally {
      this.owner = before;
    }
  }
  private claim(path: string): void {
    const key = path.toLowerCase();
    const first = this.owners.get(key);
    if (first) this.clashes.push(`${first.owner} und ${this.owner} würden beide „${path}“ schreiben`);
    else this.owners.set(key, { path, owner: this.owner });
  }
  text(path: string, content: string): void {
    this.claim(path);
    this.files[path] = content;
  }
  json(path: string, value: unknown): void {
    this.text(path, json(value));
  }
  bytes(path: string, read: Bytes): void {
    this.claim(path);
    this.binaryFiles[path] = read;
  }
  get assets(): string {
    return `src/main/resources/assets/${this.modId}`;
  }
  get data(): string {
    return `src/main/resources/data/${this.modId}`;
  }
  java(pkg: string, cls: string, content: string): void {
    this.text(javaPath(pkg, cls), content);
  }
}

export const javaPath = (pkg: string, cls: string) => `src/main/java/${pkg.replace(/\./g, '/')}/${cls}.java`;
