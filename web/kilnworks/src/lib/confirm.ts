// The question asked before anything of a project is deleted (the launcher asks the same way
// before a mod goes): what goes, and that it cannot be undone.
import type { ConfirmOptions } from '@quor/shared';

export function deleteQuestion(
  name: string,
  referrers: readonly string[] = [],
  ownParts: readonly string[] = [],
): ConfirmOptions {
  const body = 'Das Element wird aus dem Projekt entfernt. Das lässt sich nicht rückgängig machen.';
  // Its own loot table stays, but no longer belongs to anything.
  const parts = ownParts.length
    ? `Dazu gehört noch: ${listed(ownParts)}. Das bleibt im Projekt, gilt danach aber für nichts mehr. `
    : '';
  if (!referrers.length)
    return {
      title: `„${name}“ löschen?`,
      body: parts + body,
      confirmText: 'Löschen',
      cancelText: 'Abbrechen',
      danger: true,
    };
  return {
    title: `„${name}“ löschen?`,
    body:
      `Darauf verweisen noch: ${listed(referrers)}. Diese Verweise zeigen danach ins Leere: sie werden als fehlend ` +
      `markiert, und Export, Starten und Build JAR lehnen das Projekt ab, bis sie geändert sind. ${parts}${body}`,
    confirmText: 'Trotzdem löschen',
    cancelText: 'Abbrechen',
    danger: true,
  };
}

/** The question before a creative tab goes that still lists elements: they move to their own kind's tab. */
export function tabQuestion(name: string, members: readonly string[]): ConfirmOptions {
  if (!members.length) return deleteQuestion(name);
  return {
    ...deleteQuestion(name),
    body: `In diesem Tab stehen noch: ${listed(members)}. Sie kommen danach in den Standard-Tab ihrer Art. Das lässt sich nicht rückgängig machen.`,
  };
}

/** At most eight names, then how many more: a question stays readable. */
function listed(names: readonly string[]): string {
  const shown = names.slice(0, 8).join(', ');
  return names.length > 8 ? `${shown} und ${names.length - 8} weitere` : shown;
}
