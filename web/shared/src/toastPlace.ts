// Where the toasts stand: in one corner of the page's area, the first corner (bottom right,
// then top right, bottom left, top left) where they cover none of the page's controls, else
// the corner where they cover the least. A toast that talks about a button ("Try again", a
// card's Delete) so never hides it while a free corner is left.

export interface Box {
  left: number;
  top: number;
  right: number;
  bottom: number;
}

export type Corner = 'bottom-right' | 'top-right' | 'bottom-left' | 'top-left';

export const CORNERS: readonly Corner[] = ['bottom-right', 'top-right', 'bottom-left', 'top-left'];

/** What the player can press or type into: what a toast must not cover. */
export const CONTROLS =
  'button, a[href], input:not([type="hidden"]), select, textarea, [role="button"], [role="tab"], [tabindex]:not([tabindex="-1"])';

/** The distances of a stack from the area's edges. */
export interface Insets {
  /** From the side edges and the top. */
  gap: number;
  /** From the bottom edge (more where a bar along the bottom lifts the toasts). */
  bottom: number;
}

/** The box a stack of `width` × `height` takes in `corner` of `area`. */
export function cornerBox(corner: Corner, area: Box, width: number, height: number, inset: Insets): Box {
  const left = corner.endsWith('left') ? area.left + inset.gap : area.right - inset.gap - width;
  const top = corner.startsWith('top') ? area.top + inset.gap : area.bottom - inset.bottom - height;
  return { left, top, right: left + width, bottom: top + height };
}

export function overlap(a: Box, b: Box): number {
  const w = Math.min(a.right, b.right) - Math.max(a.left, b.left);
  const h = Math.min(a.bottom, b.bottom) - Math.max(a.top, b.top);
  return w > 0 && h > 0 ? w * h : 0;
}

/** The first corner whose stack covers no control, else the one that covers least. */
export function clearCorner(area: Box, width: number, height: number, controls: readonly Box[], inset: Insets): Corner {
  let best: Corner = CORNERS[0];
  let least = Infinity;
  for (const corner of CORNERS) {
    const box = cornerBox(corner, area, width, height, inset);
    const covered = controls.reduce((sum, c) => sum + overlap(box, c), 0);
    if (covered === 0) return corner;
    if (covered < least) {
      least = covered;
      best = corner;
    }
  }
  return best;
}

/** The stack's fixed position for `corner` of `area` in a window of `view` size. */
export function cornerStyle(corner: Corner, area: Box, view: { width: number; height: number }, inset: Insets): string {
  const side = corner.endsWith('left')
    ? `left:${area.left + inset.gap}px;right:auto;align-items:flex-start`
    : `right:${view.width - area.right + inset.gap}px`;
  const edge = corner.startsWith('top')
    ? `top:${area.top + inset.gap}px;bottom:auto;justify-content:flex-start;max-height:${area.bottom - area.top - 2 * inset.gap}px`
    : `bottom:${view.height - area.bottom + inset.bottom}px`;
  return `${side};${edge}`;
}
