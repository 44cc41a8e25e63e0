// Forge Java for entities: the mob, its renderer and, for custom models, the model class.
import type { StudioEntity, StudioProject } from '../project/types';
import { entityGoalCode, entityMethodCode, needsAnimal } from '../editors/entity';
import { body, cls, colour, CONST, dbl, f, imports, num, soundRef, thenReturn } from './java';
import { each, fill } from './template';

export const VANILLA_SHADOW: Record<string, number> = {
  pig: 0.5,
  cow: 0.7,
  chicken: 0.3,
  spider: 0.8,
  skeleton: 0.5,
  zombie: 0.5,
  slime: 0.5,
};
export const ENTITY_SIZE: Record<string, [number, number]> = {
  flat: [0.8, 0.8],
  pig: [0.9, 0.9],
  cow: [0.9, 1.4],
  chicken: [0.4, 0.7],
  spider: [1.4, 0.9],
  skeleton: [0.6, 1.99],
  zombie: [0.6, 1.95],
  slime: [1.0, 1.0],
  custom: [0.8, 1.5],
};
export const sizeOf = (e: StudioEntity) => ENTITY_SIZE[String(e.modelType)] ?? ENTITY_SIZE.flat;
export const eggColours = (e: StudioEntity): [number, number] => [
  colour(e.spawnEggPrimaryColor, 10494192),
  colour(e.spawnEggSecondaryColor, 3978097),
];

const SOUND_GETTER = String.raw`    @Override
    protected SoundEvent {{signature}} {
        return {{ref}};
    }
`;

/** The sound getters an entity overrides, for the sounds it names; `own` and `game` write the flavour's references. */
export function soundGetters(
  e: StudioEntity,
  own: (n: string) => string,
  game: (n: string) => string,
  names: 'mojang' | 'yarn',
): string {
  return (['ambient', 'hurt', 'death'] as const)
    .map((k) => {
      const ref = soundRef(e.sounds?.[k], own, game, names);
      if (!ref) return '';
      const signature =
        k === 'hurt' ? 'getHurtSound(DamageSource source)' : k === 'death' ? 'getDeathSound()' : 'getAmbientSound()';
      return fill(SOUND_GETTER, { signature, ref });
    })
    .join('');
}

/** The item ids an entity drops: only "namespace:path" ids, so none can break the string it lands in. */
export const dropIds = (e: StudioEntity) =>
  (e.drops ?? []).map(String).filter((d) => /^[a-z0-9_.-]+:[a-z0-9_./-]+$/.test(d));

const ENTITY_CLASS = String.raw`package {{pkg}}.entities;

import {{pkg}}.ModSounds;
import net.minecraft.resources.ResourceLocation;
import net.minecraft.sounds.SoundEvent;
import net.minecraft.sounds.SoundEvents;
import net.minecraft.world.damagesource.DamageSource;
import net.minecraft.world.entity.*;
import net.minecraft.world.entity.ai.attributes.AttributeSupplier;
import net.minecraft.world.entity.ai.attributes.Attributes;
import net.minecraft.world.entity.ai.goal.*;
import net.minecraft.world.entity.ai.goal.target.*;
import net.minecraft.world.entity.player.Player;
import net.minecraft.world.item.ItemStack;
import net.minecraft.world.level.Level;
import net.minecraft.world.level.ServerLevelAccessor;
import net.minecraft.world.DifficultyInstance;
import net.minecraft.nbt.CompoundTag;
import net.minecraftforge.registries.ForgeRegistries;
{{imports}}

public class {{name}} extends {{base}} {
    public {{name}}(EntityType<? extends {{base}}> type, Level level) {
        super(type, level);
    }
{{young}}    public static AttributeSupplier.Builder createAttributes() {
        return PathfinderMob.createMobAttributes()
            .add(Attributes.MAX_HEALTH, {{health}}D)
            .add(Attributes.MOVEMENT_SPEED, {{speed}}D)
            .add(Attributes.ATTACK_DAMAGE, {{damage}}D)
            .add(Attributes.ARMOR, {{armor}}D);
    }
    @Override
    protected void registerGoals() {
{{goals}}{{customGoals}}    }
{{sounds}}    @Override
    public void die(DamageSource source) {
        super.die(source);
        if (!this.level().isClientSide) {
{{drops}}        }
{{onDeath}}    }
{{hooks}}{{methods}}}
`;
const BREED = String.raw`    @Override
    public AgeableMob getBreedOffspring(net.minecraft.server.level.ServerLevel level, AgeableMob partner) {
        return (AgeableMob) this.getType().create(level);
    }
`;
const DROP = String.raw`            this.spawnAtLocation(new ItemStack(ForgeRegistries.ITEMS.getValue(new ResourceLocation("{{id}}"))));
`;
const TICK = String.raw`    @Override
    public void tick() {
        super.tick();
{{code}}    }
`;
const HURT = String.raw`    @Override
    public boolean hurt(DamageSource source, float amount) {
{{code}}{{ret}}    }
`;
const HURT_RETURN = String.raw`        return super.hurt(source, amount);
`;
const SPAWN_HOOK = String.raw`    @Override
    public SpawnGroupData finalizeSpawn(ServerLevelAccessor level, DifficultyInstance difficulty, MobSpawnType reason, SpawnGroupData data, CompoundTag tag) {
{{code}}{{ret}}    }
`;
const SPAWN_RETURN = String.raw`        return super.finalizeSpawn(level, difficulty, reason, data, tag);
`;
const GOAL = String.raw`        {{goal}}
`;

