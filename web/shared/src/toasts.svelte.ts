// Short messages in the window's corner. Each goes away on its own after its kind's lifetime
// (TOAST_MS unless the page chose longer), whatever happens to the ones around it.

export type ToastKind = 'info' | 'success' | 'warning' | 'error';

export interface Toast {
  id: number;
  kind: ToastKind;
  text: string;
  /** A second, quieter line: the core's own words beneath a failure's explanation. */
  detail?: string;
}

export const TOAST_MS = 4200;

export class Toasts {
  /** The toasts on screen, oldest first. */
  list = $state.raw<Toast[]>([]);
  /** How long a toast of each kind stays; the studio keeps its warnings and errors longer. */
  lifetime: (kind: ToastKind) => number = () => TOAST_MS;
  private lastId = 0;

  show(text: string, kind: ToastKind = 'info', detail?: string): number {
    const id = ++this.lastId;
    const item: Toast = detail ? { id, kind, text: String(text), detail: String(detail) } : { id, kind, text: String(text) };
    this.list = [...this.list, item];
    setTimeout(() => this.dismiss(id), this.lifetime(kind));
    return id;
  }

  /** Takes a toast away before its time (one whose news turned out wrong). */
  dismiss(id: number): void {
    this.list = this.list.filter((x) => x.id !== id);
  }
}

export const toasts = new Toasts();

export function toast(text: string, kind: ToastKind = 'info', detail?: string): number {
  return toasts.show(text, kind, detail);
}
