// The undo history the editors share: recorded states, newest last, at most `limit` kept.

export class UndoHistory<T> {
  private states: T[] = [];
  private at = -1;

  /** `copy` is applied to each state recorded and handed out, for editors whose states are mutable. */
  constructor(
    private readonly limit: number,
    private readonly copy: (state: T) => T = (state) => state,
  ) {}

  /** Records a new state: redo states go, the oldest goes past the limit, the newest is current. */
  record(state: T): void {
    this.states = this.states.slice(0, this.at + 1);
    this.states.push(this.copy(state));
    if (this.states.length > this.limit) this.states.splice(0, this.states.length - this.limit);
    this.at = this.states.length - 1;
  }

  /** Replaces the current state (a step that grows, such as a run of arrow-key moves); redo states go. */
  amend(state: T): void {
    if (this.at < 0) return this.record(state);
    this.states = this.states.slice(0, this.at + 1);
    this.states[this.at] = this.copy(state);
  }

  undo(): T | null {
    return this.canUndo ? this.copy(this.states[--this.at]) : null;
  }

  redo(): T | null {
    return this.canRedo ? this.copy(this.states[++this.at]) : null;
  }

  get size(): number {
    return this.states.length;
  }
  get canUndo(): boolean {
    return this.at > 0;
  }
  get canRedo(): boolean {
    return this.at < this.states.length - 1;
  }
}
