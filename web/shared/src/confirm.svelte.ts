// The one confirmation dialog: a caller asks and awaits the player's answer.

export interface ConfirmOptions {
  title: string;
  body?: string;
  confirmText?: string;
  cancelText?: string;
  /** A third answer between the two (Discard beside Save and Stay); only `choose` offers it. */
  otherText?: string;
  danger?: boolean;
}

/** The answers of a three-way question: the confirm button, the third button, cancel. */
export type Choice = 'confirm' | 'other' | 'cancel';

export interface ConfirmRequest extends ConfirmOptions {
  id: number;
  resolve: (answer: Choice) => void;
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
    return this.choose({ ...options, otherText: undefined }).then((answer) => answer === 'confirm');
  }

  /** Like `ask`, with the third button when `otherText` is given. */
  choose(options: ConfirmOptions): Promise<Choice> {
    this.settle(false);
    return new Promise<Choice>((resolve) => {
      this.request = { ...options, id: ++this.lastId, resolve };
    });
  }

  /** Answers the open request, if any (and only if it is request `id`), and closes the dialog. */
  settle(answer: boolean | Choice, id?: number): void {
    const open = this.request;
    if (!open || (id !== undefined && open.id !== id)) return;
    this.request = null;
    open.resolve(answer === true ? 'confirm' : answer === false ? 'cancel' : answer);
  }
}

export const confirmation = new Confirmation();

export function askConfirm(options: ConfirmOptions): Promise<boolean> {
  return confirmation.ask(options);
}

export function askChoice(options: ConfirmOptions): Promise<Choice> {
  return confirmation.choose(options);
}

export function settleConfirm(ok: boolean | Choice, id?: number): void {
  confirmation.settle(ok, id);
}
