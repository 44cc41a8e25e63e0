// Short messages in the window's corner. Each goes away on its own after its kind's lifetime
// (TOAST_MS unless the page chose longer), whatever happens to the ones around it.

export type ToastKind = 'info' | 'success' | 'warning' | 'error';

export interface Toast {
  id: number;
  kind: ToastKind;
  text: string;
  /** A second, quieter line: the core's own words beneath a failure's explanation. */
  detail?: string;
  /** The detail is in the page's language (a service's own answer): never folded away. */
  detailReadable?: boolean;
  /** Stays until the player closes it: what it says is not a passing note (what an import left out). */
  lasting?: boolean;
}

export interface ToastOptions {
  detailReadable?: boolean;
  lasting?: boolean;
}

export const TOAST_MS = 4200;

export class Toasts {
  /** The toasts on screen, oldest first. */
  list = $state.raw<Toast[]>([]);
  /** How long a toast of each kind stays; the studio keeps its warnings and errors longer. */
  lifetime: (kind: ToastKind) => number = () => TOAST_MS;
  private lastId = 0;
  private timers = new Map<number, ReturnType<typeof setTimeout>>();

  show(text: string, kind: ToastKind = 'info', detail?: string, options: ToastOptions = {}): number {
    const id = ++this.lastId;
    const item: Toast = detail ? { id, kind, text: String(text), detail: String(detail) } : { id, kind, text: String(text) };
    if (detail && options.detailReadable) item.detailReadable = true;
    if (options.lasting) item.lasting = true;
    this.list = [...this.list, item];
    if (!item.lasting) this.arm(item);
    return id;
  }

  /** Keeps a toast on screen while the player reads it (its detail opened). */
  hold(id: number): void {
    clearTimeout(this.timers.get(id));
    this.timers.delete(id);
  }

  /** A held toast goes after its kind's lifetime again, counted from now. */
  release(id: number): void {
    const item = this.list.find((x) => x.id === id);
    if (item && !item.lasting && !this.timers.has(id)) this.arm(item);
  }

  private arm(item: Toast): void {
    this.timers.set(
      item.id,
      setTimeout(() => this.dismiss(item.id), this.lifetime(item.kind)),
    );
  }

  /** Takes a toast away before its time (one whose news turned out wrong). */
  dismiss(id: number): void {
    this.hold(id);
    this.list = this.list.filter((x) => x.id !== id);
  }
}

export const toasts = new Toasts();

export function toast(text: string, kind: ToastKind = 'info', detail?: string, options?: ToastOptions): number {
  return toasts.show(text, kind, detail, options);
}

/**
 * For a bar along the window's bottom edge (a save bar): while it is there the toasts stand
 * above it, so none covers its buttons.
 */
export function liftToasts(node: HTMLElement): { destroy(): void } {
  const root = document.documentElement.style;
  const place = () => root.setProperty('--toasts-bottom', `${node.offsetHeight + 12}px`);
  const watch = new ResizeObserver(place);
  watch.observe(node);
  place();
  return {
    destroy() {
      watch.disconnect();
      root.removeProperty('--toasts-bottom');
    },
  };
}
