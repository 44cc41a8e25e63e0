// The entity editor's rules: number ranges, the goal kinds, and the Java that Save compiles from
// the chosen goals and behaviour flags.
import { defaultEntity } from '../project/defaults';
import { technicalName } from '../project/names';
import type { AiGoal, StudioEntity } from '../project/types';
import { clampList, clampNumbers, javaFloat, javaRange, keepInRange, type NumberTable } from './numbers';
import { workingCopy } from './working-copy';

export const ENTITY_NUMBERS: NumberTable = {
  health: { min: 1, max: 2048, fallback: 1, integer: true },
  speed: { min: 0, max: 10, fallback: 0 },
  attackDamage: { min: 0, max: 100, fallback: 0 },
  armor: { min: 0, max: 30, fallback: 0, integer: true },
};

/** A goal's priority: whole, and within what the game's goal lists sensibly take. */
export const GOAL_NUMBERS: NumberTable = { priority: { min: 0, max: 999, fallback: 0, integer: true } };

const GOAL = 'net.minecraft.world.entity.ai.goal.';
const TARGET = 'net.minecraft.world.entity.ai.goal.target.';
const PLAYER = 'net.minecraft.world.entity.player.Player.class';
const INGREDIENT = 'net.minecraft.world.item.crafting.Ingredient';
/** The tempt goal's item when none is chosen: the game's wheat. */
export const WHEAT = 'minecraft:wheat';
// Fabric's (yarn) names: every goal lives in one package there.
const Y_GOAL = 'net.minecraft.entity.ai.goal.';
const Y_PLAYER = 'net.minecraft.entity.player.PlayerEntity.class';
const Y_INGREDIENT = 'net.minecraft.recipe.Ingredient';

/** An item id the game takes: "namespace:path" of lower-case letters, digits and "_.-" ("/" in the path). */
export const ITEM_ID = /^[a-z0-9_.-]+:[a-z0-9_./-]+$/;

/**
 * The item id of a tempt goal's item: an id as the item picker gives it, or the game's item
 * constant an older document holds ("net.minecraft.world.item.Items.WHEAT", or yarn's
 * "net.minecraft.item.Items.WHEAT") as "minecraft:wheat". Nothing for any other text: that
 * cannot become Java, and the field refuses it.
 */
export function temptItemId(value: unknown): string | null {
  const text = typeof value === 'string' ? value.trim() : '';
  const constant = /^net\.minecraft\.(?:world\.)?item\.Items\.([A-Z0-9_]+)$/.exec(text);
  if (constant) return `minecraft:${constant[1].toLowerCase()}`;
  return ITEM_ID.test(text) ? text : null;
}

/** What the tempt goal's item field says of a text that is no item id. */
export const temptItemProblem = (value: unknown) =>
  `„${String(value ?? '').trim()}“ ist kein Item – erlaubt ist eine Item-ID wie „minecraft:wheat“ (Kleinbuchstaben, Ziffern, _ . -)`;

/** The item as Java finds it at run time: through the game's item registry, the same for every item id. */
function itemJava(id: string, names: GoalNames): string {
  const [ns, path] = [id.slice(0, id.indexOf(':')), id.slice(id.indexOf(':') + 1)];
  return names === 'yarn'
    ? `net.minecraft.registry.Registries.ITEM.get(new net.minecraft.util.Identifier("${ns}", "${path}"))`
    : `net.minecraftforge.registries.ForgeRegistries.ITEMS.getValue(new net.minecraft.resources.ResourceLocation("${ns}", "${path}"))`;
}

/** Which API's names the goal code is written in: Forge and NeoForge use Mojang's, Fabric yarn's. */
export type GoalNames = 'mojang' | 'yarn';

type Params = Record<string, number | string>;
type Build = (p: (key: string) => string, item: string) => string;
interface GoalKind {
  kind: string;
  selector: 'goalSelector' | 'targetSelector';
  priority: number;
  params: Params;
  build: Build;
  yarn: Build;
  /** The goal takes only an animal: the entity's class then extends the game's animal class. */
  animal?: boolean;
}

const f = (n: string) => `${n}f`;

