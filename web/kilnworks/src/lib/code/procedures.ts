// Procedures: a trigger and a list of actions, compiled to one event-handler class each, in the
// names and events of the project's loader. The compiled classes live in the project's custom
// classes under ids "proc_" + procedure id and are rewritten from the procedures on every
// change (and for the target loader on export and migration).
import type { CustomClass, Procedure, ProcedureAction, StudioProject } from '../project/types';
import { newId } from '../project/defaults';
import { loaderModId } from '../project/names';
import { javaString, pascalCase } from '../export/names';
import { javaFloat } from '../editors/numbers';
import { isProcedureClass } from './classes';
import { codeLoader, type CodeLoader } from './loader';
import { soundJava } from '../catalogue/sounds';
import { fabricAction, fabricProcedure } from './procedures-fabric';
import { GIVE_DEFAULT, giveItemWriter } from './give-item';
import type { Registered } from '../project/reference-key';

const ENTITY = 'net.minecraft.world.entity.Entity';
const LIVING = 'net.minecraft.world.entity.LivingEntity';
const PLAYER = 'net.minecraft.world.entity.player.Player';
const LEVEL = 'net.minecraft.world.level.Level';
const POS = 'net.minecraft.core.BlockPos';
const SERVER_LEVEL = 'net.minecraft.server.level.ServerLevel';

interface Trigger {
  label: string;
  event: string;
  guard?: string;
  vars: [player: string, level: string, pos: string, entity: string];
  /** The NeoForge 1.21.1 event and variables where they differ from Forge's. */
  neo: { event: string; guard?: string; vars?: Trigger['vars'] };
}

const NEO = 'net.neoforged.neoforge.event.';

const hurtVars: Trigger['vars'] = [
  `entity instanceof ${PLAYER} p ? p : null`,
  'entity.level()',
  'entity.blockPosition()',
  'event.getEntity()',
];

export const TRIGGERS: Record<string, Trigger> = {
  rightClickBlock: {
    label: 'Rechtsklick auf Block',
    event: 'net.minecraftforge.event.entity.player.PlayerInteractEvent.RightClickBlock',
    vars: ['event.getEntity()', 'event.getLevel()', 'event.getPos()', 'player'],
    neo: { event: `${NEO}entity.player.PlayerInteractEvent.RightClickBlock` },
  },
  rightClickItem: {
    label: 'Rechtsklick mit Item',
    event: 'net.minecraftforge.event.entity.player.PlayerInteractEvent.RightClickItem',
    vars: ['event.getEntity()', 'event.getLevel()', 'player.blockPosition()', 'player'],
    neo: { event: `${NEO}entity.player.PlayerInteractEvent.RightClickItem` },
  },
  blockBreak: {
    label: 'Block abgebaut',
    event: 'net.minecraftforge.event.level.BlockEvent.BreakEvent',
    vars: ['event.getPlayer()', 'player.level()', 'event.getPos()', 'player'],
    neo: { event: `${NEO}level.BlockEvent.BreakEvent` },
  },
  // NeoForge 1.21 split the hurt event; the one after the damage is dealt matches "takes damage".
  entityHurt: {
    label: 'Entity nimmt Schaden',
    event: 'net.minecraftforge.event.entity.living.LivingHurtEvent',
    vars: hurtVars,
    neo: { event: `${NEO}entity.living.LivingDamageEvent.Post` },
  },
  entityDeath: {
    label: 'Entity stirbt',
    event: 'net.minecraftforge.event.entity.living.LivingDeathEvent',
    vars: hurtVars,
    neo: { event: `${NEO}entity.living.LivingDeathEvent` },
  },
  playerJoin: {
    label: 'Spieler betritt Welt',
    event: 'net.minecraftforge.event.entity.player.PlayerEvent.PlayerLoggedInEvent',
    vars: ['event.getEntity()', 'player.level()', 'player.blockPosition()', 'player'],
    neo: { event: `${NEO}entity.player.PlayerEvent.PlayerLoggedInEvent` },
  },
  playerTick: {
    label: 'Spieler-Tick (jeden Tick)',
    event: 'net.minecraftforge.event.TickEvent.PlayerTickEvent',
    guard: 'if (event.phase != net.minecraftforge.event.TickEvent.Phase.END) return;',
    vars: ['event.player', 'player.level()', 'player.blockPosition()', 'player'],
    // NeoForge 1.21 has one event per phase instead of the phase field.
    neo: {
      event: `${NEO}tick.PlayerTickEvent.Post`,
      vars: ['event.getEntity()', 'player.level()', 'player.blockPosition()', 'player'],
    },
  },
};
export const TRIGGER_IDS = Object.keys(TRIGGERS);

