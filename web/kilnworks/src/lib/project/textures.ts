// The texture library follows the project: every texture an element shows is kept in the
// library, once per distinct image, and never removed or renamed by the studio itself.
import { newId, nowIso } from './defaults';
import type { StudioProject, TextureEntry, TextureSource } from './types';

const FACE_LABELS: Record<string, string> = {
  up: 'Oben',
  down: 'Unten',
  north: 'Vorne',
  south: 'Hinten',
  east: 'Rechts',
  west: 'Links',
};

type Found = { dataUrl: string; name: string; sourceType: TextureSource; sourceName: string };

function text(v: unknown): string {
  return typeof v === 'string' ? v : '';
}

function* texturesInUse(project: StudioProject): Generator<Found> {
  for (const b of project.blocks) {
    const display = text(b.displayName);
    yield { dataUrl: text(b.textureUrl), name: display, sourceType: 'block', sourceName: display };
    const faces = b.faceTextures;
    if (faces && typeof faces === 'object') {
      for (const [face, url] of Object.entries(faces)) {
        const label = FACE_LABELS[face] ?? face;
        yield { dataUrl: text(url), name: `${display} (${label})`, sourceType: 'block', sourceName: display };
      }
    }
  }
  for (const it of project.items) {
    const display = text(it.displayName);
    yield { dataUrl: text(it.textureUrl), name: display, sourceType: 'item', sourceName: display };
  }
  for (const e of project.entities) {
    const display = text(e.displayName);
    yield { dataUrl: text(e.textureUrl), name: display, sourceType: 'entity', sourceName: display };
  }
}

/** The project with every element texture in its library; the same object when none was new. */
export function syncTextureLibrary(project: StudioProject): StudioProject {
  const known = new Set(project.textures.map((t) => t.dataUrl));
  const added: TextureEntry[] = [];
  for (const f of texturesInUse(project)) {
    if (!f.dataUrl || known.has(f.dataUrl)) continue;
    known.add(f.dataUrl);
    added.push({
      id: newId(),
      name: f.name,
      dataUrl: f.dataUrl,
      createdAt: nowIso(),
      sourceType: f.sourceType,
      sourceName: f.sourceName,
    });
  }
  return added.length ? { ...project, textures: [...project.textures, ...added] } : project;
}
