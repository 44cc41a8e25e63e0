// Forge Java for blocks, block entities and items.
import type { GuiScreen, StudioBlock, StudioItem, StudioProject } from '../project/types';
import { javaString, safeName } from './names';
import { blockProps, body, cls, CONST, effectConstant, f, imports, int, itemValues, num, propertyJava } from './java';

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
  (p.guiScreens ?? []).find((g) => g.linkedBlock && safeName(g.linkedBlock) === b.name);

/** Whether code ends in its own return, after which a default return would be unreachable. */
const endsWithReturn = (code: string) => /^\s*return\b[^;]*;\s*$/.test(code.trim().split('\n').at(-1) ?? '');

function useMethod(p: StudioProject, b: StudioBlock): string {
  const gui = linkedGui(p, b);
  let code = String(b.onRightClick ?? '');
  if (!gui && !code.trim()) return '';
  let open = '';
  if (gui) {
    code = code
      .split('\n')
      .filter((l) => !/^\s*return (InteractionResult|net\.minecraft)/.test(l))
      .join('\n');
    const menu = cls(gui.name, 'Menu');
    const slots = (gui.elements ?? []).filter((e) => e.type === 'slot').length || 27;
    open = b.blockEntity
      ? `        if (!level.isClientSide && level.getBlockEntity(pos) instanceof ${cls(b.name, 'BlockEntity')} be) {\n            NetworkHooks.openScreen((ServerPlayer) player, be, pos);\n        }\n`
      : `        if (!level.isClientSide) {\n            player.openMenu(new SimpleMenuProvider((id, inv, p) -> new ${menu}(id, inv, new SimpleContainer(${slots})),\n                Component.translatable("container.${p.modId}.${gui.name}")));\n        }\n`;
  }
  return (
    `    @Override\n    public InteractionResult use(BlockState state, Level level, BlockPos pos, Player player, InteractionHand hand, BlockHitResult hit) {\n` +
    body(code) +
    open +
    (endsWithReturn(code) && !open ? '' : `        return InteractionResult.sidedSuccess(level.isClientSide);\n`) +
    '    }\n'
  );
}

