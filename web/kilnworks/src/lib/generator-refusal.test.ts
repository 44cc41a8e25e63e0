import { describe, expect, it } from 'vitest';
import { generatorRefusal } from './generator-refusal';

// The generator's own sentences (as its tests hold them), each in the studio's words.
describe("the generator's refusals in the studio's words", () => {
  it.each([
    [
      "block 'ruby' (its block entity) and custom class 'RubyBlockEntity' would both be named RubyBlockEntity in the mod's package blockentities; give one of them another name",
      'Block „ruby“ (seine Block-Entity) und Klasse „RubyBlockEntity“ würden beide „RubyBlockEntity“ heißen (im Paket blockentities der Mod); benenne einen von beiden um',
    ],
    [
      "block 'lamp' property 'xxxxxxxxxxxxxxxxxxxxxxxx…xxxxxxxxxxxxxxxxxxxx' has a name of 101 characters, more than the 100 the studio takes; give it a shorter name",
      'Block „lamp“ Eigenschaft „xxxxxxxxxxxxxxxxxxxxxxxx…xxxxxxxxxxxxxxxxxxxx“: Name darf höchstens 100 Zeichen lang sein',
    ],
    [
      "GUI screen 'g' and the generated code would both be named GMenu in the mod's package gui; give GUI screen 'g' another name",
      'GUI „g“ und der erzeugte Code würden beide „GMenu“ heißen (im Paket gui der Mod); benenne GUI „g“ um',
    ],
    [
      "block 'lamp' property 'lit' and block 'lamp' property 'Lit' would both be named LIT in class LampBlock; give one of them another name",
      'Block „lamp“ Eigenschaft „lit“ und Block „lamp“ Eigenschaft „Lit“ würden beide „LIT“ heißen (in der Klasse LampBlock); benenne einen von beiden um',
    ],
    [
      "the generated code and the mod id 'mod_menu_types' would both be named ModMenuTypes in the mod's package; give the mod id 'mod_menu_types' another name",
      'der erzeugte Code und die Mod-ID „mod_menu_types“ würden beide „ModMenuTypes“ heißen (im Paket der Mod); benenne die Mod-ID „mod_menu_types“ um',
    ],
    [
      "custom class 'String' would be named String like Java's own java.lang.String, which the mod's code then could not reach; give it another name",
      'Klasse „String“ und Java selbst würden beide „String“ heißen; gib einen anderen Namen',
    ],
    [
      "block 'rubyore' and block 'ruby_ore' would both be named RubyoreBlock in the mod's registers; give one of them another name",
      'Block „rubyore“ und Block „ruby_ore“ würden beide „RubyoreBlock“ heißen (in den Registern der Mod); benenne einen von beiden um',
    ],
    [
      "GUI screen 'g' and custom class 'GMenu' would both be named GMenu in the mod's package gui; give one of them another name",
      'GUI „g“ und Klasse „GMenu“ würden beide „GMenu“ heißen (im Paket gui der Mod); benenne einen von beiden um',
    ],
    [
      "block 'stone_up' and block 'stone' would both write src/main/resources/assets/mo/textures/block/stone_up.png; give one of them another name",
      'Block „stone_up“ und Block „stone“ würden beide „src/main/resources/assets/mo/textures/block/stone_up.png“ schreiben',
    ],
    [
      "block 'aaaa' would get a file name of 305 bytes ('aaaa'...'), more than the 255 a file system allows; give it a shorter name",
      "Block „aaaa“: der Name ist zu lang – die Datei „aaaa'...“ hätte 305 Bytes (höchstens 255)",
    ],
    [
      "entity 'Cat': the tempt goal's item 'Glow Gem' is no item id; choose an item such as minecraft:wheat",
      'Entity „Cat“: „Glow Gem“ ist kein Item; wähle ein Item wie minecraft:wheat',
    ],
    [
      "entity 'Cat': its ambient sound 'custom:nothing' names a sound the project does not have; choose one of its sounds or one of the game's",
      'Entity „Cat“: der Sound „custom:nothing“ ist kein Sound des Projekts',
    ],
    [
      "entity 'e': its hurt sound 'entity.creeper.ambient' is no sound of the game; choose one the sound picker offers",
      'Entity „e“: den Sound „entity.creeper.ambient“ gibt es im Spiel nicht',
    ],
  ])('%s', (english, german) => {
    expect(generatorRefusal(`Failed to generate: ${english}`, 'Build nicht möglich', '/p/x')?.message).toBe(
      `Build nicht möglich: ${german}. Das Projekt liegt in: /p/x`,
    );
  });

  it('leaves every other failure as it is, and keeps a sentence it does not know in its words', () => {
    expect(generatorRefusal('Failed to write ModMenuTypes: disk full', 'Start nicht möglich', '/p')).toBeNull();
    expect(generatorRefusal('Failed to generate: something new', 'Start nicht möglich', '/p')?.message).toBe(
      'Start nicht möglich: something new. Das Projekt liegt in: /p',
    );
  });
});
