// A page storage for tests: a map with an optional size limit that refuses writes like a
// browser does when its quota is used up.
export class FakeStorage {
  map = new Map<string, string>();
  writes: string[] = [];
  limit = Infinity;
  failReads = false;

  constructor(init: Record<string, string> = {}) {
    for (const [k, v] of Object.entries(init)) this.map.set(k, v);
  }

  private used(except: string): number {
    let n = 0;
    for (const [k, v] of this.map) if (k !== except) n += k.length + v.length;
    return n;
  }

  getItem(k: string): string | null {
    if (this.failReads) throw new Error('SecurityError');
    return this.map.get(k) ?? null;
  }

  setItem(k: string, v: string): void {
    if (this.used(k) + k.length + v.length > this.limit) {
      const e = new Error("Failed to execute 'setItem' on 'Storage': exceeded the quota.");
      e.name = 'QuotaExceededError';
      throw e;
    }
    this.writes.push(k);
    this.map.set(k, v);
  }

  // eslint-disable-next-line @typescript-eslint/no-explicit-any -- tests read any stored shape
  json(k: string): any {
    const v = this.map.get(k);
    return v === undefined ? undefined : JSON.parse(v);
  }
}