export function forgeBlock(p: StudioProject, b: StudioBlock, pkg: string): string {
  const name = cls(b.name, 'Block');
  const props = blockProps(b).map((x) => propertyJava(x, FORGE_PROPS));
  const be = b.blockEntity;
  const sound = SOUNDS.includes(String(b.sound)) ? CONST(String(b.sound)) : 'STONE';
  let settings = `BlockBehaviour.Properties.of().mapColor(MapColor.${COLOUR[String(b.sound)] ?? 'STONE'})\n            .strength(${f(b.hardness, 3)}, ${f(b.resistance, 3)}).sound(SoundType.${sound})`;
  if (num(b.lightLevel, 0) > 0) settings += `.lightLevel(s -> ${int(b.lightLevel, 0)})`;
  if (b.transparent) settings += '.noOcclusion()';
  if (b.requiresToolToBreak || b.isOre) settings += '.requiresCorrectToolForDrops()';
  const parts: string[] = [];
  parts.push(...props.map((x) => x.nested), ...props.map((x) => `    ${x.declaration}\n`));
  parts.push(`    public ${name}() {\n        super(${settings});\n`);
  if (props.length)
    parts.push(
      `        this.registerDefaultState(this.stateDefinition.any()${props.map((x) => `.setValue(${x.field}, ${x.defaultValue})`).join('')});\n`,
    );
  parts.push('    }\n');
  if (props.length) {
    parts.push(
      `    @Override\n    protected void createBlockStateDefinition(StateDefinition.Builder<Block, BlockState> builder) {\n        builder.add(${props.map((x) => x.field).join(', ')});\n    }\n`,
    );
    if (props.some((x) => x.field === 'FACING'))
      parts.push(
        `    @Override\n    public BlockState getStateForPlacement(BlockPlaceContext ctx) {\n        return this.defaultBlockState().setValue(FACING, ctx.getHorizontalDirection().getOpposite());\n    }\n`,
      );
  }
  if (be) {
    const beCls = cls(b.name, 'BlockEntity');
    parts.push(
      `    @Override\n    public RenderShape getRenderShape(BlockState state) {\n        return RenderShape.MODEL;\n    }\n`,
    );
    parts.push(
      `    @Override\n    public BlockEntity newBlockEntity(BlockPos pos, BlockState state) {\n        return new ${beCls}(pos, state);\n    }\n`,
    );
    if (be.hasTicker)
      parts.push(
        `    @Override\n    public <T extends BlockEntity> BlockEntityTicker<T> getTicker(Level level, BlockState state, BlockEntityType<T> type) {\n` +
          `        return level.isClientSide ? null : (l, pos, s, e) -> { if (e instanceof ${beCls} be) be.tick(l, pos, s); };\n    }\n`,
      );
  }
  parts.push(useMethod(p, b));
  if (String(b.onBreak ?? '').trim())
    parts.push(
      `    @Override\n    public void onRemove(BlockState state, Level level, BlockPos pos, BlockState newState, boolean moving) {\n` +
        `        if (!state.is(newState.getBlock())) {\n${body(b.onBreak, '            ')}        }\n        super.onRemove(state, level, pos, newState, moving);\n    }\n`,
    );
  if (String(b.customMethods ?? '').trim()) parts.push(body(b.customMethods, '    '));
  return (
    `package ${pkg}.blocks;\n\nimport ${pkg}.blockentities.*;\nimport ${pkg}.gui.*;\nimport net.minecraft.core.BlockPos;\nimport net.minecraft.core.Direction;\n` +
    `import net.minecraft.network.chat.Component;\nimport net.minecraft.server.level.ServerPlayer;\nimport net.minecraft.util.StringRepresentable;\n` +
    `import net.minecraft.world.InteractionHand;\nimport net.minecraft.world.InteractionResult;\nimport net.minecraft.world.SimpleContainer;\nimport net.minecraft.world.SimpleMenuProvider;\n` +
    `import net.minecraft.world.entity.player.Player;\nimport net.minecraft.world.item.context.BlockPlaceContext;\nimport net.minecraft.world.level.Level;\n` +
    `import net.minecraft.world.level.block.*;\nimport net.minecraft.world.level.block.entity.*;\nimport net.minecraft.world.level.block.state.*;\n` +
    `import net.minecraft.world.level.block.state.properties.*;\nimport net.minecraft.world.level.material.MapColor;\nimport net.minecraft.world.phys.BlockHitResult;\n` +
    `import net.minecraftforge.network.NetworkHooks;\n${imports(b.customImports)}\n\n` +
    `public class ${name} extends ${be ? 'BaseEntityBlock' : 'Block'} {\n${parts.join('')}}\n`
  );
}

