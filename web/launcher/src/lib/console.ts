// The game console's line store. The game can print tens of thousands of lines in a burst
// (a crash, a mod dumping its registry), each arriving as its own event. Appending to reactive
// state per event would re-render per line and freeze the page, so lines are queued and handed
// to the view in one batch per animation frame; the view then only appends the new nodes and
// drops the ones that fell off the front.

export type Stream = 'stdout' | 'stderr';
export type Level = 'error' | 'warn' | '';

export interface ConsoleLine {
  id: number;
  text: string;
  stream: Stream;
  level: Level;
}

/** The most lines the console keeps; older ones are dropped. */
export const CONSOLE_CAP = 3000;

const ERROR_PHRASES = ['exception', 'caused by', 'has crashed', 'crash report'];
const ERROR_WORDS = /\b(?:fatal|severe|error)\b/;
const WARN_WORD = /\bwarn\b/;

export function lineLevel(text: string, stream: Stream): Level {
  const s = text.toLowerCase();
  if (ERROR_PHRASES.some((p) => s.includes(p)) || ERROR_WORDS.test(s)) return 'error';
  if (WARN_WORD.test(s) || s.includes('warning')) return 'warn';
  return stream === 'stderr' ? 'error' : '';
}

export function toStream(value: unknown): Stream {
  return value === 'stderr' ? 'stderr' : 'stdout';
}

/** What changed since the view last drew: lines to drop from the front, lines to add at the end. */
export interface ConsoleChange {
  /** True when the view must throw away everything it shows (after clear). */
  reset: boolean;
  /** Lines with an id below this are gone. */
  firstId: number;
  added: ConsoleLine[];
}

type Scheduler = (flush: () => void) => void;

const frameScheduler: Scheduler = (flush) => {
  if (typeof requestAnimationFrame === 'function') {
    // A hidden page gets no animation frames; the timeout keeps lines flowing there too.
    let done = false;
    const once = () => {
      if (!done) {
        done = true;
        flush();
      }
    };
    requestAnimationFrame(once);
    setTimeout(once, 100);
  } else {
    setTimeout(flush, 0);
  }
};

export class ConsoleBuffer {
  private lines: ConsoleLine[] = [];
  private start = 0; // index of the oldest kept line in `lines` (compacted lazily)
  private nextId = 1;
  private errorLines = 0;
  private pending: ConsoleLine[] = [];
  private scheduled = false;
  private resetPending = false;
  private listeners = new Set<(c: ConsoleChange) => void>();

  constructor(
    private readonly cap = CONSOLE_CAP,
    private readonly schedule: Scheduler = frameScheduler,
  ) {}

  append(text: string, stream: Stream): void {
    const line: ConsoleLine = { id: this.nextId++, text, stream, level: lineLevel(text, stream) };
    this.pending.push(line);
    // A burst far beyond the cap only needs its tail: keep the queue bounded as well.
    if (this.pending.length > this.cap * 2) this.pending.splice(0, this.pending.length - this.cap);
    this.request();
  }

  clear(): void {
    this.lines = [];
    this.start = 0;
    this.pending = [];
    this.errorLines = 0;
    this.resetPending = true;
    this.request();
  }

  /** Applies what is queued now (the scheduler calls this; tests may too). */
  flush(): void {
    this.scheduled = false;
    const reset = this.resetPending;
    this.resetPending = false;
    let added = this.pending;
    this.pending = [];
    if (added.length > this.cap) added = added.slice(added.length - this.cap);
    for (const l of added) {
      this.lines.push(l);
      if (l.level === 'error') this.errorLines++;
    }
    let over = this.lines.length - this.start - this.cap;
    while (over-- > 0) {
      if (this.lines[this.start].level === 'error') this.errorLines--;
      this.start++;
    }
    if (this.start > this.cap) {
      this.lines = this.lines.slice(this.start);
      this.start = 0;
    }
    if (!reset && added.length === 0) return;
    const change: ConsoleChange = { reset, firstId: this.firstId(), added };
    for (const fn of [...this.listeners]) fn(change);
  }

  subscribe(fn: (c: ConsoleChange) => void): () => void {
    this.listeners.add(fn);
    return () => this.listeners.delete(fn);
  }

  get size(): number {
    return this.lines.length - this.start;
  }

  get hasError(): boolean {
    return this.errorLines > 0;
  }

  /** The kept lines, oldest first. */
  snapshot(): ConsoleLine[] {
    return this.lines.slice(this.start);
  }

  private firstId(): number {
    return this.start < this.lines.length ? this.lines[this.start].id : this.nextId;
  }

  private request(): void {
    if (this.scheduled) return;
    this.scheduled = true;
    this.schedule(() => {
      if (this.scheduled) this.flush();
    });
  }
}
