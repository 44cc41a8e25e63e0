// The project page of a Modrinth mod against a fake core: hostile markdown shown clean, links
// that leave only as web addresses through the system browser, the gallery, the versions asked
// for once, installs from the page, and the same page opened from a profile's Mods tab.
import { describe, expect, it } from 'vitest';
import type { Page } from 'playwright-core';
import { CoreError, homeSuite, profile, type FakeCore } from './home-kit';

const { open, toastTexts, expectToast } = homeSuite();

const HOSTILE = [
  '# Fast Mod',
  'A **bold** start.',
  '<script>window.__pwned = "script"</script>',
  '<img src="https://cdn.modrinth.com/pic.png" onerror="window.__pwned = \'img\'" alt="pic">',
  '<img src="data:image/png;base64,AAAA" alt="inline">',
  '[click me](javascript:window.__pwned=\'link\')',
  '<a href="JaVaScRiPt:window.__pwned=1">mixed case</a>',
  '<a href="data:text/html,<script>alert(1)</script>">data link</a>',
  '<a href="/settings">relative</a>',
  '<iframe src="https://evil.example/"></iframe>',
  '<form action="https://evil.example/"><input name="q"><button>send</button></form>',
  '<base href="https://evil.example/">',
  '<style>body { display: none }</style>',
  '<div style="position: fixed; inset: 0; background: red" class="card" id="app">cover</div>',
  '<svg><a xlink:href="javascript:alert(1)"><text>svg</text></a></svg>',
  '[the site](https://example.org/docs)',
  'line one\nline two',
].join('\n\n');

const PROJECT = {
  slug: 'fastmod',
  title: 'Fast Mod',
  description: 'Makes it fast.',
  body: HOSTILE,
  icon_url: null,
  downloads: 2_500_000,
  followers: 1234,
  categories: ['optimization', 'a', 'b', 'c', 'e'],
  gallery: [
    { url: 'https://cdn.modrinth.com/g1.png', title: 'Before' },
    { url: 'https://cdn.modrinth.com/g2.png', title: null },
  ],
  loaders: ['fabric', 'neoforge', 'quilt'],
  game_versions: ['1.20.4', '1.21.1'],
  source_url: 'https://github.example/fast',
  issues_url: '',
  wiki_url: 'javascript:window.__pwned="wiki"',
  discord_url: 'https://discord.example/x',
};

const VERSIONS = [
  {
    id: 'v2', project_id: 'id-fast', name: 'Fast 2.0', version_number: '2.0.0', game_versions: ['1.21.1'],
    loaders: ['neoforge'], files: [], dependencies: [], date_published: '2026-03-05T10:00:00Z',
    changelog: '- fixed <img src=x onerror="window.__pwned=\'changelog\'"> things',
  },
  {
    id: 'v1', project_id: 'id-fast', name: '', version_number: '1.0.0', game_versions: ['1.21.1'],
    loaders: ['neoforge', 'fabric'], files: [], dependencies: [], date_published: '2026-01-02T10:00:00Z', changelog: null,
  },
];

const searchHit = {
  project_id: 'id-fast', slug: 'fastmod', title: 'Fast Mod', description: 'Makes it fast.', author: 'dev',
  downloads: 10, follows: 0, icon_url: null, categories: ['optimization'], versions: [], project_type: 'mod',
};

async function openProject(setup: (c: FakeCore) => void) {
  const r = await open((c) => {
    c.profiles = [profile({ id: 'n', name: 'Neo', loader: 'neoforge', minecraft_version: '1.21.1' })];
    c.on('modrinth_search', () => ({ hits: [searchHit], total_hits: 1 }));
    c.on('modrinth_project', () => structuredClone(PROJECT));
    setup(c);
  });
  await r.page.locator('nav.sidebar').getByRole('button', { name: 'Mods' }).click();
  await r.page.getByRole('button', { name: 'Search', exact: true }).click();
  await r.page.locator('[data-project="id-fast"]').click();
  await r.page.locator('.head h1', { hasText: 'Fast Mod' }).waitFor();
  return r;
}

