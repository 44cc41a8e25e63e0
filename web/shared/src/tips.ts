// Where a page-drawn tooltip goes (TipLayer.svelte): centred under its element, above it when
// the window has no room below, and always inside the window.
import type { Box } from './listbox';

export function placeTip(
  anchor: Box,
  card: { width: number; height: number },
  view: { width: number; height: number },
  margin = 6,
  gap = 6,
): { left: number; top: number } {
  const width = Math.min(card.width, view.width - 2 * margin);
  const centred = anchor.left + anchor.width / 2 - width / 2;
  const left = Math.max(margin, Math.min(centred, view.width - margin - width));
  const below = anchor.top + anchor.height + gap;
  const fitsBelow = below + card.height <= view.height - margin;
  const above = anchor.top - gap - card.height;
  const top = fitsBelow || above < margin ? Math.min(below, view.height - margin - card.height) : above;
  return { left: Math.round(left), top: Math.round(Math.max(margin, top)) };
}