interface ActionKind {
  label: string;
  params: Record<string, string | number>;
  /** The Forge lines; `neo` replaces them for NeoForge 1.21.1 where its names differ. */
  code: (p: Params) => string[];
  neo?: (p: Params) => string[];
}

const DECIMAL = /^[+-]?(\d+\.?\d*|\.\d+)(e[+-]?\d+)?$/i;

/** A parameter read as a decimal: null for text that is none (hex, "Infinity" and the like included). */
function decimal(text: string): number | null {
  const t = text.trim();
  const n = DECIMAL.test(t) ? Number(t) : NaN;
  return Number.isFinite(n) ? n : null;
}

/** How the actions write the item a parameter names (give-item.ts). */
export type ItemWriter = (value: unknown) => string;

/** Reads an action's parameters: missing, null or empty takes the default. */
export class Params {
  constructor(
    private readonly given: Record<string, unknown>,
    private readonly defaults: Record<string, string | number>,
    private readonly items: ItemWriter = (v) => String(v),
  ) {}
  raw(key: string): string {
    const v = this.given[key];
    return v === undefined || v === null || v === '' ? String(this.defaults[key]) : String(v);
  }
  /** A decimal; the default when the text is no finite number. */
  num(key: string): number {
    return decimal(this.raw(key)) ?? Number(this.defaults[key]);
  }
  /** Nearest whole number, at least `min`, and no larger than a Java int holds. */
  int(key: string, min: number, times = 1): number {
    return Math.min(2147483647, Math.max(min, Math.round(this.num(key)) * times));
  }
  /** A Java float literal. */
  float(key: string): string {
    return `${javaFloat(this.num(key))}f`;
  }
  /** A Java string literal's content. */
  text(key: string): string {
    return javaString(this.raw(key));
  }
  /** The Java of the item a parameter names, as the mod built registers it. */
  item(key: string): string {
    return this.items(this.raw(key));
  }
}

const playSound = (p: Params, loader: CodeLoader) =>
  `level.playSound(null, pos, ${soundJava(p.raw('sound'), loader)}, net.minecraft.sounds.SoundSource.PLAYERS, 1.0f, 1.0f);`;

