import { toasts, type ToastKind } from './stores';

export const TOAST_MS = 4200;
let lastId = 0;

export function toast(text: string, kind: ToastKind = 'info'): number {
  const id = ++lastId;
  toasts.update((list) => [...list, { id, kind, text: String(text) }]);
  setTimeout(() => toasts.update((list) => list.filter((x) => x.id !== id)), TOAST_MS);
  return id;
}
