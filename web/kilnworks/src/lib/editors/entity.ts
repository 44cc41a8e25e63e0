// The entity editor's rules: number ranges, the goal kinds, and the Java that Save compiles from
// the chosen goals and behaviour flags.
import { defaultEntity } from '../project/defaults';
import { technicalName } from '../project/names';
import type { AiGoal, StudioEntity } from '../project/types';
import { clampList, clampNumbers, type NumberTable } from './numbers';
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
export const WHEAT = 'net.minecraft.world.item.Items.WHEAT';

type Params = Record<string, number | string>;
interface GoalKind {
  kind: string;
  selector: 'goalSelector' | 'targetSelector';
  priority: number;
  params: Params;
  build: (p: (key: string) => string, item: string) => string;
}

const f = (n: string) => `${n}f`;

export const GOAL_KINDS: readonly GoalKind[] = [
  { kind: 'float', selector: 'goalSelector', priority: 0, params: {}, build: () => `${GOAL}FloatGoal(this)` },
  { kind: 'randomStroll', selector: 'goalSelector', priority: 6, params: { speed: 1 }, build: (p) => `${GOAL}WaterAvoidingRandomStrollGoal(this, ${p('speed')})` },
  { kind: 'lookAtPlayer', selector: 'goalSelector', priority: 7, params: { range: 8 }, build: (p) => `${GOAL}LookAtPlayerGoal(this, ${PLAYER}, ${f(p('range'))})` },
  { kind: 'randomLook', selector: 'goalSelector', priority: 8, params: {}, build: () => `${GOAL}RandomLookAroundGoal(this)` },
  { kind: 'meleeAttack', selector: 'goalSelector', priority: 2, params: { speed: 1.2 }, build: (p) => `${GOAL}MeleeAttackGoal(this, ${p('speed')}, false)` },
  { kind: 'panic', selector: 'goalSelector', priority: 1, params: { speed: 1.5 }, build: (p) => `${GOAL}PanicGoal(this, ${p('speed')})` },
  {
    kind: 'avoidPlayer', selector: 'goalSelector', priority: 3, params: { distance: 8, walk: 1, sprint: 1.4 },
    build: (p) => `${GOAL}AvoidEntityGoal<>(this, ${PLAYER}, ${f(p('distance'))}, ${p('walk')}, ${p('sprint')})`,
  },
  {
    kind: 'tempt', selector: 'goalSelector', priority: 4, params: { speed: 1.1, item: WHEAT },
    build: (p, item) => `${GOAL}TemptGoal(this, ${p('speed')}, ${INGREDIENT}.of(${item}), false)`,
  },
  { kind: 'followParent', selector: 'goalSelector', priority: 5, params: { speed: 1.1 }, build: (p) => `${GOAL}FollowParentGoal(this, ${p('speed')})` },
  { kind: 'leapAtTarget', selector: 'goalSelector', priority: 4, params: { yd: 0.4 }, build: (p) => `${GOAL}LeapAtTargetGoal(this, ${f(p('yd'))})` },
  { kind: 'targetPlayer', selector: 'targetSelector', priority: 1, params: {}, build: () => `${TARGET}NearestAttackableTargetGoal<>(this, ${PLAYER}, true)` },
  { kind: 'hurtByTarget', selector: 'targetSelector', priority: 2, params: {}, build: () => `${TARGET}HurtByTargetGoal(this)` },
];

const KINDS = new Map(GOAL_KINDS.map((k) => [k.kind, k]));

/** A goal as switching it on makes it: the kind's priority and parameter defaults. */
export function newGoal(kind: string): AiGoal {
  const k = KINDS.get(kind)!;
  return { kind, priority: k.priority, params: { ...k.params } };
}

/** A number parameter read as a decimal (the default when it is none), in shortest form. */
function decimal(v: unknown, fallback: number): string {
  const t = typeof v === 'number' ? String(v) : typeof v === 'string' ? v.trim() : '';
  const n = t === '' ? NaN : Number(t);
  return String(Number.isFinite(n) ? n : fallback);
}

export function compileGoals(goals: readonly AiGoal[], raw: string): string {
  const lines: string[] = [];
  for (const g of goals) {
    const k = KINDS.get(g.kind);
    if (!k) continue;
    const params = g.params ?? {};
    const p = (key: string) => decimal(params[key], Number(k.params[key]));
    const itemText = typeof params.item === 'string' && params.item.trim() ? params.item.trim() : WHEAT;
    const priority = g.priority === undefined || g.priority === null || !Number.isFinite(Number(g.priority)) ? k.priority : Number(g.priority);
    lines.push(`this.${k.selector}.addGoal(${priority}, new ${k.build(p, itemText)});`);
  }
  if (raw.trim()) lines.push(raw.trim());
  return lines.join('\n');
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
  noFallDamage: [method('boolean causeFallDamage(float distance, float multiplier, net.minecraft.world.damagesource.DamageSource source)', 'return false;')],
  breatheUnderwater: [method('boolean canBreatheUnderwater()', 'return true;')],
  notPushable: [method('boolean isPushable()', 'return false;')],
  glowing: [method('boolean isCurrentlyGlowing()', 'return true;')],
  noDespawn: [method('boolean requiresCustomPersistence()', 'return true;'), method('boolean removeWhenFarAway(double distance)', 'return false;')],
  ridable: RIDABLE,
};

export function compileMethods(flags: Record<string, boolean> | undefined, raw: string): string {
  const parts = BEHAVIOR_FLAGS.filter(([k]) => flags?.[k]).flatMap(([k]) => OVERRIDES[k]);
  if (raw.trim()) parts.push(raw.trim());
  return parts.join('\n\n');
}

export function entityWorkingCopy(stored: StudioEntity | null): StudioEntity {
  const e = workingCopy(stored, defaultEntity);
  // An older document kept hand-written goals and members in the compiled keys.
  if (stored && (stored.customGoalsRaw === undefined || stored.customGoalsRaw === null)) e.customGoalsRaw = stored.customGoals ?? '';
  if (stored && (stored.customMethodsRaw === undefined || stored.customMethodsRaw === null)) e.customMethodsRaw = stored.customMethods ?? '';
  return e;
}

/** The entity as Save writes it, after the validator passed. */
export function finishEntity(e: StudioEntity): StudioEntity {
  const out = clampNumbers({ ...e, name: technicalName(e.name) }, ENTITY_NUMBERS);
  // A goal without a priority takes its kind's; any other is kept whole and in range.
  out.aiGoals = clampList(
    (out.aiGoals ?? []).map((g) => (g.priority === undefined || g.priority === null ? { ...g, priority: KINDS.get(g.kind)?.priority ?? 0 } : g)),
    GOAL_NUMBERS,
  );
  out.customGoals = compileGoals(out.aiGoals, out.customGoalsRaw ?? '');
  out.customMethods = compileMethods(out.behaviorFlags, out.customMethodsRaw ?? '');
  return out;
}
