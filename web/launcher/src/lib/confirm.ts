import { get } from 'svelte/store';
import { confirmRequest, type ConfirmOptions } from './stores';

let lastId = 0;

/**
 * Opens the confirmation dialog. A request that is still open is answered false first, so no
 * caller waits forever and an older question can never be confirmed by mistake.
 */
export function askConfirm(request: ConfirmOptions): Promise<boolean> {
  settleConfirm(false);
  return new Promise<boolean>((resolve) => {
    confirmRequest.set({ ...request, id: ++lastId, resolve });
  });
}

/** Answers the open request, if any, and closes the dialog. */
export function settleConfirm(ok: boolean, id?: number): void {
  const open = get(confirmRequest);
  if (!open || (id !== undefined && open.id !== id)) return;
  confirmRequest.set(null);
  open.resolve(ok);
}
