// Forge Java: enchantments, GUI menus and screens, and the client and attribute events.
import type { GuiScreen, StudioEnchantment, StudioProject } from '../project/types';
import { javaString, safeName } from './names';
import { slotsOf } from './forge-blocks';
import { cls, colour, CONST, enchantmentRarity, gui, int, mainRef, ownImports } from './java';
import { PROGRESS_ARROW_PNG, pngSize } from './png';
import { each, fill } from './template';

const EXAMPLE: Record<string, string> = {
  weapon: 'LivingHurtEvent: add damage when the attacker holds an enchanted weapon',
  armor: 'LivingHurtEvent: reduce damage when the wearer has the enchantment',
  digger: 'BlockEvent.BreakEvent: react when a block is broken with the enchanted tool',
  bow: 'ArrowLooseEvent: change the arrow when the bow is enchanted',
};

const ENCHANTMENT_CLASS = String.raw`package {{pkg}}.enchantments;

import net.minecraft.resources.ResourceLocation;
import net.minecraft.world.entity.EquipmentSlot;
import net.minecraft.world.item.enchantment.Enchantment;
import net.minecraft.world.item.enchantment.EnchantmentCategory;
import net.minecraftforge.registries.ForgeRegistries;

public class {{name}} extends Enchantment {
    public {{name}}() {
        super(Rarity.{{rarity}}, EnchantmentCategory.{{category}},
            new EquipmentSlot[] { EquipmentSlot.MAINHAND, EquipmentSlot.OFFHAND, EquipmentSlot.HEAD, EquipmentSlot.CHEST, EquipmentSlot.LEGS });
    }
    @Override
    public int getMaxLevel() {
        return {{maxLevel}};
    }
    @Override
    public boolean isTreasureOnly() {
        return {{treasure}};
    }
    @Override
    public boolean isCurse() {
        return {{curse}};
    }
    @Override
    public boolean isTradeable() {
        return {{tradeable}};
    }
    @Override
    public boolean isDiscoverable() {
        return {{discoverable}};
    }
{{compatibility}}    // Example: {{example}}.
}
`;
const COMPATIBILITY = String.raw`    @Override
    protected boolean checkCompatibility(Enchantment other) {
        ResourceLocation key = ForgeRegistries.ENCHANTMENTS.getKey(other);
        if (key != null && java.util.List.of({{names}}).contains(key.getPath())) return false;
        return super.checkCompatibility(other);
    }
`;

export function forgeEnchantment(_p: StudioProject, e: StudioEnchantment, pkg: string): string {
  const incompatible = (e.incompatible ?? []).map((x) => safeName(String(x).replace(/^.*:/, ''))).filter(Boolean);
  return fill(ENCHANTMENT_CLASS, {
    pkg,
    name: cls(e.name, 'Enchantment'),
    rarity: enchantmentRarity(e),
    category: CONST(safeName(e.target, 'breakable')) || 'BREAKABLE',
    maxLevel: int(e.maxLevel, 1, 1),
    treasure: !!e.isTreasure,
    curse: !!e.isCurse,
    tradeable: e.isTradeable !== false,
    discoverable: e.isDiscoverable !== false,
    compatibility: incompatible.length ? fill(COMPATIBILITY, { names: incompatible.map((x) => `"${x}"`).join(', ') }) : '',
    example: EXAMPLE[String(e.target)] ?? EXAMPLE.weapon,
  });
}

/**
 * Where the player's inventory sits: the top left of its first slot frame, from the screen's
 * "player_inventory" element, else 8 from the left and 82 above the bottom (as the generator).
 */
function playerInventory(g: GuiScreen): { x: number; y: number } | null {
  if (g.showPlayerInventory === false) return null;
  const e = (g.elements ?? []).find((x) => x.type === 'player_inventory');
  return e ? { x: gui(e.x, 8), y: gui(e.y, gui(g.height, 166) - 82) } : { x: 8, y: gui(g.height, 166) - 82 };
}

