// Dialogs and menus hold the keyboard: the focus moves in when they open, Tab and Shift+Tab
// stay inside, Escape closes them and the focus returns to what opened them; Enter saves the
// profile editor and confirms the confirmation dialog.
import { describe, expect, it } from 'vitest';
import type { Page } from 'playwright-core';
import { fenceOffline, pageSuite } from './lib/browser';
import { installLayoutTour } from './lib/layout-tour.js';

const suite = pageSuite();

async function openPage(): Promise<{ page: Page; calls: () => Promise<string[]> }> {
  const context = await suite.browser.newContext({ viewport: { width: 940, height: 620 } });
  await fenceOffline(context);
  await context.addInitScript(installLayoutTour, { locale: 'en' });
  // Count the commands the page sends, on top of the tour's fake.
  await context.addInitScript(() => {
    const w = window as any;
    const sent: string[] = (w.__sent = []);
    const handler = w.webkit.messageHandlers.quor;
    const post = handler.postMessage.bind(handler);
    handler.postMessage = (m: any) => {
      if (m.cmd) sent.push(m.cmd);
      return post(m);
    };
  });
  const page = await context.newPage();
  await page.goto(suite.server.url);
  await page.locator('.sidebar [data-view]').first().waitFor();
  return { page, calls: () => page.evaluate(() => (window as any).__sent as string[]) };
}

/** The focused element's description, and whether it lies inside `selector`. */
const focusIn = (page: Page, selector: string) =>
  page.evaluate((sel) => {
    const box = document.querySelector(sel);
    return !!box && box.contains(document.activeElement);
  }, selector);

async function expectTabStaysIn(page: Page, selector: string) {
  for (const key of ['Tab', 'Shift+Tab']) {
    for (let i = 0; i < 24; i++) {
      await page.keyboard.press(key);
      expect(await focusIn(page, selector), `${key} #${i + 1} left ${selector}`).toBe(true);
    }
  }
}

async function openProfile(page: Page) {
  await page.locator('[data-profile-id="p-long"]').click();
  await page.locator('.detail .head').waitFor();
}

interface Case {
  name: string;
  /** Opens the dialog or menu by the keyboard and answers the opener's selector. */
  open: (page: Page) => Promise<string>;
  box: string;
}

const CASES: Case[] = [
  {
    name: 'profile editor',
    box: '[role="dialog"]',
    open: async (page) => {
      await openProfile(page);
      const edit = page.locator('.head .actions button', { hasText: 'Edit' });
      await edit.focus();
      await page.keyboard.press('Enter');
      return '.head .actions button:nth-child(3)';
    },
  },
  {
    name: 'confirmation dialog',
    box: '[role="alertdialog"]',
    open: async (page) => {
      await openProfile(page);
      await page.locator('.head .actions button', { hasText: 'Delete' }).focus();
      await page.keyboard.press('Enter');
      return '.head .actions button:nth-child(4)';
    },
  },
  {
    name: 'account menu',
    box: '[role="menu"]',
    open: async (page) => {
      await page.locator('.sidebar .box').focus();
      await page.keyboard.press('Enter');
      return '.sidebar .box';
    },
  },
  {
    name: 'add-account dialog',
    box: '[role="dialog"]',
    open: async (page) => {
      await page.locator('.sidebar .box').click();
      await page.locator('[role="menu"] .add').focus();
      await page.keyboard.press('Enter');
      // The menu gave way to the dialog: focus goes back to the account box.
      return '.sidebar .box';
    },
  },
];

describe('keyboard in dialogs and menus', () => {
  it.each(CASES)('$name: focus moves in and stays, Escape closes, focus returns', async ({ open, box }) => {
    const { page } = await openPage();
    try {
      const opener = await open(page);
      await page.locator(box).waitFor();
      await expect.poll(() => focusIn(page, box)).toBe(true);
      await expectTabStaysIn(page, box);
      await page.keyboard.press('Escape');
      await expect.poll(() => page.locator(box).count()).toBe(0);
      expect(await page.evaluate((sel) => document.activeElement === document.querySelector(sel), opener)).toBe(true);
    } finally {
      await page.context().close();
    }
  });

  it('the account menu walks its rows with the arrow keys; one Escape in the add dialog closes it all', async () => {
    const { page } = await openPage();
    try {
      await CASES[3].open(page);
      await page.keyboard.press('Escape');
      await expect.poll(() => page.locator('[role="dialog"], [role="menu"]').count()).toBe(0);
      await expect.poll(() => page.evaluate(() => document.activeElement?.className)).toContain('box');
      await page.keyboard.press('Enter');
      await page.locator('[role="menu"] .pick').first().focus();
      await page.keyboard.press('ArrowDown');
      expect(await page.evaluate(() => document.activeElement?.className)).toContain('remove');
      await page.keyboard.press('ArrowUp');
      await page.keyboard.press('ArrowUp');
      expect(await page.evaluate(() => document.activeElement?.className)).toContain('add');
    } finally {
      await page.context().close();
    }
  });

  it('Enter in the editor saves; Enter on the opened confirmation confirms', async () => {
    const { page, calls } = await openPage();
    try {
      await CASES[0].open(page);
      await page.locator('[role="dialog"] input[type="text"]').first().waitFor();
      await expect.poll(() => page.evaluate(() => (document.activeElement as HTMLInputElement).type)).toBe('text');
      await page.keyboard.press('Enter');
      await expect.poll(() => page.locator('[role="dialog"]').count()).toBe(0);
      expect(await calls()).toContain('update_profile_fields');

      // Still on the profile page after the save.
      await page.locator('.head .actions button', { hasText: 'Delete' }).focus();
      await page.keyboard.press('Enter');
      await page.locator('[role="alertdialog"]').waitFor();
      await page.keyboard.press('Enter');
      await expect.poll(calls).toContain('delete_profile');
    } finally {
      await page.context().close();
    }
  });
});
