// Forge Java for blocks, block entities and items.
import type { GuiScreen, StudioBlock, StudioItem, StudioProject } from '../project/types';
import { gameName, javaString, safeName } from './names';
import {
  blockProps,
  body,
  cls,
  CONST,
  effectConstant,
  f,
  imports,
  int,
  itemValues,
  num,
  propertyJava,
  thenReturn,
} from './java';
import { each, fill } from './template';

const COLOUR: Record<string, string> = {
  stone: 'STONE',
  wood: 'WOOD',
  metal: 'METAL',
  glass: 'NONE',
  sand: 'SAND',
  grass: 'GRASS',
  wool: 'WOOL',
  snow: 'SNOW',
};
const SOUNDS = ['stone', 'wood', 'metal', 'glass', 'sand', 'grass', 'wool', 'snow', 'gravel'];

export const FORGE_PROPS = {
  booleans: 'BlockStateProperties',
  facing: 'DirectionProperty=BlockStateProperties.HORIZONTAL_FACING',
  bool: 'BooleanProperty',
  int: 'IntegerProperty',
  enumP: 'EnumProperty',
  stringRep: 'StringRepresentable',
  serialName: 'getSerializedName',
  create: 'create',
};

export const linkedGui = (p: StudioProject, b: StudioBlock): GuiScreen | undefined =>
  (p.guiScreens ?? []).find((g) => gameName(g.linkedBlock, '') !== '' && safeName(g.linkedBlock) === b.name);

/** The block's own slots as the block editor keeps the number typed: its whole part, 0 to a double chest's 54, as in Run. */
const ownSlots = (b: StudioBlock) => Math.min(54, Math.max(0, Math.trunc(num(b.blockEntity?.inventorySize, 0))));

/**
 * A block keeps its own block entity when it holds items, has something to tick or a GUI opens
 * on it: a screen's items live in the block entity, are saved with it and drop when the block
 * breaks. A ticker without code and no inventory would register a type that does nothing.
 */
export const hasBlockEntity = (p: StudioProject, b: StudioBlock) =>
  ownSlots(b) > 0 ||
  (!!b.blockEntity?.hasTicker && typeof b.blockEntity.tickCode === 'string' && b.blockEntity.tickCode !== '') ||
  !!linkedGui(p, b);

export const slotsOf = (g: GuiScreen | undefined) => (g?.elements ?? []).filter((e) => e.type === 'slot');

/** Slots of the block entity's container: as many as set, and at least one per slot of its screen. */
export const inventorySize = (p: StudioProject, b: StudioBlock) => Math.max(ownSlots(b), slotsOf(linkedGui(p, b)).length);

/** A right click before a screen opens: its own result returns go, the screen's return stands. */
export const withoutResultReturns = (code: string) =>
  code
    .split('\n')
    .filter((l) => !/^\s*return (InteractionResult|net\.minecraft)/.test(l))
    .join('\n');

const USE = String.raw`    @Override
    public InteractionResult use(BlockState state, Level level, BlockPos pos, Player player, InteractionHand hand, BlockHitResult hit) {
{{code}}{{open}}{{ret}}    }
`;
const OPEN_SCREEN = String.raw`        if (!level.isClientSide && level.getBlockEntity(pos) instanceof {{be}} be) {
            NetworkHooks.openScreen((ServerPlayer) player, be, pos);
        }
`;
const USE_RETURN = String.raw`        return InteractionResult.sidedSuccess(level.isClientSide);
`;

function useMethod(p: StudioProject, b: StudioBlock): string {
  const gui = linkedGui(p, b);
  let code = String(b.onRightClick ?? '');
  if (!gui && !code.trim()) return '';
  // With a screen to open the right click's own returns are gone (the rules refuse one that stays).
  if (gui) code = withoutResultReturns(code);
  const open = gui ? fill(OPEN_SCREEN, { be: cls(b.name, 'BlockEntity') }) : '';
  return fill(USE, { code: body(code), open, ret: open ? USE_RETURN : thenReturn(code, USE_RETURN) });
}

const BLOCK_CLASS = String.raw`package {{pkg}}.blocks;

import {{pkg}}.blockentities.*;
import {{pkg}}.gui.*;
import net.minecraft.core.BlockPos;
import net.minecraft.core.Direction;
import net.minecraft.network.chat.Component;
import net.minecraft.server.level.ServerPlayer;
import net.minecraft.util.StringRepresentable;
import net.minecraft.world.InteractionHand;
import net.minecraft.world.Containers;
import net.minecraft.world.InteractionResult;
import net.minecraft.world.entity.player.Player;
import net.minecraft.world.item.context.BlockPlaceContext;
import net.minecraft.world.level.Level;
import net.minecraft.world.level.block.*;
import net.minecraft.world.level.block.entity.*;
import net.minecraft.world.level.block.state.*;
import net.minecraft.world.level.block.state.properties.*;
import net.minecraft.world.level.material.MapColor;
import net.minecraft.world.phys.BlockHitResult;
import net.minecraftforge.network.NetworkHooks;
{{imports}}

public class {{name}} extends {{base}} {
{{members}}}
`;
const BLOCK_SETTINGS = String.raw`BlockBehaviour.Properties.of().mapColor(MapColor.{{colour}})
            .strength({{hardness}}, {{resistance}}).sound(SoundType.{{sound}}){{extra}}`;
