// The question asked before anything of a project is deleted (the launcher asks the same way
// before a mod goes): what goes, and that it cannot be undone.
import type { ConfirmOptions } from '@quor/shared';

export function deleteQuestion(name: string): ConfirmOptions {
  return {
    title: `„${name}“ löschen?`,
    body: 'Das Element wird aus dem Projekt entfernt. Das lässt sich nicht rückgängig machen.',
    confirmText: 'Löschen',
    cancelText: 'Abbrechen',
    danger: true,
  };
}
