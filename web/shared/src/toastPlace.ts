// Where the toasts stand: along the right edge of the page's area (else the left), as low as
// they fit between the page's controls: at the bottom right while that is free, else in the
// lowest gap between controls that holds them, else in the tallest gap (the oldest toasts give
// way at its top). A toast that talks about a button ("Try again", a card's Delete) so never
// hides it. Only when no gap is left at all do they take the corner that covers least.

export interface Box {
  left: number;
  top: number;
  right: number;
  bottom: number;
}

export type Corner = 'bottom-right' | 'top-right' | 'bottom-left' | 'top-left';

export const CORNERS: readonly Corner[] = ['bottom-right', 'top-right', 'bottom-left', 'top-left'];

/** What a toast must not cover: what the player can press or type into, and the page's alerts. */
export const CONTROLS =
  'button, a[href], input:not([type="hidden"]), select, textarea, [role="button"], [role="tab"], [tabindex]:not([tabindex="-1"]), [role="alert"]';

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

/** The least room worth standing in: about one toast of two lines. */
export const MIN_BAND = 72;
// Kept free around a control, so a toast does not touch its edge.
const MARGIN = 6;

interface Band {
  side: 'right' | 'left';
  top: number;
  bottom: number;
}

/** The vertical gaps on one side of the area where a stack of `width` covers no control. */
function bands(side: Band['side'], area: Box, width: number, controls: readonly Box[], inset: Insets): Band[] {
  const left = side === 'right' ? area.right - inset.gap - width : area.left + inset.gap;
  const column = { left, right: left + width };
  const taken = controls
    .filter((c) => c.right > column.left && c.left < column.right)
    .map((c) => [c.top - MARGIN, c.bottom + MARGIN] as const)
    .sort((a, b) => a[0] - b[0]);
  const out: Band[] = [];
  let from = area.top + inset.gap;
  const end = area.bottom - inset.bottom;
  for (const [top, bottom] of taken) {
    if (top > from) out.push({ side, top: from, bottom: Math.min(top, end) });
    from = Math.max(from, bottom);
  }
  if (end > from) out.push({ side, top: from, bottom: end });
  return out.filter((b) => b.bottom - b.top > 0).reverse();
}

/**
 * The stack's fixed position in `area` of a window of `view` size: the lowest gap on the right
 * (then the left) that holds all of it, else the tallest gap of at least MIN_BAND, else the
 * corner that covers least.
 */
export function clearPlace(
  area: Box,
  view: { width: number; height: number },
  width: number,
  height: number,
  controls: readonly Box[],
  inset: Insets,
): string {
  const all = [...bands('right', area, width, controls, inset), ...bands('left', area, width, controls, inset)];
  const fits = all.find((b) => b.bottom - b.top >= height);
  const tallest = all.reduce<Band | null>(
    (best, b) => (!best || b.bottom - b.top > best.bottom - best.top ? b : best),
    null,
  );
  const band = fits ?? (tallest && tallest.bottom - tallest.top >= MIN_BAND ? tallest : null);
  if (!band) return cornerStyle(clearCorner(area, width, height, controls, inset), area, view, inset);
  const side =
    band.side === 'left'
      ? `left:${area.left + inset.gap}px;right:auto;align-items:flex-start`
      : `right:${view.width - area.right + inset.gap}px`;
  return `${side};bottom:${view.height - band.bottom}px;max-height:${band.bottom - band.top}px`;
}