const FIELD = String.raw`    {{declaration}}
`;
const BLOCK_CONSTRUCTOR = String.raw`    public {{name}}() {
        super({{settings}});
{{defaults}}    }
`;
const DEFAULT_STATE = String.raw`        this.registerDefaultState(this.stateDefinition.any(){{values}});
`;
const STATE_DEFINITION = String.raw`    @Override
    protected void createBlockStateDefinition(StateDefinition.Builder<Block, BlockState> builder) {
        builder.add({{fields}});
    }
`;
const PLACEMENT = String.raw`    @Override
    public BlockState getStateForPlacement(BlockPlaceContext ctx) {
        return this.defaultBlockState().setValue(FACING, ctx.getHorizontalDirection().getOpposite());
    }
`;
const ENTITY_BLOCK = String.raw`    @Override
    public RenderShape getRenderShape(BlockState state) {
        return RenderShape.MODEL;
    }
    @Override
    public BlockEntity newBlockEntity(BlockPos pos, BlockState state) {
        return new {{be}}(pos, state);
    }
`;
const TICKER = String.raw`    @Override
    public <T extends BlockEntity> BlockEntityTicker<T> getTicker(Level level, BlockState state, BlockEntityType<T> type) {
        return level.isClientSide ? null : (l, pos, s, e) -> { if (e instanceof {{be}} be) be.tick(l, pos, s); };
    }
`;
const ON_REMOVE = String.raw`    @Override
    public void onRemove(BlockState state, Level level, BlockPos pos, BlockState newState, boolean moving) {
        if (!state.is(newState.getBlock())) {
{{drop}}{{code}}        }
        super.onRemove(state, level, pos, newState, moving);
    }
`;
const DROP_CONTENTS = String.raw`            if (level.getBlockEntity(pos) instanceof {{be}} be) Containers.dropContents(level, pos, be.getInventory());
`;

export function forgeBlock(p: StudioProject, b: StudioBlock, pkg: string): string {
  const name = cls(b.name, 'Block');
  const props = blockProps(b).map((x) => propertyJava(x, FORGE_PROPS));
  const be = hasBlockEntity(p, b);
  const beCls = cls(b.name, 'BlockEntity');
  let extra = '';
  if (num(b.lightLevel, 0) > 0) extra += `.lightLevel(s -> ${int(b.lightLevel, 0)})`;
  if (b.transparent) extra += '.noOcclusion()';
  if (b.requiresToolToBreak || b.isOre) extra += '.requiresCorrectToolForDrops()';
  const settings = fill(BLOCK_SETTINGS, {
    colour: COLOUR[String(b.sound)] ?? 'STONE',
    hardness: f(b.hardness, 3),
    resistance: f(b.resistance, 3),
    sound: SOUNDS.includes(String(b.sound)) ? CONST(String(b.sound)) : 'STONE',
    extra,
  });
  const defaults = props.length
    ? fill(DEFAULT_STATE, { values: props.map((x) => `.setValue(${x.field}, ${x.defaultValue})`).join('') })
    : '';
  const members = [
    ...props.map((x) => x.nested),
    ...props.map((x) => fill(FIELD, { declaration: x.declaration })),
    fill(BLOCK_CONSTRUCTOR, { name, settings, defaults }),
  ];
  if (props.length) {
    members.push(fill(STATE_DEFINITION, { fields: props.map((x) => x.field).join(', ') }));
    // Only a direction property places the block facing the player; an int or boolean "facing" has no direction.
    if (props.some((x) => x.kind === 'facing')) members.push(PLACEMENT);
  }
  if (be) {
    members.push(fill(ENTITY_BLOCK, { be: beCls }));
    if (b.blockEntity?.hasTicker) members.push(fill(TICKER, { be: beCls }));
  }
  members.push(useMethod(p, b));
  // A broken block drops what its container holds, before the modder's own break code runs.
  const drop = be && inventorySize(p, b) > 0 ? fill(DROP_CONTENTS, { be: beCls }) : '';
  if (drop || String(b.onBreak ?? '').trim()) members.push(fill(ON_REMOVE, { drop, code: body(b.onBreak, '            ') }));
  if (String(b.customMethods ?? '').trim()) members.push(body(b.customMethods, '    '));
  return fill(BLOCK_CLASS, {
    pkg,
    imports: imports(b.customImports),
    name,
    base: be ? 'BaseEntityBlock' : 'Block',
    members: members.join(''),
  });
}

