import { describe, expect, it } from 'vitest';
import { newProject } from '../project/defaults';
import type { ModLoader, Procedure } from '../project/types';
import { classTemplate } from './classes';
import type { CodeLoader } from './loader';
import { compileProcedure, newAction, procedureClassName, procedurePatch } from './procedures';
import { pascalCase } from '../export/names';
import { yarnRef } from './procedures-fabric';

const DIAMOND =
  'net.minecraftforge.registries.ForgeRegistries.ITEMS.getValue(new net.minecraft.resources.ResourceLocation("minecraft", "diamond"))';

const proc = (p: Partial<Procedure>): Procedure => ({
  id: 'ab-12-cd',
  name: 'Heal',
  trigger: 'rightClickBlock',
  actions: [],
  ...p,
});
const body = (p: Procedure, modId = 'ruby') =>
  compileProcedure(p, modId)
    .split('\n')
    .filter((l) => l.startsWith('        '))
    .map((l) => l.slice(8));

describe('class names', () => {
  it.each<[string, string]>([
    ['my cool-proc', 'MyCoolProc'],
    ['already Pascal', 'AlreadyPascal'],
    ['ümlaut ok', 'MlautOk'],
    ['---', 'X'],
    ['2 fast', '2Fast'],
  ])('PascalCase(%j) = %s', (text, out) => expect(pascalCase(text)).toBe(out));

  it.each<[Partial<Procedure>, string]>([
    [{ name: 'Heil Spieler', id: '3f2a9c-xx' }, 'ProcHeilSpieler3f2a'],
    [{ name: '', id: 'a-b-c-d-e' }, 'ProcProcedureAbcd'],
    [{ name: 'x', id: '--' }, 'ProcXX'],
  ])('%j compiles to class %s', (p, name) => expect(procedureClassName(proc(p))).toBe(name));

  it('two procedures with the same name differ by the id part', () => {
    const a = procedureClassName(proc({ name: 'Boom', id: '1111-aaaa' }));
    const b = procedureClassName(proc({ name: 'Boom', id: '2222-aaaa' }));
    expect([a, b]).toEqual(['ProcBoom1111', 'ProcBoom2222']);
  });
});

