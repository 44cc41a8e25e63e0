// The item a give action names is written for the mod built: through the item registry of its
// loader, the mod's own item under the id it is registered under there.
import { describe, expect, it } from 'vitest';
import { safeName } from '../export/names';
import { runNames } from '../project/references';
import { giveItemWriter } from './give-item';
import type { CodeLoader } from './loader';
import { rubyMod } from '../../../test/fixture';

const forge = (ns: string, path: string) =>
  `net.minecraftforge.registries.ForgeRegistries.ITEMS.getValue(new net.minecraft.resources.ResourceLocation("${ns}", "${path}"))`;

describe('the item of a give action', () => {
  it.each<[string, unknown, CodeLoader, 'export' | 'run', string]>([
    ['the game’s item by id', 'minecraft:apple', 'forge', 'export', forge('minecraft', 'apple')],
    ['no item: the diamond', '', 'forge', 'export', forge('minecraft', 'diamond')],
    ['the mod’s own in another case', 'Ruby-Mod:GEM', 'forge', 'export', forge('ruby_mod', 'gem')],
    ['a name starting with a digit, in the export', 'ruby_mod:9lives', 'forge', 'export', forge('ruby_mod', '_9lives')],
    ['a name starting with a digit, in Run', 'ruby_mod:9lives', 'forge', 'run', forge('ruby_mod', '9lives')],
    ['a spawn egg', 'Ruby-Mod:golem_spawn_egg', 'forge', 'run', forge('ruby_mod', 'golem_spawn_egg')],
    ['a spawn egg typed with blanks', 'RUBY-MOD:Golem Spawn Egg', 'forge', 'export', forge('ruby_mod', 'golem_spawn_egg')],
    [
      'NeoForge 1.21.1',
      'Ruby-Mod:gem',
      'neoforge',
      'export',
      'net.minecraft.core.registries.BuiltInRegistries.ITEM.get(net.minecraft.resources.ResourceLocation.fromNamespaceAndPath("ruby_mod", "gem"))',
    ],
    [
      'Fabric',
      'Ruby-Mod:gem',
      'fabric',
      'export',
      'net.minecraft.registry.Registries.ITEM.get(new net.minecraft.util.Identifier("ruby_mod", "gem"))',
    ],
    // An older document's Java: the mod's own items become references, the rest stays.
    ['ModItems of the export', 'ModItems.GEM.get()', 'forge', 'run', forge('ruby_mod', 'gem')],
    [
      'the main class of Run',
      'net.kilnworks.ruby_mod.RubyMod._9LIVES_ITEM.get()',
      'forge',
      'export',
      forge('ruby_mod', '_9lives'),
    ],
    ['an egg in the main class', 'RubyMod.GOLEM_SPAWN_EGG.get()', 'forge', 'export', forge('ruby_mod', 'golem_spawn_egg')],
    ['the game’s field', 'net.minecraft.world.item.Items.APPLE', 'forge', 'export', 'net.minecraft.world.item.Items.APPLE'],
    [
      'the game’s field for Fabric',
      'net.minecraft.world.item.Items.APPLE',
      'fabric',
      'export',
      'net.minecraft.item.Items.APPLE',
    ],
    ['a game field named like an item of the mod', 'Items.GEM', 'forge', 'export', 'Items.GEM'],
    // Only what is exactly one item becomes an id: a choice and a comment stay Java.
    [
      'a choice between two items',
      'level.isClientSide ? net.minecraft.world.item.Items.APPLE : net.minecraft.world.item.Items.BREAD',
      'forge',
      'run',
      'level.isClientSide ? net.minecraft.world.item.Items.APPLE : net.minecraft.world.item.Items.BREAD',
    ],
    [
      'the mod’s item next to a comment',
      'ModItems.GEM.get() // Edelstein',
      'forge',
      'export',
      'ModItems.GEM.get() // Edelstein',
    ],
  ])('%s', (_, value, loader, side, java) => {
    expect(giveItemWriter(rubyMod(), loader, side === 'run' ? runNames : safeName)(value)).toBe(java);
  });
});
