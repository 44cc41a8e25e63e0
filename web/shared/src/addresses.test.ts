import { describe, expect, it } from 'vitest';
import { isWebUrl, safeImage } from './addresses';

describe('what outside data may point the page at', () => {
  it.each([
    ['https://example.org/x', true],
    ['HTTP://example.org', true],
    ['javascript:alert(1)', false],
    ['file:///etc/passwd', false],
    ['data:text/html,hi', false],
    ['/settings', false], // relative: no page of the launcher is a link target
    ['//evil.example/x', false],
    ['', false],
  ])('%j is a web address: %s', (url, want) => expect(isWebUrl(url)).toBe(want));

  it.each([
    ['data:image/png;base64,AAAA', 'data:image/png;base64,AAAA'],
    ['data:image/svg+xml;base64,AAAA', undefined], // a drawing can carry script
    ['https://example.org/a.png', undefined], // a document never makes the page load from elsewhere
    [null, undefined],
    [undefined, undefined],
    ['', undefined],
  ])('picture %j shows as %j', (url, want) => expect(safeImage(url)).toBe(want));
});