export function forgeEntity(_p: StudioProject, e: StudioEntity, pkg: string): string {
  const goals = [
    'this.goalSelector.addGoal(0, new FloatGoal(this));',
    `this.goalSelector.addGoal(1, new WaterAvoidingRandomStrollGoal(this, ${dbl(e.speed, 0.3)}));`,
    'this.goalSelector.addGoal(2, new LookAtPlayerGoal(this, Player.class, 8.0F));',
    'this.goalSelector.addGoal(3, new RandomLookAroundGoal(this));',
  ];
  if (e.hostile)
    goals.push(
      'this.targetSelector.addGoal(1, new NearestAttackableTargetGoal<>(this, Player.class, true));',
      'this.goalSelector.addGoal(1, new MeleeAttackGoal(this, 1.0D, false));',
    );
  // Following a parent takes an animal, which breeds young of its own type.
  const base = needsAnimal(e) ? 'net.minecraft.world.entity.animal.Animal' : 'PathfinderMob';
  /** A hook's method: super's part first where the game wants it so, hand-written code, then the generated return. */
  const hook = (tmpl: string, code: unknown, ret?: string) =>
    !String(code ?? '').trim()
      ? ''
      : fill(tmpl, { code: body(code), ...(ret === undefined ? {} : { ret: thenReturn(code, ret) }) });
  return fill(ENTITY_CLASS, {
    pkg,
    imports: imports(e.customImports),
    name: cls(e.name, 'Entity'),
    base,
    young: needsAnimal(e) ? BREED : '',
    health: num(e.health, 20),
    speed: num(e.speed, 0.3),
    damage: num(e.attackDamage, 3),
    armor: num(e.armor, 0),
    goals: each(goals, (goal) => fill(GOAL, { goal })),
    customGoals: body(entityGoalCode(e, 'mojang')),
    sounds: soundGetters(
      e,
      (n) => `ModSounds.${n}.get()`,
      (n) => `SoundEvents.${n}`,
      'mojang',
    ),
    drops: each(dropIds(e), (id) => fill(DROP, { id })),
    onDeath: body(e.onDeath),
    hooks: hook(TICK, e.onTick) + hook(HURT, e.onHurt, HURT_RETURN) + hook(SPAWN_HOOK, e.onSpawn, SPAWN_RETURN),
    methods: body(entityMethodCode(e, 'mojang'), '    '),
  });
}

interface Cube {
  name: string;
  from: number[];
  to: number[];
  uv: number[];
  inflate: number;
  rotation?: { angle: number; axis: string; origin: number[] };
}

