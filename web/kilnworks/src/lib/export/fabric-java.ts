// Fabric Java (yarn names) for blocks, items, entities and enchantments.
import { entityGoalCode, entityMethodCode, needsAnimal } from '../editors/entity';
import type { StudioBlock, StudioEnchantment, StudioEntity, StudioItem } from '../project/types';
import { javaString, safeName } from './names';
import {
  blockProps,
  body,
  cls,
  CONST,
  dbl,
  effectConstant,
  enchantmentRarity,
  f,
  imports,
  int,
  itemValues,
  num,
  propertyJava,
} from './java';
import { dropIds, modelAnimation, modelCubes, soundGetters, VANILLA_SHADOW } from './forge-entities';

const PROPS = {
  booleans: 'Properties',
  facing: 'DirectionProperty=Properties.HORIZONTAL_FACING',
  bool: 'BooleanProperty',
  int: 'IntProperty',
  enumP: 'EnumProperty',
  stringRep: 'StringIdentifiable',
  serialName: 'asString',
  create: 'of',
};
const GROUP: Record<string, string> = {
  stone: 'STONE',
  wood: 'WOOD',
  metal: 'METAL',
  glass: 'GLASS',
  sand: 'SAND',
  grass: 'GRASS',
  wool: 'WOOL',
  snow: 'SNOW',
};
const COLOUR: Record<string, string> = {
  stone: 'STONE_GRAY',
  wood: 'OAK_TAN',
  metal: 'IRON_GRAY',
  glass: 'CLEAR',
  sand: 'PALE_YELLOW',
  grass: 'PALE_GREEN',
  wool: 'WHITE_GRAY',
  snow: 'WHITE',
};

export function fabricBlock(b: StudioBlock, pkg: string): string {
  const name = cls(b.name, 'Block');
  const props = blockProps(b).map((x) => propertyJava(x, PROPS));
  let s = `FabricBlockSettings.create().mapColor(MapColor.${COLOUR[String(b.sound)] ?? 'STONE_GRAY'}).strength(${f(b.hardness, 3)}, ${f(b.resistance, 3)}).sounds(BlockSoundGroup.${GROUP[String(b.sound)] ?? 'STONE'})`;
  if (num(b.lightLevel, 0) > 0) s += `.luminance(${int(b.lightLevel, 0)})`;
  if (b.transparent) s += '.nonOpaque()';
  if (b.requiresToolToBreak || b.isOre) s += '.requiresTool()';
  const parts = [
    ...props.map((x) => x.nested),
    ...props.map((x) => `    ${x.declaration}\n`),
    `    public ${name}() {\n        super(${s});\n`,
  ];
  if (props.length)
    parts.push(
      `        this.setDefaultState(this.getDefaultState()${props.map((x) => `.with(${x.field}, ${x.defaultValue})`).join('')});\n`,
    );
  parts.push('    }\n');
  if (props.length) {
    parts.push(
      `    @Override\n    protected void appendProperties(StateManager.Builder<Block, BlockState> builder) {\n        builder.add(${props.map((x) => x.field).join(', ')});\n    }\n`,
    );
    if (props.some((x) => x.field === 'FACING'))
      parts.push(
        `    @Override\n    public BlockState getPlacementState(ItemPlacementContext ctx) {\n        return this.getDefaultState().with(FACING, ctx.getHorizontalPlayerFacing().getOpposite());\n    }\n`,
      );
  }
  if (String(b.onRightClick ?? '').trim())
    parts.push(
      `    @Override\n    public ActionResult onUse(BlockState state, World world, BlockPos pos, PlayerEntity player, Hand hand, BlockHitResult hit) {\n        if (world.isClient) return ActionResult.SUCCESS;\n${body(b.onRightClick)}        return ActionResult.SUCCESS;\n    }\n`,
    );
  if (String(b.onBreak ?? '').trim())
    parts.push(
      `    @Override\n    public void onStateReplaced(BlockState state, World world, BlockPos pos, BlockState newState, boolean moved) {\n        if (!state.isOf(newState.getBlock())) {\n${body(b.onBreak, '            ')}        }\n        super.onStateReplaced(state, world, pos, newState, moved);\n    }\n`,
    );
  parts.push(body(b.customMethods, '    '));
  return (
    `package ${pkg}.blocks;\n\nimport net.fabricmc.fabric.api.object.builder.v1.block.FabricBlockSettings;\nimport net.minecraft.block.*;\nimport net.minecraft.entity.player.PlayerEntity;\n` +
    `import net.minecraft.item.ItemPlacementContext;\nimport net.minecraft.sound.BlockSoundGroup;\nimport net.minecraft.state.StateManager;\nimport net.minecraft.state.property.*;\n` +
    `import net.minecraft.util.ActionResult;\nimport net.minecraft.util.Hand;\nimport net.minecraft.util.StringIdentifiable;\nimport net.minecraft.util.hit.BlockHitResult;\n` +
    `import net.minecraft.util.math.BlockPos;\nimport net.minecraft.util.math.Direction;\nimport net.minecraft.world.World;\n${imports(b.customImports)}\n\n` +
    `public class ${name} extends Block {\n${parts.join('')}}\n`
  );
}

