// Procedures in Fabric's names: Fabric has no event bus that finds annotated classes, so a
// compiled class registers its callback in `register()`, which the exported mod initializer
// calls; the actions are written with the yarn names of the game's classes.
import { soundJava } from '../catalogue/sounds';
import type { Params } from './procedures';

const FAPI = 'net.fabricmc.fabric.api.';
const PLAYER = 'net.minecraft.entity.player.PlayerEntity';
const LIVING = 'net.minecraft.entity.LivingEntity';
const SERVER_WORLD = 'net.minecraft.server.world.ServerWorld';

/** How each trigger hooks `run(player, level, pos, entity)` into Fabric's callbacks. */
const REGISTER: Record<string, string[]> = {
  rightClickBlock: [
    `${FAPI}event.player.UseBlockCallback.EVENT.register((player, world, hand, hit) -> {`,
    '    run(player, world, hit.getBlockPos(), player);',
    '    return net.minecraft.util.ActionResult.PASS;',
    '});',
  ],
  rightClickItem: [
    `${FAPI}event.player.UseItemCallback.EVENT.register((player, world, hand) -> {`,
    '    run(player, world, player.getBlockPos(), player);',
    '    return net.minecraft.util.TypedActionResult.pass(player.getStackInHand(hand));',
    '});',
  ],
  blockBreak: [
    `${FAPI}event.player.PlayerBlockBreakEvents.AFTER.register((world, player, pos, state, blockEntity) -> run(player, world, pos, player));`,
  ],
  entityHurt: [
    `${FAPI}entity.event.v1.ServerLivingEntityEvents.ALLOW_DAMAGE.register((entity, source, amount) -> {`,
    `    run(entity instanceof ${PLAYER} p ? p : null, entity.getWorld(), entity.getBlockPos(), entity);`,
    '    return true;',
    '});',
  ],
  entityDeath: [
    `${FAPI}entity.event.v1.ServerLivingEntityEvents.AFTER_DEATH.register((entity, source) ->`,
    `    run(entity instanceof ${PLAYER} p ? p : null, entity.getWorld(), entity.getBlockPos(), entity));`,
  ],
  playerJoin: [
    `${FAPI}networking.v1.ServerPlayConnectionEvents.JOIN.register((handler, sender, server) -> run(handler.player, handler.player.getWorld(), handler.player.getBlockPos(), handler.player));`,
  ],
  playerTick: [
    `${FAPI}event.lifecycle.v1.ServerTickEvents.END_SERVER_TICK.register(server -> {`,
    '    for (net.minecraft.server.network.ServerPlayerEntity player : server.getPlayerManager().getPlayerList())',
    '        run(player, player.getWorld(), player.getBlockPos(), player);',
    '});',
  ],
};

// The game's classes as the actions' parameters name them (Mojang's names, the studio's
// defaults) and their yarn counterparts; effects and a few sounds are also named differently.
const CLASSES: [string, string][] = [
  ['net.minecraft.world.item.Items.', 'net.minecraft.item.Items.'],
  ['net.minecraft.core.particles.ParticleTypes.', 'net.minecraft.particle.ParticleTypes.'],
  ['net.minecraft.world.effect.MobEffects.', 'net.minecraft.entity.effect.StatusEffects.'],
  ['net.minecraft.sounds.SoundEvents.', 'net.minecraft.sound.SoundEvents.'],
];
export const YARN_EFFECTS: Record<string, string> = {
  MOVEMENT_SPEED: 'SPEED',
  MOVEMENT_SLOWDOWN: 'SLOWNESS',
  DIG_SPEED: 'HASTE',
  DIG_SLOWDOWN: 'MINING_FATIGUE',
  DAMAGE_BOOST: 'STRENGTH',
  HEAL: 'INSTANT_HEALTH',
  HARM: 'INSTANT_DAMAGE',
  JUMP: 'JUMP_BOOST',
  CONFUSION: 'NAUSEA',
  DAMAGE_RESISTANCE: 'RESISTANCE',
};
const YARN_SOUNDS: Record<string, string> = {
  EXPERIENCE_ORB_PICKUP: 'ENTITY_EXPERIENCE_ORB_PICKUP',
  PLAYER_LEVELUP: 'ENTITY_PLAYER_LEVELUP',
  GENERIC_EXPLODE: 'ENTITY_GENERIC_EXPLODE',
  ANVIL_LAND: 'BLOCK_ANVIL_LAND',
  NOTE_BLOCK_PLING: 'BLOCK_NOTE_BLOCK_PLING',
  ITEM_PICKUP: 'ENTITY_ITEM_PICKUP',
  LIGHTNING_BOLT_THUNDER: 'ENTITY_LIGHTNING_BOLT_THUNDER',
};