// What a custom model file may hold. It is the modder's text: every value is checked or
// converted before it is used, whatever type it really has.
type ModelSize = { width?: unknown; height?: unknown; 0?: unknown; 1?: unknown };
type ModelElement = {
  name?: unknown;
  rotation?: { angle?: unknown; axis?: unknown; origin?: unknown };
  from?: unknown;
  to?: unknown;
  uv?: unknown;
  inflate?: unknown;
} | null;
type ModelJson = { elements?: unknown; resolution?: ModelSize; texture_size?: ModelSize } | null;

/** The cuboids of a custom model JSON (its `elements`), each with a unique lower-case name. */
export function modelCubes(e: StudioEntity): { cubes: Cube[]; size: [number, number] } {
  let m: ModelJson;
  try {
    m = JSON.parse(String(e.customModelJson ?? '')) as ModelJson;
  } catch {
    m = null; // no model: the renderer still gets an (empty) model class
  }
  const used = new Set<string>();
  const cubes: Cube[] = [];
  const els: ModelElement[] = Array.isArray(m?.elements) ? m.elements : [];
  els.forEach((el, i) => {
    const base =
      String(el?.name ?? `part${i}`)
        .toLowerCase()
        .replace(/[^a-z0-9_]/g, '_') || `part${i}`;
    let n = /^[a-z_]/.test(base) ? base : `p_${base}`;
    for (let k = 2; used.has(n); k++) n = `${base}_${k}`;
    used.add(n);
    const v = (a: unknown, d: number[]) =>
      Array.isArray(a) && a.length >= 3 ? a.slice(0, 3).map((x) => num(Number(x), 0)) : d;
    const rot =
      el?.rotation && typeof el.rotation === 'object'
        ? {
            angle: num(Number(el.rotation.angle), 0),
            axis: String(el.rotation.axis ?? 'y'),
            origin: v(el.rotation.origin, [8, 8, 8]),
          }
        : undefined;
    cubes.push({
      name: n,
      from: v(el?.from, [0, 0, 0]),
      to: v(el?.to, [1, 1, 1]),
      uv: Array.isArray(el?.uv) ? el.uv.map(Number) : [(i % 8) * 8, Math.floor(i / 8) * 8],
      inflate: num(Number(el?.inflate), 0),
      rotation: rot,
    });
  });
  const res = m?.resolution ?? m?.texture_size;
  const w = num(Number(res?.width ?? res?.[0]), 64),
    h = num(Number(res?.height ?? res?.[1]), 64);
  return { cubes, size: [w, h] };
}

const SWING = String.raw`        this.root.getChild("{{part}}").{{pitch}} = (float) Math.cos({{swing}} * 0.6662F{{phase}}) * {{factor}} * {{amount}};
`;
const LOOK = String.raw`        this.root.getChild("{{part}}").{{yaw}} = {{headYaw}} * ((float) Math.PI / 180F);
        this.root.getChild("{{part}}").{{pitch}} = headPitch * ((float) Math.PI / 180F);
`;

/**
 * The body of a custom model's animation method: legs and arms swing with the walk, each
 * second one against the first, and a head follows the look. `names` are the flavour's field
 * and parameter names.
 */
export function modelAnimation(
  cubes: Cube[],
  names: { pitch: string; yaw: string; swing: string; amount: string; headYaw: string },
): string {
  let legs = 0;
  return each(cubes, (c) => {
    if (c.name.includes('leg') || c.name.includes('arm'))
      return fill(SWING, {
        part: c.name,
        pitch: names.pitch,
        swing: names.swing,
        phase: legs++ % 2 ? ' + Math.PI' : '',
        factor: c.name.includes('leg') ? '1.4F' : '1.0F',
        amount: names.amount,
      });
    if (c.name.includes('head'))
      return fill(LOOK, { part: c.name, yaw: names.yaw, headYaw: names.headYaw, pitch: names.pitch });
    return '';
  });
}