describe('compiled source', () => {
  it('a procedure without actions', () => {
    expect(compileProcedure(proc({}), 'Ruby Mod!')).toBe(
      [
        'import net.minecraftforge.fml.common.Mod;',
        'import net.minecraftforge.eventbus.api.SubscribeEvent;',
        '',
        // The mod's own id, as the export and the generator make it: "Ruby Mod!" is ruby_mod.
        '@Mod.EventBusSubscriber(modid = "ruby_mod", bus = Mod.EventBusSubscriber.Bus.FORGE)',
        'public class ProcHealAb12 {',
        '    @SubscribeEvent',
        '    public static void handle(net.minecraftforge.event.entity.player.PlayerInteractEvent.RightClickBlock event) {',
        '        net.minecraft.world.entity.player.Player player = event.getEntity();',
        '        net.minecraft.world.level.Level level = event.getLevel();',
        '        net.minecraft.core.BlockPos pos = event.getPos();',
        '        net.minecraft.world.entity.Entity entity = player;',
        '        if (level.isClientSide) return;',
        '        // (keine Aktionen)',
        '    }',
        '}',
        '',
      ].join('\n'),
    );
    expect(compileProcedure(proc({}), '!!')).toContain('modid = "kilnworks_mod"');
  });

  it.each<[string, string[]]>([
    [
      'playerTick',
      [
        'if (event.phase != net.minecraftforge.event.TickEvent.Phase.END) return;',
        'net.minecraft.world.entity.player.Player player = event.player;',
      ],
    ],
    [
      'entityHurt',
      [
        'net.minecraft.world.entity.Entity entity = event.getEntity();',
        'net.minecraft.world.level.Level level = entity.level();',
        'net.minecraft.core.BlockPos pos = entity.blockPosition();',
        'net.minecraft.world.entity.player.Player player = entity instanceof net.minecraft.world.entity.player.Player p ? p : null;',
      ],
    ],
    [
      'blockBreak',
      [
        'net.minecraft.world.entity.player.Player player = event.getPlayer();',
        'net.minecraft.world.level.Level level = player.level();',
      ],
    ],
    ['nonsense', ['net.minecraft.core.BlockPos pos = event.getPos();']],
  ])('trigger %s', (trigger, lines) => {
    const b = body(proc({ trigger }));
    for (const l of lines) expect(b).toContain(l);
    expect(b.at(-2)).toBe('if (level.isClientSide) return;');
  });

  it("an unknown trigger compiles with the first trigger's event", () => {
    expect(compileProcedure(proc({ trigger: 'moonrise' }), 'x')).toContain('PlayerInteractEvent.RightClickBlock event');
  });

  it.each<[string, Record<string, unknown>, string]>([
    [
      'chat',
      { text: 'Sag "hi" \\ tschüss' },
      'if (player != null) player.sendSystemMessage(net.minecraft.network.chat.Component.literal("Sag \\"hi\\" \\\\ tschüss"));',
    ],
    [
      'chat',
      { text: 'a\nb\r\tc' },
      'if (player != null) player.sendSystemMessage(net.minecraft.network.chat.Component.literal("a\\nb\\r\\tc"));',
    ],
    [
      'chat',
      { text: '' },
      'if (player != null) player.sendSystemMessage(net.minecraft.network.chat.Component.literal("Hallo Welt"));',
    ],
    [
      'give',
      { count: '2.6' },
      `if (player != null) player.getInventory().add(new net.minecraft.world.item.ItemStack(${DIAMOND}, 3));`,
    ],
    [
      'give',
      { count: '-4', item: 'net.minecraft.world.item.Items.APPLE' },
      'if (player != null) player.getInventory().add(new net.minecraft.world.item.ItemStack(net.minecraft.world.item.Items.APPLE, 1));',
    ],
    [
      'give',
      { count: 'abc' },
      `if (player != null) player.getInventory().add(new net.minecraft.world.item.ItemStack(${DIAMOND}, 1));`,
    ],
    [
      'give',
      { count: '1e30' },
      `if (player != null) player.getInventory().add(new net.minecraft.world.item.ItemStack(${DIAMOND}, 2147483647));`,
    ],
    [
      'sound',
      {},
      'level.playSound(null, pos, net.minecraft.sounds.SoundEvents.EXPERIENCE_ORB_PICKUP, net.minecraft.sounds.SoundSource.PLAYERS, 1.0f, 1.0f);',
    ],
    ['fire', { seconds: '-2' }, 'if (entity != null) entity.setSecondsOnFire(0);'],
    [
      'effect',
      { seconds: '2.4', amplifier: 'x' },
      'if (entity instanceof net.minecraft.world.entity.LivingEntity living) living.addEffect(new net.minecraft.world.effect.MobEffectInstance(net.minecraft.world.effect.MobEffects.MOVEMENT_SPEED, 40, 0));',
    ],
    [
      'effect',
      { seconds: 0 },
      'if (entity instanceof net.minecraft.world.entity.LivingEntity living) living.addEffect(new net.minecraft.world.effect.MobEffectInstance(net.minecraft.world.effect.MobEffects.MOVEMENT_SPEED, 1, 0));',
    ],
    [
      'explode',
      { power: '2.5' },
      'level.explode(null, pos.getX() + 0.5, pos.getY() + 0.5, pos.getZ() + 0.5, 2.5f, net.minecraft.world.level.Level.ExplosionInteraction.NONE);',
    ],
    [
      'explode',
      { power: 'Infinity' },
      'level.explode(null, pos.getX() + 0.5, pos.getY() + 0.5, pos.getZ() + 0.5, 2f, net.minecraft.world.level.Level.ExplosionInteraction.NONE);',
    ],
    ['heal', { amount: null }, 'if (entity instanceof net.minecraft.world.entity.LivingEntity living) living.heal(4f);'],
    ['xp', { amount: '7.5' }, 'if (player != null) player.giveExperiencePoints(8);'],
    [
      'particle',
      { count: 0 },
      'if (level instanceof net.minecraft.server.level.ServerLevel server) server.sendParticles(net.minecraft.core.particles.ParticleTypes.HEART, pos.getX() + 0.5, pos.getY() + 1.0, pos.getZ() + 0.5, 1, 0.3, 0.3, 0.3, 0.02);',
    ],
    [
      'command',
      { cmd: 'say "x"' },
      'if (level instanceof net.minecraft.server.level.ServerLevel server) server.getServer().getCommands().performPrefixedCommand(server.getServer().createCommandSourceStack().withSuppressedOutput().withPermission(4), "say \\"x\\"");',
    ],
  ])('action %s %j', (kind, params, line) => {
    const b = body(proc({ actions: [{ kind, params: { ...newAction(kind).params, ...params } }] }));
    expect(b.slice(b.indexOf('if (level.isClientSide) return;') + 1)).toEqual([line]);
  });

  it('lightning is one block per action, so two do not clash; unknown kinds are left out', () => {
    const b = body(proc({ actions: [newAction('lightning'), { kind: 'teleport', params: {} }, newAction('lightning')] }));
    const after = b.slice(b.indexOf('if (level.isClientSide) return;') + 1);
    expect(after.filter((l) => l === '{')).toHaveLength(2);
    expect(after[1]).toBe(
      '    net.minecraft.world.entity.LightningBolt bolt = net.minecraft.world.entity.EntityType.LIGHTNING_BOLT.create(level);',
    );
    expect(after).toHaveLength(14);
  });
});