const BLOCK_ENTITY_CLASS = String.raw`package {{pkg}}.blockentities;

import {{pkg}}.ModBlockEntities;
import {{pkg}}.gui.*;
import net.minecraft.core.BlockPos;
import net.minecraft.core.NonNullList;
import net.minecraft.nbt.CompoundTag;
import net.minecraft.network.chat.Component;
import net.minecraft.world.ContainerHelper;
import net.minecraft.world.SimpleContainer;
import net.minecraft.world.MenuProvider;
import net.minecraft.world.entity.player.Inventory;
import net.minecraft.world.entity.player.Player;
import net.minecraft.world.inventory.AbstractContainerMenu;
import net.minecraft.world.item.ItemStack;
import net.minecraft.world.level.Level;
import net.minecraft.world.level.block.entity.BlockEntity;
import net.minecraft.world.level.block.state.BlockState;

public class {{name}} extends BlockEntity{{implements}} {
    private final SimpleContainer inventory = new SimpleContainer({{size}}) {
        @Override
        public void setChanged() {
            super.setChanged();
            {{name}}.this.setChanged();
        }
    };

    public {{name}}(BlockPos pos, BlockState state) {
        super(ModBlockEntities.{{field}}.get(), pos, state);
    }
    public SimpleContainer getInventory() {
        return this.inventory;
    }
    public void tick(Level level, BlockPos pos, BlockState state) {
        // Tick code names the block entity as Run's generated tick hands it over.
        {{name}} blockEntity = this;
{{tick}}    }
    @Override
    protected void saveAdditional(CompoundTag tag) {
        super.saveAdditional(tag);
        NonNullList<ItemStack> items = NonNullList.withSize(this.inventory.getContainerSize(), ItemStack.EMPTY);
        for (int i = 0; i < items.size(); i++) items.set(i, this.inventory.getItem(i));
        ContainerHelper.saveAllItems(tag, items);
    }
    @Override
    public void load(CompoundTag tag) {
        super.load(tag);
        NonNullList<ItemStack> items = NonNullList.withSize(this.inventory.getContainerSize(), ItemStack.EMPTY);
        ContainerHelper.loadAllItems(tag, items);
        for (int i = 0; i < items.size(); i++) this.inventory.setItem(i, items.get(i));
    }
{{provider}}}
`;
/** The screen opens on the block entity's own container, so what is put in stays there. */
const MENU_PROVIDER = String.raw`    @Override
    public Component getDisplayName() {
        return Component.translatable("gui.{{modId}}.{{gui}}");
    }
    @Override
    public AbstractContainerMenu createMenu(int id, Inventory inv, Player player) {
        return new {{menu}}(id, inv, this.inventory);
    }
`;

export function forgeBlockEntity(p: StudioProject, b: StudioBlock, pkg: string): string {
  const name = cls(b.name, 'BlockEntity');
  const gui = linkedGui(p, b);
  return fill(BLOCK_ENTITY_CLASS, {
    pkg,
    name,
    implements: gui ? ' implements MenuProvider' : '',
    size: inventorySize(p, b),
    field: CONST(b.name),
    tick: body(b.blockEntity?.tickCode),
    provider: gui ? fill(MENU_PROVIDER, { modId: p.modId, gui: gui.name, menu: cls(gui.name, 'Menu') }) : '',
  });
}

