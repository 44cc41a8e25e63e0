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
  thenReturn,
} from './java';
import { dropIds, modelAnimation, modelCubes, soundGetters, VANILLA_SHADOW } from './forge-entities';
import { each, fill } from './template';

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

const BLOCK_CLASS = String.raw`package {{pkg}}.blocks;

import net.fabricmc.fabric.api.object.builder.v1.block.FabricBlockSettings;
import net.minecraft.block.*;
import net.minecraft.entity.player.PlayerEntity;
import net.minecraft.item.ItemPlacementContext;
import net.minecraft.sound.BlockSoundGroup;
import net.minecraft.state.StateManager;
import net.minecraft.state.property.*;
import net.minecraft.util.ActionResult;
import net.minecraft.util.Hand;
import net.minecraft.util.StringIdentifiable;
import net.minecraft.util.hit.BlockHitResult;
import net.minecraft.util.math.BlockPos;
import net.minecraft.util.math.Direction;
import net.minecraft.world.World;
{{imports}}

public class {{name}} extends Block {
{{members}}}
`;
const FIELD = String.raw`    {{declaration}}
`;
const BLOCK_CONSTRUCTOR = String.raw`    public {{name}}() {
        super({{settings}});
{{defaults}}    }
`;
const DEFAULT_STATE = String.raw`        this.setDefaultState(this.getDefaultState(){{values}});
`;
const APPEND_PROPERTIES = String.raw`    @Override
    protected void appendProperties(StateManager.Builder<Block, BlockState> builder) {
        builder.add({{fields}});
    }
`;
const PLACEMENT = String.raw`    @Override
    public BlockState getPlacementState(ItemPlacementContext ctx) {
        return this.getDefaultState().with(FACING, ctx.getHorizontalPlayerFacing().getOpposite());
    }
`;
const ON_USE = String.raw`    @Override
    public ActionResult onUse(BlockState state, World world, BlockPos pos, PlayerEntity player, Hand hand, BlockHitResult hit) {
        if (world.isClient) return ActionResult.SUCCESS;
{{code}}{{ret}}    }
`;
const ON_USE_RETURN = String.raw`        return ActionResult.SUCCESS;
`;
const ON_STATE_REPLACED = String.raw`    @Override
    public void onStateReplaced(BlockState state, World world, BlockPos pos, BlockState newState, boolean moved) {
        if (!state.isOf(newState.getBlock())) {
{{code}}        }
        super.onStateReplaced(state, world, pos, newState, moved);
    }
`;

export function fabricBlock(b: StudioBlock, pkg: string): string {
  const name = cls(b.name, 'Block');
  const props = blockProps(b).map((x) => propertyJava(x, PROPS));
  let settings = `FabricBlockSettings.create().mapColor(MapColor.${COLOUR[String(b.sound)] ?? 'STONE_GRAY'}).strength(${f(b.hardness, 3)}, ${f(b.resistance, 3)}).sounds(BlockSoundGroup.${GROUP[String(b.sound)] ?? 'STONE'})`;
  if (num(b.lightLevel, 0) > 0) settings += `.luminance(${int(b.lightLevel, 0)})`;
  if (b.transparent) settings += '.nonOpaque()';
  if (b.requiresToolToBreak || b.isOre) settings += '.requiresTool()';
  const defaults = props.length
    ? fill(DEFAULT_STATE, { values: props.map((x) => `.with(${x.field}, ${x.defaultValue})`).join('') })
    : '';
  const members = [
    ...props.map((x) => x.nested),
    ...props.map((x) => fill(FIELD, { declaration: x.declaration })),
    fill(BLOCK_CONSTRUCTOR, { name, settings, defaults }),
  ];
  if (props.length) {
    members.push(fill(APPEND_PROPERTIES, { fields: props.map((x) => x.field).join(', ') }));
    // Only a direction property places the block facing the player; an int or boolean "facing" has no direction.
    if (props.some((x) => x.kind === 'facing')) members.push(PLACEMENT);
  }
  if (String(b.onRightClick ?? '').trim())
    members.push(fill(ON_USE, { code: body(b.onRightClick), ret: thenReturn(b.onRightClick, ON_USE_RETURN) }));
  if (String(b.onBreak ?? '').trim()) members.push(fill(ON_STATE_REPLACED, { code: body(b.onBreak, '            ') }));
  members.push(body(b.customMethods, '    '));
  return fill(BLOCK_CLASS, { pkg, imports: imports(b.customImports), name, members: members.join('') });
}

