// The block editor's 3D view. It pulls in three, so the preview loads it only when it opens.
import * as THREE from 'three';
import type { BlockView, PreviewScene } from './block-3d-check';

// BoxGeometry's material order: +x, -x, +y, -y, +z, -z.
const FACE_ORDER = ['east', 'west', 'up', 'down', 'south', 'north'];

export function mountBlockView(canvas: HTMLCanvasElement, first: PreviewScene): BlockView {
  const renderer = new THREE.WebGLRenderer({ canvas, antialias: true, alpha: true });
  renderer.setPixelRatio(Math.min(2, window.devicePixelRatio || 1));
  renderer.setSize(canvas.clientWidth || 260, canvas.clientHeight || 260, false);
  const scene = new THREE.Scene();
  const camera = new THREE.PerspectiveCamera(40, 1, 0.1, 100);
  camera.position.set(2.2, 1.8, 2.2);
  camera.lookAt(0, 0, 0);
  scene.add(new THREE.AmbientLight(0xffffff, 1.6));
  const sun = new THREE.DirectionalLight(0xffffff, 1.4);
  sun.position.set(3, 5, 2);
  scene.add(sun);
  const group = new THREE.Group();
  scene.add(group);
  const loader = new THREE.TextureLoader();
  const textures = new Map<string, THREE.Texture>();

  const texture = (url: string | undefined) => {
    if (!url) return null;
    let t = textures.get(url);
    if (!t) {
      t = loader.load(url, () => render());
      t.magFilter = THREE.NearestFilter;
      t.minFilter = THREE.NearestFilter;
      t.colorSpace = THREE.SRGBColorSpace;
      textures.set(url, t);
    }
    return t;
  };

  const material = (url: string | undefined, transparent: boolean) =>
    new THREE.MeshLambertMaterial({
      map: texture(url),
      color: url ? 0xffffff : 0x8a8f98,
      transparent,
      opacity: transparent ? 0.6 : 1,
      alphaTest: transparent ? 0 : 0.1,
    });

  function build(shape: PreviewScene) {
    for (const child of [...group.children]) {
      group.remove(child);
      const m = child as THREE.Mesh;
      m.geometry.dispose();
      for (const mat of [m.material].flat()) mat.dispose();
    }
    const mats = FACE_ORDER.map((f) => material(shape.faces ? shape.faces[f] : shape.texture, shape.transparent));
    if (shape.cuboids && shape.cuboids.length) {
      for (const c of shape.cuboids) {
        const size = [0, 1, 2].map((i) => Math.max(0.01, Math.abs(c.to[i] - c.from[i]) / 16));
        const mesh = new THREE.Mesh(
          new THREE.BoxGeometry(size[0], size[1], size[2]),
          mats.map((m) => m.clone()),
        );
        mesh.position.set(...([0, 1, 2].map((i) => (c.from[i] + c.to[i]) / 32 - 0.5) as [number, number, number]));
        group.add(mesh);
      }
      for (const m of mats) m.dispose();
    } else {
      group.add(new THREE.Mesh(new THREE.BoxGeometry(1, 1, 1), mats));
    }
  }

  const render = () => renderer.render(scene, camera);
  let frame = 0;
  const spin = () => {
    group.rotation.y += 0.008;
    render();
    frame = requestAnimationFrame(spin);
  };
  build(first);
  spin();

  return {
    update(shape) {
      build(shape);
    },
    destroy() {
      cancelAnimationFrame(frame);
      build({ texture: '', faces: null, cuboids: [], transparent: false });
      for (const t of textures.values()) t.dispose();
      renderer.dispose();
    },
  };
}