const MENU_CLASS = String.raw`package {{pkg}}.gui;

import {{pkg}}.ModMenuTypes;
import net.minecraft.network.FriendlyByteBuf;
import net.minecraft.world.Container;
import net.minecraft.world.SimpleContainer;
import net.minecraft.world.entity.player.Inventory;
import net.minecraft.world.entity.player.Player;
import net.minecraft.world.inventory.AbstractContainerMenu;
import net.minecraft.world.inventory.Slot;
import net.minecraft.world.item.ItemStack;

public class {{name}} extends AbstractContainerMenu {
    private final Container container;

    public {{name}}(int id, Inventory inv, FriendlyByteBuf buf) {
        this(id, inv, new SimpleContainer({{count}}));
    }
    public {{name}}(int id, Inventory inv, Container container) {
        super(ModMenuTypes.{{field}}.get(), id);
        this.container = container;
{{slots}}{{inventory}}    }
    @Override
    public ItemStack quickMoveStack(Player player, int index) {
        Slot slot = this.slots.get(index);
        if (!slot.hasItem()) return ItemStack.EMPTY;
        ItemStack stack = slot.getItem();
        ItemStack copy = stack.copy();
        int own = {{own}};
        if (index < own) {
            if (!this.moveItemStackTo(stack, own, this.slots.size(), true)) return ItemStack.EMPTY;
        } else if (!this.moveItemStackTo(stack, 0, own, false)) {
            return ItemStack.EMPTY;
        }
        if (stack.isEmpty()) slot.set(ItemStack.EMPTY); else slot.setChanged();
        return copy;
    }
    @Override
    public boolean stillValid(Player player) {
        return true;
    }
}
`;
const MENU_SLOT = String.raw`        this.addSlot(new Slot(container, {{index}}, {{x}}, {{y}}));
`;
const PLAYER_INVENTORY = String.raw`        for (int row = 0; row < 3; ++row)
            for (int col = 0; col < 9; ++col)
                this.addSlot(new Slot(inv, col + row * 9 + 9, {{x}} + 1 + col * 18, {{y}} + 1 + row * 18));
        for (int col = 0; col < 9; ++col)
            this.addSlot(new Slot(inv, col, {{x}} + 1 + col * 18, {{y}} + 59));
`;

export function forgeMenu(_p: StudioProject, g: GuiScreen, pkg: string): string {
  const slots = slotsOf(g);
  const inventory = playerInventory(g);
  return fill(MENU_CLASS, {
    pkg,
    name: cls(g.name, 'Menu'),
    count: slots.length || 27,
    field: CONST(g.name),
    slots: each(slots, (s, index) => fill(MENU_SLOT, { index, x: gui(s.x, 0) + 1, y: gui(s.y, 0) + 1 })),
    inventory: inventory ? fill(PLAYER_INVENTORY, inventory) : '',
    own: slots.length,
  });
}

const SCREEN_CLASS = String.raw`package {{pkg}}.client.gui;

import {{pkg}}.gui.{{menu}};
import net.minecraft.client.gui.GuiGraphics;
import net.minecraft.client.gui.screens.inventory.AbstractContainerScreen;
import net.minecraft.network.chat.Component;
import net.minecraft.resources.ResourceLocation;
import net.minecraft.world.entity.player.Inventory;

public class {{name}} extends AbstractContainerScreen<{{menu}}> {
    public {{name}}({{menu}} menu, Inventory inv, Component title) {
        super(menu, inv, title);
        this.imageWidth = {{width}};
        this.imageHeight = {{height}};
    }
    @Override
    protected void renderBg(GuiGraphics g, float partial, int mouseX, int mouseY) {
{{background}}{{arrows}}    }
    @Override
    protected void renderLabels(GuiGraphics g, int mouseX, int mouseY) {
        g.drawString(this.font, this.title, 8, 6, 0x404040, false);
{{labels}}    }
    @Override
    public void render(GuiGraphics g, int mouseX, int mouseY, float partial) {
        this.renderBackground(g);
        super.render(g, mouseX, mouseY, partial);
        this.renderTooltip(g, mouseX, mouseY);
    }
}
`;
const TEXTURED_BACKGROUND = String.raw`        g.blit(new ResourceLocation("{{modId}}", "textures/gui/{{gui}}.png"), leftPos, topPos, 0, 0, imageWidth, imageHeight, imageWidth, imageHeight);
`;
const DRAWN_BACKGROUND = String.raw`        g.fill(leftPos, topPos, leftPos + imageWidth, topPos + imageHeight, 0xFFC6C6C6);
        g.fill(leftPos, topPos, leftPos + imageWidth, topPos + 1, 0xFFFFFFFF);
        g.fill(leftPos, topPos + imageHeight - 1, leftPos + imageWidth, topPos + imageHeight, 0xFF555555);
{{slots}}{{inventory}}`;
const DRAWN_INVENTORY = String.raw`        for (int row = 0; row < 3; ++row)
            for (int col = 0; col < 9; ++col)
                g.fill(leftPos + {{x}} + col * 18, topPos + {{y}} + row * 18, leftPos + {{x}} + 18 + col * 18, topPos + {{y}} + 18 + row * 18, 0xFF8B8B8B);
        for (int col = 0; col < 9; ++col)
            g.fill(leftPos + {{x}} + col * 18, topPos + {{y}} + 58, leftPos + {{x}} + 18 + col * 18, topPos + {{y}} + 76, 0xFF8B8B8B);
`;
const DRAWN_SLOT = String.raw`        g.fill(leftPos + {{x}}, topPos + {{y}}, leftPos + {{right}}, topPos + {{bottom}}, 0xFF8B8B8B);
`;
/** The arrow is drawn at the size of its image. */
const ARROW_SIZE = pngSize(PROGRESS_ARROW_PNG);
const ARROW = String.raw`        g.blit(new ResourceLocation("{{modId}}", "textures/gui/progress_arrow.png"), leftPos + {{x}}, topPos + {{y}}, 0, 0, {{w}}, {{h}}, {{w}}, {{h}});
`;
const LABEL = String.raw`        g.drawString(this.font, Component.literal("{{text}}"), {{x}}, {{y}}, 0x{{colour}}, false);
`;