const ITEM_CLASS = String.raw`package {{pkg}}.items;

import java.util.List;
import net.fabricmc.fabric.api.item.v1.FabricItemSettings;
import net.minecraft.client.item.TooltipContext;
import net.minecraft.entity.LivingEntity;
import net.minecraft.entity.effect.StatusEffectInstance;
import net.minecraft.entity.effect.StatusEffects;
import net.minecraft.entity.player.PlayerEntity;
import net.minecraft.item.*;
import net.minecraft.text.Text;
import net.minecraft.util.Hand;
import net.minecraft.util.Rarity;
import net.minecraft.util.TypedActionResult;
import net.minecraft.world.World;
{{imports}}

public class {{name}} extends net.minecraft.item.{{base}} {
    public {{name}}() {
        {{superCall}}
    }
{{members}}}
`;
const STATUS_EFFECT = String.raw`.statusEffect(new StatusEffectInstance(StatusEffects.{{effect}}, {{duration}}, {{amplifier}}), {{probability}})`;
const GLINT = String.raw`    @Override
    public boolean hasGlint(ItemStack stack) {
        return true;
    }
`;
const TOOLTIPS = String.raw`    @Override
    public void appendTooltip(ItemStack stack, World world, List<Text> tooltip, TooltipContext context) {
{{lines}}    }
`;
const TOOLTIP = String.raw`        tooltip.add(Text.literal("{{text}}"));
`;
const ITEM_USE = String.raw`    @Override
    public TypedActionResult<ItemStack> use(World world, PlayerEntity user, Hand hand) {
{{code}}{{ret}}    }
`;
const ITEM_USE_RETURN = String.raw`        return super.use(world, user, hand);
`;
const POST_HIT = String.raw`    @Override
    public boolean postHit(ItemStack stack, LivingEntity target, LivingEntity attacker) {
{{code}}{{ret}}    }
`;
const POST_HIT_RETURN = String.raw`        return super.postHit(stack, target, attacker);
`;

export function fabricItem(i: StudioItem, pkg: string): string {
  const v = itemValues(i);
  let s = `new FabricItemSettings().maxCount(${v.stackSize}).rarity(Rarity.${v.rarity})`;
  if (num(i.durability, 0) > 0) s += `.maxDamage(${int(i.durability, 0)})`;
  if (i.fireResistant) s += '.fireproof()';
  if (i.isFood) {
    let food = `new FoodComponent.Builder().hunger(${int(i.foodHunger, 0)}).saturationModifier(${f(i.foodSaturation)})`;
    if (i.foodAlwaysEdible) food += '.alwaysEdible()';
    if (i.foodFast) food += '.snack()';
    food += each(i.foodEffects ?? [], (e) =>
      fill(STATUS_EFFECT, {
        effect: effectConstant(e, 'yarn'),
        duration: int(e.duration, 100),
        amplifier: int(e.amplifier, 0),
        probability: f(e.probability, 1),
      }),
    );
    s += `.food(${food}.build())`;
  }
  const tool = v.toolClass;
  let base = 'Item',
    superCall = `super(${s});`;
  if (i.isArmor) {
    base = 'ArmorItem';
    // In full: an item named "armor" is the class ArmorItem of its own package.
    superCall = `super(ArmorMaterials.${v.armourMaterial}, net.minecraft.item.ArmorItem.Type.${v.armourSlot}, ${s});`;
  } else if (i.isTool && tool) {
    base = tool;
    superCall = `super(ToolMaterials.${v.tier}, ${v.damage}${tool === 'AxeItem' || tool === 'ShovelItem' ? 'F' : ''}, ${f(v.speed)}, ${s});`;
  }
  const members: string[] = [];
  if (i.hasGlint) members.push(GLINT);
  const tips = (i.customTooltips ?? []).map(String).filter((t) => t.trim());
  if (tips.length) members.push(fill(TOOLTIPS, { lines: each(tips, (t) => fill(TOOLTIP, { text: javaString(t) })) }));
  if (String(i.onRightClick ?? '').trim())
    members.push(fill(ITEM_USE, { code: body(i.onRightClick), ret: thenReturn(i.onRightClick, ITEM_USE_RETURN) }));
  if (String(i.onAttack ?? '').trim())
    members.push(fill(POST_HIT, { code: body(i.onAttack), ret: thenReturn(i.onAttack, POST_HIT_RETURN) }));
  members.push(body(i.customMethods, '    '));
  return fill(ITEM_CLASS, {
    pkg,
    imports: imports(i.customImports),
    name: cls(i.name, 'Item'),
    base,
    superCall,
    members: members.join(''),
  });
}