const prose = (page: Page) => page.locator('.prose').first();

describe('project page', () => {
  it('renders hostile markdown clean and lets only web links out', async () => {
    const { page, core, errors } = await openProject(() => {});
    await prose(page).getByRole('heading', { name: 'Fast Mod' }).waitFor();
    const html = await prose(page).innerHTML();
    for (const bad of ['<script', 'onerror', 'javascript:', 'data:', '<iframe', '<form', '<input', '<base', '<style', 'style=', 'class=', 'id=', '<svg', '/settings'])
      expect(html.toLowerCase(), bad).not.toContain(bad.toLowerCase());
    expect(await prose(page).locator('strong').textContent()).toBe('bold');
    expect(await prose(page).locator('img').evaluateAll((imgs) => imgs.map((i) => i.getAttribute('src')))).toEqual([
      'https://cdn.modrinth.com/pic.png',
      null,
    ]);
    expect(html).toContain('line one<br>line two');
    expect(await page.evaluate(() => document.querySelector('base'))).toBeNull();

    await prose(page).getByText('click me').click();
    await prose(page).getByText('data link').click();
    await prose(page).getByText('the site').click();
    await expect.poll(() => core.shellCalls.filter((s) => s.shell === 'openUrl')).toEqual([{ shell: 'openUrl', url: 'https://example.org/docs' }]);
    expect(page.url()).not.toContain('settings');

    // The side card: the project's own links in order; a script address never goes out.
    await page.getByText('Compatibility').waitFor();
    expect(await page.locator('aside .tag.hit').allTextContents()).toEqual(['NeoForge', '1.21.1']);
    expect(await page.locator('aside button').allTextContents()).toEqual(['Source code ↗', 'Wiki ↗', 'Discord ↗']);
    await page.getByRole('button', { name: 'Wiki ↗' }).click();
    await expectToast(page, 'Adresse nicht erlaubt');
    await page.getByRole('button', { name: 'Source code ↗' }).click();
    await expect.poll(() => core.shellCalls.filter((s) => s.shell === 'openUrl').length).toBe(2);
    expect(core.shellCalls.filter((s) => s.shell === 'openPath')).toEqual([]);
    expect(core.shellCalls.at(-1)).toEqual({ shell: 'openUrl', url: 'https://github.example/fast' });

    expect(await page.locator('.head').textContent()).toMatch(/2\.5M.*♥ 1\.2k/);
    expect(await page.locator('.head .tag').allTextContents()).toEqual(['optimization', 'a', 'b', 'c']);
    expect(await page.evaluate(() => (window as any).__pwned)).toBeUndefined();
    expect(errors).toEqual([]);
  });

  it('shows the gallery, asks for versions once and installs from the page', async () => {
    const { page, core } = await openProject((c) => {
      c.on('modrinth_versions', () => structuredClone(VERSIONS));
      c.on('modrinth_install', () => 'fastmod-2.0.jar');
      c.on('modrinth_install_version', () => 'fastmod-1.0.jar (1 Abhängigkeit)');
    });
    await page.getByRole('tab', { name: 'Gallery 2' }).click();
    expect(await page.locator('.pic .caption').allTextContents()).toEqual(['Before']);
    await page.locator('.pic').first().click();
    const enlarged = page.getByRole('main').getByRole('button', { name: 'Close' });
    expect(await enlarged.locator('img').getAttribute('src')).toBe('https://cdn.modrinth.com/g1.png');
    await enlarged.click();
    await enlarged.waitFor({ state: 'detached' });

    await page.getByRole('tab', { name: 'Versions' }).click();
    await page.locator('[data-version="v2"]').waitFor();
    expect(await page.locator('[data-version="v2"]').textContent()).toMatch(/Fast 2\.0\s*2\.0\.0.*Release.*NeoForge.*MC 1\.21\.1.*Mar 5, 2026/);
    expect(await page.locator('[data-version="v1"] .name').textContent()).toContain('1.0.0');
    expect(await page.locator('[data-version="v1"]').getByText('Changelog').count()).toBe(0);
    await page.locator('[data-version="v2"]').getByRole('button', { name: '▸ Changelog' }).click();
    await page.locator('[data-version="v2"] .prose li').waitFor();
    expect(await page.locator('[data-version="v2"] .prose').innerHTML()).not.toContain('onerror');

    await page.getByRole('tab', { name: 'Description' }).click();
    await page.getByRole('tab', { name: 'Versions' }).click();
    expect(core.callsOf('modrinth_versions')).toEqual([{ id: 'id-fast', loader: 'neoforge', gameVersion: '1.21.1' }]);

    await page.locator('[data-version="v1"]').getByRole('button', { name: 'Install' }).click();
    await expectToast(page, 'fastmod-1.0.jar (1 Abhängigkeit) installed → Neo');
    expect(core.callsOf('modrinth_install_version')).toEqual([{ profileId: 'n', versionId: 'v1' }]);

    await page.locator('.head').getByRole('button', { name: 'Install' }).click();
    await expectToast(page, 'fastmod-2.0.jar installed → Neo');
    expect(core.callsOf('modrinth_install')).toEqual([{ profileId: 'n', projectId: 'id-fast', loader: 'neoforge', gameVersion: '1.21.1' }]);
    expect(await page.locator('.head').textContent()).toContain('→ Neo');

    await page.getByRole('button', { name: '← Back to search' }).click();
    await page.locator('[data-project="id-fast"]').waitFor();
  });

  it('keeps the summary when the project fails and reads "no versions" after a failed list', async () => {
    const { page, core } = await openProject((c) => {
      c.on('modrinth_project', () => {
        throw new CoreError('HTTP-Fehler: 404 Not Found');
      });
      c.on('modrinth_versions', () => {
        throw new CoreError('HTTP-Fehler: 500');
      });
    });
    await expectToast(page, 'HTTP-Fehler: 404 Not Found');
    expect(await page.locator('.head').textContent()).toContain('Makes it fast.');
    await page.locator('.prose-card .spinner').waitFor();
    expect((await page.getByRole('tab', { name: /Gallery/ }).textContent())?.trim()).toBe('Gallery');
    await page.getByRole('tab', { name: 'Gallery' }).click();
    await page.getByText('No gallery images.').waitFor();
    await page.getByRole('tab', { name: 'Versions' }).click();
    await page.getByText('No matching versions for NeoForge / MC 1.21.1.').waitFor();
    await expectToast(page, 'HTTP-Fehler: 500');
    await page.getByRole('tab', { name: 'Description' }).click();
    await page.getByRole('tab', { name: 'Versions' }).click();
    expect(core.callsOf('modrinth_versions')).toHaveLength(1);
    expect((await toastTexts(page)).filter((t) => t.includes('HTTP-Fehler: 500'))).toHaveLength(1);
  });

  it('opens from a profile page for an installed mod and marks it installed', async () => {
    const { page, core } = await open((c) => {
      c.profiles = [profile({ id: 'n', name: 'Neo', loader: 'neoforge', minecraft_version: '1.21.1' })];
      c.on('list_mods', () => [
        { filename: 'fast.jar', name: 'Fast Mod', version: '1', authors: 'dev', description: '', enabled: true, size: 1, icon: '', source: 'neoforge', mod_id: 'fastmod', sha1: '' },
      ]);
      c.on('modrinth_project', () => structuredClone(PROJECT));
    });
    await page.locator('[data-profile-id="n"]').click();
    await page.locator('tr[data-file="fast.jar"] .name').click();
    await page.locator('.head h1', { hasText: 'Fast Mod' }).waitFor();
    expect(core.callsOf('modrinth_project')).toEqual([{ id: 'fastmod' }]);
    await page.locator('.head').getByText('✓ Installed').waitFor();
    await page.locator('.head').getByRole('button', { name: 'Again' }).waitFor();
    await page.getByRole('button', { name: '← Back to search' }).click();
    await page.locator('tr[data-file="fast.jar"]').waitFor();
  });
});