export const GOAL_KINDS: readonly GoalKind[] = [
  {
    kind: 'float',
    selector: 'goalSelector',
    priority: 0,
    params: {},
    build: () => `${GOAL}FloatGoal(this)`,
    yarn: () => `${Y_GOAL}SwimGoal(this)`,
  },
  {
    kind: 'randomStroll',
    selector: 'goalSelector',
    priority: 6,
    params: { speed: 1 },
    build: (p) => `${GOAL}WaterAvoidingRandomStrollGoal(this, ${p('speed')})`,
    yarn: (p) => `${Y_GOAL}WanderAroundFarGoal(this, ${p('speed')})`,
  },
  {
    kind: 'lookAtPlayer',
    selector: 'goalSelector',
    priority: 7,
    params: { range: 8 },
    build: (p) => `${GOAL}LookAtPlayerGoal(this, ${PLAYER}, ${f(p('range'))})`,
    yarn: (p) => `${Y_GOAL}LookAtEntityGoal(this, ${Y_PLAYER}, ${f(p('range'))})`,
  },
  {
    kind: 'randomLook',
    selector: 'goalSelector',
    priority: 8,
    params: {},
    build: () => `${GOAL}RandomLookAroundGoal(this)`,
    yarn: () => `${Y_GOAL}LookAroundGoal(this)`,
  },
  {
    kind: 'meleeAttack',
    selector: 'goalSelector',
    priority: 2,
    params: { speed: 1.2 },
    build: (p) => `${GOAL}MeleeAttackGoal(this, ${p('speed')}, false)`,
    yarn: (p) => `${Y_GOAL}MeleeAttackGoal(this, ${p('speed')}, false)`,
  },
  {
    kind: 'panic',
    selector: 'goalSelector',
    priority: 1,
    params: { speed: 1.5 },
    build: (p) => `${GOAL}PanicGoal(this, ${p('speed')})`,
    yarn: (p) => `${Y_GOAL}EscapeDangerGoal(this, ${p('speed')})`,
  },
  {
    kind: 'avoidPlayer',
    selector: 'goalSelector',
    priority: 3,
    params: { distance: 8, walk: 1, sprint: 1.4 },
    build: (p) => `${GOAL}AvoidEntityGoal<>(this, ${PLAYER}, ${f(p('distance'))}, ${p('walk')}, ${p('sprint')})`,
    yarn: (p) => `${Y_GOAL}FleeEntityGoal<>(this, ${Y_PLAYER}, ${f(p('distance'))}, ${p('walk')}, ${p('sprint')})`,
  },
  {
    kind: 'tempt',
    selector: 'goalSelector',
    priority: 4,
    params: { speed: 1.1, item: WHEAT },
    build: (p, item) => `${GOAL}TemptGoal(this, ${p('speed')}, ${INGREDIENT}.of(${itemJava(item, 'mojang')}), false)`,
    yarn: (p, item) => `${Y_GOAL}TemptGoal(this, ${p('speed')}, ${Y_INGREDIENT}.ofItems(${itemJava(item, 'yarn')}), false)`,
  },
  {
    kind: 'followParent',
    selector: 'goalSelector',
    priority: 5,
    params: { speed: 1.1 },
    animal: true,
    build: (p) => `${GOAL}FollowParentGoal(this, ${p('speed')})`,
    yarn: (p) => `${Y_GOAL}FollowParentGoal(this, ${p('speed')})`,
  },
  {
    kind: 'leapAtTarget',
    selector: 'goalSelector',
    priority: 4,
    params: { yd: 0.4 },
    build: (p) => `${GOAL}LeapAtTargetGoal(this, ${f(p('yd'))})`,
    yarn: (p) => `${Y_GOAL}PounceAtTargetGoal(this, ${f(p('yd'))})`,
  },
  {
    kind: 'targetPlayer',
    selector: 'targetSelector',
    priority: 1,
    params: {},
    build: () => `${TARGET}NearestAttackableTargetGoal<>(this, ${PLAYER}, true)`,
    yarn: () => `${Y_GOAL}ActiveTargetGoal<>(this, ${Y_PLAYER}, true)`,
  },
  {
    kind: 'hurtByTarget',
    selector: 'targetSelector',
    priority: 2,
    params: {},
    build: () => `${TARGET}HurtByTargetGoal(this)`,
    yarn: () => `${Y_GOAL}RevengeGoal(this)`,
  },
];