const ENTITY_CLASS = String.raw`package {{pkg}}.entities;

import {{pkg}}.ModSounds;
import net.minecraft.entity.EntityType;
import net.minecraft.entity.ai.goal.*;
import net.minecraft.entity.attribute.DefaultAttributeContainer;
import net.minecraft.entity.attribute.EntityAttributes;
import net.minecraft.entity.damage.DamageSource;
import net.minecraft.entity.mob.PathAwareEntity;
import net.minecraft.entity.player.PlayerEntity;
import net.minecraft.item.ItemStack;
import net.minecraft.registry.Registries;
import net.minecraft.sound.SoundEvent;
import net.minecraft.sound.SoundEvents;
import net.minecraft.util.Identifier;
import net.minecraft.world.World;
{{imports}}

public class {{name}} extends {{base}} {
    public {{name}}(EntityType<? extends {{base}}> type, World world) {
        super(type, world);
    }
{{young}}    public static DefaultAttributeContainer.Builder createAttributes() {
        return net.minecraft.entity.mob.MobEntity.createMobAttributes()
            .add(EntityAttributes.GENERIC_MAX_HEALTH, {{health}}D)
            .add(EntityAttributes.GENERIC_MOVEMENT_SPEED, {{speed}}D)
            .add(EntityAttributes.GENERIC_ATTACK_DAMAGE, {{damage}}D)
            .add(EntityAttributes.GENERIC_ARMOR, {{armor}}D);
    }
    @Override
    protected void initGoals() {
{{goals}}{{customGoals}}    }
{{sounds}}    @Override
    public void onDeath(DamageSource source) {
        super.onDeath(source);
        if (!this.getWorld().isClient) {
{{drops}}        }
{{onDeath}}    }
{{hooks}}{{methods}}}
`;
const CHILD = String.raw`    @Override
    public net.minecraft.entity.passive.PassiveEntity createChild(net.minecraft.server.world.ServerWorld world, net.minecraft.entity.passive.PassiveEntity partner) {
        return (net.minecraft.entity.passive.PassiveEntity) this.getType().create(world);
    }
`;
const GOAL = String.raw`        {{goal}}
`;
const DROP = String.raw`            this.dropStack(new ItemStack(Registries.ITEM.get(new Identifier("{{id}}"))));
`;
const TICK = String.raw`    @Override
    public void tick() {
        super.tick();
{{code}}    }
`;
const DAMAGE = String.raw`    @Override
    public boolean damage(DamageSource source, float amount) {
{{code}}{{ret}}    }
`;
const DAMAGE_RETURN = String.raw`        return super.damage(source, amount);
`;

export function fabricEntity(e: StudioEntity, pkg: string): string {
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
  const hook = (tmpl: string, code: unknown, ret?: string) =>
    !String(code ?? '').trim()
      ? ''
      : fill(tmpl, { code: body(code), ...(ret === undefined ? {} : { ret: thenReturn(code, ret) }) });
  // Following a parent takes an animal, which breeds young of its own type.
  const base = needsAnimal(e) ? 'net.minecraft.entity.passive.AnimalEntity' : 'PathAwareEntity';
  return fill(ENTITY_CLASS, {
    pkg,
    imports: imports(e.customImports),
    name: cls(e.name, 'Entity'),
    base,
    young: needsAnimal(e) ? CHILD : '',
    health: num(e.health, 20),
    speed: num(e.speed, 0.3),
    damage: num(e.attackDamage, 3),
    armor: num(e.armor, 0),
    goals: each(goals, (goal) => fill(GOAL, { goal })),
    customGoals: body(entityGoalCode(e, 'yarn')),
    sounds: soundGetters(
      e,
      (n) => `ModSounds.${n}`,
      (n) => `SoundEvents.${n}`,
      'yarn',
    ),
    drops: each(dropIds(e), (id) => fill(DROP, { id })),
    onDeath: body(e.onDeath),
    hooks: hook(TICK, e.onTick) + hook(DAMAGE, e.onHurt, DAMAGE_RETURN),
    methods: body(entityMethodCode(e, 'yarn'), '    '),
  });
}

