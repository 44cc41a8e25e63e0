// Path data of the launcher's icons (24 × 24 grid). Outline icons are stroked in the current
// text colour; `fill` ones are solid shapes.
export interface IconDef {
  d: string[];
  fill?: boolean;
}

export const ICONS: Record<string, IconDef> = {
  home: { d: ['M3 11 12 4l9 7', 'M5 10v10h5v-6h4v6h5V10'] },
  star: { d: ['m12 3 2.8 5.8 6.2.9-4.5 4.4 1 6.2L12 17.4l-5.5 2.9 1-6.2L3 9.7l6.2-.9z'] },
  sync: { d: ['M20 12a8 8 0 0 1-14 5.3', 'M4 12a8 8 0 0 1 14-5.3', 'M18 3v4h-4', 'M6 21v-4h4'] },
  friends: {
    d: ['M9 4.8a3.2 3.2 0 1 0 0 6.4 3.2 3.2 0 1 0 0-6.4', 'M3 20c0-3.3 2.7-6 6-6s6 2.7 6 6', 'M17 6.4a2.6 2.6 0 1 0 0 5.2', 'M16 14.2c2.8.3 5 2.6 5 5.8'],
  },
  wrench: { d: ['M14.5 5.5a4.5 4.5 0 0 0 5.6 5.6L11 20.2a2.1 2.1 0 0 1-3-3l9.1-9.1', 'M14.5 5.5 17 3l4 4-2.5 2.5'] },
  gear: {
    d: ['M12 9a3 3 0 1 0 0 6 3 3 0 1 0 0-6', 'M12 2v3M12 19v3M4.9 4.9 7 7M17 17l2.1 2.1M2 12h3M19 12h3M4.9 19.1 7 17M17 7l2.1-2.1'],
  },
  'chevron-up': { d: ['m6 15 6-6 6 6'] },
  'chevron-down': { d: ['m6 9 6 6 6-6'] },
  'win-min': { d: ['M6 12h12'] },
  'win-max': { d: ['M8.5 6h7A2.5 2.5 0 0 1 18 8.5v7a2.5 2.5 0 0 1-2.5 2.5h-7A2.5 2.5 0 0 1 6 15.5v-7A2.5 2.5 0 0 1 8.5 6z'] },
  'win-close': { d: ['M6 6l12 12M18 6 6 18'] },
  close: { d: ['M6 6l12 12M18 6 6 18'] },
  plus: { d: ['M12 5v14M5 12h14'] },
  check: { d: ['m5 12.5 4.5 4.5L19 7.5'] },
  clock: { d: ['M12 3a9 9 0 1 0 0 18 9 9 0 1 0 0-18', 'M12 7.5V12l3 2'] },
  history: { d: ['M3.5 12a8.5 8.5 0 1 0 2.5-6', 'M3 4v4.5h4.5', 'M12 8v4l2.8 1.8'] },
  server: { d: ['M5 4h14a1 1 0 0 1 1 1v5H4V5a1 1 0 0 1 1-1z', 'M4 14h16v5a1 1 0 0 1-1 1H5a1 1 0 0 1-1-1z', 'M8 7h.01M8 17h.01'] },
  'arrow-right': { d: ['M4 12h15', 'm13 6 6 6-6 6'] },
  trash: { d: ['M4 7h16', 'M9 7V4.5h6V7', 'M6 7l1 13h10l1-13', 'M10 11v5M14 11v5'] },
  reload: { d: ['M20 11a8 8 0 1 0-2.3 5.7', 'M20 4v7h-7'] },
  upload: { d: ['M12 16V4', 'M7 9l5-5 5 5', 'M4 20h16'] },
  download: { d: ['M12 4v12', 'M7 11l5 5 5-5', 'M4 20h16'] },
  folder: { d: ['M3 6.5A1.5 1.5 0 0 1 4.5 5H9l2 2.5h8.5A1.5 1.5 0 0 1 21 9v9.5a1.5 1.5 0 0 1-1.5 1.5h-15A1.5 1.5 0 0 1 3 18.5z'] },
  play: { d: ['M7 4.5v15l13-7.5z'], fill: true },
  stop: { d: ['M7 5h10a2 2 0 0 1 2 2v10a2 2 0 0 1-2 2H7a2 2 0 0 1-2-2V7a2 2 0 0 1 2-2z'], fill: true },
  bug: {
    d: ['M8 9a4 4 0 0 1 8 0v5a4 4 0 0 1-8 0z', 'M12 9v9', 'M4 11h4M16 11h4M5 17l3-1.5M19 17l-3-1.5M9 5 7.5 3M15 5l1.5-2'],
  },
  bulb: { d: ['M9 18h6M10 21h4', 'M12 3a6 6 0 0 0-3.5 10.9c.6.5 1 1.2 1 2V16h5v-.1c0-.8.4-1.5 1-2A6 6 0 0 0 12 3z'] },
  chat: { d: ['M4 5h16v11H9l-5 4z'] },
};