describe('procedure changes rewrite the compiled classes', () => {
  it('hand-written classes stay, every "proc_" class is rebuilt in list order', () => {
    const project = {
      ...newProject({ name: 'Ruby', modId: 'ruby', author: 'A' }),
      customClasses: [
        { id: 'proc_old', name: 'ProcOld', packageSuffix: 'procedures', code: 'stale', description: '[Prozedur] Old' },
        { id: 'c1', name: 'Util', packageSuffix: 'util', code: 'class Util {}', description: '' },
      ],
    };
    const procs = [proc({ id: 'p1', name: 'Eins' }), proc({ id: 'p2', name: 'Zwei', trigger: 'playerJoin' })];
    const patch = procedurePatch(project, procs);
    expect(patch.procedures).toBe(procs);
    expect(patch.customClasses.map((c) => [c.id, c.name, c.packageSuffix, c.description])).toEqual([
      ['c1', 'Util', 'util', ''],
      ['proc_p1', 'ProcEinsP1', 'procedures', '[Prozedur] Eins'],
      ['proc_p2', 'ProcZweiP2', 'procedures', '[Prozedur] Zwei'],
    ]);
    expect(patch.customClasses[0]).toBe(project.customClasses[1]);
    expect(patch.customClasses[2].code).toBe(compileProcedure(procs[1], 'ruby'));
  });
});

describe('each loader gets its own annotation, events and names', () => {
  const every = proc({ actions: ['fire', 'effect', 'sound', 'give'].map(newAction) });
  it.each<[CodeLoader, string, string[]]>([
    [
      'forge',
      'rightClickBlock',
      [
        '@Mod.EventBusSubscriber(modid = "ruby", bus = Mod.EventBusSubscriber.Bus.FORGE)',
        'entity.setSecondsOnFire(5)',
        'MobEffects.MOVEMENT_SPEED',
      ],
    ],
    [
      'neoforge',
      'rightClickBlock',
      [
        'import net.neoforged.fml.common.EventBusSubscriber;',
        '@EventBusSubscriber(modid = "ruby", bus = EventBusSubscriber.Bus.GAME)',
        'handle(net.neoforged.neoforge.event.entity.player.PlayerInteractEvent.RightClickBlock event)',
        'entity.igniteForSeconds(5)',
      ],
    ],
    [
      'neoforge',
      'playerTick',
      ['handle(net.neoforged.neoforge.event.tick.PlayerTickEvent.Post event)', 'player = event.getEntity();'],
    ],
    ['neoforge', 'entityHurt', ['handle(net.neoforged.neoforge.event.entity.living.LivingDamageEvent.Post event)']],
    [
      'fabric',
      'rightClickBlock',
      [
        'public static void register() {',
        'net.fabricmc.fabric.api.event.player.UseBlockCallback.EVENT.register((player, world, hand, hit) -> {',
        'entity.setOnFireFor(5)',
        'net.minecraft.entity.effect.StatusEffects.SPEED',
        'net.minecraft.sound.SoundEvents.ENTITY_EXPERIENCE_ORB_PICKUP',
        'new net.minecraft.item.ItemStack(net.minecraft.registry.Registries.ITEM.get(new net.minecraft.util.Identifier("minecraft", "diamond")), 1)',
      ],
    ],
    ['fabric', 'playerTick', ['ServerTickEvents.END_SERVER_TICK.register(server -> {']],
    ['fabric', 'moonrise', ['UseBlockCallback.EVENT.register']],
  ])('%s, trigger %s', (loader, trigger, lines) => {
    const code = compileProcedure({ ...every, trigger }, 'ruby', loader);
    for (const l of lines) expect(code).toContain(l);
    const foreign =
      loader === 'forge'
        ? /neoforged|fabricmc/
        : loader === 'neoforge'
          ? /minecraftforge|fabricmc/
          : /minecraftforge|neoforged|net\.minecraft\.world\.(item|entity|level|effect)|@Mod/;
    expect(code).not.toMatch(foreign);
  });

  it('a parameter in Mojang names is written in yarn names; an unknown one is kept', () => {
    expect(yarnRef('net.minecraft.world.effect.MobEffects.DIG_SPEED')).toBe(
      'net.minecraft.entity.effect.StatusEffects.HASTE',
    );
    expect(yarnRef('net.minecraft.world.effect.MobEffects.POISON')).toBe('net.minecraft.entity.effect.StatusEffects.POISON');
    expect(yarnRef('net.minecraft.core.particles.ParticleTypes.FLAME')).toBe('net.minecraft.particle.ParticleTypes.FLAME');
    expect(yarnRef('my.Own.CONSTANT')).toBe('my.Own.CONSTANT');
  });

  it("the new-class template imports the loader's Mod annotation or entry point", () => {
    expect(classTemplate('forge').split('\n')[0]).toBe('import net.minecraftforge.fml.common.Mod;');
    expect(classTemplate('neoforge').split('\n')[0]).toBe('import net.neoforged.fml.common.Mod;');
    expect(classTemplate('fabric').split('\n')[0]).toBe('import net.fabricmc.api.ModInitializer;');
  });

  it("the project's loader and version pick the names", () => {
    const base = newProject({ name: 'R', modId: 'ruby', author: 'A' });
    const compiled = (modLoader: ModLoader, minecraftVersion: string) =>
      procedurePatch({ ...base, modLoader, minecraftVersion }, [proc({})]).customClasses[0].code;
    expect(compiled('fabric', '1.20.1')).toContain('register()');
    expect(compiled('neoforge', '1.21.1')).toContain('net.neoforged');
    expect(compiled('neoforge', '1.20.1')).toContain('net.minecraftforge'); // the legacy build still uses Forge's API
  });
});
