// Forge Java for entities: the mob, its renderer and, for custom models, the model class.
import type { StudioEntity, StudioProject } from '../project/types';
import { entityGoalCode, entityMethodCode, needsAnimal } from '../editors/entity';
import { body, cls, colour, CONST, dbl, f, imports, num, soundRef } from './java';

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
      const sig =
        k === 'hurt' ? 'getHurtSound(DamageSource source)' : k === 'death' ? 'getDeathSound()' : 'getAmbientSound()';
      return `    @Override\n    protected SoundEvent ${sig} {\n        return ${ref};\n    }\n`;
    })
    .join('');
}

/** The item ids an entity drops: only "namespace:path" ids, so none can break the string it lands in. */
export const dropIds = (e: StudioEntity) =>
  (e.drops ?? []).map(String).filter((d) => /^[a-z0-9_.-]+:[a-z0-9_./-]+$/.test(d));

export function forgeEntity(_p: StudioProject, e: StudioEntity, pkg: string): string {
  const name = cls(e.name, 'Entity');
  const own = (n: string) => `ModSounds.${n}.get()`;
  const game = (n: string) => `SoundEvents.${n}`;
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
  const sounds = soundGetters(e, own, game, 'mojang');
  // Following a parent takes an animal, which breeds young of its own type.
  const base = needsAnimal(e) ? 'net.minecraft.world.entity.animal.Animal' : 'PathfinderMob';
  const young = needsAnimal(e)
    ? '    @Override\n    public AgeableMob getBreedOffspring(net.minecraft.server.level.ServerLevel level, AgeableMob partner) {\n        return (AgeableMob) this.getType().create(level);\n    }\n'
    : '';
  const drops = dropIds(e)
    .map(
      (d) =>
        `            this.spawnAtLocation(new ItemStack(ForgeRegistries.ITEMS.getValue(new ResourceLocation("${d}"))));\n`,
    )
    .join('');
  const hook = (sig: string, code: unknown, sup: string) =>
    String(code ?? '').trim() || sup.includes('die') ? `    @Override\n    public ${sig} {\n${body(code)}${sup}    }\n` : '';
  return (
    `package ${pkg}.entities;\n\nimport ${pkg}.ModSounds;\nimport net.minecraft.resources.ResourceLocation;\nimport net.minecraft.sounds.SoundEvent;\n` +
    `import net.minecraft.sounds.SoundEvents;\nimport net.minecraft.world.damagesource.DamageSource;\nimport net.minecraft.world.entity.*;\n` +
    `import net.minecraft.world.entity.ai.attributes.AttributeSupplier;\nimport net.minecraft.world.entity.ai.attributes.Attributes;\n` +
    `import net.minecraft.world.entity.ai.goal.*;\nimport net.minecraft.world.entity.ai.goal.target.*;\nimport net.minecraft.world.entity.player.Player;\n` +
    `import net.minecraft.world.item.ItemStack;\nimport net.minecraft.world.level.Level;\nimport net.minecraft.world.level.ServerLevelAccessor;\n` +
    `import net.minecraft.world.DifficultyInstance;\nimport net.minecraft.nbt.CompoundTag;\nimport net.minecraftforge.registries.ForgeRegistries;\n${imports(e.customImports)}\n\n` +
    `public class ${name} extends ${base} {\n` +
    `    public ${name}(EntityType<? extends ${base}> type, Level level) {\n        super(type, level);\n    }\n${young}` +
    `    public static AttributeSupplier.Builder createAttributes() {\n        return PathfinderMob.createMobAttributes()\n` +
    `            .add(Attributes.MAX_HEALTH, ${num(e.health, 20)}D)\n            .add(Attributes.MOVEMENT_SPEED, ${num(e.speed, 0.3)}D)\n` +
    `            .add(Attributes.ATTACK_DAMAGE, ${num(e.attackDamage, 3)}D)\n            .add(Attributes.ARMOR, ${num(e.armor, 0)}D);\n    }\n` +
    `    @Override\n    protected void registerGoals() {\n${goals.map((g) => `        ${g}\n`).join('')}${body(entityGoalCode(e, 'mojang'))}    }\n` +
    sounds +
    `    @Override\n    public void die(DamageSource source) {\n        super.die(source);\n        if (!this.level().isClientSide) {\n${drops}        }\n${body(e.onDeath)}    }\n` +
    hook('void tick()', e.onTick, '        super.tick();\n') +
    hook('boolean hurt(DamageSource source, float amount)', e.onHurt, '        return super.hurt(source, amount);\n') +
    (String(e.onSpawn ?? '').trim()
      ? `    @Override\n    public SpawnGroupData finalizeSpawn(ServerLevelAccessor level, DifficultyInstance difficulty, MobSpawnType reason, SpawnGroupData data, CompoundTag tag) {\n${body(e.onSpawn)}        return super.finalizeSpawn(level, difficulty, reason, data, tag);\n    }\n`
      : '') +
    body(entityMethodCode(e, 'mojang'), '    ') +
    `}\n`
  );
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
  return cubes
    .map((c) => {
      const part = `this.root.getChild("${c.name}")`;
      if (c.name.includes('leg') || c.name.includes('arm'))
        return `        ${part}.${names.pitch} = (float) Math.cos(${names.swing} * 0.6662F${legs++ % 2 ? ' + Math.PI' : ''}) * ${c.name.includes('leg') ? '1.4F' : '1.0F'} * ${names.amount};\n`;
      if (c.name.includes('head'))
        return `        ${part}.${names.yaw} = ${names.headYaw} * ((float) Math.PI / 180F);\n        ${part}.${names.pitch} = headPitch * ((float) Math.PI / 180F);\n`;
      return '';
    })
    .join('');
}

