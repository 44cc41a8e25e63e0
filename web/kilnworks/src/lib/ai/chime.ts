// The two short tones that say an answer is complete.
let context: AudioContext | null = null;

export function chime(): void {
  try {
    context ??= new AudioContext();
    const t0 = context.currentTime;
    for (const [freq, start] of [
      [660, 0],
      [880, 0.12],
    ] as const) {
      const osc = context.createOscillator();
      const gain = context.createGain();
      osc.type = 'sine';
      osc.frequency.value = freq;
      gain.gain.setValueAtTime(0, t0 + start);
      gain.gain.linearRampToValueAtTime(0.12, t0 + start + 0.02);
      gain.gain.exponentialRampToValueAtTime(0.0001, t0 + start + 0.18);
      osc.connect(gain).connect(context.destination);
      osc.start(t0 + start);
      osc.stop(t0 + start + 0.2);
    }
  } catch {
    /* a page without sound output simply stays quiet */
  }
}
