// What the 3D view needs to know before three is fetched: the scene it draws, and whether the
// page can draw in 3D at all.

export interface PreviewScene {
  /** One texture for every face (texture mode "all"), or none. */
  texture: string;
  /** Face textures by face name (texture mode "per_face"), or null. */
  faces: Partial<Record<string, string>> | null;
  /** The model's cuboids in block pixels (0..16), or null for the plain cube. */
  cuboids: { from: number[]; to: number[] }[] | null;
  transparent: boolean;
}

export interface BlockView {
  update(shape: PreviewScene): void;
  destroy(): void;
}

export function webglAvailable(): boolean {
  try {
    const c = document.createElement('canvas');
    return !!(c.getContext('webgl2') ?? c.getContext('webgl'));
  } catch {
    return false;
  }
}
