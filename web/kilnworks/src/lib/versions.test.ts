import { describe, expect, it } from 'vitest';
import { FakeStorage } from '../../test/fake-storage';
import { buildCatalogue, CACHE_KEY, DEFAULT_SOURCES, FALLBACK_VERSIONS, loadCatalogue, rowsFor } from './versions';

const brief = (list: ReturnType<typeof buildCatalogue>) =>
  list.map((v) => [v.id, v.status, v.supportedLoaders.join('+'), v.forge ?? '', v.fabric ?? '']);

describe('catalogue', () => {
  it('with every source failing, builds the fixed versions with 1.20.1 newest', () => {
    expect(brief(buildCatalogue(undefined, undefined, undefined, undefined))).toEqual([
      ['1.21', 'stable', 'forge+fabric', '1.21-51.0.22', '0.15.11'],
      ['1.20.4', 'stable', 'forge+fabric', '1.20.4-49.0.31', '0.15.11'],
      ['1.20.1', 'latest', 'forge+neoforge+fabric', '1.20.1-47.2.0', '0.15.11'],
      ['1.19.4', 'stable', 'forge+fabric', '1.19.4-45.2.0', '0.15.11'],
      ['1.18.2', 'stable', 'forge', '1.18.2-40.2.0', '0.15.11'],
      ['1.16.5', 'legacy', 'forge', '1.16.5-36.2.39', '0.15.11'],
      ['1.12.2', 'legacy', 'forge', '1.12.2-14.23.5.2860', '0.15.11'],
      ['1.7.10', 'legacy', 'forge', '1.7.10-10.13.4.1614', '0.15.11'],
    ]);
  });

  it('from the sources: releases above 1.7.10, recommended Forge builds first, Fabric API per game version', () => {
    const manifest = {
      versions: [
        { id: '1.21.4', type: 'release' },
        { id: '24w14a', type: 'snapshot' },
        { id: '1.20.4', type: 'release' },
        { id: '1.18.2', type: 'release' },
        { id: '1.14.4', type: 'release' },
        { id: '1.7.10', type: 'release' },
        { id: '1.7.2', type: 'release' },
      ],
    };
    const promos = { promos: { '1.20.4-latest': '49.1.0', '1.20.4-recommended': '49.0.31', '1.21.4-latest': '54.0.1' } };
    const loaders = [
      { version: '0.16.9', stable: false },
      { version: '0.16.5', stable: true },
    ];
    const api = [
      { version_number: '0.110.0+1.21.4', loaders: ['fabric'], game_versions: ['1.21.4'] },
      { version_number: '0.97.2+1.20.4', loaders: ['fabric'], game_versions: ['1.20.4'] },
      { version_number: '0.97.0+1.20.4', loaders: ['fabric'], game_versions: ['1.20.4'] },
      { version_number: 'q', loaders: ['quilt'], game_versions: ['1.14.4'] },
    ];
    const list = buildCatalogue(manifest, promos, loaders, api);
    expect(brief(list)).toEqual([
      ['1.21.4', 'latest', 'forge+fabric', '1.21.4-54.0.1', '0.16.5'],
      ['1.20.4', 'stable', 'forge+fabric', '1.20.4-49.0.31', '0.16.5'],
      ['1.18.2', 'legacy', 'forge', '1.18.2-40.2.0', '0.16.5'],
      ['1.7.10', 'legacy', 'forge', '1.7.10-10.13.4.1614', '0.16.5'],
    ]);
    expect(list[0]).toMatchObject({
      name: '1.21.4 (Aktuell)',
      fabricApi: '0.110.0+1.21.4',
      forgeGradleVersion: '6.0.+',
      loomVersion: '1.7-SNAPSHOT',
      javaVersion: 21,
      yarnMappings: '1.21.4+build.1',
    });
    expect(list[1]).toMatchObject({
      fabricApi: '0.97.2+1.20.4',
      forgeGradleVersion: '6.0.+',
      loomVersion: '1.5-SNAPSHOT',
      javaVersion: 17,
    });
    expect(list[2]).toMatchObject({ name: '1.18.2 (Legacy)', forgeGradleVersion: '5.1.+', javaVersion: 17 });
    expect(rowsFor(list, 'fabric').map((v) => v.id)).toEqual(['1.21.4', '1.20.4']);
  });

  it.each([
    ['another cache version', { cacheVersion: 3, timestamp: 1000, versions: [{ id: 'x' }] }],
    ['older than a day', { cacheVersion: 4, timestamp: 1000 - 86_400_000, versions: [{ id: 'x' }] }],
    ['an empty list', { cacheVersion: 4, timestamp: 1000, versions: [] }],
  ])('a cache with %s is rebuilt and cached', async (_, cache) => {
    const storage = new FakeStorage({ [CACHE_KEY]: JSON.stringify(cache) });
    const urls: string[] = [];
    const list = await loadCatalogue({
      storage,
      sources: DEFAULT_SOURCES,
      now: () => 1000,
      fetchJson: async (u) => (urls.push(u), Promise.reject(new Error('offline'))),
    });
    expect(list[0].id).toBe('1.21');
    expect(urls.sort()).toEqual([
      'https://api.modrinth.com/v2/project/P7dR8mSH/version',
      'https://files.minecraftforge.net/net/minecraftforge/forge/promotions_slim.json',
      'https://meta.fabricmc.net/v2/versions/loader',
      'https://piston-meta.mojang.com/mc/game/version_manifest_v2.json',
    ]);
    expect(storage.json(CACHE_KEY)).toMatchObject({ cacheVersion: 4, timestamp: 1000 });
    const again = await loadCatalogue({
      storage,
      sources: DEFAULT_SOURCES,
      now: () => 2000,
      fetchJson: async () => {
        throw new Error('no fetch expected');
      },
    });
    expect(again).toEqual(list);
  });

  it('the fixed table has the nine rows with their loaders', () => {
    expect(FALLBACK_VERSIONS.map((v) => `${v.id}:${v.supportedLoaders.join('+')}`)).toEqual([
      '1.20.1:forge+neoforge+fabric',
      '1.21.1:neoforge',
      '1.20.4:forge+fabric',
      '1.19.4:forge+fabric',
      '1.21:forge+fabric',
      '1.18.2:forge+fabric',
      '1.16.5:forge+fabric',
      '1.12.2:forge',
      '1.7.10:forge',
    ]);
    expect(FALLBACK_VERSIONS.every((v) => v.mappings === v.id)).toBe(true);
  });
});
