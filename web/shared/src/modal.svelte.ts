// Dialogs and menus that hold the keyboard: the focus moves into them when they open, Tab and
// Shift+Tab stay inside, Escape closes them, and the focus goes back to what opened them.
// Only the newest open one answers keys, so a confirmation asked from a menu closes alone.
// The open dialogs are listed so that toasts can keep clear of their buttons.

export interface ModalOptions {
  /** Escape: close without an answer. */
  onescape?: () => void;
  /** Enter anywhere in the dialog except on a button, a link or a text area. */
  onenter?: () => void;
  /** Listed for the toasts to keep clear of (dialogs; menus stay out of their way anyway). */
  dialog?: boolean;
}

const FOCUSABLE =
  'button:not([disabled]), [href], input:not([disabled]):not([type="hidden"]), select:not([disabled]), textarea:not([disabled]), [tabindex]:not([tabindex="-1"])';

export function focusables(root: HTMLElement): HTMLElement[] {
  return [...root.querySelectorAll<HTMLElement>(FOCUSABLE)].filter((el) => el.getClientRects().length > 0);
}

class OpenModals {
  /** Open dialogs and menus, oldest first. */
  stack = $state.raw<HTMLElement[]>([]);
  /** Open dialogs (not menus), oldest first: what the toasts avoid. */
  dialogs = $state.raw<HTMLElement[]>([]);

  top(): HTMLElement | undefined {
    return this.stack[this.stack.length - 1];
  }
}

export const openModals = new OpenModals();

function keyTarget(e: KeyboardEvent): 'button' | 'text-area' | 'other' {
  const el = e.target as HTMLElement | null;
  if (!el) return 'other';
  // Buttons answer Enter themselves; a choice box keeps Enter for its own list.
  if (el.closest('button, a[href], select, [role="button"], [role="menuitem"], [role="tab"], summary')) return 'button';
  if (el instanceof HTMLTextAreaElement || el.isContentEditable) return 'text-area';
  return 'other';
}

/**
 * Svelte action for the card of a dialog or an open menu. The first element marked
 * `data-autofocus`, else the first focusable one, else the card itself takes the focus.
 */
export function modal(node: HTMLElement, initial: ModalOptions = {}) {
  let options = initial;
  const opener = document.activeElement instanceof HTMLElement ? document.activeElement : null;
  openModals.stack = [...openModals.stack, node];
  if (options.dialog) openModals.dialogs = [...openModals.dialogs, node];
  if (!node.hasAttribute('tabindex')) node.tabIndex = -1;

  const marked = () => (node.matches('[data-autofocus]') ? node : node.querySelector<HTMLElement>('[data-autofocus]'));
  const focusFirst = () => (marked() ?? focusables(node)[0] ?? node).focus();
  // The card's content is drawn in the same update; focus once it is there. Content that
  // arrives a moment later (a menu's rows) may bring the element meant to have the focus; it
  // takes it over unless the player has moved on.
  let late: MutationObserver | null = null;
  queueMicrotask(() => {
    if (!node.isConnected || node.contains(document.activeElement)) return;
    focusFirst();
    const first = document.activeElement;
    if (marked()) return;
    late = new MutationObserver(() => {
      const m = marked();
      if (!m) return;
      if (document.activeElement === first) m.focus();
      late?.disconnect();
    });
    late.observe(node, { childList: true, subtree: true });
    setTimeout(() => late?.disconnect(), 2000);
  });

  const onkeydown = (e: KeyboardEvent) => {
    if (openModals.top() !== node || e.defaultPrevented) return;
    if (e.key === 'Escape' && options.onescape) {
      e.preventDefault();
      e.stopPropagation();
      options.onescape();
    } else if (e.key === 'Enter' && options.onenter && !e.isComposing && keyTarget(e) === 'other') {
      e.preventDefault();
      options.onenter();
    } else if (e.key === 'Tab') {
      const items = focusables(node);
      if (items.length === 0) {
        e.preventDefault();
        node.focus();
        return;
      }
      const first = items[0];
      const last = items[items.length - 1];
      const at = document.activeElement;
      const inside = at instanceof Node && node.contains(at);
      if (!inside || (e.shiftKey && at === first) || (!e.shiftKey && at === last)) {
        e.preventDefault();
        (e.shiftKey ? last : first).focus();
      }
    }
  };
  // A click on the dim layer or the page behind must not leave the keyboard outside.
  const onfocusin = (e: FocusEvent) => {
    if (openModals.top() !== node) return;
    if (e.target instanceof Node && !node.contains(e.target)) focusFirst();
  };
  // A focused button that turns disabled or goes away (a dialog's step changes) drops the focus
  // to the page without any focus event; the card takes it back.
  const keep = new MutationObserver(() => {
    if (openModals.top() !== node) return;
    const at = document.activeElement;
    if (!at || at === document.body || !at.isConnected) focusFirst();
  });
  keep.observe(node, { subtree: true, childList: true, attributes: true, attributeFilter: ['disabled'] });
  window.addEventListener('keydown', onkeydown, true);
  document.addEventListener('focusin', onfocusin);

  return {
    update(next: ModalOptions) {
      options = next;
    },
    destroy() {
      late?.disconnect();
      keep.disconnect();
      window.removeEventListener('keydown', onkeydown, true);
      document.removeEventListener('focusin', onfocusin);
      openModals.stack = openModals.stack.filter((n) => n !== node);
      openModals.dialogs = openModals.dialogs.filter((n) => n !== node);
      const at = document.activeElement;
      const lost = !at || at === document.body || node.contains(at) || !at.isConnected;
      if (lost && opener?.isConnected) opener.focus();
    },
  };
}