const RENDERER_HEAD = String.raw`package {{pkg}}.entities;

import {{pkg}}.MainClient;
import net.minecraft.client.render.*;
import net.minecraft.client.render.entity.*;
import net.minecraft.client.render.entity.model.*;
import net.minecraft.client.util.math.MatrixStack;
import net.minecraft.util.Identifier;

`;
const TEXTURE = String.raw`    @Override
    public Identifier getTexture({{entity}} entity) {
        return new Identifier("{{modId}}", "textures/entity/{{id}}.png");
    }
`;
const CUSTOM_RENDERER = String.raw`{{head}}public class {{name}} extends net.minecraft.client.render.entity.MobEntityRenderer<{{entity}}, {{model}}> {
    public {{name}}(EntityRendererFactory.Context ctx) {
        super(ctx, new {{model}}(ctx.getPart(MainClient.{{field}}_LAYER)), 0.5F);
    }
{{texture}}}
`;
const VANILLA_RENDERER = String.raw`{{head}}public class {{name}} extends net.minecraft.client.render.entity.MobEntityRenderer<{{entity}}, net.minecraft.client.render.entity.model.EntityModel<{{entity}}>> {
    public {{name}}(EntityRendererFactory.Context ctx) {
        super(ctx, new {{model}}<>(ctx.getPart(EntityModelLayers.{{layer}})), {{shadow}});
    }
{{texture}}}
`;
const FLAT_RENDERER = String.raw`{{head}}public class {{name}} extends net.minecraft.client.render.entity.EntityRenderer<{{entity}}> {
    public {{name}}(EntityRendererFactory.Context ctx) {
        super(ctx);
    }
    @Override
    public void render({{entity}} entity, float yaw, float delta, MatrixStack matrices, VertexConsumerProvider buffers, int light) {
        matrices.push();
        matrices.translate(0.0D, 0.4D, 0.0D);
        matrices.multiply(this.dispatcher.getRotation());
        matrices.scale(0.8F, 0.8F, 0.8F);
        VertexConsumer v = buffers.getBuffer(RenderLayer.getEntityCutout(getTexture(entity)));
        var m = matrices.peek().getPositionMatrix();
        v.vertex(m, -0.5F, -0.5F, 0F).color(255, 255, 255, 255).texture(0F, 1F).overlay(OverlayTexture.DEFAULT_UV).light(light).normal(0F, 1F, 0F).next();
        v.vertex(m, 0.5F, -0.5F, 0F).color(255, 255, 255, 255).texture(1F, 1F).overlay(OverlayTexture.DEFAULT_UV).light(light).normal(0F, 1F, 0F).next();
        v.vertex(m, 0.5F, 0.5F, 0F).color(255, 255, 255, 255).texture(1F, 0F).overlay(OverlayTexture.DEFAULT_UV).light(light).normal(0F, 1F, 0F).next();
        v.vertex(m, -0.5F, 0.5F, 0F).color(255, 255, 255, 255).texture(0F, 0F).overlay(OverlayTexture.DEFAULT_UV).light(light).normal(0F, 1F, 0F).next();
        matrices.pop();
        super.render(entity, yaw, delta, matrices, buffers, light);
    }
{{texture}}}
`;
// In full, as the Forge renderers name them; skeleton and zombie on the biped model, as there.
const VANILLA_MODEL: Record<string, string> = {
  pig: 'net.minecraft.client.render.entity.model.PigEntityModel',
  cow: 'net.minecraft.client.render.entity.model.CowEntityModel',
  chicken: 'net.minecraft.client.render.entity.model.ChickenEntityModel',
  spider: 'net.minecraft.client.render.entity.model.SpiderEntityModel',
  skeleton: 'net.minecraft.client.render.entity.model.BipedEntityModel',
  zombie: 'net.minecraft.client.render.entity.model.BipedEntityModel',
  slime: 'net.minecraft.client.render.entity.model.SlimeEntityModel',
};

