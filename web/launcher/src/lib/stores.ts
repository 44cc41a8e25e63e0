import { writable } from 'svelte/store';
import type { Account, AppConfig, Profile } from './types';

export { locale, t } from './i18n';

export const account = writable<Account | null>(null);
export const profiles = writable<Profile[]>([]);
export const activeProfileId = writable<string | null>(null);
export const config = writable<AppConfig | null>(null);
export const currentView = writable<string>('home');
export const bgTheme = writable<string>('website');

export interface Toast {
  id: number;
  kind: ToastKind;
  text: string;
}
export type ToastKind = 'info' | 'success' | 'error';
export const toasts = writable<Toast[]>([]);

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
export const confirmRequest = writable<ConfirmRequest | null>(null);

// Friends-service data; filled by the friends client.
export const socialFriends = writable<unknown[]>([]);
export const socialIncoming = writable<unknown[]>([]);
export const socialOutgoing = writable<unknown[]>([]);
export const socialConvs = writable<unknown[]>([]);
export const socialMessages = writable<Record<string, unknown[]>>({});
export const socialOpenConv = writable<number | string | null>(null);
export const socialUnread = writable<number>(0);
export const socialPendingIn = writable<number>(0);
export const socialReady = writable<boolean>(false);