export const ACTIONS: Record<string, ActionKind> = {
  chat: {
    label: 'Chat-Nachricht senden',
    params: { text: 'Hallo Welt' },
    code: (p) => [
      `if (player != null) player.sendSystemMessage(net.minecraft.network.chat.Component.literal("${p.text('text')}"));`,
    ],
  },
  give: {
    label: 'Item geben',
    params: { item: GIVE_DEFAULT, count: 1 },
    code: (p) => [
      `if (player != null) player.getInventory().add(new net.minecraft.world.item.ItemStack(${p.item('item')}, ${p.int('count', 1)}));`,
    ],
  },
  sound: {
    label: 'Sound abspielen',
    params: { sound: 'net.minecraft.sounds.SoundEvents.EXPERIENCE_ORB_PICKUP' },
    code: (p) => [playSound(p, 'forge')],
    neo: (p) => [playSound(p, 'neoforge')],
  },
  lightning: {
    label: 'Blitz einschlagen',
    params: {},
    code: () => [
      '{',
      '    net.minecraft.world.entity.LightningBolt bolt = net.minecraft.world.entity.EntityType.LIGHTNING_BOLT.create(level);',
      '    if (bolt != null) {',
      '        bolt.moveTo(net.minecraft.world.phys.Vec3.atBottomCenterOf(pos));',
      '        level.addFreshEntity(bolt);',
      '    }',
      '}',
    ],
  },
  fire: {
    label: 'In Brand setzen',
    params: { seconds: 5 },
    code: (p) => [`if (entity != null) entity.setSecondsOnFire(${p.int('seconds', 0)});`],
    neo: (p) => [`if (entity != null) entity.igniteForSeconds(${p.int('seconds', 0)});`],
  },
  effect: {
    label: 'Statuseffekt geben',
    params: { effect: 'net.minecraft.world.effect.MobEffects.MOVEMENT_SPEED', seconds: 10, amplifier: 0 },
    code: (p) => [
      `if (entity instanceof ${LIVING} living) living.addEffect(new net.minecraft.world.effect.MobEffectInstance(${p.raw('effect')}, ${p.int('seconds', 1, 20)}, ${p.int('amplifier', 0)}));`,
    ],
  },
  explode: {
    label: 'Explosion',
    params: { power: 2 },
    code: (p) => [
      `level.explode(null, pos.getX() + 0.5, pos.getY() + 0.5, pos.getZ() + 0.5, ${p.float('power')}, ${LEVEL}.ExplosionInteraction.NONE);`,
    ],
  },
  heal: {
    label: 'Heilen',
    params: { amount: 4 },
    code: (p) => [`if (entity instanceof ${LIVING} living) living.heal(${p.float('amount')});`],
  },
  xp: {
    label: 'XP geben',
    params: { amount: 5 },
    code: (p) => [`if (player != null) player.giveExperiencePoints(${p.int('amount', -2147483648)});`],
  },
  particle: {
    label: 'Partikel zeigen',
    params: { particle: 'net.minecraft.core.particles.ParticleTypes.HEART', count: 15 },
    code: (p) => [
      `if (level instanceof ${SERVER_LEVEL} server) server.sendParticles(${p.raw('particle')}, pos.getX() + 0.5, pos.getY() + 1.0, pos.getZ() + 0.5, ${p.int('count', 1)}, 0.3, 0.3, 0.3, 0.02);`,
    ],
  },
  command: {
    label: 'Befehl ausfuehren',
    params: { cmd: 'say Hallo' },
    code: (p) => [
      `if (level instanceof ${SERVER_LEVEL} server) server.getServer().getCommands().performPrefixedCommand(server.getServer().createCommandSourceStack().withSuppressedOutput().withPermission(4), "${p.text('cmd')}");`,
    ],
  },
};
export const ACTION_KINDS = Object.keys(ACTIONS);

/** A new action of the kind with every parameter at its default. */
export const newAction = (kind: string): ProcedureAction => ({ kind, params: { ...(ACTIONS[kind]?.params ?? {}) } });

export const newProcedure = (): Procedure => ({
  id: newId(),
  name: 'Neue Prozedur',
  trigger: 'rightClickBlock',
  actions: [],
});

export function procedureClassName(p: Pick<Procedure, 'id' | 'name'>): string {
  const idPart = String(p.id ?? '')
    .replace(/[^A-Za-z0-9]/g, '')
    .slice(0, 4);
  return `Proc${pascalCase(p.name || 'Procedure')}${pascalCase(idPart || 'X')}`;
}

/** The mod id the procedures subscribe with: the one the exported or generated mod has. */
export const procedureModId = (modId: string) => loaderModId(modId);

/** The lines of a procedure's actions in the loader's names; unknown kinds are left out. */
export function actionLines(p: Procedure, loader: CodeLoader, items: ItemWriter): string[] {
  return (p.actions ?? []).flatMap((a) => {
    const kind = ACTIONS[a?.kind];
    if (!kind) return [];
    const params = new Params(a.params ?? {}, kind.params, items);
    if (loader === 'fabric') return fabricAction(a.kind, params);
    return (loader === 'neoforge' && kind.neo ? kind.neo : kind.code)(params);
  });
}

