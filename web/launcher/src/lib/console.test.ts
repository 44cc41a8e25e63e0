import { describe, expect, it } from 'vitest';
import { ConsoleBuffer, lineLevel, type ConsoleChange, type Stream } from './console';

describe('line level', () => {
  it.each<[string, Stream, string]>([
    ['[Render thread/INFO]: Setting user: Steve', 'stdout', ''],
    ['plain stderr text', 'stderr', 'error'],
    ['[main/WARN]: something odd', 'stderr', 'warn'],
    ['Warning: deprecated option', 'stdout', 'warn'],
    ['warned the player', 'stdout', ''],
    ['error: could not find main class', 'stdout', 'error'],
    ['[main/ERROR]: boom', 'stdout', 'error'],
    ['0 errors', 'stdout', ''],
    ['java.lang.NullPointerException', 'stdout', 'error'],
    ['Caused by: something', 'stdout', 'error'],
    ['---- Minecraft Crash Report ----', 'stdout', 'error'],
    ['The game has crashed!', 'stdout', 'error'],
    ['[FATAL] out of memory', 'stdout', 'error'],
    ['SEVERE: disk', 'stdout', 'error'],
    ['WARN and error together', 'stdout', 'error'],
  ])('%s (%s) -> %s', (text, stream, level) => {
    expect(lineLevel(text, stream)).toBe(level);
  });
});

describe('console buffer', () => {
  // A manual scheduler: nothing reaches the view until the test flushes, like a frame boundary.
  const make = (cap = 5) => {
    let queued: (() => void) | null = null;
    const b = new ConsoleBuffer(cap, (f) => (queued = f));
    const changes: ConsoleChange[] = [];
    b.subscribe((c) => changes.push(c));
    const frame = () => {
      const f = queued;
      queued = null;
      f?.();
    };
    return { b, changes, frame, isQueued: () => queued !== null };
  };

  it('hands a burst to the view as one change per frame', () => {
    const { b, changes, frame } = make(100);
    for (let i = 0; i < 10; i++) b.append(`line ${i}`, 'stdout');
    expect(changes).toHaveLength(0);
    frame();
    expect(changes).toHaveLength(1);
    expect(changes[0].added.map((l) => l.id)).toEqual([1, 2, 3, 4, 5, 6, 7, 8, 9, 10]);
  });

  it('keeps the newest lines up to the cap and tells the view which ids fell off', () => {
    const { b, changes, frame } = make(5);
    for (let i = 1; i <= 5; i++) b.append(`l${i}`, 'stdout');
    frame();
    b.append('l6', 'stdout');
    frame();
    expect(b.snapshot().map((l) => l.text)).toEqual(['l2', 'l3', 'l4', 'l5', 'l6']);
    expect(changes[1]).toMatchObject({ reset: false, firstId: 2 });
    expect(changes[1].added.map((l) => l.text)).toEqual(['l6']);
  });

  it('a burst many times the cap keeps only its tail', () => {
    const { b, changes, frame } = make(5);
    for (let i = 1; i <= 1000; i++) b.append(`l${i}`, 'stdout');
    frame();
    expect(b.size).toBe(5);
    expect(changes[0].added.map((l) => l.text)).toEqual(['l996', 'l997', 'l998', 'l999', 'l1000']);
    expect(changes[0].firstId).toBe(996);
  });

  it('tracks whether a kept line is an error, also when errors fall off the front', () => {
    const { b, frame } = make(3);
    b.append('plain', 'stderr');
    frame();
    expect(b.hasError).toBe(true);
    for (let i = 0; i < 3; i++) b.append('ok', 'stdout');
    frame();
    expect(b.hasError).toBe(false);
  });

  it('clear empties the lines, resets the view and keeps ids counting up', () => {
    const { b, changes, frame } = make(5);
    b.append('a', 'stderr');
    frame();
    b.clear();
    frame();
    expect(b.size).toBe(0);
    expect(b.hasError).toBe(false);
    expect(changes.at(-1)).toMatchObject({ reset: true, added: [] });
    b.append('b', 'stdout');
    frame();
    expect(changes.at(-1)!.added[0].id).toBe(2);
  });
});