export function forgeBlockEntity(p: StudioProject, b: StudioBlock, pkg: string): string {
  const name = cls(b.name, 'BlockEntity');
  const be = b.blockEntity!;
  const gui = linkedGui(p, b);
  const size = int(be.inventorySize, 0, 0);
  const provider = gui
    ? `    @Override\n    public Component getDisplayName() {\n        return Component.translatable("gui.${p.modId}.${gui.name}");\n    }\n` +
      `    @Override\n    public AbstractContainerMenu createMenu(int id, Inventory inv, Player player) {\n        return new ${cls(gui.name, 'Menu')}(id, inv, new SimpleContainer(${size || 27}));\n    }\n`
    : '';
  return (
    `package ${pkg}.blockentities;\n\nimport ${pkg}.ModBlockEntities;\nimport ${pkg}.gui.*;\nimport net.minecraft.core.BlockPos;\nimport net.minecraft.core.NonNullList;\n` +
    `import net.minecraft.nbt.CompoundTag;\nimport net.minecraft.network.chat.Component;\nimport net.minecraft.world.ContainerHelper;\nimport net.minecraft.world.SimpleContainer;\n` +
    `import net.minecraft.world.MenuProvider;\nimport net.minecraft.world.entity.player.Inventory;\nimport net.minecraft.world.entity.player.Player;\n` +
    `import net.minecraft.world.inventory.AbstractContainerMenu;\nimport net.minecraft.world.item.ItemStack;\nimport net.minecraft.world.level.Level;\n` +
    `import net.minecraft.world.level.block.entity.BlockEntity;\nimport net.minecraft.world.level.block.state.BlockState;\n\n` +
    `public class ${name} extends BlockEntity${gui ? ' implements MenuProvider' : ''} {\n` +
    `    private final NonNullList<ItemStack> items = NonNullList.withSize(${size}, ItemStack.EMPTY);\n\n` +
    `    public ${name}(BlockPos pos, BlockState state) {\n        super(ModBlockEntities.${CONST(b.name)}.get(), pos, state);\n    }\n` +
    `    public void tick(Level level, BlockPos pos, BlockState state) {\n${body(be.tickCode)}    }\n` +
    `    @Override\n    protected void saveAdditional(CompoundTag tag) {\n        super.saveAdditional(tag);\n        ContainerHelper.saveAllItems(tag, items);\n    }\n` +
    `    @Override\n    public void load(CompoundTag tag) {\n        super.load(tag);\n        ContainerHelper.loadAllItems(tag, items);\n    }\n` +
    provider +
    `}\n`
  );
}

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
    for (const e of i.foodEffects ?? [])
      food += `.effect(() -> new MobEffectInstance(MobEffects.${effectConstant(e, 'mojang')}, ${int(e.duration, 100)}, ${int(e.amplifier, 0)}), ${f(e.probability, 1)})`;
    props += `.food(${food}.build())`;
  }
  const tool = v.toolClass;
  let base = 'Item';
  let superCall = `super(${props});`;
  if (i.isArmor) {
    base = 'ArmorItem';
    superCall = `super(ArmorMaterials.${v.armourMaterial}, ArmorItem.Type.${v.armourSlot}, ${props});`;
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
  const parts = [`    public ${name}() {\n        ${superCall}\n    }\n`];
  if (i.hasGlint) parts.push('    @Override\n    public boolean isFoil(ItemStack stack) {\n        return true;\n    }\n');
  const tips = (i.customTooltips ?? []).map(String).filter((t) => t.trim());
  if (tips.length)
    parts.push(
      `    @Override\n    public void appendHoverText(ItemStack stack, Level level, List<Component> tooltip, TooltipFlag flag) {\n` +
        tips.map((t) => `        tooltip.add(Component.literal("${javaString(t)}"));\n`).join('') +
        '    }\n',
    );
  const anim = String(i.useAnimation ?? 'none');
  if (anim !== 'none' && num(i.useDuration, 0) > 0) {
    parts.push(
      `    @Override\n    public UseAnim getUseAnimation(ItemStack stack) {\n        return UseAnim.${CONST(safeName(anim, 'none'))};\n    }\n`,
    );
    parts.push(
      `    @Override\n    public int getUseDuration(ItemStack stack) {\n        return ${int(i.useDuration, 32) || 32};\n    }\n`,
    );
  } else if (String(i.onRightClick ?? '').trim()) {
    parts.push(
      `    @Override\n    public InteractionResultHolder<ItemStack> use(Level level, Player player, InteractionHand hand) {\n${body(i.onRightClick)}        return super.use(level, player, hand);\n    }\n`,
    );
  }
  if (String(i.onAttack ?? '').trim())
    parts.push(
      `    @Override\n    public boolean hurtEnemy(ItemStack stack, LivingEntity target, LivingEntity attacker) {\n${body(i.onAttack)}        return super.hurtEnemy(stack, target, attacker);\n    }\n`,
    );
  if (String(i.customMethods ?? '').trim()) parts.push(body(i.customMethods, '    '));
  return (
    `package ${pkg}.items;\n\nimport java.util.List;\nimport net.minecraft.network.chat.Component;\nimport net.minecraft.world.InteractionHand;\n` +
    `import net.minecraft.world.InteractionResultHolder;\nimport net.minecraft.world.effect.MobEffectInstance;\nimport net.minecraft.world.effect.MobEffects;\n` +
    `import net.minecraft.world.entity.LivingEntity;\nimport net.minecraft.world.entity.player.Player;\nimport net.minecraft.world.food.FoodProperties;\n` +
    `import net.minecraft.world.item.*;\nimport net.minecraft.world.level.Level;\n${imports(i.customImports)}\n\n` +
    `public class ${name} extends net.minecraft.world.item.${base} {\n${parts.join('')}}\n`
  );
}