export function forgeScreen(p: StudioProject, g: GuiScreen, pkg: string): string {
  const inventory = playerInventory(g);
  const background = g.backgroundTexture
    ? fill(TEXTURED_BACKGROUND, { modId: p.modId, gui: g.name })
    : fill(DRAWN_BACKGROUND, {
        slots: each(slotsOf(g), (s) =>
          fill(DRAWN_SLOT, { x: gui(s.x, 0), y: gui(s.y, 0), right: gui(s.x, 0) + 18, bottom: gui(s.y, 0) + 18 }),
        ),
        inventory: inventory ? fill(DRAWN_INVENTORY, inventory) : '',
      });
  const elements = g.elements ?? [];
  return fill(SCREEN_CLASS, {
    pkg,
    menu: cls(g.name, 'Menu'),
    name: cls(g.name, 'Screen'),
    width: gui(g.width, 176),
    height: gui(g.height, 166),
    background,
    arrows: each(
      elements.filter((e) => e.type === 'progress_bar'),
      (e) => fill(ARROW, { modId: p.modId, x: gui(e.x, 0), y: gui(e.y, 0), w: ARROW_SIZE.width, h: ARROW_SIZE.height }),
    ),
    labels: each(
      elements.filter((e) => e.type === 'label'),
      (e) =>
        fill(LABEL, {
          text: javaString(e.labelText),
          x: gui(e.x, 0),
          y: gui(e.y, 0),
          colour: colour(e.labelColor, 0x404040).toString(16).padStart(6, '0'),
        }),
    ),
  });
}

const MOD_EVENTS = String.raw`package {{pkg}};

import {{pkg}}.entities.*;
{{entityImports}}import net.minecraftforge.client.event.EntityRenderersEvent;
import net.minecraftforge.event.entity.EntityAttributeCreationEvent;
import net.minecraftforge.eventbus.api.SubscribeEvent;
import net.minecraftforge.fml.common.Mod;

@Mod.EventBusSubscriber(modid = {{main}}.MODID, bus = Mod.EventBusSubscriber.Bus.MOD)
public class ModEventBusEvents {
    @SubscribeEvent
    public static void attributes(EntityAttributeCreationEvent event) {
{{attributes}}    }
    @SubscribeEvent
    public static void renderers(EntityRenderersEvent.RegisterRenderers event) {
{{renderers}}    }
    @SubscribeEvent
    public static void layers(EntityRenderersEvent.RegisterLayerDefinitions event) {
{{layers}}    }
}
`;
const ATTRIBUTES = String.raw`        event.put(ModEntities.{{field}}.get(), {{entity}}.createAttributes().build());
`;
const RENDERER = String.raw`        event.registerEntityRenderer(ModEntities.{{field}}.get(), {{renderer}}::new);
`;
const LAYER = String.raw`        event.registerLayerDefinition({{model}}.LAYER, {{model}}::createBodyLayer);
`;

export function forgeModEvents(p: StudioProject, pkg: string): string {
  const custom = p.entities.filter((e) => e.modelType === 'custom');
  return fill(MOD_EVENTS, {
    pkg,
    main: mainRef(p.modId),
    entityImports: ownImports(pkg, 'entities', [
      ...p.entities.flatMap((e) => [cls(e.name, 'Entity'), cls(e.name, 'Renderer')]),
      ...custom.map((e) => cls(e.name, 'Model')),
    ]),
    attributes: each(p.entities, (e) => fill(ATTRIBUTES, { field: CONST(e.name), entity: cls(e.name, 'Entity') })),
    renderers: each(p.entities, (e) => fill(RENDERER, { field: CONST(e.name), renderer: cls(e.name, 'Renderer') })),
    layers: each(
      p.entities.filter((e) => e.modelType === 'custom'),
      (e) => fill(LAYER, { model: cls(e.name, 'Model') }),
    ),
  });
}
