import { describe, expect, it } from 'vitest';
import { defaultAdvancement, defaultEntity, newProject } from '../project/defaults';
import { GAME_IDS } from '../project/game-ids';
import { BIOMES } from '../gameplay/advancement';
import { exportFiles } from './index';

const D = 'src/main/resources/data/biomes';
const project = (biome: string) => ({
  ...newProject({ name: 'M', modId: 'biomes', author: 'A', modLoader: 'forge', minecraftVersion: '1.20.1' }),
  entities: [{ ...defaultEntity(), name: 'e', spawnBiomes: [biome] }],
  advancements: [
    { ...defaultAdvancement(), name: 'a', icon: 'minecraft:stone', criteriaType: 'enter_biome', criteriaBiome: biome },
  ],
});

describe('biomes are written as the game names them', () => {
  it.each([
    // The entity editor's spawn buttons and the advancement editor's older presets.
    ['mountains', 'minecraft:windswept_hills'],
    ['nether', 'minecraft:nether_wastes'],
    ['end', 'minecraft:the_end'],
    ['minecraft:mountains', 'minecraft:windswept_hills'],
    ['minecraft:the_nether', 'minecraft:nether_wastes'],
    ['plains', 'plains'],
    ['minecraft:deep_dark', 'minecraft:deep_dark'],
    ['other_mod:ash_fields', 'other_mod:ash_fields'],
  ])('"%s" as %s, in a spawn rule and an advancement', (stored, written) => {
    const files = exportFiles(project(stored)).files;
    expect(JSON.parse(files[`${D}/forge/biome_modifier/e_spawn.json`]).biomes).toBe(written);
    const criterion = JSON.parse(files[`${D}/advancements/a.json`]).criteria.requirement;
    expect(criterion.conditions.player[0].predicate.biome).toBe(written);
  });

  it('every preset of the advancement editor is a biome of the game', () => {
    expect(BIOMES.filter((b) => !GAME_IDS.biome.has(b.replace(/^minecraft:/, '')))).toEqual([]);
  });
});
