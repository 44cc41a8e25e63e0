import { describe, expect, it } from 'vitest';
import type { CodeLoader } from '../code/loader';
import { gameHasSound, mobsFor, soundJava } from './sounds';
import { newProject } from '../project/defaults';
import { pickerList, projectTexture } from './options';
import { createTextureLookup, textureCandidates } from './textures';
import { VanillaCatalogue, VANILLA_BLOCK_IDS, VANILLA_ITEM_IDS } from './vanilla';

const PNG = 'data:image/png;base64,AAAA';

function project() {
  const p = newProject({ name: 'M', modId: 'mymod', author: 'A' });
  p.blocks = [{ name: 'ruby_ore', displayName: 'Rubinerz', textureUrl: PNG } as never];
  p.items = [{ name: 'ruby', displayName: '', textureUrl: '' } as never];
  return p;
}

describe('vanilla catalogue', () => {
  it('holds 133 distinct blocks and 174 distinct items, sorted by label', () => {
    expect([VANILLA_BLOCK_IDS.length, new Set(VANILLA_BLOCK_IDS).size]).toEqual([133, 133]);
    expect([VANILLA_ITEM_IDS.length, new Set(VANILLA_ITEM_IDS).size]).toEqual([174, 174]);
    const labels = VanillaCatalogue.map((e) => e.label);
    expect(labels).toEqual([...labels].sort());
    expect(VanillaCatalogue.find((e) => e.id === 'minecraft:golden_hoe')).toEqual({
      id: 'minecraft:golden_hoe',
      label: 'golden hoe',
      category: 'item',
    });
  });
});

describe('item picker options', () => {
  it.each([
    ['', ['mymod:ruby_ore', 'mymod:ruby'], null],
    ['RUBIN', ['mymod:ruby_ore'], null],
    ['ruby', ['mymod:ruby_ore', 'mymod:ruby'], null],
    ['golden h', ['minecraft:golden_helmet', 'minecraft:golden_hoe'], null],
    ['other:thing ', [], 'other:thing'],
    ['nothing here', [], null],
  ])('search %j', (search, first, custom) => {
    const list = pickerList(project(), search);
    expect(list.shown.slice(0, first.length).map((o) => o.id)).toEqual(first);
    if (first.length === 0) expect(list.shown).toEqual([]);
    expect(list.custom).toBe(custom);
  });

  it('shows at most 50 options, project ones labelled by display name or name', () => {
    const list = pickerList(project(), '');
    expect(list.shown).toHaveLength(50);
    expect(list.shown.slice(0, 2).map((o) => [o.label, o.group, o.texture])).toEqual([
      ['Rubinerz', 'Projekt', PNG],
      ['ruby', 'Projekt', undefined],
    ]);
  });

  it('finds a chosen id picture among the project elements by the name after ":"', () => {
    expect(projectTexture(project(), 'othermod:ruby_ore')).toBe(PNG);
    expect(projectTexture(project(), 'mymod:ruby')).toBeUndefined();
  });
});

describe('vanilla texture lookup', () => {
  it('tries item then block folder per candidate, caches hits and remembers misses', async () => {
    const asked: string[] = [];
    const have = new Set(['B/block/furnace_front.png']);
    const lookup = createTextureLookup(
      async () => 'B',
      async (url) => (asked.push(url), have.has(url) ? new Blob(['x']) : null),
      async () => PNG,
    );
    expect(await lookup('minecraft:furnace')).toBe(PNG);
    expect(asked).toEqual([
      'B/item/furnace.png',
      'B/block/furnace.png',
      'B/item/furnace_front.png',
      'B/block/furnace_front.png',
    ]);
    expect(await lookup('minecraft:furnace')).toBe(PNG);
    expect(await lookup('minecraft:nope')).toBeNull();
    expect(await lookup('minecraft:nope')).toBeNull();
    expect(asked).toHaveLength(6);
    expect(lookup.cached('minecraft:nope')).toBeNull();
  });

  it.each([
    ['minecraft:stone', ['stone']],
    ['minecraft:sticky_piston', ['sticky_piston', 'piston_top_sticky']],
    ['minecraft:jack_o_lantern', ['jack_o_lantern']],
  ])('candidates for %s', (id, names) => expect(textureCandidates(id)).toEqual(names));
});

describe("the game's sounds", () => {
  it('offers a mob for a slot only when the game has that sound', () => {
    expect(mobsFor('ambient').map((m) => m.mob)).not.toContain('creeper');
    expect(mobsFor('hurt').map((m) => m.mob)).toContain('creeper');
    expect(mobsFor('step').map((m) => m.mob)).toEqual(['pig', 'cow', 'chicken', 'wolf', 'zombie', 'skeleton', 'spider']);
  });

  it.each<[string, boolean]>([
    ['entity.creeper.ambient', false],
    ['entity.creeper.hurt', true],
    ['minecraft:entity.bat.step', false],
    ['entity.sheep.ambient', true], // not offered, taken as written
    ['block.note_block.pling', true],
  ])('the game has %j: %s', (name, has) => expect(gameHasSound(name)).toBe(has));

  it.each<[string, CodeLoader, string]>([
    ['net.minecraft.sounds.SoundEvents.NOTE_BLOCK_PLING', 'forge', '.value()'],
    ['net.minecraft.sounds.SoundEvents.NOTE_BLOCK_PLING', 'neoforge', '.value()'],
    ['net.minecraft.sound.SoundEvents.BLOCK_NOTE_BLOCK_PLING', 'fabric', '.value()'],
    ['net.minecraft.sounds.SoundEvents.GENERIC_EXPLODE', 'neoforge', '.value()'],
    ['net.minecraft.sounds.SoundEvents.GENERIC_EXPLODE', 'forge', ''],
    ['net.minecraft.sounds.SoundEvents.EXPERIENCE_ORB_PICKUP', 'forge', ''],
    ['mySound()', 'forge', ''],
  ])('%s in %s gets %j', (raw, loader, tail) => expect(soundJava(raw, loader)).toBe(raw + tail));
});