export function fabricItem(i: StudioItem, pkg: string): string {
  const name = cls(i.name, 'Item');
  const v = itemValues(i);
  let s = `new FabricItemSettings().maxCount(${v.stackSize}).rarity(Rarity.${v.rarity})`;
  if (num(i.durability, 0) > 0) s += `.maxDamage(${int(i.durability, 0)})`;
  if (i.fireResistant) s += '.fireproof()';
  if (i.isFood) {
    let food = `new FoodComponent.Builder().hunger(${int(i.foodHunger, 0)}).saturationModifier(${f(i.foodSaturation)})`;
    if (i.foodAlwaysEdible) food += '.alwaysEdible()';
    if (i.foodFast) food += '.snack()';
    for (const e of i.foodEffects ?? [])
      food += `.statusEffect(new StatusEffectInstance(StatusEffects.${effectConstant(e, 'yarn')}, ${int(e.duration, 100)}, ${int(e.amplifier, 0)}), ${f(e.probability, 1)})`;
    s += `.food(${food}.build())`;
  }
  const tool = v.toolClass;
  let base = 'Item',
    sup = `super(${s});`;
  if (i.isArmor) {
    base = 'ArmorItem';
    sup = `super(ArmorMaterials.${v.armourMaterial}, ArmorItem.Type.${v.armourSlot}, ${s});`;
  } else if (i.isTool && tool) {
    base = tool;
    sup = `super(ToolMaterials.${v.tier}, ${v.damage}${tool === 'AxeItem' || tool === 'ShovelItem' ? 'F' : ''}, ${f(v.speed)}, ${s});`;
  }
  const parts = [`    public ${name}() {\n        ${sup}\n    }\n`];
  if (i.hasGlint) parts.push('    @Override\n    public boolean hasGlint(ItemStack stack) {\n        return true;\n    }\n');
  const tips = (i.customTooltips ?? []).map(String).filter((t) => t.trim());
  if (tips.length)
    parts.push(
      `    @Override\n    public void appendTooltip(ItemStack stack, World world, List<Text> tooltip, TooltipContext context) {\n${tips.map((t) => `        tooltip.add(Text.literal("${javaString(t)}"));\n`).join('')}    }\n`,
    );
  if (String(i.onRightClick ?? '').trim())
    parts.push(
      `    @Override\n    public TypedActionResult<ItemStack> use(World world, PlayerEntity user, Hand hand) {\n${body(i.onRightClick)}        return super.use(world, user, hand);\n    }\n`,
    );
  if (String(i.onAttack ?? '').trim())
    parts.push(
      `    @Override\n    public boolean postHit(ItemStack stack, LivingEntity target, LivingEntity attacker) {\n${body(i.onAttack)}        return super.postHit(stack, target, attacker);\n    }\n`,
    );
  parts.push(body(i.customMethods, '    '));
  return (
    `package ${pkg}.items;\n\nimport java.util.List;\nimport net.fabricmc.fabric.api.item.v1.FabricItemSettings;\nimport net.minecraft.client.item.TooltipContext;\n` +
    `import net.minecraft.entity.LivingEntity;\nimport net.minecraft.entity.effect.StatusEffectInstance;\nimport net.minecraft.entity.effect.StatusEffects;\n` +
    `import net.minecraft.entity.player.PlayerEntity;\nimport net.minecraft.item.*;\nimport net.minecraft.text.Text;\nimport net.minecraft.util.Hand;\n` +
    `import net.minecraft.util.Rarity;\nimport net.minecraft.util.TypedActionResult;\nimport net.minecraft.world.World;\n${imports(i.customImports)}\n\n` +
    `public class ${name} extends net.minecraft.item.${base} {\n${parts.join('')}}\n`
  );
}

