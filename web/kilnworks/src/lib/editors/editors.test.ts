import { describe, expect, it } from 'vitest';
import { defaultBlock, defaultEntity, defaultItem } from '../project/defaults';
import type { BlockstateProperty, StudioEntity } from '../project/types';
import {
  copyToAllFaces,
  finishBlock,
  parseValues,
  propertyName,
  setVariant,
  variantConditions,
  withType,
  withValues,
} from './block';
import {
  compileGoals,
  compileMethods,
  entityGoalCode,
  entityMethodCode,
  entityWorkingCopy,
  finishEntity,
  GOAL_KINDS,
  goalLines,
  newGoal,
  handWrittenGoals,
  temptItemId,
} from './entity';
import { chooseTool, finishItem } from './item';
import { freeSoundName, soundName } from './sounds';

const PNG = 'data:image/png;base64,QQ==';
const lit: BlockstateProperty = { name: 'lit', type: 'boolean', values: ['true', 'false'], defaultValue: 'false' };
const facing: BlockstateProperty = {
  name: 'facing',
  type: 'enum',
  values: ['north', 'south', 'east', 'west'],
  defaultValue: 'north',
};

describe('block save', () => {
  it.each([
    ['all', true, { faces: false, model: true }],
    ['per_face', true, { faces: true, model: true }],
    ['all', false, { faces: false, model: false }],
  ] as const)('texture mode %s, model switch %s', (mode, modelOn, keeps) => {
    const b = {
      ...defaultBlock(),
      name: 'Ruby  Block',
      textureMode: mode,
      faceTextures: { up: PNG },
      customModelJson: '{"elements":[]}',
    };
    const out = finishBlock(b, modelOn);
    expect(out.name).toBe('ruby_block');
    expect('faceTextures' in out).toBe(keeps.faces);
    expect('customModelJson' in out).toBe(keeps.model);
  });

  it('keeps the numbers as typed, whole where the field is whole, and never stores text or NaN', () => {
    const b = {
      ...defaultBlock(),
      name: 'x',
      displayName: 'X',
      hardness: -7,
      resistance: 9e40,
      lightLevel: 15.8,
      oreProperties: {
        ...defaultBlock().oreProperties!,
        minY: Number.NaN,
        maxY: '70' as unknown as number,
        veinSize: 500,
        veinsPerChunk: 0,
        experience: { min: -1, max: 1e12 },
      },
      blockEntity: { inventorySize: 99, hasTicker: false },
    };
    const out = finishBlock(b, false);
    // Only what a Java float or int cannot hold is brought into its range.
    expect([out.hardness, out.resistance, out.lightLevel]).toEqual([-7, 3.4028234663852886e38, 15]);
    expect(out.oreProperties).toMatchObject({
      minY: -64,
      maxY: 70,
      veinSize: 500,
      veinsPerChunk: 0,
      experience: { min: -1, max: 2147483647 },
    });
    expect(out.blockEntity!.inventorySize).toBe(99);
  });

  it('copies the first face texture in key order to all six faces', () => {
    expect(copyToAllFaces({ south: 'S', up: 'U' })).toEqual({
      up: 'S',
      down: 'S',
      north: 'S',
      south: 'S',
      east: 'S',
      west: 'S',
    });
    expect(copyToAllFaces({})).toEqual({});
  });
});

describe('blockstate properties', () => {
  it('lists the combinations with the first property varying slowest', () => {
    const list = variantConditions([lit, facing]);
    expect(list).toHaveLength(8);
    expect(list[0]).toBe('lit=true,facing=north');
    expect(list.slice(0, 5).map((c) => c.split(',')[0])).toEqual([
      'lit=true',
      'lit=true',
      'lit=true',
      'lit=true',
      'lit=false',
    ]);
    expect(variantConditions([])).toEqual([]);
  });

  it.each([
    ['to boolean', withType({ ...facing }, 'boolean'), ['true', 'false'], 'true'],
    [
      'to int keeps values, default first',
      withType({ ...facing, defaultValue: 'east' }, 'int'),
      ['north', 'south', 'east', 'west'],
      'north',
    ],
    ['values trimmed, empties dropped', withValues(facing, parseValues(' a, ,b ,')), ['a', 'b'], 'a'],
    [
      'default kept while still a value',
      withValues({ ...facing, defaultValue: 'east' }, ['east', 'up']),
      ['east', 'up'],
      'east',
    ],
  ])('%s', (_t, p, values, def) => {
    expect(p.values).toEqual(values);
    expect(p.defaultValue).toBe(def);
  });

  it('names keep only [a-z0-9_] after lower-casing; a variant is added when first set', () => {
    expect(propertyName('My-Prop 2!')).toBe('myprop2');
    const one = setVariant([], 'facing=north', { rotationY: 90 });
    expect(setVariant(one, 'facing=north', { textureUrl: PNG })).toEqual([
      { condition: 'facing=north', rotationY: 90, textureUrl: PNG },
    ]);
  });
});