export function forgeModel(e: StudioEntity, pkg: string, modId: string): string {
  const name = cls(e.name, 'Model');
  const { cubes, size } = modelCubes(e);
  const parts = cubes
    .map((c) => {
      const [x, y, z] = [c.from[0] - 8, 24 - c.to[1], c.from[2] - 8];
      const [w, h, d] = [c.to[0] - c.from[0], c.to[1] - c.from[1], c.to[2] - c.from[2]];
      const r = c.rotation;
      const rad = (a: string) => f((((r && r.axis === a ? r.angle : 0) * Math.PI) / 180) * (a === 'x' ? 1 : -1));
      const pose = r
        ? `PartPose.offsetAndRotation(${f(r.origin[0] - 8)}, ${f(24 - r.origin[1])}, ${f(8 - r.origin[2])}, ${rad('x')}, ${rad('y')}, ${rad('z')})`
        : 'PartPose.ZERO';
      return `        root.addOrReplaceChild("${c.name}", CubeListBuilder.create().texOffs(${Math.round(c.uv[0] ?? 0)}, ${Math.round(c.uv[1] ?? 0)}).addBox(${f(x)}, ${f(y)}, ${f(z)}, ${f(w)}, ${f(h)}, ${f(d)}, new CubeDeformation(${f(c.inflate)})), ${pose});\n`;
    })
    .join('');
  const anim = modelAnimation(cubes, {
    pitch: 'xRot',
    yaw: 'yRot',
    swing: 'limbSwing',
    amount: 'limbSwingAmount',
    headYaw: 'netHeadYaw',
  });
  return (
    `package ${pkg}.entities;\n\nimport com.mojang.blaze3d.vertex.PoseStack;\nimport com.mojang.blaze3d.vertex.VertexConsumer;\n` +
    `import net.minecraft.client.model.EntityModel;\nimport net.minecraft.client.model.geom.ModelLayerLocation;\nimport net.minecraft.client.model.geom.ModelPart;\n` +
    `import net.minecraft.client.model.geom.PartPose;\nimport net.minecraft.client.model.geom.builders.*;\nimport net.minecraft.resources.ResourceLocation;\n\n` +
    `public class ${name}<T extends ${cls(e.name, 'Entity')}> extends net.minecraft.client.model.EntityModel<T> {\n` +
    `    public static final ModelLayerLocation LAYER = new ModelLayerLocation(new ResourceLocation("${modId}", "${e.name}"), "main");\n` +
    `    private final ModelPart root;\n\n    public ${name}(ModelPart root) {\n        this.root = root;\n    }\n` +
    `    public static LayerDefinition createBodyLayer() {\n        MeshDefinition mesh = new MeshDefinition();\n        PartDefinition root = mesh.getRoot();\n${parts}` +
    `        return LayerDefinition.create(mesh, ${Math.round(size[0])}, ${Math.round(size[1])});\n    }\n` +
    `    @Override\n    public void setupAnim(T entity, float limbSwing, float limbSwingAmount, float ageInTicks, float netHeadYaw, float headPitch) {\n${anim}    }\n` +
    `    @Override\n    public void renderToBuffer(PoseStack pose, VertexConsumer buffer, int light, int overlay, float r, float g, float b, float a) {\n        root.render(pose, buffer, light, overlay, r, g, b, a);\n    }\n}\n`
  );
}