export function fabricEntity(e: StudioEntity, pkg: string): string {
  const name = cls(e.name, 'Entity');
  const goals = [
    'this.goalSelector.add(0, new SwimGoal(this));',
    `this.goalSelector.add(1, new WanderAroundFarGoal(this, ${dbl(e.speed, 0.3)}));`,
    'this.goalSelector.add(2, new LookAtEntityGoal(this, PlayerEntity.class, 8.0F));',
    'this.goalSelector.add(3, new LookAroundGoal(this));',
  ];
  if (e.hostile)
    goals.push(
      'this.targetSelector.add(1, new ActiveTargetGoal<>(this, PlayerEntity.class, true));',
      'this.goalSelector.add(1, new MeleeAttackGoal(this, 1.0D, false));',
    );
  const sounds = soundGetters(
    e,
    (n) => `ModSounds.${n}`,
    (n) => `SoundEvents.${n}`,
    'yarn',
  );
  const drops = dropIds(e)
    .map((d) => `            this.dropStack(new ItemStack(Registries.ITEM.get(new Identifier("${d}"))));\n`)
    .join('');
  const hook = (sig: string, code: unknown, sup: string) =>
    String(code ?? '').trim() ? `    @Override\n    public ${sig} {\n${body(code)}${sup}    }\n` : '';
  // Following a parent takes an animal, which breeds young of its own type.
  const base = needsAnimal(e) ? 'net.minecraft.entity.passive.AnimalEntity' : 'PathAwareEntity';
  const young = needsAnimal(e)
    ? '    @Override\n    public net.minecraft.entity.passive.PassiveEntity createChild(net.minecraft.server.world.ServerWorld world, net.minecraft.entity.passive.PassiveEntity partner) {\n        return (net.minecraft.entity.passive.PassiveEntity) this.getType().create(world);\n    }\n'
    : '';
  return (
    `package ${pkg}.entities;\n\nimport ${pkg}.ModSounds;\nimport net.minecraft.entity.EntityType;\nimport net.minecraft.entity.ai.goal.*;\nimport net.minecraft.entity.attribute.DefaultAttributeContainer;\n` +
    `import net.minecraft.entity.attribute.EntityAttributes;\nimport net.minecraft.entity.damage.DamageSource;\nimport net.minecraft.entity.mob.MobEntity;\nimport net.minecraft.entity.mob.PathAwareEntity;\n` +
    `import net.minecraft.entity.player.PlayerEntity;\nimport net.minecraft.item.ItemStack;\nimport net.minecraft.registry.Registries;\nimport net.minecraft.sound.SoundEvent;\n` +
    `import net.minecraft.sound.SoundEvents;\nimport net.minecraft.util.Identifier;\nimport net.minecraft.world.World;\n${imports(e.customImports)}\n\n` +
    `public class ${name} extends ${base} {\n    public ${name}(EntityType<? extends ${base}> type, World world) {\n        super(type, world);\n    }\n${young}` +
    `    public static DefaultAttributeContainer.Builder createAttributes() {\n        return MobEntity.createMobAttributes()\n            .add(EntityAttributes.GENERIC_MAX_HEALTH, ${num(e.health, 20)}D)\n` +
    `            .add(EntityAttributes.GENERIC_MOVEMENT_SPEED, ${num(e.speed, 0.3)}D)\n            .add(EntityAttributes.GENERIC_ATTACK_DAMAGE, ${num(e.attackDamage, 3)}D)\n            .add(EntityAttributes.GENERIC_ARMOR, ${num(e.armor, 0)}D);\n    }\n` +
    `    @Override\n    protected void initGoals() {\n${goals.map((g) => `        ${g}\n`).join('')}${body(entityGoalCode(e, 'yarn'))}    }\n` +
    sounds +
    `    @Override\n    public void onDeath(DamageSource source) {\n        super.onDeath(source);\n        if (!this.getWorld().isClient) {\n${drops}        }\n${body(e.onDeath)}    }\n` +
    hook('void tick()', e.onTick, '        super.tick();\n') +
    hook('boolean damage(DamageSource source, float amount)', e.onHurt, '        return super.damage(source, amount);\n') +
    body(entityMethodCode(e, 'yarn'), '    ') +
    '}\n'
  );
}