describe('item save', () => {
  it('writes no tool type without the tool switch and no food values without food', () => {
    const out = finishItem({
      ...defaultItem(),
      name: 'Ruby Sword',
      isTool: false,
      toolType: 'axe',
      isFood: false,
      foodHunger: 6,
      foodSaturation: 1.2,
    });
    expect([out.name, out.toolType, out.foodHunger, out.foodSaturation]).toEqual(['ruby_sword', 'none', 0, 0]);
    expect(finishItem({ ...defaultItem(), isTool: true, toolType: 'axe' }).toolType).toBe('axe');
  });

  it('keeps numbers and food effects as typed within what their Java fields hold', () => {
    const out = finishItem({
      ...defaultItem(),
      stackSize: 0,
      durability: 20000,
      attackSpeed: -9,
      knockbackResistance: 3,
      isFood: true,
      foodHunger: 40,
      burnTime: 99999999999,
      foodEffects: [{ effectId: 'speed', duration: 3000000000, amplifier: 300, probability: 2 }],
    });
    expect([out.stackSize, out.durability, out.attackSpeed, out.knockbackResistance, out.foodHunger, out.burnTime]).toEqual([
      0, 20000, -9, 3, 40, 2147483647,
    ]);
    expect(out.foodEffects[0]).toEqual({ effectId: 'speed', duration: 2147483647, amplifier: 300, probability: 2 });
  });
});

describe('tool choice', () => {
  it("a new tool takes its type's and tier's attack, which follows the choice until the modder types one", () => {
    let it = defaultItem();
    const pick = (change: Parameters<typeof chooseTool>[1]) => (it = { ...it, ...chooseTool(it, change) });
    pick({ isTool: true, toolType: 'sword' });
    expect([it.attackDamage, it.attackSpeed]).toEqual([3, -2.4]);
    pick({ toolType: 'axe' });
    pick({ toolTier: 'wood' });
    expect([it.attackDamage, it.attackSpeed]).toEqual([6, -3.2]);
    it = { ...it, attackDamage: 10 };
    pick({ toolType: 'pickaxe' });
    expect([it.attackDamage, it.attackSpeed]).toEqual([10, -3.2]);
    pick({ isTool: false, toolType: 'none' });
    expect([it.isTool, it.attackDamage]).toEqual([false, 10]);
  });
});