const MODEL_CLASS = String.raw`package {{pkg}}.entities;

import com.mojang.blaze3d.vertex.PoseStack;
import com.mojang.blaze3d.vertex.VertexConsumer;
import net.minecraft.client.model.EntityModel;
import net.minecraft.client.model.geom.ModelLayerLocation;
import net.minecraft.client.model.geom.ModelPart;
import net.minecraft.client.model.geom.PartPose;
import net.minecraft.client.model.geom.builders.*;
import net.minecraft.resources.ResourceLocation;

public class {{name}}<T extends {{entity}}> extends net.minecraft.client.model.EntityModel<T> {
    public static final ModelLayerLocation LAYER = new ModelLayerLocation(new ResourceLocation("{{modId}}", "{{id}}"), "main");
    private final ModelPart root;

    public {{name}}(ModelPart root) {
        this.root = root;
    }
    public static LayerDefinition createBodyLayer() {
        MeshDefinition mesh = new MeshDefinition();
        PartDefinition root = mesh.getRoot();
{{parts}}        return LayerDefinition.create(mesh, {{texWidth}}, {{texHeight}});
    }
    @Override
    public void setupAnim(T entity, float limbSwing, float limbSwingAmount, float ageInTicks, float netHeadYaw, float headPitch) {
{{animation}}    }
    @Override
    public void renderToBuffer(PoseStack pose, VertexConsumer buffer, int light, int overlay, float r, float g, float b, float a) {
        root.render(pose, buffer, light, overlay, r, g, b, a);
    }
}
`;
const MODEL_PART = String.raw`        root.addOrReplaceChild("{{part}}", CubeListBuilder.create().texOffs({{u}}, {{v}}).addBox({{x}}, {{y}}, {{z}}, {{w}}, {{h}}, {{d}}, new CubeDeformation({{inflate}})), {{pose}});
`;

export function forgeModel(e: StudioEntity, pkg: string, modId: string): string {
  const { cubes, size } = modelCubes(e);
  const parts = each(cubes, (c) => {
    const r = c.rotation;
    const rad = (a: string) => f((((r && r.axis === a ? r.angle : 0) * Math.PI) / 180) * (a === 'x' ? 1 : -1));
    const pose = r
      ? `PartPose.offsetAndRotation(${f(r.origin[0] - 8)}, ${f(24 - r.origin[1])}, ${f(8 - r.origin[2])}, ${rad('x')}, ${rad('y')}, ${rad('z')})`
      : 'PartPose.ZERO';
    return fill(MODEL_PART, {
      part: c.name,
      u: Math.round(c.uv[0] ?? 0),
      v: Math.round(c.uv[1] ?? 0),
      x: f(c.from[0] - 8),
      y: f(24 - c.to[1]),
      z: f(c.from[2] - 8),
      w: f(c.to[0] - c.from[0]),
      h: f(c.to[1] - c.from[1]),
      d: f(c.to[2] - c.from[2]),
      inflate: f(c.inflate),
      pose,
    });
  });
  return fill(MODEL_CLASS, {
    pkg,
    name: cls(e.name, 'Model'),
    entity: cls(e.name, 'Entity'),
    modId,
    id: e.name,
    parts,
    texWidth: Math.round(size[0]),
    texHeight: Math.round(size[1]),
    animation: modelAnimation(cubes, {
      pitch: 'xRot',
      yaw: 'yRot',
      swing: 'limbSwing',
      amount: 'limbSwingAmount',
      headYaw: 'netHeadYaw',
    }),
  });
}

