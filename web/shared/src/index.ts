// What both front ends share: the road to the core, its typed commands and events, toasts,
// the confirmation dialog, the failure handler and the text machinery.
export * from './bridge';
export * from './commands';
export * from './records';
export * from './toasts.svelte';
export * from './confirm.svelte';
export * from './modal.svelte';
export * from './failure';
export * from './i18n.svelte';
export { default as ToastStack } from './ToastStack.svelte';
export { default as ConfirmDialog } from './ConfirmDialog.svelte';
