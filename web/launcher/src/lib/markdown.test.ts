import { describe, expect, it } from 'vitest';
import { allowedAddress, renderMarkdown } from './markdown';

describe('addresses kept in project text', () => {
  it.each([
    ['href', 'https://example.org/x', true],
    ['href', 'http://example.org/x', true],
    ['href', '  HTTPS://example.org', true],
    ['href', 'javascript:alert(1)', false],
    ['href', 'JaVaScRiPt:alert(1)', false],
    ['href', 'data:text/html,hi', false],
    ['href', '/settings', false],
    ['href', '#top', false],
    ['href', '//evil.example/x', false],
    ['src', 'https://cdn.modrinth.com/a.png', true],
    ['src', 'http://cdn.modrinth.com/a.png', false],
    ['src', 'data:image/png;base64,AAAA', false],
    ['alt', 'javascript: is just text here', true],
  ])('%s=%j kept: %s', (attr, value, want) => expect(allowedAddress(attr, value)).toBe(want));
});

describe('renderMarkdown', () => {
  it.each([[''], [null], [undefined]])('gives the empty text for %j without loading anything', async (text) => {
    expect(await renderMarkdown(text)).toBe('');
  });
});
