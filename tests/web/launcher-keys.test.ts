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

// The page's own choice box (the engine's opens a GTK menu in the app window) answers the keys
// a native one does; its list is a listbox whose active option the screen reader follows.
describe('the page-drawn choice box', () => {
  const box = '.content .target .q-select';
  const state = (page: Page) =>
    page.evaluate((sel) => {
      const b = document.querySelector(sel)!;
      const list = document.querySelector('.q-popup[role="listbox"]');
      const active = list && document.getElementById(list.getAttribute('aria-activedescendant') ?? '');
      return {
        expanded: b.getAttribute('aria-expanded'),
        value: b.textContent!.trim(),
        active: active?.textContent?.trim() ?? null,
        focus: document.activeElement === b ? 'box' : document.activeElement === list ? 'list' : document.activeElement?.tagName,
      };
    }, box);

  async function openMods(page: Page) {
    await page.locator('.sidebar [data-view="mods"]').click();
    await page.locator(box).waitFor();
    expect(await page.locator(box).getAttribute('role')).toBe('combobox');
    expect(await page.locator(box).getAttribute('aria-haspopup')).toBe('listbox');
  }

  it('opens on the arrows, steps, jumps and finds by typing, chooses with Enter and gives the focus back', async () => {
    const { page } = await openPage();
    try {
      await openMods(page);
      const first = (await state(page)).value;
      await page.locator(box).focus();
      await page.keyboard.press('ArrowDown');
      expect(await state(page)).toEqual({ expanded: 'true', value: first, active: first, focus: 'list' });
      expect(await page.locator('.q-popup [role="option"][aria-selected="true"]').textContent()).toBe(first);
      await page.keyboard.press('ArrowDown');
      expect((await state(page)).active).toMatch(/^方块世界/);
      await page.keyboard.press('End');
      expect((await state(page)).active).toBe('Profil 20 (1.21.1)');
      await page.keyboard.press('Home');
      expect((await state(page)).active).toBe(first);
      // Typing walks to the first name that starts so; the same letter again steps on.
      await page.keyboard.type('Profil 1');
      expect((await state(page)).active).toBe('Profil 1 (1.20.4)');
      await page.waitForTimeout(700);
      await page.keyboard.type('kk');
      expect((await state(page)).active).toBe('Kaputtes Modpack (startet nicht) (1.21.1)');
      await page.keyboard.press('Enter');
      expect(await state(page)).toEqual({
        expanded: 'false',
        value: 'Kaputtes Modpack (startet nicht) (1.21.1)',
        active: null,
        focus: 'box',
      });
    } finally {
      await page.context().close();
    }
  });

  it('Escape and a click outside close it unchanged; Tab takes the active option', async () => {
    const { page } = await openPage();
    try {
      await openMods(page);
      const first = (await state(page)).value;
      await page.locator(box).click();
      await page.keyboard.press('ArrowDown');
      await page.keyboard.press('Escape');
      expect(await state(page)).toEqual({ expanded: 'false', value: first, active: null, focus: 'box' });
      await page.locator(box).click();
      await page.locator('.content h1').click();
      expect((await state(page)).expanded).toBe('false');
      expect((await state(page)).value).toBe(first);
      // Typing on the closed box opens it on the match.
      await page.locator(box).focus();
      await page.keyboard.type('P');
      expect((await state(page)).active).toBe('Profil 1 (1.20.4)');
      await page.keyboard.press('ArrowDown');
      await page.keyboard.press('Tab');
      expect(await state(page)).toMatchObject({ expanded: 'false', value: 'Profil 2 (1.21.1)' });
      // A click on an option chooses it.
      await page.locator(box).click();
      await page.locator('.q-popup [role="option"]', { hasText: 'Profil 7 ' }).click();
      expect(await state(page)).toMatchObject({ expanded: 'false', value: 'Profil 7 (1.20.4)', focus: 'box' });
    } finally {
      await page.context().close();
    }
  });

  it('in a dialog, Escape closes the open list first and the dialog only with the next one', async () => {
    const { page } = await openPage();
    try {
      await CASES[0].open(page);
      const loader = page.locator('[role="dialog"] .q-select').first();
      await loader.click();
      await page.locator('.q-popup[role="listbox"]').waitFor();
      // The open list and its focus are inside the dialog that holds the keyboard.
      expect(await page.evaluate(() => document.querySelector('[role="dialog"]')!.contains(document.activeElement))).toBe(true);
      expect(await page.evaluate(() => document.activeElement?.getAttribute('role'))).toBe('listbox');
      await page.keyboard.press('Escape');
      await expect.poll(() => page.locator('.q-popup').count()).toBe(0);
      expect(await page.locator('[role="dialog"]').count()).toBe(1);
      expect(await page.evaluate(() => document.activeElement?.getAttribute('role'))).toBe('combobox');
      await page.keyboard.press('Escape');
      await expect.poll(() => page.locator('[role="dialog"]').count()).toBe(0);
    } finally {
      await page.context().close();
    }
  });

  it("in a dialog, the late report of the click's own scroll leaves the list open; a scroll that moves the box closes it", async () => {
    const { page } = await openPage();
    try {
      await CASES[0].open(page);
      const loader = page.locator('[role="dialog"] .q-select').first();
      const before = await loader.getAttribute('data-value');
      // The click scrolls the dialog to the box first; the engine reports that scroll frames later.
      await loader.click();
      const list = page.locator('.q-popup[role="listbox"]');
      await list.waitFor();
      await page.evaluate(() => new Promise((done) => requestAnimationFrame(() => requestAnimationFrame(done))));
      await page.waitForTimeout(100);
      expect(await list.count(), 'the list open a moment after the click').toBe(1);
      expect(await page.evaluate(() => document.activeElement?.getAttribute('role'))).toBe('listbox');
      const body = page.locator('[role="dialog"] .body');
      await body.evaluate((el) => el.scrollBy(0, el.scrollTop >= 40 ? -40 : 40));
      await list.waitFor({ state: 'detached' });
      expect(await loader.getAttribute('data-value')).toBe(before);
    } finally {
      await page.context().close();
    }
  });
});

describe('page-drawn tooltips', () => {
  it('show a resting pointer or keyboard focus the text, and go with the pointer', async () => {
    const { page } = await openPage();
    try {
      const minimise = page.locator('button.win').first();
      await minimise.hover();
      const tip = page.locator('[role="tooltip"].q-tip');
      await tip.waitFor();
      expect(await tip.textContent()).toBe('Minimize');
      const id = await tip.getAttribute('id');
      expect(await minimise.getAttribute('aria-describedby')).toBe(id);
      const [b, t] = [await minimise.boundingBox(), await tip.boundingBox()];
      expect(t!.y).toBeGreaterThanOrEqual(b!.y + b!.height);
      expect(t!.x + t!.width).toBeLessThanOrEqual(940);
      await page.mouse.move(400, 400);
      await tip.waitFor({ state: 'detached' });
      expect(await minimise.getAttribute('aria-describedby')).toBeNull();
      // No element of the page asks the engine for its own tooltip.
      expect(await page.locator('#app [title]:not(iframe)').count()).toBe(0);
    } finally {
      await page.context().close();
    }
  });
});
