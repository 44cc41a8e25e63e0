/// <reference types="node" />
import { describe, expect, it } from 'vitest';
import { decodeDataUrl } from './png';
import DATA_URLS from '../../../../../tests/kilnworks/data_urls.json';

const hex = (bytes: Uint8Array | null) => (bytes ? Buffer.from(bytes).toString('hex') : null);

/** What the browser's own reading gives: fetch reads a data URL by the same standard as an image tag. */
async function browserReads(url: string): Promise<string | null> {
  try {
    return Buffer.from(await (await fetch(url)).arrayBuffer()).toString('hex');
  } catch {
    return null;
  }
}

// The cases Run's generator runs too (tests/util/text_test.cpp): an image reads alike in the
// studio, in Run's mod and in the export.
describe('data URLs as the browser reads them', () => {
  it.each(DATA_URLS.cases.map((c) => [c.url, c.hex]))('%j holds %j', async (url, bytes) => {
    expect(await browserReads(url)).toBe(bytes);
    // No bytes at all is no image: the exports take the placeholder for it.
    expect(hex(decodeDataUrl(url))).toBe(bytes === '' ? null : bytes);
  });

  it('reads a long image straight and with a line break inside', () => {
    const bytes = Uint8Array.from({ length: 3000 }, (_, i) => (i * 7) & 255);
    const url = `data:image/png;base64,${Buffer.from(bytes).toString('base64')}`;
    expect(decodeDataUrl(url)).toEqual(bytes);
    expect(decodeDataUrl(`${url.slice(0, 1000)}\r\n${url.slice(1000)}`)).toEqual(bytes);
  });
});
