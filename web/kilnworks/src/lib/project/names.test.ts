import { describe, expect, it } from 'vitest';
import { gameName } from '../export/names';
import { loaderModId, packageSegment } from './names';
import FOLDING from '../../../../../tests/kilnworks/name_folding.json';

// The cases Run's generator runs too (tests/kilngen/naming_test.cpp): one rule, one table.
describe('names as the game reads them', () => {
  it.each(FOLDING.cases.map((c) => [c.typed, c.fallback, c.folded]))(
    '%j (fallback %j) folds to %j',
    (typed, fallback, folded) => expect(gameName(typed, fallback)).toBe(folded),
  );
});

describe('mod ids and package names', () => {
  it.each([
    ['Ruby-Mod', 'ruby_mod'],
    ['ruby_mod', 'ruby_mod'],
    ['3d', 'mod_3d'],
    ['a', 'a_mod'],
    ['Été', 't_mod'],
    ['🙂 mod', 'mod'],
    ['--', 'kilnworks_mod'],
    ['x'.repeat(70), 'x'.repeat(64)],
  ])('the mod id of %j is %j', (typed, id) => expect(loaderModId(typed)).toBe(id));

  it.each([
    ['class', '_class'],
    ['true', '_true'],
    ['_', '__'],
    ['3d', '_3d'],
    ['classes', 'classes'],
  ])('the package part of %j is %j', (id, part) => expect(packageSegment(id)).toBe(part));
});