export function fabricRenderer(e: StudioEntity, pkg: string, modId: string): string {
  const name = cls(e.name, 'Renderer'),
    ent = cls(e.name, 'Entity');
  const head = `package ${pkg}.entities;\n\nimport ${pkg}.MainClient;\nimport net.minecraft.client.render.*;\nimport net.minecraft.client.render.entity.*;\nimport net.minecraft.client.render.entity.model.*;\nimport net.minecraft.client.util.math.MatrixStack;\nimport net.minecraft.util.Identifier;\n\n`;
  const tex = `    @Override\n    public Identifier getTexture(${ent} entity) {\n        return new Identifier("${modId}", "textures/entity/${e.name}.png");\n    }\n`;
  const type = String(e.modelType);
  if (type === 'custom')
    return (
      head +
      `public class ${name} extends net.minecraft.client.render.entity.MobEntityRenderer<${ent}, ${cls(e.name, 'Model')}> {\n    public ${name}(EntityRendererFactory.Context ctx) {\n        super(ctx, new ${cls(e.name, 'Model')}(ctx.getPart(MainClient.${CONST(e.name)}_LAYER)), 0.5F);\n    }\n${tex}}\n`
    );
  if (type in VANILLA_SHADOW) {
    const model: Record<string, string> = {
      pig: 'PigEntityModel',
      cow: 'CowEntityModel',
      chicken: 'ChickenEntityModel',
      spider: 'SpiderEntityModel',
      skeleton: 'SkeletonEntityModel',
      zombie: 'ZombieEntityModel',
      slime: 'SlimeEntityModel',
    };
    return (
      head +
      `public class ${name} extends net.minecraft.client.render.entity.MobEntityRenderer<${ent}, net.minecraft.client.render.entity.model.EntityModel<${ent}>> {\n    @SuppressWarnings({"unchecked", "rawtypes"})\n    public ${name}(EntityRendererFactory.Context ctx) {\n        super(ctx, (net.minecraft.client.render.entity.model.EntityModel) new ${model[type]}(ctx.getPart(EntityModelLayers.${CONST(type)})), ${f(VANILLA_SHADOW[type])});\n    }\n${tex}}\n`
    );
  }
  return (
    head +
    `public class ${name} extends net.minecraft.client.render.entity.EntityRenderer<${ent}> {\n    public ${name}(EntityRendererFactory.Context ctx) {\n        super(ctx);\n    }\n` +
    `    @Override\n    public void render(${ent} entity, float yaw, float delta, MatrixStack matrices, VertexConsumerProvider buffers, int light) {\n` +
    `        matrices.push();\n        matrices.translate(0.0D, 0.4D, 0.0D);\n        matrices.multiply(this.dispatcher.getRotation());\n        matrices.scale(0.8F, 0.8F, 0.8F);\n` +
    `        VertexConsumer v = buffers.getBuffer(RenderLayer.getEntityCutout(getTexture(entity)));\n        var m = matrices.peek().getPositionMatrix();\n` +
    [
      [-0.5, -0.5, 0, 1],
      [0.5, -0.5, 1, 1],
      [0.5, 0.5, 1, 0],
      [-0.5, 0.5, 0, 0],
    ]
      .map(
        ([x, y, u, w]) =>
          `        v.vertex(m, ${x}F, ${y}F, 0F).color(255, 255, 255, 255).texture(${u}F, ${w}F).overlay(OverlayTexture.DEFAULT_UV).light(light).normal(0F, 1F, 0F).next();\n`,
      )
      .join('') +
    `        matrices.pop();\n        super.render(entity, yaw, delta, matrices, buffers, light);\n    }\n${tex}}\n`
  );
}