const RENDERER_HEAD = String.raw`package {{pkg}}.entities;

import com.mojang.blaze3d.vertex.PoseStack;
import com.mojang.blaze3d.vertex.VertexConsumer;
import net.minecraft.client.model.*;
import net.minecraft.client.model.geom.ModelLayers;
import net.minecraft.client.renderer.MultiBufferSource;
import net.minecraft.client.renderer.RenderType;
import net.minecraft.client.renderer.entity.*;
import net.minecraft.client.renderer.texture.OverlayTexture;
import net.minecraft.resources.ResourceLocation;
import org.joml.Matrix4f;

`;
const TEXTURE_LOCATION = String.raw`    @Override
    public ResourceLocation getTextureLocation({{entity}} entity) {
        return new ResourceLocation("{{modId}}", "textures/entity/{{id}}.png");
    }
`;
const CUSTOM_RENDERER = String.raw`{{head}}public class {{name}} extends net.minecraft.client.renderer.entity.MobRenderer<{{entity}}, {{model}}<{{entity}}>> {
    public {{name}}(EntityRendererProvider.Context ctx) {
        super(ctx, new {{model}}<>(ctx.bakeLayer({{model}}.LAYER)), 0.5F);
    }
{{texture}}}
`;
const VANILLA_RENDERER = String.raw`{{head}}public class {{name}} extends net.minecraft.client.renderer.entity.MobRenderer<{{entity}}, net.minecraft.client.model.EntityModel<{{entity}}>> {
    public {{name}}(EntityRendererProvider.Context ctx) {
        super(ctx, new {{model}}<>(ctx.bakeLayer(ModelLayers.{{layer}})), {{shadow}});
    }
{{texture}}}
`;
const FLAT_RENDERER = String.raw`{{head}}public class {{name}} extends net.minecraft.client.renderer.entity.EntityRenderer<{{entity}}> {
    public {{name}}(EntityRendererProvider.Context ctx) {
        super(ctx);
    }
    @Override
    public void render({{entity}} entity, float yaw, float partial, PoseStack pose, MultiBufferSource buffers, int light) {
        pose.pushPose();
        pose.translate(0.0D, 0.4D, 0.0D);
        pose.mulPose(this.entityRenderDispatcher.cameraOrientation());
        pose.scale(0.8F, 0.8F, 0.8F);
        Matrix4f m = pose.last().pose();
        VertexConsumer v = buffers.getBuffer(RenderType.entityCutout(getTextureLocation(entity)));
        v.vertex(m, -0.5F, -0.5F, 0F).color(255, 255, 255, 255).uv(0F, 1F).overlayCoords(OverlayTexture.NO_OVERLAY).uv2(light).normal(0F, 1F, 0F).endVertex();
        v.vertex(m, 0.5F, -0.5F, 0F).color(255, 255, 255, 255).uv(1F, 1F).overlayCoords(OverlayTexture.NO_OVERLAY).uv2(light).normal(0F, 1F, 0F).endVertex();
        v.vertex(m, 0.5F, 0.5F, 0F).color(255, 255, 255, 255).uv(1F, 0F).overlayCoords(OverlayTexture.NO_OVERLAY).uv2(light).normal(0F, 1F, 0F).endVertex();
        v.vertex(m, -0.5F, 0.5F, 0F).color(255, 255, 255, 255).uv(0F, 0F).overlayCoords(OverlayTexture.NO_OVERLAY).uv2(light).normal(0F, 1F, 0F).endVertex();
        pose.popPose();
        super.render(entity, yaw, partial, pose, buffers, light);
    }
{{texture}}}
`;
// In full: an entity named like a game model ("pig" with its own model) makes a class PigModel
// in the entities package, which would hide the game's. The skeleton's and zombie's own models
// take only the game's skeletons and zombies (a mod's entity failed their casts while drawn);
// their layers are humanoid meshes, which the humanoid model draws for any living entity, as
// the native generator does. No raw type: javac checks each model's bound on the entity.
const VANILLA_MODEL: Record<string, string> = {
  pig: 'net.minecraft.client.model.PigModel',
  cow: 'net.minecraft.client.model.CowModel',
  chicken: 'net.minecraft.client.model.ChickenModel',
  spider: 'net.minecraft.client.model.SpiderModel',
  skeleton: 'net.minecraft.client.model.HumanoidModel',
  zombie: 'net.minecraft.client.model.HumanoidModel',
  slime: 'net.minecraft.client.model.SlimeModel',
};

export function forgeRenderer(e: StudioEntity, pkg: string, modId: string): string {
  const entity = cls(e.name, 'Entity');
  const common = {
    head: fill(RENDERER_HEAD, { pkg }),
    name: cls(e.name, 'Renderer'),
    entity,
    texture: fill(TEXTURE_LOCATION, { entity, modId, id: e.name }),
  };
  const type = String(e.modelType);
  if (type === 'custom') return fill(CUSTOM_RENDERER, { ...common, model: cls(e.name, 'Model') });
  if (type in VANILLA_SHADOW)
    return fill(VANILLA_RENDERER, {
      ...common,
      model: VANILLA_MODEL[type],
      layer: CONST(type),
      shadow: f(VANILLA_SHADOW[type]),
    });
  return fill(FLAT_RENDERER, common);
}