export function forgeRenderer(e: StudioEntity, pkg: string, modId: string): string {
  const name = cls(e.name, 'Renderer');
  const ent = cls(e.name, 'Entity');
  const tex = `new ResourceLocation("${modId}", "textures/entity/${e.name}.png")`;
  const type = String(e.modelType);
  const head =
    `package ${pkg}.entities;\n\nimport com.mojang.blaze3d.vertex.PoseStack;\nimport com.mojang.blaze3d.vertex.VertexConsumer;\nimport net.minecraft.client.model.*;\n` +
    `import net.minecraft.client.model.geom.ModelLayers;\nimport net.minecraft.client.renderer.MultiBufferSource;\nimport net.minecraft.client.renderer.RenderType;\n` +
    `import net.minecraft.client.renderer.entity.*;\nimport net.minecraft.client.renderer.texture.OverlayTexture;\nimport net.minecraft.resources.ResourceLocation;\nimport org.joml.Matrix4f;\n\n`;
  const texture = `    @Override\n    public ResourceLocation getTextureLocation(${ent} entity) {\n        return ${tex};\n    }\n`;
  if (type === 'custom')
    return (
      head +
      `public class ${name} extends net.minecraft.client.renderer.entity.MobRenderer<${ent}, ${cls(e.name, 'Model')}<${ent}>> {\n    public ${name}(EntityRendererProvider.Context ctx) {\n        super(ctx, new ${cls(e.name, 'Model')}<>(ctx.bakeLayer(${cls(e.name, 'Model')}.LAYER)), 0.5F);\n    }\n${texture}}\n`
    );
  if (type in VANILLA_SHADOW) {
    const model: Record<string, string> = {
      pig: 'PigModel',
      cow: 'CowModel',
      chicken: 'ChickenModel',
      spider: 'SpiderModel',
      skeleton: 'SkeletonModel',
      zombie: 'ZombieModel',
      slime: 'SlimeModel',
    };
    return (
      head +
      `public class ${name} extends net.minecraft.client.renderer.entity.MobRenderer<${ent}, net.minecraft.client.model.EntityModel<${ent}>> {\n    @SuppressWarnings({"unchecked", "rawtypes"})\n    public ${name}(EntityRendererProvider.Context ctx) {\n        super(ctx, (net.minecraft.client.model.EntityModel) new ${model[type]}(ctx.bakeLayer(ModelLayers.${CONST(type)})), ${f(VANILLA_SHADOW[type])});\n    }\n${texture}}\n`
    );
  }
  return (
    head +
    `public class ${name} extends net.minecraft.client.renderer.entity.EntityRenderer<${ent}> {\n    public ${name}(EntityRendererProvider.Context ctx) {\n        super(ctx);\n    }\n` +
    `    @Override\n    public void render(${ent} entity, float yaw, float partial, PoseStack pose, MultiBufferSource buffers, int light) {\n` +
    `        pose.pushPose();\n        pose.translate(0.0D, 0.4D, 0.0D);\n        pose.mulPose(this.entityRenderDispatcher.cameraOrientation());\n        pose.scale(0.8F, 0.8F, 0.8F);\n` +
    `        Matrix4f m = pose.last().pose();\n        VertexConsumer v = buffers.getBuffer(RenderType.entityCutout(getTextureLocation(entity)));\n` +
    `        v.vertex(m, -0.5F, -0.5F, 0F).color(255, 255, 255, 255).uv(0F, 1F).overlayCoords(OverlayTexture.NO_OVERLAY).uv2(light).normal(0F, 1F, 0F).endVertex();\n` +
    `        v.vertex(m, 0.5F, -0.5F, 0F).color(255, 255, 255, 255).uv(1F, 1F).overlayCoords(OverlayTexture.NO_OVERLAY).uv2(light).normal(0F, 1F, 0F).endVertex();\n` +
    `        v.vertex(m, 0.5F, 0.5F, 0F).color(255, 255, 255, 255).uv(1F, 0F).overlayCoords(OverlayTexture.NO_OVERLAY).uv2(light).normal(0F, 1F, 0F).endVertex();\n` +
    `        v.vertex(m, -0.5F, 0.5F, 0F).color(255, 255, 255, 255).uv(0F, 0F).overlayCoords(OverlayTexture.NO_OVERLAY).uv2(light).normal(0F, 1F, 0F).endVertex();\n` +
    `        pose.popPose();\n        super.render(entity, yaw, partial, pose, buffers, light);\n    }\n${texture}}\n`
  );
}
