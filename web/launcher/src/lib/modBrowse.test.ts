import { describe, expect, it } from 'vitest';
import {
  countsAsInstalled,
  installLoader,
  installedSet,
  manifestFileCount,
  projectLinks,
  searchLoader,
  shortCount,
  syncResultLine,
} from './modBrowse';

const t = (key: string, p?: Record<string, unknown>) => `${key}${p ? JSON.stringify(p) : ''}`;

describe('counts', () => {
  it.each([
    [0, '0'],
    [999, '999'],
    [1000, '1.0k'],
    [15_430, '15.4k'],
    [999_999, '1000.0k'],
    [1_000_000, '1.0M'],
    [48_250_000, '48.3M'],
    [undefined, '0'],
    [Number.NaN, '0'],
  ])('%s reads %s', (n, want) => expect(shortCount(n)).toBe(want));
});

describe('loader rule', () => {
  it.each([
    ['vanilla', '', 'fabric'],
    ['fabric', 'fabric', 'fabric'],
    ['neoforge', 'neoforge', 'neoforge'],
    ['quilt', 'quilt', 'quilt'],
  ])('%s searches with %j and installs with %j', (loader, search, install) => {
    expect(searchLoader(loader)).toBe(search);
    expect(installLoader(loader)).toBe(install);
  });
});

describe('installed marking', () => {
  const set = installedSet([
    { mod_id: 'sodium', name: 'Sodium' },
    { mod_id: '', name: 'Just Enough Items' },
    { mod_id: 'lithium', name: '' },
  ]);

  it('holds lower-cased ids and names, no empty entry', () => {
    expect([...set].sort()).toEqual(['just enough items', 'lithium', 'sodium']);
  });

  it.each([
    [{ slug: 'Sodium', title: 'x' }, true],
    [{ slug: 'jei', title: 'Just Enough Items' }, true],
    [{ slug: 'LITHIUM', title: null }, true],
    [{ slug: 'iris', title: 'Iris Shaders' }, false],
    [{ slug: '', title: '' }, false],
  ])('%j installed: %s', (p, want) => expect(countsAsInstalled(set, p)).toBe(want));
});

describe('manifest and result texts', () => {
  it.each([
    [{ files: [{}, {}], mods: [{}] }, 2],
    [{ files: [], mods: [{}, {}, {}] }, 3],
    [{ files: [], mods: [] }, 0],
  ])('%j counts %i files', (m, want) => expect(manifestFileCount(m as never)).toBe(want));

  const base = {
    downloaded: 1,
    removed: 0,
    kept: 2,
    minecraft_version: '1.21.1',
    loader: 'fabric',
    loader_version: '0.16.0',
  };
  it.each([
    [{ ...base, pack_version: '7', server_address: '' }, 'Pack 7 · MC 1.21.1 · fabric 0.16.0'],
    [
      { ...base, pack_version: '', server_address: 'play.x:25565' },
      'Pack — · MC 1.21.1 · fabric 0.16.0 · sync.connectsTo{"addr":"play.x:25565"}',
    ],
  ])('%j reads %s', (r, want) => expect(syncResultLine(r, t)).toBe(want));
});

describe('project links', () => {
  it('keeps the order source, issues, wiki, Discord and leaves out empty ones', () => {
    expect(
      projectLinks({ discord_url: 'https://d', wiki_url: '', issues_url: null, source_url: 'https://s' }).map((l) => l.key),
    ).toEqual(['md.linkSource', 'md.linkDiscord']);
    expect(projectLinks(null)).toEqual([]);
  });
});