const ITEM_CLASS = String.raw`package {{pkg}}.items;

import java.util.List;
import net.minecraft.network.chat.Component;
import net.minecraft.world.InteractionHand;
import net.minecraft.world.InteractionResultHolder;
import net.minecraft.world.effect.MobEffectInstance;
import net.minecraft.world.effect.MobEffects;
import net.minecraft.world.entity.LivingEntity;
import net.minecraft.world.entity.player.Player;
import net.minecraft.world.food.FoodProperties;
import net.minecraft.world.item.*;
import net.minecraft.world.level.Level;
{{imports}}

public class {{name}} extends net.minecraft.world.item.{{base}} {
    public {{name}}() {
        {{superCall}}
    }
{{members}}}
`;
const FOOD_EFFECT = String.raw`.effect(() -> new MobEffectInstance(MobEffects.{{effect}}, {{duration}}, {{amplifier}}), {{probability}})`;
const GLINT = String.raw`    @Override
    public boolean isFoil(ItemStack stack) {
        return true;
    }
`;
const TOOLTIPS = String.raw`    @Override
    public void appendHoverText(ItemStack stack, Level level, List<Component> tooltip, TooltipFlag flag) {
{{lines}}    }
`;
const TOOLTIP = String.raw`        tooltip.add(Component.literal("{{text}}"));
`;
const USE_ANIMATION = String.raw`    @Override
    public UseAnim getUseAnimation(ItemStack stack) {
        return UseAnim.{{animation}};
    }
    @Override
    public int getUseDuration(ItemStack stack) {
        return {{ticks}};
    }
`;
const ITEM_USE = String.raw`    @Override
    public InteractionResultHolder<ItemStack> use(Level level, Player player, InteractionHand hand) {
{{code}}{{ret}}    }
`;
const ITEM_USE_RETURN = String.raw`        return super.use(level, player, hand);
`;
const HURT_ENEMY = String.raw`    @Override
    public boolean hurtEnemy(ItemStack stack, LivingEntity target, LivingEntity attacker) {
{{code}}{{ret}}    }
`;
const HURT_ENEMY_RETURN = String.raw`        return super.hurtEnemy(stack, target, attacker);
`;

/** An item class; `newer` writes the tools as 1.21 takes them (attack values as attributes of the properties). */
export function forgeItem(i: StudioItem, pkg: string, newer = false): string {
  const name = cls(i.name, 'Item');
  const v = itemValues(i);
  let props = `new Item.Properties().stacksTo(${v.stackSize}).rarity(Rarity.${v.rarity})`;
  if (num(i.durability, 0) > 0) props += `.durability(${int(i.durability, 0)})`;
  if (i.fireResistant) props += '.fireResistant()';
  if (i.isFood) {
    let food = `new FoodProperties.Builder().nutrition(${int(i.foodHunger, 0)}).saturationMod(${f(i.foodSaturation)})`;
    if (i.foodAlwaysEdible) food += '.alwaysEat()';
    if (i.foodFast) food += '.fast()';
    food += each(i.foodEffects ?? [], (e) =>
      fill(FOOD_EFFECT, {
        effect: effectConstant(e, 'mojang'),
        duration: int(e.duration, 100),
        amplifier: int(e.amplifier, 0),
        probability: f(e.probability, 1),
      }),
    );
    props += `.food(${food}.build())`;
  }
  const tool = v.toolClass;
  let base = 'Item';
  let superCall = `super(${props});`;
  if (i.isArmor) {
    base = 'ArmorItem';
    // In full: an item named "armor" is the class ArmorItem of its own package.
    superCall = `super(ArmorMaterials.${v.armourMaterial}, net.minecraft.world.item.ArmorItem.Type.${v.armourSlot}, ${props});`;
  } else if (i.isTool && tool) {
    base = tool;
    // Only the axe takes its damage as a float.
    superCall = `super(Tiers.${v.tier}, ${v.damage}${tool === 'AxeItem' ? 'F' : ''}, ${f(v.speed)}, ${props});`;
    if (newer) {
      const sword = tool === 'SwordItem';
      const attributes = `net.minecraft.world.item.${sword ? 'SwordItem' : 'DiggerItem'}.createAttributes(Tiers.${v.tier}, ${v.damage}${sword ? '' : 'F'}, ${f(v.speed)})`;
      superCall = `super(Tiers.${v.tier}, ${props}.attributes(${attributes}));`;
    }
  }
  const members: string[] = [];
  if (i.hasGlint) members.push(GLINT);
  const tips = (i.customTooltips ?? []).map(String).filter((t) => t.trim());
  if (tips.length) members.push(fill(TOOLTIPS, { lines: each(tips, (t) => fill(TOOLTIP, { text: javaString(t) })) }));
  const anim = String(i.useAnimation ?? 'none');
  if (anim !== 'none' && num(i.useDuration, 0) > 0)
    members.push(fill(USE_ANIMATION, { animation: CONST(safeName(anim, 'none')), ticks: int(i.useDuration, 32) || 32 }));
  else if (String(i.onRightClick ?? '').trim())
    members.push(fill(ITEM_USE, { code: body(i.onRightClick), ret: thenReturn(i.onRightClick, ITEM_USE_RETURN) }));
  if (String(i.onAttack ?? '').trim())
    members.push(fill(HURT_ENEMY, { code: body(i.onAttack), ret: thenReturn(i.onAttack, HURT_ENEMY_RETURN) }));
  if (String(i.customMethods ?? '').trim()) members.push(body(i.customMethods, '    '));
  return fill(ITEM_CLASS, {
    pkg,
    imports: imports(i.customImports),
    name,
    base,
    superCall,
    members: members.join(''),
  });
}