const KINDS = new Map(GOAL_KINDS.map((k) => [k.kind, k]));

/** A goal as switching it on makes it: the kind's priority and parameter defaults. */
export function newGoal(kind: string): AiGoal {
  const k = KINDS.get(kind)!;
  return { kind, priority: k.priority, params: { ...k.params } };
}

/**
 * A number parameter read as a decimal (the default when it is none), in shortest form. It is
 * kept within what a Java float holds, and a whole number beyond an int's range gets a decimal
 * point, so that javac reads it as the double or float the goal takes.
 */
function decimal(v: unknown, fallback: number): string {
  const t = typeof v === 'number' ? String(v) : typeof v === 'string' ? v.trim() : '';
  const read = t === '' ? NaN : Number(t);
  const n = javaFloat(Number.isFinite(read) ? read : fallback);
  const s = String(n);
  return Math.abs(n) > 2147483647 && /^-?\d+$/.test(s) ? `${s}.0` : s;
}

/** One line of Java per chosen goal of a known kind, in the given API's names. */
export function goalLines(goals: readonly AiGoal[], names: GoalNames = 'mojang'): string[] {
  const lines: string[] = [];
  for (const g of goals) {
    const k = KINDS.get(g.kind);
    if (!k) continue;
    const params = g.params ?? {};
    const p = (key: string) => decimal(params[key], Number(k.params[key]));
    // An item the field refused (the export refuses it too) stands in as wheat, so stored code compiles.
    const itemText = temptItemId(params.item) ?? WHEAT;
    // A priority is an int argument: whole and within an int, whatever the document holds.
    const priority = keepInRange(g.priority, javaRange({ ...GOAL_NUMBERS.priority, fallback: k.priority }));
    const made = names === 'yarn' ? k.yarn(p, itemText) : k.build(p, itemText);
    lines.push(`this.${k.selector}.${names === 'yarn' ? 'add' : 'addGoal'}(${priority}, new ${made});`);
  }
  return lines;
}

export function compileGoals(goals: readonly AiGoal[], raw: string): string {
  const lines = goalLines(goals);
  if (raw.trim()) lines.push(raw.trim());
  return lines.join('\n');
}

/** Whether one of the entity's goals takes only an animal, so its class must be one. */
export const needsAnimal = (e: Pick<StudioEntity, 'aiGoals'>) => (e.aiGoals ?? []).some((g) => KINDS.get(g.kind)?.animal);

/**
 * The goal code of an entity that no goal choice made: the stored code holds the chosen goals
 * compiled in Mojang's names, then what the modder (or the assistant) wrote by hand.
 */
