// What both front ends share: the checks of outside addresses and pictures, the road to the
// core, its typed commands and events, toasts, the confirmation dialog, the failure handler,
// the text machinery, the icon set and the drawn controls (controls.css).
export * from './addresses';
export * from './bridge';
export * from './commands';
export * from './records';
export * from './toasts.svelte';
export * from './confirm.svelte';
export * from './modal.svelte';
export * from './failure';
export * from './i18n.svelte';
export * from './icons';
export { default as ToastStack } from './ToastStack.svelte';
export { default as ConfirmDialog } from './ConfirmDialog.svelte';
export { default as Icon } from './Icon.svelte';
