// What both front ends share: the checks of outside addresses and pictures, the road to the
// core, its typed commands and events, toasts, the confirmation dialog, the failure handler,
// the text machinery, the icon set and the drawn controls (controls.css, the choice box, the
// number field and the tooltips).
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
export * from './listbox';
export * from './number';
export { default as ToastStack } from './ToastStack.svelte';
export { default as CoreWords } from './CoreWords.svelte';
export { default as ConfirmDialog } from './ConfirmDialog.svelte';
export { default as Icon } from './Icon.svelte';
export { default as Select } from './Select.svelte';
export { default as NumberInput } from './NumberInput.svelte';
export { default as TipLayer } from './TipLayer.svelte';