export function handWrittenGoals(e: Pick<StudioEntity, 'aiGoals' | 'customGoals'>): string {
  const chosen = new Set((Array.isArray(e.aiGoals) ? e.aiGoals : []).map((g) => g?.kind));
  // A compiled line is known by its start: its parameters may have been compiled by an older
  // studio (the tempt goal's item was once written as typed).
  const starts = GOAL_KINDS.filter((k) => chosen.has(k.kind)).map((k) => {
    const made = k.build(() => '0', WHEAT);
    return [`this.${k.selector}.addGoal(`, made.slice(0, made.indexOf('(') + 1)] as const;
  });
  const compiled = (line: string) =>
    starts.some(([call, goal]) => {
      // Any number: an older studio wrote the priority as the document held it ("1.5", "1e+21").
      const m = /^this\.\w+\.addGoal\([-+\w.]+, new (.*)$/.exec(line);
      return line.startsWith(call) && !!m && m[1].startsWith(goal);
    });
  return String(e.customGoals ?? '')
    .split('\n')
    .filter((l) => !compiled(l))
    .join('\n')
    .trim();
}

/** The goal code an exporter writes for an entity: the chosen goals in its API's names, then the hand-written code. */
export function entityGoalCode(e: Pick<StudioEntity, 'aiGoals' | 'customGoals'>, names: GoalNames): string {
  const hand = handWrittenGoals(e);
  return [...goalLines(Array.isArray(e.aiGoals) ? e.aiGoals : [], names), ...(hand ? [hand] : [])].join('\n');
}

export const BEHAVIOR_FLAGS: readonly [string, string][] = [
  ['fireImmune', 'Feuerfest'],
  ['noGravity', 'Schwerelos (schwebt)'],
  ['silent', 'Lautlos'],
  ['noFallDamage', 'Kein Fallschaden'],
  ['breatheUnderwater', 'Atmet unter Wasser'],
  ['notPushable', 'Nicht wegschiebbar'],
  ['glowing', 'Leuchtet (Umriss)'],
  ['noDespawn', 'Despawnt nie'],
  ['ridable', 'Reitbar (Spieler kann aufsteigen)'],
];

const method = (signature: string, body: string) => `@Override\npublic ${signature} {\n    ${body}\n}`;
const PLAYER_T = 'net.minecraft.world.entity.player.Player';

const RIDABLE = [
  `@Override
public net.minecraft.world.InteractionResult mobInteract(${PLAYER_T} player, net.minecraft.world.InteractionHand hand) {
    if (!this.level().isClientSide && !this.isVehicle() && this.isAlive()) {
        player.startRiding(this);
        return net.minecraft.world.InteractionResult.sidedSuccess(this.level().isClientSide);
    }
    return super.mobInteract(player, hand);
}`,
  `@Override
public net.minecraft.world.entity.LivingEntity getControllingPassenger() {
    return this.getFirstPassenger() instanceof ${PLAYER_T} rider ? rider : null;
}`,
  `@Override
public void travel(net.minecraft.world.phys.Vec3 dir) {
    if (this.isVehicle() && this.getControllingPassenger() instanceof ${PLAYER_T} rider) {
        this.setYRot(rider.getYRot());
        this.yRotO = this.getYRot();
        this.setXRot(rider.getXRot() * 0.5F);
        this.setRot(this.getYRot(), this.getXRot());
        this.yBodyRot = this.getYRot();
        this.yHeadRot = this.yBodyRot;
        float strafe = rider.xxa * 0.5F;
        float forward = rider.zza;
        if (forward <= 0.0F) forward *= 0.25F;
        this.setSpeed((float) this.getAttributeValue(net.minecraft.world.entity.ai.attributes.Attributes.MOVEMENT_SPEED));
        super.travel(new net.minecraft.world.phys.Vec3(strafe, dir.y, forward));
    } else {
        super.travel(dir);
    }
}`,
];

const OVERRIDES: Record<string, string[]> = {
  fireImmune: [method('boolean fireImmune()', 'return true;')],
  noGravity: [method('boolean isNoGravity()', 'return true;')],
  silent: [method('boolean isSilent()', 'return true;')],
  noFallDamage: [
    method(
      'boolean causeFallDamage(float distance, float multiplier, net.minecraft.world.damagesource.DamageSource source)',
      'return false;',
    ),
  ],
  breatheUnderwater: [method('boolean canBreatheUnderwater()', 'return true;')],
  notPushable: [method('boolean isPushable()', 'return false;')],
  glowing: [method('boolean isCurrentlyGlowing()', 'return true;')],
  noDespawn: [
    method('boolean requiresCustomPersistence()', 'return true;'),
    method('boolean removeWhenFarAway(double distance)', 'return false;'),
  ],
  ridable: RIDABLE,
};

const Y_PLAYER_T = 'net.minecraft.entity.player.PlayerEntity';
const Y_RIDABLE = [
  `@Override
public net.minecraft.util.ActionResult interactMob(${Y_PLAYER_T} player, net.minecraft.util.Hand hand) {
    if (!this.getWorld().isClient && !this.hasPassengers() && this.isAlive()) {
        player.startRiding(this);
        return net.minecraft.util.ActionResult.success(this.getWorld().isClient);
    }
    return super.interactMob(player, hand);
}`,
  `@Override
public net.minecraft.entity.LivingEntity getControllingPassenger() {
    return this.getFirstPassenger() instanceof ${Y_PLAYER_T} rider ? rider : null;
}`,
  `@Override
public void travel(net.minecraft.util.math.Vec3d dir) {
    if (this.hasPassengers() && this.getControllingPassenger() instanceof ${Y_PLAYER_T} rider) {
        this.setYaw(rider.getYaw());
        this.prevYaw = this.getYaw();
        this.setPitch(rider.getPitch() * 0.5F);
        this.setRotation(this.getYaw(), this.getPitch());
        this.bodyYaw = this.getYaw();
        this.headYaw = this.bodyYaw;
        float strafe = rider.sidewaysSpeed * 0.5F;
        float forward = rider.forwardSpeed;
        if (forward <= 0.0F) forward *= 0.25F;
        this.setMovementSpeed((float) this.getAttributeValue(net.minecraft.entity.attribute.EntityAttributes.GENERIC_MOVEMENT_SPEED));
        super.travel(new net.minecraft.util.math.Vec3d(strafe, dir.y, forward));
    } else {
        super.travel(dir);
    }
}`,
];

/** The same overrides in Fabric's (yarn) names. */
const YARN_OVERRIDES: Record<string, string[]> = {
  fireImmune: [method('boolean isFireImmune()', 'return true;')],
  noGravity: [method('boolean hasNoGravity()', 'return true;')],
  silent: [method('boolean isSilent()', 'return true;')],
  noFallDamage: [
    method(
      'boolean handleFallDamage(float distance, float multiplier, net.minecraft.entity.damage.DamageSource source)',
      'return false;',
    ),
  ],
  breatheUnderwater: [method('boolean canBreatheInWater()', 'return true;')],
  notPushable: [method('boolean isPushable()', 'return false;')],
  glowing: [method('boolean isGlowing()', 'return true;')],
  noDespawn: [
    method('boolean cannotDespawn()', 'return true;'),
    method('boolean canImmediatelyDespawn(double distance)', 'return false;'),
  ],
  ridable: Y_RIDABLE,
};

const flagMembers = (flags: Record<string, boolean> | undefined, names: GoalNames) =>
  BEHAVIOR_FLAGS.filter(([k]) => flags?.[k]).flatMap(([k]) => (names === 'yarn' ? YARN_OVERRIDES : OVERRIDES)[k]);

export function compileMethods(flags: Record<string, boolean> | undefined, raw: string): string {
  const parts = flagMembers(flags, 'mojang');
  if (raw.trim()) parts.push(raw.trim());
  return parts.join('\n\n');
}

/** The members of an entity that no behaviour flag made. */
export function handWrittenMethods(e: Pick<StudioEntity, 'behaviorFlags' | 'customMethods'>): string {
  const stored = String(e.customMethods ?? '');
  const compiled = compileMethods(e.behaviorFlags, '');
  return compiled && stored.startsWith(compiled) ? stored.slice(compiled.length).trim() : stored.trim();
}

/**
 * The members an exporter writes for an entity: the behaviour flags' overrides in its API's
 * names, then the hand-written members. The stored code starts with the flags' overrides in
 * Mojang's names when the editor saved it; code set in its place is all hand-written.
 */
export function entityMethodCode(e: Pick<StudioEntity, 'behaviorFlags' | 'customMethods'>, names: GoalNames): string {
  const hand = handWrittenMethods(e);
  const parts = flagMembers(e.behaviorFlags, names);
  if (hand) parts.push(hand);
  return parts.join('\n\n');
}

export function entityWorkingCopy(stored: StudioEntity | null): StudioEntity {
  const e = workingCopy(stored, defaultEntity);
  // An older document kept hand-written goals and members in the compiled keys.
  if (stored && (stored.customGoalsRaw === undefined || stored.customGoalsRaw === null))
    e.customGoalsRaw = stored.customGoals ?? '';
  if (stored && (stored.customMethodsRaw === undefined || stored.customMethodsRaw === null))
    e.customMethodsRaw = stored.customMethods ?? '';
  return e;
}

/** The entity as Save writes it, after the validator passed. */
export function finishEntity(e: StudioEntity): StudioEntity {
  const out = clampNumbers({ ...e, name: technicalName(e.name) }, ENTITY_NUMBERS);
  // A goal without a priority takes its kind's; any other is kept whole and in range.
  out.aiGoals = clampList(
    (out.aiGoals ?? []).map((g) =>
      g.priority === undefined || g.priority === null ? { ...g, priority: KINDS.get(g.kind)?.priority ?? 0 } : g,
    ),
    GOAL_NUMBERS,
  );
  out.customGoals = compileGoals(out.aiGoals, out.customGoalsRaw ?? '');
  out.customMethods = compileMethods(out.behaviorFlags, out.customMethodsRaw ?? '');
  return out;
}
