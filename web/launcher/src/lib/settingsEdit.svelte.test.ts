import { beforeEach, describe, expect, it, vi } from 'vitest';

const core = vi.hoisted(() => ({
  stored: {} as Record<string, unknown>,
  release: null as null | (() => void),
  failNext: false,
}));
vi.mock('./api', () => ({
  api: {
    getConfig: vi.fn(async () => ({ ...core.stored })),
    // Holds the write until the test releases it, as a slow disk or a loaded machine does.
    setConfig: vi.fn(
      ({ cfg: rec }: { cfg: Record<string, unknown> }) =>
        new Promise<void>((done, fail) => {
          core.release = () => {
            if (core.failNext) return fail(new Error('disk full'));
            core.stored = rec;
            done();
          };
        }),
    ),
    setAccentIcon: vi.fn(async () => {}),
  },
}));

import { DEFAULT_EDITED, SettingsEdit } from './settingsEdit.svelte';
import { texts } from './i18n';

const settle = () => new Promise((r) => setTimeout(r, 0));

describe('language picked in the settings', () => {
  beforeEach(() => {
    core.stored = { ...DEFAULT_EDITED, locale: 'en' };
    core.failNext = false;
  });

  it('leaves nothing unsaved while it is still being stored, and is stored after', async () => {
    const s = new SettingsEdit();
    await s.load();
    const saving = s.saveAtOnce('locale', 'de');
    await settle();
    expect(s.dirty).toBe(false);
    expect(await s.mayLeave()).toBe(true);
    core.release!();
    await saving;
    expect(core.stored.locale).toBe('de');
    expect(s.dirty).toBe(false);
  });

  it('goes back to what is stored when storing fails', async () => {
    const s = new SettingsEdit();
    await s.load();
    core.failNext = true;
    const saving = s.saveAtOnce('locale', 'de');
    await settle();
    core.release!();
    await saving;
    expect(s.edited.locale).toBe('en');
    expect(texts.locale).toBe('en');
  });

  it('still counts a Save-bar field as unsaved', async () => {
    const s = new SettingsEdit();
    await s.load();
    s.edited.ram_mb = 8192;
    expect(s.dirty).toBe(true);
  });
});
