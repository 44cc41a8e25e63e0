import { describe, expect, it } from 'vitest';
import { loaderModId, packageSegment } from './names';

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