/**
 * The whole Java source of a procedure's class (without the package line), for the loader;
 * `items` writes the items the actions give (by default as the project `modId` without
 * elements would register them).
 */
export function compileProcedure(
  p: Procedure,
  modId: string,
  loader: CodeLoader = 'forge',
  items: ItemWriter = giveItemWriter({ modId, blocks: [], items: [], entities: [] }, loader),
): string {
  const trigger = TRIGGERS[p.trigger] ?? TRIGGERS.rightClickBlock;
  const actions = actionLines(p, loader, items);
  if (loader === 'fabric')
    return fabricProcedure(procedureClassName(p), p.trigger in TRIGGERS ? p.trigger : 'rightClickBlock', actions);
  const neo = loader === 'neoforge';
  const event = neo ? trigger.neo.event : trigger.event;
  const guard = neo ? trigger.neo.guard : trigger.guard;
  const [player, level, pos, entity] = (neo && trigger.neo.vars) || trigger.vars;
  const hurt = trigger.vars === hurtVars;
  const vars = hurt
    ? [
        `${ENTITY} entity = ${entity};`,
        `${LEVEL} level = ${level};`,
        `${POS} pos = ${pos};`,
        `${PLAYER} player = ${player};`,
      ]
    : [
        `${PLAYER} player = ${player};`,
        `${LEVEL} level = ${level};`,
        `${POS} pos = ${pos};`,
        `${ENTITY} entity = ${entity};`,
      ];
  const body = [
    ...(guard ? [guard] : []),
    ...vars,
    'if (level.isClientSide) return;',
    ...(actions.length ? actions : ['// (keine Aktionen)']),
  ];
  const head = neo
    ? [
        'import net.neoforged.bus.api.SubscribeEvent;',
        'import net.neoforged.fml.common.EventBusSubscriber;',
        '',
        `@EventBusSubscriber(modid = "${procedureModId(modId)}", bus = EventBusSubscriber.Bus.GAME)`,
      ]
    : [
        'import net.minecraftforge.fml.common.Mod;',
        'import net.minecraftforge.eventbus.api.SubscribeEvent;',
        '',
        `@Mod.EventBusSubscriber(modid = "${procedureModId(modId)}", bus = Mod.EventBusSubscriber.Bus.FORGE)`,
      ];
  return [
    ...head,
    `public class ${procedureClassName(p)} {`,
    '    @SubscribeEvent',
    `    public static void handle(${event} event) {`,
    ...body.map((l) => `        ${l}`),
    '    }',
    '}',
    '',
  ].join('\n');
}

/**
 * Whether a document's procedure classes are rebuilt before it is built: it has procedures, or
 * classes of procedures since deleted (which go with them). Run and every export ask alike.
 */
export const holdsProcedureCode = (p: StudioProject): boolean =>
  (p.procedures ?? []).length > 0 || (p.customClasses ?? []).some(isProcedureClass);

/**
 * The patch one procedure change writes: the procedures, and the custom classes with every
 * compiled class rebuilt for the project's loader (or `loader`), the items the actions give
 * named as the mod built registers them (`registered`: as the exports do, unless Run's).
 */
export function procedurePatch(
  project: StudioProject,
  procedures: Procedure[],
  loader: CodeLoader = codeLoader(project),
  registered?: Registered,
): Pick<StudioProject, 'procedures' | 'customClasses'> {
  const own = (project.customClasses ?? []).filter((c) => !isProcedureClass(c));
  const items = giveItemWriter(project, loader, registered);
  const compiled: CustomClass[] = procedures.map((p) => ({
    id: `proc_${p.id}`,
    name: procedureClassName(p),
    packageSuffix: 'procedures',
    code: compileProcedure(p, project.modId, loader, items),
    description: `[Prozedur] ${p.name}`,
  }));
  return { procedures, customClasses: [...own, ...compiled] };
}