export function fabricModel(e: StudioEntity, pkg: string): string {
  const name = cls(e.name, 'Model');
  const { cubes, size } = modelCubes(e);
  const parts = cubes
    .map(
      (c) =>
        `        root.addChild("${c.name}", ModelPartBuilder.create().uv(${Math.round(c.uv[0] ?? 0)}, ${Math.round(c.uv[1] ?? 0)}).cuboid(${f(c.from[0] - 8)}, ${f(24 - c.to[1])}, ${f(c.from[2] - 8)}, ${f(c.to[0] - c.from[0])}, ${f(c.to[1] - c.from[1])}, ${f(c.to[2] - c.from[2])}, new Dilation(${f(c.inflate)})), ModelTransform.NONE);\n`,
    )
    .join('');
  const anim = modelAnimation(cubes, {
    pitch: 'pitch',
    yaw: 'yaw',
    swing: 'limbAngle',
    amount: 'limbDistance',
    headYaw: 'headYaw',
  });
  return (
    `package ${pkg}.entities;\n\nimport net.minecraft.client.model.*;\nimport net.minecraft.client.render.VertexConsumer;\nimport net.minecraft.client.render.entity.model.EntityModel;\nimport net.minecraft.client.util.math.MatrixStack;\n\n` +
    `public class ${name} extends net.minecraft.client.render.entity.model.EntityModel<${cls(e.name, 'Entity')}> {\n    private final ModelPart root;\n\n    public ${name}(ModelPart root) {\n        this.root = root;\n    }\n` +
    `    public static TexturedModelData getTexturedModelData() {\n        ModelData data = new ModelData();\n        ModelPartData root = data.getRoot();\n${parts}        return TexturedModelData.of(data, ${Math.round(size[0])}, ${Math.round(size[1])});\n    }\n` +
    `    @Override\n    public void setAngles(${cls(e.name, 'Entity')} entity, float limbAngle, float limbDistance, float age, float headYaw, float headPitch) {\n${anim}    }\n` +
    `    @Override\n    public void render(MatrixStack matrices, VertexConsumer vertices, int light, int overlay, float r, float g, float b, float a) {\n        root.render(matrices, vertices, light, overlay, r, g, b, a);\n    }\n}\n`
  );
}

export function fabricEnchantment(e: StudioEnchantment, pkg: string): string {
  const name = cls(e.name, 'Enchantment');
  return (
    `package ${pkg}.enchantments;\n\nimport net.minecraft.enchantment.Enchantment;\nimport net.minecraft.enchantment.EnchantmentTarget;\nimport net.minecraft.entity.EquipmentSlot;\n\n` +
    `public class ${name} extends Enchantment {\n    public ${name}() {\n        super(Rarity.${enchantmentRarity(e)}, EnchantmentTarget.${CONST(safeName(e.target, 'breakable'))},\n` +
    `            new EquipmentSlot[] { EquipmentSlot.MAINHAND, EquipmentSlot.OFFHAND, EquipmentSlot.HEAD, EquipmentSlot.CHEST, EquipmentSlot.LEGS });\n    }\n` +
    `    @Override\n    public int getMaxLevel() {\n        return ${int(e.maxLevel, 1, 1)};\n    }\n` +
    `    @Override\n    public boolean isTreasure() {\n        return ${!!e.isTreasure};\n    }\n    @Override\n    public boolean isCursed() {\n        return ${!!e.isCurse};\n    }\n` +
    `    @Override\n    public boolean isAvailableForEnchantedBookOffer() {\n        return ${e.isTradeable !== false};\n    }\n    @Override\n    public boolean isAvailableForRandomSelection() {\n        return ${e.isDiscoverable !== false};\n    }\n}\n`
  );
}
