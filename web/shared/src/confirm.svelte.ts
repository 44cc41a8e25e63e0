// The one confirmation dialog: a caller asks and awaits the player's answer.

export interface ConfirmOptions {
  title: string;
  body?: string;
  confirmText?: string;
  cancelText?: string;
  danger?: boolean;
}

export interface ConfirmRequest extends ConfirmOptions {
  id: number;
  resolve: (ok: boolean) => void;
}

export class Confirmation {
  /** The open request, or null while the dialog is closed. */
  request = $state.raw<ConfirmRequest | null>(null);
  private lastId = 0;

  /**
   * Opens the dialog. A request that is still open is answered false first, so no caller waits
   * forever and an older question can never be confirmed by mistake.
   */
  ask(options: ConfirmOptions): Promise<boolean> {
    this.settle(false);
    return new Promise<boolean>((resolve) => {
      this.request = { ...options, id: ++this.lastId, resolve };
    });
  }

  /** Answers the open request, if any (and only if it is request `id`), and closes the dialog. */
  settle(ok: boolean, id?: number): void {
    const open = this.request;
    if (!open || (id !== undefined && open.id !== id)) return;
    this.request = null;
    open.resolve(ok);
  }
}

export const confirmation = new Confirmation();

export function askConfirm(options: ConfirmOptions): Promise<boolean> {
  return confirmation.ask(options);
}

export function settleConfirm(ok: boolean, id?: number): void {
  confirmation.settle(ok, id);
}
