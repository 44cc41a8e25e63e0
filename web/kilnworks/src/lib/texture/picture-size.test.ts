import { describe, expect, it } from 'vitest';
import { encodePng } from './png';
import { MAX_PICTURE_SIDE, pictureSize, pictureTooLarge } from './picture-size';

const bytes = (...parts: (number[] | string)[]) =>
  new Uint8Array(parts.flatMap((p) => (typeof p === 'string' ? [...p].map((c) => c.charCodeAt(0)) : p)));
const be32 = (n: number) => [(n >>> 24) & 255, (n >>> 16) & 255, (n >>> 8) & 255, n & 255];
const le16 = (n: number) => [n & 255, (n >>> 8) & 255];
const le32 = (n: number) => [...le16(n & 0xffff), ...le16(n >>> 16)];

describe("a picture's size from its first bytes", () => {
  it.each([
    ['a PNG the editor wrote', encodePng(2, 3, new Uint8Array(2 * 3 * 4)), { width: 2, height: 3 }],
    [
      'a PNG header of 12000 x 12000',
      bytes([0x89], 'PNG\r\n\x1a\n', be32(13), 'IHDR', be32(12000), be32(12000), [8, 6, 0, 0, 0]),
      { width: 12000, height: 12000 },
    ],
    ['a GIF', bytes('GIF89a', le16(640), le16(480), [0, 0, 0]), { width: 640, height: 480 }],
    [
      'a BMP drawn top-down',
      bytes('BM', Array(16).fill(0), le32(300), le32(-200 >>> 0), [1, 0]),
      { width: 300, height: 200 },
    ],
    [
      'a JPEG with a segment before its frame',
      bytes([0xff, 0xd8, 0xff, 0xe0, 0, 4, 0, 0, 0xff, 0xc0, 0, 11, 8], [0x1f, 0x40, 0x2e, 0xe0], [3, 0, 0, 0, 0]),
      { width: 12000, height: 8000 },
    ],
    [
      'an extended WebP',
      bytes('RIFF', le32(30), 'WEBPVP8X', le32(10), [0, 0, 0, 0], [0xdf, 0x2e, 0], [0x9f, 0x0f, 0]),
      { width: 12000, height: 4000 },
    ],
    ['text', bytes('hello, this is no picture at all'), null],
    ['a cut PNG', bytes([0x89], 'PNG\r\n'), null],
  ])('%s', (_, data, size) => expect(pictureSize(data)).toEqual(size));

  it('refuses a picture wider or taller than the editor reads, naming its size', () => {
    expect(pictureTooLarge({ width: MAX_PICTURE_SIDE, height: MAX_PICTURE_SIDE })).toBeNull();
    expect(pictureTooLarge({ width: 12000, height: 12000 })).toBe(
      'Das Bild ist zu groß (12000 × 12000 Pixel). Erlaubt sind höchstens 4096 × 4096 Pixel.',
    );
    expect(pictureTooLarge({ width: 16, height: 4097 })).not.toBeNull();
  });
});