/** A reference to a game constant in yarn names; anything else is kept as typed. */
export function yarnRef(ref: string): string {
  for (const [mojang, yarn] of CLASSES) {
    if (!ref.startsWith(mojang)) continue;
    const name = ref.slice(mojang.length);
    const renamed = mojang.includes('MobEffects')
      ? YARN_EFFECTS[name]
      : mojang.includes('SoundEvents')
        ? YARN_SOUNDS[name]
        : undefined;
    return yarn + (renamed ?? name);
  }
  return ref;
}

const ACTIONS: Record<string, (p: Params) => string[]> = {
  chat: (p) => [`if (player != null) player.sendMessage(net.minecraft.text.Text.literal("${p.text('text')}"));`],
  give: (p) => [
    `if (player != null) player.getInventory().insertStack(new net.minecraft.item.ItemStack(${p.item('item')}, ${p.int('count', 1)}));`,
  ],
  sound: (p) => [
    `level.playSound(null, pos, ${soundJava(yarnRef(p.raw('sound')), 'fabric')}, net.minecraft.sound.SoundCategory.PLAYERS, 1.0f, 1.0f);`,
  ],
  lightning: () => [
    '{',
    '    net.minecraft.entity.LightningEntity bolt = net.minecraft.entity.EntityType.LIGHTNING_BOLT.create(level);',
    '    if (bolt != null) {',
    '        bolt.refreshPositionAfterTeleport(net.minecraft.util.math.Vec3d.ofBottomCenter(pos));',
    '        level.spawnEntity(bolt);',
    '    }',
    '}',
  ],
  fire: (p) => [`if (entity != null) entity.setOnFireFor(${p.int('seconds', 0)});`],
  effect: (p) => [
    `if (entity instanceof ${LIVING} living) living.addStatusEffect(new net.minecraft.entity.effect.StatusEffectInstance(${yarnRef(p.raw('effect'))}, ${p.int('seconds', 1, 20)}, ${p.int('amplifier', 0)}));`,
  ],
  explode: (p) => [
    `level.createExplosion(null, pos.getX() + 0.5, pos.getY() + 0.5, pos.getZ() + 0.5, ${p.float('power')}, net.minecraft.world.World.ExplosionSourceType.NONE);`,
  ],
  heal: (p) => [`if (entity instanceof ${LIVING} living) living.heal(${p.float('amount')});`],
  xp: (p) => [`if (player != null) player.addExperience(${p.int('amount', -2147483648)});`],
  particle: (p) => [
    `if (level instanceof ${SERVER_WORLD} server) server.spawnParticles(${yarnRef(p.raw('particle'))}, pos.getX() + 0.5, pos.getY() + 1.0, pos.getZ() + 0.5, ${p.int('count', 1)}, 0.3, 0.3, 0.3, 0.02);`,
  ],
  command: (p) => [
    `if (level instanceof ${SERVER_WORLD} server) server.getServer().getCommandManager().executeWithPrefix(server.getServer().getCommandSource().withSilent().withLevel(4), "${p.text('cmd')}");`,
  ],
};

export const fabricAction = (kind: string, p: Params): string[] => ACTIONS[kind]?.(p) ?? [];

/** The class of one procedure: `register()` hooks the trigger, `run` holds the actions. */
export function fabricProcedure(className: string, trigger: string, actions: string[]): string {
  const register = REGISTER[trigger] ?? REGISTER.rightClickBlock;
  return [
    `public class ${className} {`,
    '    public static void register() {',
    ...register.map((l) => `        ${l}`),
    '    }',
    '',
    `    private static void run(${PLAYER} player, net.minecraft.world.World level, net.minecraft.util.math.BlockPos pos, net.minecraft.entity.Entity entity) {`,
    '        if (level.isClient) return;',
    ...(actions.length ? actions : ['// (keine Aktionen)']).map((l) => `        ${l}`),
    '    }',
    '}',
    '',
  ].join('\n');
}
