// Driving the page-drawn controls (web/shared: Select.svelte) as a player does: a choice box
// opens its list on a click and takes an option on a click.
import type { Locator } from 'playwright-core';

const list = (box: Locator) => box.page().locator('.q-popup[role="listbox"]');

/** Chooses an option of a choice box by its value, or by its shown text. */
export async function choose(box: Locator, want: string | { label: string }): Promise<void> {
  await box.click();
  await list(box).waitFor();
  const option =
    typeof want === 'string'
      ? list(box).locator(`[role="option"][data-value="${want.replace(/"/g, '\\"')}"]`)
      : list(box).getByRole('option', { name: want.label, exact: true });
  await option.click();
  await list(box).waitFor({ state: 'detached' });
}

/** The value a choice box holds. */
export const chosen = (box: Locator): Promise<string | null> => box.getAttribute('data-value');

/** The texts of a choice box's options (the list is opened and closed again). */
export async function offered(box: Locator): Promise<string[]> {
  await box.click();
  await list(box).waitFor();
  const texts = (await list(box).locator('[role="option"]').allTextContents()).map((t) => t.trim());
  await box.page().keyboard.press('Escape');
  await list(box).waitFor({ state: 'detached' });
  return texts;
}
