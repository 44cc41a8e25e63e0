// A loopback stand-in for the version service whose "game" is a tiny Java program compiled
// here, so the real core installs and starts it like Minecraft.
import { execFileSync } from 'node:child_process';
import crypto from 'node:crypto';
import fs from 'node:fs';
import path from 'node:path';
import { loopback } from './close';

export const VERSION = '1.19.4';

const sha1 = (b: Buffer | string) => crypto.createHash('sha1').update(b).digest('hex');

/** Compiles `source` (a public class FakeGame) into a client jar. */
export function clientJar(dir: string, source: string): Buffer {
  fs.writeFileSync(path.join(dir, 'FakeGame.java'), source);
  execFileSync('javac', ['-nowarn', '-d', dir, path.join(dir, 'FakeGame.java')]);
  const jar = path.join(dir, 'client.jar');
  execFileSync('jar', ['cf', jar, '-C', dir, 'FakeGame.class']);
  return fs.readFileSync(jar);
}

/** A version service with one release, its description, a client jar and one asset. */
export async function versionService(jar: Buffer) {
  const routes = new Map<string, { type: string; body: Buffer | string }>();
  const server = await loopback((req, res) => {
    const r = routes.get(new URL(req.url ?? '/', 'http://127.0.0.1').pathname);
    if (!r) return res.writeHead(404).end('not found');
    res.writeHead(200, { 'Content-Type': r.type }).end(r.body);
  });
  const { base } = server;
  const json = (v: unknown) => ({ type: 'application/json', body: JSON.stringify(v) });

  const asset = 'a sound';
  const assetHash = sha1(asset);
  const index = JSON.stringify({ objects: { 'minecraft/sounds/a.ogg': { hash: assetHash, size: asset.length } } });
  routes.set(`/${assetHash.slice(0, 2)}/${assetHash}`, { type: 'application/octet-stream', body: asset });
  routes.set('/indexes/fake-1.json', { type: 'application/json', body: index });
  routes.set('/client/client.jar', { type: 'application/java-archive', body: jar });
  routes.set(
    `/v/${VERSION}.json`,
    json({
      id: VERSION,
      type: 'release',
      mainClass: 'FakeGame',
      arguments: {
        jvm: ['-cp', '${classpath}'],
        game: ['--username', '${auth_player_name}', '--version', '${version_name}', '--gameDir', '${game_directory}'],
      },
      assetIndex: { id: 'fake-1', sha1: sha1(index), size: index.length, url: `${base}/indexes/fake-1.json` },
      downloads: { client: { sha1: sha1(jar), size: jar.length, url: `${base}/client/client.jar` } },
      libraries: [],
    }),
  );
  routes.set(
    '/mc/game/version_manifest_v2.json',
    json({
      latest: { release: VERSION, snapshot: VERSION },
      versions: [{ id: VERSION, type: 'release', url: `${base}/v/${VERSION}.json` }],
    }),
  );
  return { base, close: server.close };
}

/** The endpoints file that points the core at the stand-in (and at nothing else). */
export function endpointsFor(dir: string, base: string): string {
  const file = path.join(dir, 'endpoints.json');
  fs.writeFileSync(file, JSON.stringify({ 'mojang-meta': base, 'mojang-resources': base, adoptium: base }));
  return file;
}
