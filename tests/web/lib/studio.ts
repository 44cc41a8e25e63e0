// The studio page against a scripted core: the commands every studio page asks for as it starts,
// and a project put in its store as a saved session would leave it.
import type { Page } from 'playwright-core';
import { storageSettled, type FakePage, type Script } from './browser';

/** What the studio asks the core for as it starts: no keys stored, a data folder, no sources. */
export const STUDIO_CORE: Script = {
  kilnworks_load_api_keys: { ok: { apiKey: '', openrouterKey: '' } },
  kilnworks_store_api_key: { ok: null },
  kilnworks_environment: { ok: { dataDir: '/home/alex/.quorlauncher', pathSeparator: '/', sources: {} } },
};

/** The assistant's commands, answered as by a core where the assistant is set up and says nothing yet. */
export const ASSISTANT_CORE: Script = {
  check_claude_cli: { ok: true },
  send_ai_message: { ok: null },
  stop_ai_message: { ok: null },
};

/** Stores one project as the open one and reloads; the store repairs what the document leaves out. */
export async function storeProject(page: Page, project: unknown): Promise<void> {
  await page.evaluate(
    (p) => localStorage.setItem('kilnworks-storage', JSON.stringify({ state: { projects: [p], currentProject: p, currentView: 'project' }, version: 0 })),
    project,
  );
  await page.reload();
}

/** The open project as the store last wrote it, once its writes have settled. */
// eslint-disable-next-line @typescript-eslint/explicit-module-boundary-types -- the stored document as the test reads it
export async function storedProject(page: Page) {
  await storageSettled(page);
  return JSON.parse((await page.evaluate(() => localStorage.getItem('kilnworks-storage'))) ?? '').state.currentProject;
}

/** The studio page `f` opened on one stored project, once its header shows. */
export async function openStored(f: FakePage, project: unknown): Promise<FakePage> {
  await storeProject(f.page, project);
  await f.page.locator('header .name').waitFor();
  return f;
}