describe('entity goals', () => {
  const MOJANG_WHEAT =
    'net.minecraftforge.registries.ForgeRegistries.ITEMS.getValue(new net.minecraft.resources.ResourceLocation("minecraft", "wheat"))';
  const G = 'net.minecraft.world.entity.ai.goal.';
  it.each([
    [
      'melee and target',
      [{ kind: 'meleeAttack', priority: 2, params: { speed: 1.2 } }, newGoal('targetPlayer')],
      `this.goalSelector.addGoal(2, new ${G}MeleeAttackGoal(this, 1.2, false));\n` +
        `this.targetSelector.addGoal(1, new ${G}target.NearestAttackableTargetGoal<>(this, net.minecraft.world.entity.player.Player.class, true));`,
    ],
    [
      'a parameter typed as text takes the default',
      [{ kind: 'panic', priority: 1, params: { speed: 'abc' } }],
      `this.goalSelector.addGoal(1, new ${G}PanicGoal(this, 1.5));`,
    ],
    [
      'typed numbers in shortest form, float suffixes',
      [{ kind: 'avoidPlayer', priority: 3, params: { distance: '6.50', walk: '1', sprint: 2 } }],
      `this.goalSelector.addGoal(3, new ${G}AvoidEntityGoal<>(this, net.minecraft.world.entity.player.Player.class, 6.5f, 1, 2));`,
    ],
    [
      'missing priority is the kind default; empty item is wheat',
      [{ kind: 'tempt', priority: null as unknown as number, params: { item: ' ' } }],
      `this.goalSelector.addGoal(4, new ${G}TemptGoal(this, 1.1, net.minecraft.world.item.crafting.Ingredient.of(${MOJANG_WHEAT}), false));`,
    ],
    [
      'unknown kinds are skipped',
      [{ kind: 'dance', priority: 1, params: {} }, newGoal('leapAtTarget')],
      `this.goalSelector.addGoal(4, new ${G}LeapAtTargetGoal(this, 0.4f));`,
    ],
  ])('%s', (_t, goals, code) => expect(compileGoals(goals, '')).toBe(code));

  it('whole numbers beyond an int get a decimal point, floats stay within a float, priorities are ints', () => {
    expect(
      compileGoals(
        [
          { kind: 'randomStroll', priority: 6.7, params: { speed: '3000000000' } },
          { kind: 'leapAtTarget', priority: 1e12, params: { yd: 1e40 } },
          { kind: 'leapAtTarget', priority: Number.NaN, params: { yd: 5e-324 } },
        ],
        '',
      ),
    ).toBe(
      [
        `this.goalSelector.addGoal(6, new ${G}WaterAvoidingRandomStrollGoal(this, 3000000000.0));`,
        `this.goalSelector.addGoal(2147483647, new ${G}LeapAtTargetGoal(this, 3.4028234663852886e+38f));`,
        `this.goalSelector.addGoal(4, new ${G}LeapAtTargetGoal(this, 0f));`,
      ].join('\n'),
    );
  });

  it("in Fabric's names every goal is added with add() and names no Mojang class", () => {
    const lines = goalLines(
      GOAL_KINDS.map((k) => newGoal(k.kind)),
      'yarn',
    );
    expect(lines).toHaveLength(GOAL_KINDS.length);
    for (const l of lines) {
      expect(l).toMatch(/^this\.(goal|target)Selector\.add\(\d+, new net\.minecraft\.entity\.ai\.goal\.\w+(<>)?\(this[,)]/);
      expect(l).not.toMatch(/net\.minecraft\.world\.|\.Player\.class|Ingredient\.of\(/);
    }
    expect(lines.find((l) => l.includes('TemptGoal'))).toContain(
      'net.minecraft.recipe.Ingredient.ofItems(net.minecraft.registry.Registries.ITEM.get(new net.minecraft.util.Identifier("minecraft", "wheat")))',
    );
  });

  // The tempt goal's item is an item id, as the item picker gives it; Java finds it through the
  // game's item registry in either API's names, whatever mod it comes from.
  it.each<[unknown, string | null]>([
    ['gluehmod:glow_gem', 'gluehmod:glow_gem'],
    ['minecraft:wheat', 'minecraft:wheat'],
    [' minecraft:carrot ', 'minecraft:carrot'],
    ['net.minecraft.world.item.Items.GOLDEN_CARROT', 'minecraft:golden_carrot'],
    ['net.minecraft.item.Items.WHEAT', 'minecraft:wheat'],
    ['gluehmod:Glow Gem', null],
    ['glow_gem', null],
    ['Items.WHEAT', null],
    ['x"); evil(); ("', null],
    [7, null],
  ])('the tempt item %j is %j', (value, id) => expect(temptItemId(value)).toBe(id));

  it('writes the tempt item through the item registry in each API', () => {
    const goals = [{ kind: 'tempt', priority: 4, params: { speed: 1.1, item: 'gluehmod:glow_gem' } }];
    expect(goalLines(goals, 'mojang')[0]).toContain(
      'Ingredient.of(net.minecraftforge.registries.ForgeRegistries.ITEMS.getValue(new net.minecraft.resources.ResourceLocation("gluehmod", "glow_gem")))',
    );
    expect(goalLines(goals, 'yarn')[0]).toContain(
      'Ingredient.ofItems(net.minecraft.registry.Registries.ITEM.get(new net.minecraft.util.Identifier("gluehmod", "glow_gem")))',
    );
  });

  it('takes the lines an older studio compiled as compiled, so an export writes them anew', () => {
    const aiGoals = [{ kind: 'tempt', priority: 4, params: { speed: 1.1, item: 'gluehmod:glow_gem' } }];
    const old = `this.goalSelector.addGoal(4, new ${G}TemptGoal(this, 1.1, net.minecraft.world.item.crafting.Ingredient.of(gluehmod:glow_gem), false));`;
    expect(handWrittenGoals({ aiGoals, customGoals: `${old}\nmine();` })).toBe('mine();');
    expect(entityGoalCode({ aiGoals, customGoals: old }, 'mojang')).not.toContain('Ingredient.of(gluehmod');
  });

  it('an export compiles the chosen goals anew and keeps only the hand-written rest of the stored code', () => {
    const aiGoals = [newGoal('float'), newGoal('targetPlayer')];
    const saved = {
      aiGoals,
      customGoals: compileGoals(aiGoals, 'this.goalSelector.add(9, new MyGoal(this));\n\nint x = 1;'),
    };
    expect(entityGoalCode(saved, 'yarn').split('\n')).toEqual([
      'this.goalSelector.add(0, new net.minecraft.entity.ai.goal.SwimGoal(this));',
      'this.targetSelector.add(1, new net.minecraft.entity.ai.goal.ActiveTargetGoal<>(this, net.minecraft.entity.player.PlayerEntity.class, true));',
      'this.goalSelector.add(9, new MyGoal(this));',
      '',
      'int x = 1;',
    ]);
    expect(entityGoalCode(saved, 'mojang')).toBe(saved.customGoals);
    // Code the assistant set in place of the compiled lines is kept, and the chosen goals still come.
    expect(entityGoalCode({ aiGoals: [newGoal('float')], customGoals: 'mine();' }, 'mojang')).toBe(
      `this.goalSelector.addGoal(0, new ${G}FloatGoal(this));\nmine();`,
    );
    expect(entityGoalCode({ aiGoals: undefined as never, customGoals: '' }, 'yarn')).toBe('');
  });

  it('appends the trimmed hand-written goals as the last line', () => {
    expect(compileGoals([newGoal('float')], '  this.goalSelector.addGoal(9, x);\n')).toBe(
      'this.goalSelector.addGoal(0, new net.minecraft.world.entity.ai.goal.FloatGoal(this));\nthis.goalSelector.addGoal(9, x);',
    );
  });
});

describe('entity methods', () => {
  it('writes the set flags in flag order, then the hand-written members, an empty line between', () => {
    const code = compileMethods({ silent: true, fireImmune: true, noDespawn: true, glowing: false }, '  int x;  ');
    const heads = code.split('\n\n').map((p) => p.split('\n')[1] ?? p);
    expect(heads).toEqual([
      'public boolean fireImmune() {',
      'public boolean isSilent() {',
      'public boolean requiresCustomPersistence() {',
      'public boolean removeWhenFarAway(double distance) {',
      'int x;',
    ]);
    expect(compileMethods({}, '')).toBe('');
  });

  it("an export writes the flags in its API's names and keeps the hand-written members", () => {
    const flags = { fireImmune: true, noDespawn: true, ridable: true };
    const saved = { behaviorFlags: flags, customMethods: compileMethods(flags, 'int x;') };
    const yarn = entityMethodCode(saved, 'yarn');
    expect(
      yarn
        .split('\n\n')
        .map((p) => p.split('\n')[1] ?? p)
        .slice(0, 3),
    ).toEqual([
      'public boolean isFireImmune() {',
      'public boolean cannotDespawn() {',
      'public boolean canImmediatelyDespawn(double distance) {',
    ]);
    expect(yarn).toContain(
      'public net.minecraft.util.ActionResult interactMob(net.minecraft.entity.player.PlayerEntity player, net.minecraft.util.Hand hand)',
    );
    expect(yarn).not.toMatch(/net\.minecraft\.world\.|fireImmune\(\)|mobInteract|requiresCustomPersistence/);
    expect(yarn.endsWith('\n\nint x;')).toBe(true);
    expect(entityMethodCode(saved, 'mojang')).toBe(saved.customMethods);
    // Members set in place of the compiled ones are all kept.
    expect(entityMethodCode({ behaviorFlags: { silent: true }, customMethods: 'void m() {}' }, 'yarn')).toBe(
      `${compileMethods({ silent: true }, '')}\n\nvoid m() {}`,
    );
  });

  it('the ridable flag adds the three riding overrides', () => {
    const code = compileMethods({ ridable: true }, '');
    expect(code).toContain(
      'mobInteract(net.minecraft.world.entity.player.Player player, net.minecraft.world.InteractionHand hand)',
    );
    expect(code).toContain('getControllingPassenger()');
    expect(code).toContain('super.travel(new net.minecraft.world.phys.Vec3(strafe, dir.y, forward));');
  });
});

describe('entity working copy and save', () => {
  it('an older entity brings its hand-written code into the raw fields', () => {
    const old = { ...defaultEntity(), customGoals: 'A;', customMethods: 'void m() {}' } as Partial<StudioEntity>;
    delete old.customGoalsRaw;
    delete old.customMethodsRaw;
    const e = entityWorkingCopy(old as StudioEntity);
    expect([e.customGoalsRaw, e.customMethodsRaw]).toEqual(['A;', 'void m() {}']);
    const kept = entityWorkingCopy({ ...defaultEntity(), customGoals: 'compiled', customGoalsRaw: 'raw' });
    expect(kept.customGoalsRaw).toBe('raw');
  });

  it('save recompiles the derived code and keeps the numbers as typed', () => {
    const out = finishEntity({
      ...defaultEntity(),
      name: 'Big Golem',
      health: 5000,
      speed: -1,
      armor: 31.5,
      aiGoals: [{ kind: 'float', priority: 4.7, params: {} }],
      behaviorFlags: { silent: true },
      customGoalsRaw: '',
      customMethodsRaw: '',
    });
    expect([out.name, out.health, out.speed, out.armor, out.aiGoals[0].priority]).toEqual(['big_golem', 5000, -1, 31, 4]);
    expect(out.customGoals).toBe('this.goalSelector.addGoal(4, new net.minecraft.world.entity.ai.goal.FloatGoal(this));');
    expect(out.customMethods).toContain('isSilent()');
  });
});

it.each([
  ['Boss Music.OGG', 'boss_music'],
  ['Ünïcode  Sound (2).ogg', 'n_code_sound__2'],
  ['plain', 'plain'],
  ['glow🌟stone.ogg', 'glow_stone'],
  ['ö.ogg', ''],
  ['音.ogg', ''],
])('sound file %j is named %j', (file, name) => expect(soundName(file)).toBe(name));

// An upload gets a name no other sound has as the generators name them (an older sound stored
// without a name is "sound" there): one whose file name leaves nothing is "sound", one whose
// name folds onto another sound's ("äl.ogg" beside "öl.ogg", both "l") takes the next free
// number after it, so two uploads are always two sounds.
it.each<[string[], string, string]>([
  [[], 'ö.ogg', 'sound'],
  [[''], 'ö.ogg', 'sound_2'],
  [['sound', 'sound_2'], '音.ogg', 'sound_3'],
  [['Sound', 'boom'], 'ö.ogg', 'sound_2'],
  [['sound_2'], 'ö.ogg', 'sound'],
  [[], 'äl.ogg', 'l'],
  [['l'], 'äl.ogg', 'l_2'],
  [['l', 'L_2'], 'öl.ogg', 'l_3'],
  [['Boom'], 'boom.ogg', 'boom_2'],
  [['1_up'], '1 Up.ogg', '1_up_2'],
  [['boom_2'], 'boom.ogg', 'boom'],
])('beside the sounds %j the upload %j is named %j', (names, file, name) =>
  expect(
    freeSoundName(
      names.map((n, i) => ({ id: `s${i}`, name: n, displayName: n, oggDataUrl: '' })),
      file,
    ),
  ).toBe(name),
);
