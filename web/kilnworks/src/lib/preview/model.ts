// What the block preview reads of a block model.

/** The cuboids of a block model's `elements`, or null when the text holds none. */
export function modelCuboids(json: string | undefined): { from: number[]; to: number[] }[] | null {
  if (!json) return null;
  try {
    const m = JSON.parse(json) as { elements?: unknown };
    if (!Array.isArray(m.elements)) return null;
    const ok = (v: unknown): v is number[] =>
      Array.isArray(v) && v.length === 3 && v.every((n) => typeof n === 'number' && Number.isFinite(n));
    const list = m.elements
      .map((e) => (e ?? {}) as { from?: unknown; to?: unknown })
      .filter((e): e is { from: number[]; to: number[] } => ok(e.from) && ok(e.to));
    return list.length ? list : null;
  } catch {
    return null;
  }
}
