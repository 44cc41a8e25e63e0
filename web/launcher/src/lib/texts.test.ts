import { describe, expect, it } from 'vitest';
import { bannerRest, oneDecimal } from './texts';

describe('text rules', () => {
  it.each([
    ['', ' is available.'],
    ['Fixes', ' is available — Fixes.'],
    ['Many small fixes.', ' is available — Many small fixes.'],
    ['Ready!', ' is available — Ready!'],
    ['More to come …', ' is available — More to come …'],
    ['  trailing blanks.  ', ' is available — trailing blanks.'],
  ])('update notes %j end in one full stop', (notes, want) => {
    expect(bannerRest('is available', notes)).toBe(want);
  });

  it.each([
    [4, 'en-US', '4.0'],
    [4, 'de-DE', '4,0'],
    [10.5, 'de-DE', '10,5'],
    [1.25, 'en-US', '1.3'],
  ])('%d in %s reads %s', (value, locale, want) => {
    expect(oneDecimal(value, locale)).toBe(want);
  });
});
