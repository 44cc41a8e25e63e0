// Forge Java: enchantments, GUI menus and screens, and the client and attribute events.
import type { GuiScreen, StudioEnchantment, StudioProject } from '../project/types';
import { javaString, safeName } from './names';
import { cls, colour, CONST, enchantmentRarity, gui, int, mainClass } from './java';

const EXAMPLE: Record<string, string> = {
  weapon: 'LivingHurtEvent: add damage when the attacker holds an enchanted weapon',
  armor: 'LivingHurtEvent: reduce damage when the wearer has the enchantment',
  digger: 'BlockEvent.BreakEvent: react when a block is broken with the enchanted tool',
  bow: 'ArrowLooseEvent: change the arrow when the bow is enchanted',
};

export function forgeEnchantment(_p: StudioProject, e: StudioEnchantment, pkg: string): string {
  const name = cls(e.name, 'Enchantment');
  const target = CONST(safeName(e.target, 'breakable'));
  const incompatible = (e.incompatible ?? []).map((x) => safeName(String(x).replace(/^.*:/, ''))).filter(Boolean);
  const compat = incompatible.length
    ? `    @Override\n    protected boolean checkCompatibility(Enchantment other) {\n        ResourceLocation key = ForgeRegistries.ENCHANTMENTS.getKey(other);\n` +
      `        if (key != null && java.util.List.of(${incompatible.map((x) => `"${x}"`).join(', ')}).contains(key.getPath())) return false;\n        return super.checkCompatibility(other);\n    }\n`
    : '';
  return (
    `package ${pkg}.enchantments;\n\nimport net.minecraft.resources.ResourceLocation;\nimport net.minecraft.world.entity.EquipmentSlot;\n` +
    `import net.minecraft.world.item.enchantment.Enchantment;\nimport net.minecraft.world.item.enchantment.EnchantmentCategory;\nimport net.minecraftforge.registries.ForgeRegistries;\n\n` +
    `public class ${name} extends Enchantment {\n    public ${name}() {\n        super(Rarity.${enchantmentRarity(e)}, EnchantmentCategory.${target || 'BREAKABLE'},\n` +
    `            new EquipmentSlot[] { EquipmentSlot.MAINHAND, EquipmentSlot.OFFHAND, EquipmentSlot.HEAD, EquipmentSlot.CHEST, EquipmentSlot.LEGS });\n    }\n` +
    `    @Override\n    public int getMaxLevel() {\n        return ${int(e.maxLevel, 1, 1)};\n    }\n` +
    `    @Override\n    public boolean isTreasureOnly() {\n        return ${!!e.isTreasure};\n    }\n` +
    `    @Override\n    public boolean isCurse() {\n        return ${!!e.isCurse};\n    }\n` +
    `    @Override\n    public boolean isTradeable() {\n        return ${e.isTradeable !== false};\n    }\n` +
    `    @Override\n    public boolean isDiscoverable() {\n        return ${e.isDiscoverable !== false};\n    }\n` +
    compat +
    `    // Example: ${EXAMPLE[String(e.target)] ?? EXAMPLE.weapon}.\n}\n`
  );
}

const slotsOf = (g: GuiScreen) => (g.elements ?? []).filter((e) => e.type === 'slot');

export function forgeMenu(_p: StudioProject, g: GuiScreen, pkg: string): string {
  const name = cls(g.name, 'Menu');
  const slots = slotsOf(g);
  const count = slots.length || 27;
  const places = slots
    .map((s, i) => `        this.addSlot(new Slot(container, ${i}, ${gui(s.x, 0) + 1}, ${gui(s.y, 0) + 1}));\n`)
    .join('');
  const inv =
    g.showPlayerInventory !== false
      ? `        for (int row = 0; row < 3; ++row)\n            for (int col = 0; col < 9; ++col)\n                this.addSlot(new Slot(inv, col + row * 9 + 9, 8 + col * 18, ${gui(g.height, 166) - 82} + row * 18));\n` +
        `        for (int col = 0; col < 9; ++col)\n            this.addSlot(new Slot(inv, col, 8 + col * 18, ${gui(g.height, 166) - 24}));\n`
      : '';
  return (
    `package ${pkg}.gui;\n\nimport ${pkg}.ModMenuTypes;\nimport net.minecraft.network.FriendlyByteBuf;\nimport net.minecraft.world.Container;\nimport net.minecraft.world.SimpleContainer;\n` +
    `import net.minecraft.world.entity.player.Inventory;\nimport net.minecraft.world.entity.player.Player;\nimport net.minecraft.world.inventory.AbstractContainerMenu;\n` +
    `import net.minecraft.world.inventory.Slot;\nimport net.minecraft.world.item.ItemStack;\n\n` +
    `public class ${name} extends AbstractContainerMenu {\n    private final Container container;\n\n` +
    `    public ${name}(int id, Inventory inv, FriendlyByteBuf buf) {\n        this(id, inv, new SimpleContainer(${count}));\n    }\n` +
    `    public ${name}(int id, Inventory inv, Container container) {\n        super(ModMenuTypes.${CONST(g.name)}.get(), id);\n        this.container = container;\n${places}${inv}    }\n` +
    `    @Override\n    public ItemStack quickMoveStack(Player player, int index) {\n        Slot slot = this.slots.get(index);\n        if (!slot.hasItem()) return ItemStack.EMPTY;\n` +
    `        ItemStack stack = slot.getItem();\n        ItemStack copy = stack.copy();\n        int own = ${slots.length};\n` +
    `        if (index < own) {\n            if (!this.moveItemStackTo(stack, own, this.slots.size(), true)) return ItemStack.EMPTY;\n` +
    `        } else if (!this.moveItemStackTo(stack, 0, own, false)) {\n            return ItemStack.EMPTY;\n        }\n` +
    `        if (stack.isEmpty()) slot.set(ItemStack.EMPTY); else slot.setChanged();\n        return copy;\n    }\n` +
    `    @Override\n    public boolean stillValid(Player player) {\n        return true;\n    }\n}\n`
  );
}