export function fabricRenderer(e: StudioEntity, pkg: string, modId: string): string {
  const entity = cls(e.name, 'Entity');
  const common = {
    head: fill(RENDERER_HEAD, { pkg }),
    name: cls(e.name, 'Renderer'),
    entity,
    texture: fill(TEXTURE, { entity, modId, id: e.name }),
  };
  const type = String(e.modelType);
  if (type === 'custom') return fill(CUSTOM_RENDERER, { ...common, model: cls(e.name, 'Model'), field: CONST(e.name) });
  if (type in VANILLA_SHADOW)
    return fill(VANILLA_RENDERER, {
      ...common,
      model: VANILLA_MODEL[type],
      layer: CONST(type),
      shadow: f(VANILLA_SHADOW[type]),
    });
  return fill(FLAT_RENDERER, common);
}

const MODEL_CLASS = String.raw`package {{pkg}}.entities;

import net.minecraft.client.model.*;
import net.minecraft.client.render.VertexConsumer;
import net.minecraft.client.render.entity.model.EntityModel;
import net.minecraft.client.util.math.MatrixStack;

public class {{name}} extends net.minecraft.client.render.entity.model.EntityModel<{{entity}}> {
    private final ModelPart root;

    public {{name}}(ModelPart root) {
        this.root = root;
    }
    public static TexturedModelData getTexturedModelData() {
        ModelData data = new ModelData();
        ModelPartData root = data.getRoot();
{{parts}}        return TexturedModelData.of(data, {{texWidth}}, {{texHeight}});
    }
    @Override
    public void setAngles({{entity}} entity, float limbAngle, float limbDistance, float age, float headYaw, float headPitch) {
{{animation}}    }
    @Override
    public void render(MatrixStack matrices, VertexConsumer vertices, int light, int overlay, float r, float g, float b, float a) {
        root.render(matrices, vertices, light, overlay, r, g, b, a);
    }
}
`;
const MODEL_PART = String.raw`        root.addChild("{{part}}", ModelPartBuilder.create().uv({{u}}, {{v}}).cuboid({{x}}, {{y}}, {{z}}, {{w}}, {{h}}, {{d}}, new Dilation({{inflate}})), ModelTransform.NONE);
`;

export function fabricModel(e: StudioEntity, pkg: string): string {
  const { cubes, size } = modelCubes(e);
  return fill(MODEL_CLASS, {
    pkg,
    name: cls(e.name, 'Model'),
    entity: cls(e.name, 'Entity'),
    parts: each(cubes, (c) =>
      fill(MODEL_PART, {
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
      }),
    ),
    texWidth: Math.round(size[0]),
    texHeight: Math.round(size[1]),
    animation: modelAnimation(cubes, {
      pitch: 'pitch',
      yaw: 'yaw',
      swing: 'limbAngle',
      amount: 'limbDistance',
      headYaw: 'headYaw',
    }),
  });
}

const ENCHANTMENT_CLASS = String.raw`package {{pkg}}.enchantments;

import net.minecraft.enchantment.Enchantment;
import net.minecraft.enchantment.EnchantmentTarget;
import net.minecraft.entity.EquipmentSlot;

public class {{name}} extends Enchantment {
    public {{name}}() {
        super(Rarity.{{rarity}}, EnchantmentTarget.{{target}},
            new EquipmentSlot[] { EquipmentSlot.MAINHAND, EquipmentSlot.OFFHAND, EquipmentSlot.HEAD, EquipmentSlot.CHEST, EquipmentSlot.LEGS });
    }
    @Override
    public int getMaxLevel() {
        return {{maxLevel}};
    }
    @Override
    public boolean isTreasure() {
        return {{treasure}};
    }
    @Override
    public boolean isCursed() {
        return {{curse}};
    }
    @Override
    public boolean isAvailableForEnchantedBookOffer() {
        return {{tradeable}};
    }
    @Override
    public boolean isAvailableForRandomSelection() {
        return {{discoverable}};
    }
}
`;

export function fabricEnchantment(e: StudioEnchantment, pkg: string): string {
  return fill(ENCHANTMENT_CLASS, {
    pkg,
    name: cls(e.name, 'Enchantment'),
    rarity: enchantmentRarity(e),
    target: CONST(safeName(e.target, 'breakable')),
    maxLevel: int(e.maxLevel, 1, 1),
    treasure: !!e.isTreasure,
    curse: !!e.isCurse,
    tradeable: e.isTradeable !== false,
    discoverable: e.isDiscoverable !== false,
  });
}
