export interface AccentVars {
  accent: string;
  accent2: string;
  glow: string;
}

const hex2 = (n: number) => n.toString(16).padStart(2, '0');

/** The three accent variables for a colour written "#rrggbb"; other forms pass through. */
export function accentVars(color: string): AccentVars {
  const digits = color.replace('#', '');
  if (digits.length !== 6) return { accent: color, accent2: color, glow: color };
  // Six characters that are not all hexadecimal cannot give a colour; keep the text as given
  // like the other malformed forms rather than writing "NaN" into the style sheet.
  if (!/^[0-9a-fA-F]{6}$/.test(digits)) return { accent: color, accent2: color, glow: color };
  const channels = [0, 2, 4].map((i) => parseInt(digits.slice(i, i + 2), 16));
  const dark = channels.map((c) => Math.min(255, Math.max(0, Math.floor(c * 0.8 + 0.5))));
  const [r, g, b] = channels;
  return {
    accent: color,
    accent2: '#' + dark.map(hex2).join(''),
    glow: `rgba(${r}, ${g}, ${b}, 0.32)`,
  };
}

export function applyAccent(color: string, root: HTMLElement = document.documentElement): void {
  const v = accentVars(color);
  root.style.setProperty('--accent', v.accent);
  root.style.setProperty('--accent-2', v.accent2);
  root.style.setProperty('--accent-glow', v.glow);
}