export function forgeScreen(p: StudioProject, g: GuiScreen, pkg: string): string {
  const name = cls(g.name, 'Screen');
  const w = gui(g.width, 176),
    h = gui(g.height, 166);
  const bg = g.backgroundTexture
    ? `        g.blit(new ResourceLocation("${p.modId}", "textures/gui/${g.name}.png"), leftPos, topPos, 0, 0, imageWidth, imageHeight, imageWidth, imageHeight);\n`
    : `        g.fill(leftPos, topPos, leftPos + imageWidth, topPos + imageHeight, 0xFFC6C6C6);\n        g.fill(leftPos, topPos, leftPos + imageWidth, topPos + 1, 0xFFFFFFFF);\n` +
      `        g.fill(leftPos, topPos + imageHeight - 1, leftPos + imageWidth, topPos + imageHeight, 0xFF555555);\n` +
      slotsOf(g)
        .map(
          (s) =>
            `        g.fill(leftPos + ${gui(s.x, 0)}, topPos + ${gui(s.y, 0)}, leftPos + ${gui(s.x, 0) + 18}, topPos + ${gui(s.y, 0) + 18}, 0xFF8B8B8B);\n`,
        )
        .join('');
  const arrows = (g.elements ?? [])
    .filter((e) => e.type === 'progress_bar')
    .map(
      (e) =>
        `        g.blit(new ResourceLocation("${p.modId}", "textures/gui/progress_arrow.png"), leftPos + ${gui(e.x, 0)}, topPos + ${gui(e.y, 0)}, 0, 0, 24, 17, 24, 17);\n`,
    )
    .join('');
  const labels = (g.elements ?? [])
    .filter((e) => e.type === 'label')
    .map(
      (e) =>
        `        g.drawString(this.font, Component.literal("${javaString(e.labelText)}"), ${gui(e.x, 0)}, ${gui(e.y, 0)}, 0x${colour(e.labelColor, 0x404040).toString(16).padStart(6, '0')}, false);\n`,
    )
    .join('');
  return (
    `package ${pkg}.client.gui;\n\nimport ${pkg}.gui.${cls(g.name, 'Menu')};\nimport net.minecraft.client.gui.GuiGraphics;\nimport net.minecraft.client.gui.screens.inventory.AbstractContainerScreen;\n` +
    `import net.minecraft.network.chat.Component;\nimport net.minecraft.resources.ResourceLocation;\nimport net.minecraft.world.entity.player.Inventory;\n\n` +
    `public class ${name} extends AbstractContainerScreen<${cls(g.name, 'Menu')}> {\n` +
    `    public ${name}(${cls(g.name, 'Menu')} menu, Inventory inv, Component title) {\n        super(menu, inv, title);\n        this.imageWidth = ${w};\n        this.imageHeight = ${h};\n    }\n` +
    `    @Override\n    protected void renderBg(GuiGraphics g, float partial, int mouseX, int mouseY) {\n${bg}${arrows}    }\n` +
    `    @Override\n    protected void renderLabels(GuiGraphics g, int mouseX, int mouseY) {\n        g.drawString(this.font, this.title, 8, 6, 0x404040, false);\n${labels}    }\n` +
    `    @Override\n    public void render(GuiGraphics g, int mouseX, int mouseY, float partial) {\n        this.renderBackground(g);\n        super.render(g, mouseX, mouseY, partial);\n        this.renderTooltip(g, mouseX, mouseY);\n    }\n}\n`
  );
}

export function forgeModEvents(p: StudioProject, pkg: string): string {
  const attrs = p.entities
    .map(
      (e) => `        event.put(ModEntities.${CONST(e.name)}.get(), ${cls(e.name, 'Entity')}.createAttributes().build());\n`,
    )
    .join('');
  const renderers = p.entities
    .map(
      (e) => `        event.registerEntityRenderer(ModEntities.${CONST(e.name)}.get(), ${cls(e.name, 'Renderer')}::new);\n`,
    )
    .join('');
  const layers = p.entities
    .filter((e) => e.modelType === 'custom')
    .map(
      (e) =>
        `        event.registerLayerDefinition(${cls(e.name, 'Model')}.LAYER, ${cls(e.name, 'Model')}::createBodyLayer);\n`,
    )
    .join('');
  return (
    `package ${pkg};\n\nimport ${pkg}.entities.*;\nimport net.minecraftforge.client.event.EntityRenderersEvent;\nimport net.minecraftforge.event.entity.EntityAttributeCreationEvent;\n` +
    `import net.minecraftforge.eventbus.api.SubscribeEvent;\nimport net.minecraftforge.fml.common.Mod;\n\n` +
    `@Mod.EventBusSubscriber(modid = ${mainClass(p.modId)}.MODID, bus = Mod.EventBusSubscriber.Bus.MOD)\npublic class ModEventBusEvents {\n` +
    `    @SubscribeEvent\n    public static void attributes(EntityAttributeCreationEvent event) {\n${attrs}    }\n` +
    `    @SubscribeEvent\n    public static void renderers(EntityRenderersEvent.RegisterRenderers event) {\n${renderers}    }\n` +
    `    @SubscribeEvent\n    public static void layers(EntityRenderersEvent.RegisterLayerDefinitions event) {\n${layers}    }\n}\n`
  );
}
