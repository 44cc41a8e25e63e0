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

export class Out implements ExportFiles {
  files: Record<string, string> = {};
  binaryFiles: Record<string, Bytes> = {};
  constructor(readonly modId: string) {}
  text(path: string, content: string): void {
    this.files[path] = content;
  }
  json(path: string, value: unknown): void {
    this.files[path] = json(value);
  }
  bytes(path: string, read: Bytes): void {
    this.binaryFiles[path] = read;
  }
  get assets(): string {
    return `src/main/resources/assets/${this.modId}`;
  }
  get data(): string {
    return `src/main/resources/data/${this.modId}`;
  }
  java(pkg: string, cls: string, content: string): void {
    this.files[`src/main/java/${pkg.replace(/\./g, '/')}/${cls}.java`] = content;
  }
}
